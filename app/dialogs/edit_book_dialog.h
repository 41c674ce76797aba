// app/dialogs/edit_book_dialog.h: a book's details (title, subtitle, genre, status, target, year,
// ISBN, description), its front and back covers, and its deletion; its formatting theme opens
// from here. Answers true after a save or a delete, none when dismissed.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/state/project_actions.h"
#include "protocol/records.h"

#include <array>
#include <functional>
#include <string_view>

class QLabel;

namespace brevadine::app {

class CoverUploadBox;
class DialogChoiceField;
class DialogTextField;

class EditBookDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static const std::array<std::string_view, 4> kStatuses;
    static constexpr double kWideWidth = 680;
    static constexpr double kNarrowWidth = 560;
    static constexpr double kNarrowWindow = 720;

    // The platform's file-open dialog for one image, awaited; none when the author cancels.
    using CoverPicker = std::function<QCoro::Task<std::optional<PickedFile>>(QWidget *parent)>;

    EditBookDialog(ProviderContainer &container, protocol::Book book, QWidget *parent);
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, protocol::Book book);

    // The status the drop-down opens with: the listed value that matches without regard to case,
    // "Draft" for none, and any other text kept as the book has it.
    [[nodiscard]] static QString initialStatus(const QString &status);
    // Whether the cover designer owns the covers: a print cover that is not blank.
    [[nodiscard]] static bool isDesignerManaged(const protocol::Book &book);

    void setCoverPicker(CoverPicker picker) { m_picker = std::move(picker); }
    [[nodiscard]] const std::optional<QString> &frontCoverPath() const { return m_front; }
    [[nodiscard]] const std::optional<QString> &backCoverPath() const { return m_back; }

protected:
    void setBusy(bool busy) override;

private:
    enum class Side { Front, Back };
    QWidget *coverRow();
    QCoro::Task<> pickCover(Side side);
    void refreshCovers();
    void save();
    QCoro::Task<> deleteBook();
    QCoro::Task<> chooseTheme();
    QCoro::Task<> openDesigner();
    [[nodiscard]] protocol::Book edited() const;

    protocol::Book m_book;
    bool m_narrow;
    CoverPicker m_picker;
    std::optional<QString> m_front;
    std::optional<QString> m_back;
    bool m_frontUploading = false;
    bool m_backUploading = false;
    DialogTextField *m_title;
    DialogTextField *m_subtitle;
    DialogChoiceField *m_genre;
    DialogChoiceField *m_status;
    DialogTextField *m_target;
    DialogTextField *m_year;
    DialogTextField *m_isbn;
    DialogTextField *m_description;
    CoverUploadBox *m_frontBox = nullptr;
    CoverUploadBox *m_backBox = nullptr;
    QPushButton *m_designer = nullptr;
    QPushButton *m_delete;
    QPushButton *m_theme;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
