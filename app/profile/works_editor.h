// app/profile/works_editor.h: the published works of the edit-profile dialog: the rows of the
// dialog's own copy of the list, one form at a time for a new work or the edited one, and the
// confirmed deletion. The server learns of it all on the dialog's Save.
#pragma once

#include "protocol/records.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace brevadine::app {

inline constexpr std::array<const char *, 20> kWorkGenres{
    "Fantasy", "Science Fiction", "Mystery", "Thriller", "Horror", "Romance", "Historical Fiction",
    "Literary Fiction", "Contemporary Fiction", "Young Adult", "Middle Grade", "Children's", "Biography / Memoir",
    "Non-Fiction", "Self-Help", "Business", "Science", "History", "Poetry", "Other"};

// "Fantasy · 2021", the genre or the year alone, or empty.
[[nodiscard]] QString workSubtitle(const protocol::PublishedWork &work);

class WorksEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAdding = -1;
    // Asks before a work goes; true to remove it.
    using ConfirmDelete = std::function<void(const protocol::PublishedWork &work, std::function<void()> remove)>;

    WorksEditor(protocol::Uuid authorId, protocol::RecordList<protocol::PublishedWork> works, ConfirmDelete confirm,
                QWidget *parent = nullptr);

    [[nodiscard]] const protocol::RecordList<protocol::PublishedWork> &works() const { return m_works; }
    [[nodiscard]] std::optional<int> editingIndex() const { return m_editingIndex; }
    void setSaving(bool saving);

    void startAdd();
    void startEdit(int index);
    void commit();
    void cancel();
    void remove(int index);

    // The form's fields while it is open.
    [[nodiscard]] QLineEdit *titleField() const { return m_title; }
    [[nodiscard]] QLineEdit *yearField() const { return m_year; }
    [[nodiscard]] QComboBox *genreField() const { return m_genre; }
    [[nodiscard]] QPlainTextEdit *descriptionField() const { return m_description; }
    [[nodiscard]] QLineEdit *purchaseUrlField() const { return m_url; }
    [[nodiscard]] QPushButton *addLink() const { return m_add; }

private:
    void rebuild();
    QWidget *makeRow(int index);

    protocol::Uuid m_authorId;
    protocol::RecordList<protocol::PublishedWork> m_works;
    ConfirmDelete m_confirm;
    std::optional<int> m_editingIndex;
    std::optional<QString> m_workGenre;
    bool m_saving = false;
    QPushButton *m_add;
    QVBoxLayout *m_lines;
    // The form's fields, made once and moved into every form.
    QWidget *m_form;
    QLineEdit *m_title;
    QComboBox *m_genre;
    QLineEdit *m_year;
    QPlainTextEdit *m_description;
    QLineEdit *m_url;
};

} // namespace brevadine::app
