// app/book_details/book_details_view.h: the page of a book tab: the front cover, the title with
// the cover and edit buttons, the metadata chips, the counts of drafts, chapters and scenes, the
// description and the sharing list. The page edits nothing itself: every change goes through a
// dialog or an action, and the tab builds the page anew from the refreshed project.
#pragma once

#include "app/providers/providers.h"
#include "app/prose_covers/prose_cover_workflow.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brevadine::app {

class BookSharingSection;

struct BookCounts
{
    int drafts = 0;
    int chapters = 0;   // over every draft, not only the active one
    int scenes = 0;
    friend bool operator==(const BookCounts &, const BookCounts &) = default;
};
[[nodiscard]] BookCounts bookCounts(const protocol::Book &book);

struct BookChip
{
    QString icon;   // a Material icon name
    QString text;
};
// Genre, status (always), year, ISBN and word target, each only when it is there and not blank.
[[nodiscard]] std::vector<BookChip> bookChips(const protocol::Book &book);
// "Target 80,000 words": digits grouped by three with commas whatever the locale.
[[nodiscard]] QString targetWordsText(qint64 words);

class BookDetailsView : public QWidget
{
    Q_OBJECT
public:
    BookDetailsView(ProviderContainer &container, protocol::Book book, QWidget *parent = nullptr);

    [[nodiscard]] const protocol::Book &book() const { return m_book; }
    // Whether the page would look the same for `book`: only what it shows counts, so a scene's
    // new word count leaves it as it is.
    [[nodiscard]] bool showsSameAs(const protocol::Book &book) const;
    // The newer record for the dialogs the page opens; nothing on the page is built anew.
    void keepRecord(protocol::Book book) { m_book = std::move(book); }
    [[nodiscard]] BookSharingSection *sharing() const { return m_sharing; }
    [[nodiscard]] QStringList chipTexts() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *header();
    void placeActions();
    void fitPageHeight();
    QWidget *counts();
    QWidget *description();
    QCoro::Task<> invite();
    QCoro::Task<> edit();
    QCoro::Task<> runCoverStep(bool design);

    ProviderContainer &m_container;
    protocol::Book m_book;
    BookSharingSection *m_sharing = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;       // none when the book has none
    QWidget *m_chips = nullptr;
    QWidget *m_actions = nullptr;       // the cover, share and edit buttons
    QHBoxLayout *m_titleLine = nullptr;
    QVBoxLayout *m_texts = nullptr;
};

} // namespace brevadine::app
