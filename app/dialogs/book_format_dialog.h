// app/dialogs/book_format_dialog.h: which of the author's saved formatting themes a book uses, or
// none (its exports then take their built-in preset). From here the author also starts a new
// theme, edits or deletes a saved one and browses the shared ones. Answers nothing.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <optional>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

namespace brevadine::app {

class BookFormatDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    BookFormatDialog(ProviderContainer &container, protocol::Book book, QWidget *parent);
    // Completes when the dialog closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, protocol::Book book);

    // The chosen theme: none stands for the built-in preset.
    [[nodiscard]] const std::optional<protocol::Uuid> &selected() const { return m_selected; }

protected:
    void setBusy(bool busy) override;

private:
    // The rows follow the author's list: rebuilt whenever it changes, the choice kept.
    void showFormats(const std::vector<protocol::BookFormat> &formats);
    QWidget *formatRow(const protocol::BookFormat &format, QWidget *parent, QList<QWidget *> &tabOrder);
    void choose(std::optional<protocol::Uuid> formatId);
    QCoro::Task<> deleteTheme(protocol::BookFormat format);
    void assign();

    protocol::Book m_book;
    std::optional<protocol::Uuid> m_selected;   // the book's theme until the author picks another
    std::vector<protocol::Uuid> m_rowIds;       // button id i + 1 stands for m_rowIds[i]; 0 for none
    QButtonGroup *m_choices;
    DialogButton *m_browse;
    QWidget *m_list;
    QScrollArea *m_scroll;
    QVBoxLayout *m_rows;
    DialogButton *m_cancel;
    DialogButton *m_assign;
    Subscription m_formats;
};

} // namespace brevadine::app
