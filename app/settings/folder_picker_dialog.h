// app/settings/folder_picker_dialog.h: choosing the folder of one storage account that a backup
// schedule writes to: a trail from the root down, "Up", a new folder made in place, and the
// current folder (or the root, by its fixed id) handed back. The server lists and creates the
// folders; every visit to a level lists it again.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class FolderPickerDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    FolderPickerDialog(ProviderContainer &container, protocol::Uuid connectionId, DialogAnswer<protocol::CloudStorageFolder> answer,
                       QWidget *parent);

    // The folder chosen, or none when cancelled.
    static QCoro::Task<std::optional<protocol::CloudStorageFolder>> show(ProviderContainer &container, QWidget *parent,
                                                                         protocol::Uuid connectionId);

    [[nodiscard]] QToolButton *upButton() const { return m_up; }
    [[nodiscard]] QToolButton *newFolderButton() const { return m_newFolder; }
    [[nodiscard]] QLabel *pathText() const { return m_path; }
    [[nodiscard]] QListWidget *folderList() const { return m_list; }
    [[nodiscard]] DialogButton *useButton() const { return m_use; }
    [[nodiscard]] QString bodyText() const;   // the hint or the error shown in place of the list
    [[nodiscard]] bool isLoading() const { return m_loading; }

private:
    QCoro::Task<> load();
    QCoro::Task<> askAndCreate();
    void open(int row);
    void goUp();
    void showLevel();
    void choose();

    protocol::Uuid m_connectionId;
    DialogAnswer<protocol::CloudStorageFolder> m_answer;
    std::vector<protocol::CloudStorageFolder> m_trail;
    std::vector<protocol::CloudStorageFolder> m_folders;
    bool m_loading = true;
    std::optional<QString> m_error;
    quint64 m_listing = 0;   // the latest listing: an older answer arriving late is dropped
    QToolButton *m_up;
    QToolButton *m_newFolder;
    QLabel *m_path;
    QStackedWidget *m_body;
    QListWidget *m_list;
    QLabel *m_message;
    DialogButton *m_use;
};

} // namespace brevadine::app
