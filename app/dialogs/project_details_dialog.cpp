// app/dialogs/project_details_dialog.cpp
#include "app/dialogs/project_details_dialog.h"

#include "app/components/cover_image.h"
#include "app/components/modal_barrier.h"
#include "app/components/press_keys.h"
#include "app/components/view_helpers.h"
#include "app/components/window_translucency.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/dialogs/edit_book_dialog.h"
#include "app/dialogs/edit_project_dialog.h"
#include "app/dialogs/new_book_dialog.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_state.h"
#include "app/theme/appearance_state.h"
#include "common/icons/icon.h"

#include <QCoroSignal>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>

#include <cmath>

namespace brevadine::app {

using protocol::Book;

namespace {

// Shows one project in a frameless window centred over its host: its books, writing progress,
// counts and last edit. The constructor builds header, books column, side panel and footer and
// then listens to the project's books; showBooks() refills the list and the book count on each
// report, while the project and the other figures stay as they were at opening. The close buttons,
// the barrier and reject() end in closeOverview(), whose closed signal lets show() finish. place()
// sizes the window when it is shown and when the host moves or resizes, and paintEvent() draws its
// background and border.
constexpr double kMaxWidth = 860;
constexpr double kMaxHeight = 680;
constexpr double kSidePanelWidth = 260;
constexpr double kRadius = 24;

// Without a parent the label belongs to nobody until it is added to a layout that sits on a
// widget, so callers have to add it to one.
QLabel *label(const QString &text, const QString &style, QWidget *parent = nullptr)
{
    auto *shown = new QLabel(text, parent);
    shown->setStyleSheet(style);
    return shown;
}

// A caption over a section: upper case, small, bold, letter-spaced.
QLabel *sectionLabel(const QString &text)
{
    QLabel *caption = label(text.toUpper(), QStringLiteral("color: #666B88; font-size: 11px; font-weight: 700;"));
    QFont font = caption->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    caption->setFont(font);
    return caption;
}

QWidget *chip(const QString &text)
{
    QLabel *pill = label(text, QStringLiteral("background: rgba(38, 42, 60, 0.07); color: #262A3C; border-radius: 9px; "
                                              "padding: 2px 8px; font-size: 11px;"));
    pill->setObjectName(QStringLiteral("bookChip"));
    return pill;
}

// The area takes ownership of the content and keeps it as wide as the viewport, which lets wrapped
// texts break to the space there is. Any object name the content had is replaced, so names for
// finding widgets belong on its children.
QScrollArea *scrolling(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    content->setObjectName(QStringLiteral("dialogContent"));
    return area;
}

// One book: its cover, title, subtitle, pills and description; a press or Enter opens its editor.
class BookRow : public QFrame
{
public:
    BookRow(const Book &book, const CoverImageSources &coverSources, std::function<void()> open) : m_open(std::move(open))
    {
        setObjectName(QStringLiteral("bookRow"));
        // The row takes the focus as a single item, so it carries the title itself for screen
        // readers instead of leaving it to the label inside.
        setAccessibleName(book.title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setStyleSheet(QStringLiteral("QFrame#bookRow { background: white; border: 1px solid rgba(38, 42, 60, 0.10); "
                                     "border-radius: 12px; } QFrame#bookRow:focus { border: 2px solid #5B6CB8; }"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(14);
        auto *cover = new BookCoverImage(book.frontCoverPath, coverSources, this);
        cover->setObjectName(QStringLiteral("bookCover"));
        cover->setFixedSize(52, 72);
        row->addWidget(cover, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(label(book.title, QStringLiteral("font-weight: 700; font-size: 15px;")));
        // A missing subtitle and an empty one are treated alike; otherwise an empty label would
        // still take up a line and its spacing. The description below follows the same rule.
        if (book.subtitle && !book.subtitle->isEmpty())
            texts->addWidget(label(*book.subtitle, QStringLiteral("color: #262A3C; font-size: 13px;")));
        auto *chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (const QString &text : ProjectDetailsDialog::chipsOf(book))
            chips->addWidget(chip(text));
        chips->addStretch();
        texts->addLayout(chips);
        if (book.description && !book.description->isEmpty()) {
            QLabel *description = label(*book.description, QStringLiteral("color: #666B88; font-size: 12px;"));
            description->setWordWrap(true);
            // Room for two lines and 2 spare pixels: a line spacing of 15 gives 32. Longer text is
            // cut off there without an ellipsis.
            description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
            texts->addWidget(description);
        }
        row->addLayout(texts, 1);
    }

protected:
    // The place of the release decides: pressing on the row and letting go outside it opens
    // nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (rect().contains(event->position().toPoint()))
            m_open();
    }
    // Keys that do not press the row go to the base class, which leaves them unaccepted. Escape
    // can then travel up to the dialog and close it through reject().
    void keyPressEvent(QKeyEvent *event) override
    {
        if (pressesFocusedItem(*event))
            m_open();
        else
            QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> m_open;
};

// Takes host and project by value, so both live in the coroutine's own frame and the editor can
// stay open after the overview is deleted. The container is held by reference and has to outlive
// the editor.
QCoro::Task<> openProjectEditor(ProviderContainer &container, QPointer<QWidget> host, protocol::Project project)
{
    co_await EditProjectDialog::show(container, host, std::move(project));
}

} // namespace

// NaN is sorted out first because std::clamp would pass it through. A progress of 0.4567 gives
// "45.7% complete", and 1.3 gives "100.0% complete".
QString ProjectDetailsDialog::percentText(double progress)
{
    const double percent = std::isnan(progress) ? 0 : std::clamp(progress * 100, 0.0, 100.0);
    return QString::number(percent, 'f', 1) + tr("% complete");
}

// The order is genre, status, word target. The status is added without a test, so the list has at
// least one entry.
QStringList ProjectDetailsDialog::chipsOf(const Book &book)
{
    QStringList chips;
    if (book.genre && !book.genre->isEmpty())
        chips << *book.genre;
    chips << book.status;
    // Rounded to whole thousands, halves upwards: 80000 gives "80k words target" and 82500 gives
    // "83k words target".
    if (book.targetWordCount)
        chips << QString::number(std::llround(static_cast<double>(*book.targetWordCount) / 1000.0)) + tr("k words target");
    return chips;
}

// Returns the word without the number. Only exactly 1 takes the singular, so a count of 0 reads
// "Books".
QString ProjectDetailsDialog::countLabel(qint64 count, const QString &singular, const QString &plural)
{
    return count == 1 ? singular : plural;
}

// m_theme is built from m_colors and m_narrow from m_host, so the class has to declare the members
// they read first; the order written in this list does not count. m_narrow is settled here once: a
// host resized later changes the size of the dialog but does not switch between the stacked and
// the side-by-side layout.
ProjectDetailsDialog::ProjectDetailsDialog(ProviderContainer &container, protocol::Project project,
                                           ProjectOverviewFigures figures, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_container(container), m_project(std::move(project)),
      m_figures(std::move(figures)), m_colors(container.read(brevadineColorsProvider)),
      m_theme(BrevadineTheme::lightEditorial(container.read(accentColorProvider), m_colors)),
      m_host(parent ? parent->window() : nullptr), m_narrow(m_host && isMobileScreen(m_host->width()))
{
    setObjectName(QStringLiteral("projectOverview"));
    // paintEvent() chooses between rounded and square corners by this result.
    m_translucent = makeTranslucentIfShown(this);
    setWindowTitle(m_project.name);
    setStyleSheet(dialogStyleSheet(m_theme, m_colors));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 20);
    column->setSpacing(16);
    column->addWidget(header());
    const auto divider = [] {
        auto *line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: rgba(38, 42, 60, 0.10);"));
        return line;
    };
    // The narrow layout stacks books and side panel in one scroll area, so they move together. The
    // wide one gives each its own area: the side panel keeps its fixed width and the books take
    // the rest.
    if (m_narrow) {
        auto *body = new QWidget;
        auto *stack = new QVBoxLayout(body);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(booksColumn());
        stack->addWidget(divider());
        stack->addWidget(sidePanel());
        column->addWidget(scrolling(body), 1);
    } else {
        auto *body = new QHBoxLayout;
        body->setSpacing(20);
        body->addWidget(scrolling(booksColumn()), 1);
        auto *upright = new QFrame;
        upright->setFixedWidth(1);
        upright->setStyleSheet(QStringLiteral("background: rgba(38, 42, 60, 0.10);"));
        body->addWidget(upright);
        QScrollArea *side = scrolling(sidePanel());
        side->setFixedWidth(static_cast<int>(kSidePanelWidth));
        body->addWidget(side);
        column->addLayout(body, 1);
    }
    column->addWidget(footer());

    // Without a host there is nothing to cover or to follow, so the barrier and the event filter
    // are left out and place() falls back to an assumed window size.
    if (m_host) {
        ModalBarrier *barrier = ModalBarrier::cover(m_host, this);
        connect(barrier, &ModalBarrier::pressed, this, &ProjectDetailsDialog::closeOverview);
        m_host->installEventFilter(this);
    }
    // Listening starts after both columns are built, because showBooks() writes into m_bookList
    // from booksColumn() and into the count labels from sidePanel().
    m_booksWatch = container.listen(
        projectBooksProvider(std::optional(m_project.id)),
        [this](const auto *, const AsyncValue<protocol::RecordList<Book>> &books) { showBooks(books); }, true);
}

// Covers an overview destroyed without closeOverview(), for instance together with its parent:
// show() is waiting for closed and would otherwise not be told. After a normal close the flag
// keeps the signal from being sent twice.
ProjectDetailsDialog::~ProjectDetailsDialog()
{
    if (!m_closed)
        emit closed();
}

// The overview is not deleted here: closeOverview() schedules that, or its parent does it. The
// pointer must therefore not be used after the wait.
QCoro::Task<> ProjectDetailsDialog::show(ProviderContainer &container, QWidget *parent, protocol::Project project,
                                         ProjectOverviewFigures figures)
{
    auto *overview = new ProjectDetailsDialog(container, std::move(project), std::move(figures), parent);
    // The static show() of this class hides the one of QDialog, so the base has to be named.
    overview->QDialog::show();
    overview->raise();
    overview->activateWindow();
    overview->setFocus();
    co_await qCoro(overview, &ProjectDetailsDialog::closed);
}

// The flag is set before hiding and signalling, so a call that comes in during either returns at
// once and closed is emitted a single time. Deletion is deferred because the call often comes from
// a click on a child button, which must survive its own signal.
void ProjectDetailsDialog::closeOverview()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    emit closed();
    deleteLater();
}

// QDialog calls this for Escape and when the window is closed. Going through closeOverview() makes
// those ways out emit closed as well, which show() depends on.
void ProjectDetailsDialog::reject()
{
    closeOverview();
}

QWidget *ProjectDetailsDialog::header()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    QLabel *name = label(m_project.name, QStringLiteral("font-family: 'Plus Jakarta Sans'; font-weight: 800; font-size: %1px; color: #0A0B12;")
                                             .arg(m_narrow ? 22 : 32));
    name->setObjectName(QStringLiteral("projectName"));
    name->setWordWrap(true);
    // The style sheet's font reaches the label only when it is polished, so the line height is
    // measured with a font built to match. The pixel sizes 22 and 32 have to stay the same in both
    // places.
    QFont font(QStringLiteral("Plus Jakarta Sans"));
    font.setPixelSize(m_narrow ? 22 : 32);
    font.setBold(true);
    name->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2 + 4);   // two lines at most
    texts->addWidget(name);
    auto *pills = new QHBoxLayout;
    pills->setSpacing(10);
    pills->addWidget(label(tr("In Progress"), QStringLiteral("background: rgba(92, 138, 100, 0.14); color: #3F7048; "
                                                             "border-radius: 10px; padding: 3px 10px; font-size: 12px; font-weight: 600;")));
    QLabel *genres = label(m_figures.genreLine, QStringLiteral("color: #666B88; font-size: 12px;"));
    genres->setObjectName(QStringLiteral("genreLine"));
    pills->addWidget(genres);
    pills->addStretch();
    texts->addLayout(pills);
    row->addLayout(texts, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("overviewClose"));
    close->setIcon(common::Icon("close", QColor::fromRgba(m_colors.softInk), 20, common::DisabledLook::Same));
    close->setIconSize(QSize(20, 20));
    close->setToolTip(tr("Close"));
    close->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 16px; padding: 6px; }"
                                        "QToolButton:hover, QToolButton:focus { background: rgba(38, 42, 60, 0.08); }"));
    connect(close, &QToolButton::clicked, this, &ProjectDetailsDialog::closeOverview);
    row->addWidget(close, 0, Qt::AlignTop);
    return box;
}

// Leaves m_bookList empty; the rows come from showBooks(). The stretch at the end keeps a short
// list at the top of the scroll area.
QWidget *ProjectDetailsDialog::booksColumn()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    auto *caption = new QHBoxLayout;
    caption->addWidget(sectionLabel(tr("Books")));
    caption->addStretch();
    auto *add = new QPushButton(common::Icon("add", QColor::fromRgba(m_colors.storm), 18, common::DisabledLook::Same), tr("Add Book"));
    add->setObjectName(QStringLiteral("addBook"));
    add->setProperty("dialogSecondary", true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { padding: 6px 12px; }"));
    // Nothing is taken from the dialog's result here: a new book appears in the list when the
    // books provider reports it.
    connect(add, &QPushButton::clicked, this, [this] { NewBookDialog::show(m_container, this, m_project); });
    caption->addWidget(add);
    column->addLayout(caption);
    auto *list = new QWidget;
    m_bookList = new QVBoxLayout(list);
    m_bookList->setContentsMargins(0, 0, 0, 0);
    m_bookList->setSpacing(10);
    column->addWidget(list);
    column->addStretch();
    return box;
}

// Empties the list and then fills it with one of four things: a failure line, a loading ring, a
// note that there are no books, or one row per book.
void ProjectDetailsDialog::showBooks(const AsyncValue<protocol::RecordList<Book>> &books)
{
    // takeAt() only detaches an item from the layout, so both the widget and the item have to be
    // deleted here. The widgets go at once, so no pointer to a row may be kept across a refresh.
    while (QLayoutItem *item = m_bookList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The count keeps the last list known while a load runs or after one failed.
    if (books.hasData())
        m_bookCount = static_cast<qint64>(books.value().size());
    // Number and word change together, since going from 1 to 2 also turns "Book" into "Books".
    if (m_bookCountValue) {
        m_bookCountValue->setText(QString::number(m_bookCount));
        m_bookCountLabel->setText(countLabel(m_bookCount, tr("Book"), tr("Books")));
    }
    // The error is tested before the data, so a report that carries both shows the failure line
    // instead of the old rows, while the count above has already taken the old list's size.
    if (books.hasError()) {
        QLabel *failed = label(tr("Failed to load books."), QStringLiteral("color: #8A4A4A;"));
        failed->setObjectName(QStringLiteral("booksFailed"));
        m_bookList->addWidget(failed);
        return;
    }
    if (!books.hasData()) {
        auto *spinner = new ProgressRing(28, 3, QColor::fromRgba(m_colors.storm));
        spinner->setObjectName(QStringLiteral("booksLoading"));
        m_bookList->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    if (books.value().empty()) {
        QLabel *empty = label(tr("No books in this project yet."),
                              QStringLiteral("background: rgba(38, 42, 60, 0.04); border-radius: 12px; padding: 28px; color: #666B88;"));
        empty->setObjectName(QStringLiteral("noBooks"));
        empty->setAlignment(Qt::AlignCenter);
        m_bookList->addWidget(empty);
        return;
    }
    const CoverImageSources sources = m_container.read(coverImageSourcesProvider);
    for (const Book &book : books.value()) {
        // The lambda holds its own copy of the book because the list behind the reference is not
        // ours to keep after this call. The editor therefore opens with the book as it was at the
        // last refresh.
        m_bookList->addWidget(new BookRow(book, sources, [this, book] {
            EditBookDialog::show(m_container, this, book);
        }));
    }
}

QWidget *ProjectDetailsDialog::sidePanel()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(10);

    column->addWidget(sectionLabel(tr("Progress")));
    QLabel *words = label(m_figures.wordProgressText, QStringLiteral("font-weight: 600; font-size: 14px;"));
    words->setObjectName(QStringLiteral("wordProgress"));
    column->addWidget(words);
    auto *bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("progressBar"));
    // A thousand steps match the one decimal of percentText(): a progress of 0.4567 sets the bar
    // to 457 and the text to 45.7.
    bar->setRange(0, 1000);
    // Limits the progress in the same way as percentText(), NaN included, so bar and text agree at
    // the edges too.
    const double fraction = std::isnan(m_figures.progress) ? 0 : std::clamp(m_figures.progress, 0.0, 1.0);
    bar->setValue(static_cast<int>(std::lround(fraction * 1000)));
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(38, 42, 60, 0.08); border: none; border-radius: 3px; }"
                                      "QProgressBar::chunk { background: #9A6B4A; border-radius: 3px; }"));
    column->addWidget(bar);
    QLabel *percent = label(percentText(m_figures.progress), QStringLiteral("color: #666B88; font-size: 12px;"));
    percent->setObjectName(QStringLiteral("percentComplete"));
    column->addWidget(percent);
    column->addSpacing(12);

    column->addWidget(sectionLabel(tr("Statistics")));
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("statsCard"));
    card->setStyleSheet(QStringLiteral("QFrame#statsCard { background: rgba(38, 42, 60, 0.04); border-radius: 12px; }"));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(14, 12, 14, 12);
    rows->setSpacing(10);
    // Returns the two labels through reference parameters, so a caller can keep them for later
    // changes. The name becomes the start of their object names: "books" gives booksLabel and
    // booksValue.
    const auto statRow = [&](const QString &icon, const char *name, QLabel *&value, QLabel *&caption, qint64 count,
                             const QString &singular, const QString &plural) {
        auto *row = new QHBoxLayout;
        auto *glyph = new QLabel;
        glyph->setPixmap(common::Icon(icon, QColor::fromRgba(m_colors.softInk), 18).pixmap());
        row->addWidget(glyph);
        caption = label(countLabel(count, singular, plural), QStringLiteral("font-size: 13px;"));
        caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
        row->addWidget(caption, 1);
        value = label(QString::number(count), QStringLiteral("font-weight: 700; font-size: 13px;"));
        value->setObjectName(QString::fromLatin1(name) + QStringLiteral("Value"));
        row->addWidget(value);
        rows->addLayout(row);
    };
    // These stay local because the chapter and scene figures do not change while the overview is
    // open; the labels themselves belong to the card.
    QLabel *chapterValue = nullptr;
    QLabel *chapterLabel = nullptr;
    QLabel *sceneValue = nullptr;
    QLabel *sceneLabel = nullptr;
    // Passes members, so that showBooks() can update this row later. The count shown here is a
    // starting value until the first list arrives.
    statRow("book", "books", m_bookCountValue, m_bookCountLabel, m_bookCount, tr("Book"), tr("Books"));
    statRow("layers", "chapters", chapterValue, chapterLabel, m_figures.chapterCount, tr("Chapter"), tr("Chapters"));
    statRow("description", "scenes", sceneValue, sceneLabel, m_figures.sceneCount, tr("Scene"), tr("Scenes"));
    column->addWidget(card);
    column->addSpacing(12);

    column->addWidget(sectionLabel(tr("Last Edited")));
    // The time is turned into local time before the date is taken: an edit at 23:30 UTC belongs to
    // the next day for someone two hours ahead. The locale is fixed, so the month name is English
    // whatever the system's language.
    const QString edited = m_project.updatedAt
        ? QLocale(QLocale::English, QLocale::UnitedStates).toString(m_project.updatedAt->toDateTime().toLocalTime().date(),
                                                                   QStringLiteral("MMM d, yyyy"))
        : tr("Not edited yet");
    QLabel *lastEdited = label(edited, QStringLiteral("font-size: 13px;"));
    lastEdited->setObjectName(QStringLiteral("lastEdited"));
    column->addWidget(lastEdited);
    column->addStretch();
    return box;
}

QWidget *ProjectDetailsDialog::footer()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch();
    auto *close = new DialogButton(tr("Close"), false);
    auto *edit = new DialogButton(tr("Edit Project"), true);
    edit->setIcon(common::Icon("edit", Qt::white, 18, common::DisabledLook::Same));
    connect(close, &QPushButton::clicked, this, &ProjectDetailsDialog::closeOverview);
    connect(edit, &QPushButton::clicked, this, [this] {
        // Closed first: saving the project editor does not come back to the overview.
        QPointer<QWidget> host = m_host;
        ProviderContainer &container = m_container;
        // Copied out before closeOverview(), which signals the end and schedules the deletion, so
        // the lines after it need no member of the dialog.
        const protocol::Project project = m_project;
        closeOverview();
        openProjectEditor(container, host, project);
    });
    row->addWidget(close);
    row->addWidget(edit);
    return box;
}

// Placing waits until the dialog is shown, so it uses the size and position the host has at that
// moment.
void ProjectDetailsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
}

// Keeps the overview centred while the host moves or changes size. The visibility test leaves out
// the time between hiding and deletion, and the event is passed on, so the host still handles it.
bool ProjectDetailsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        place();
    return QDialog::eventFilter(watched, event);
}

void ProjectDetailsDialog::place()
{
    const QSize window = m_host ? m_host->size() : QSize(1280, 800);
    const double sideMargin = m_narrow ? 8 : 48;
    // The smallest limit wins. In the wide layout a host of 1280 by 800 gives min(860, 1264, 1184)
    // = 860 and min(680, 720) = 680. In the narrow one a host of 400 by 800 gives 384 wide, and
    // 800 - 120 = 680 high.
    const double width = std::min({kMaxWidth, window.width() - 16.0, window.width() - 2 * sideMargin});
    const double heightLimit = m_narrow ? window.height() - 120.0 : kMaxHeight;
    const double height = std::min(heightLimit, window.height() - 80.0);
    setFixedSize(static_cast<int>(width), static_cast<int>(height));
    if (m_host) {
        // The dialog is a window of its own, so move() expects screen coordinates and the host's
        // centre has to be mapped to them. The new size must already be set, because half of it is
        // subtracted.
        const QPoint center = m_host->mapToGlobal(m_host->rect().center());
        move(center - QPoint(this->width() / 2, this->height() / 2));
    }
}

void ProjectDetailsDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A theme without a valid dialog background falls back to its surface colour.
    const QColor background = m_theme.dialogBackground.isValid() ? m_theme.dialogBackground : m_theme.surface;
    if (!m_translucent) {
        // Square corners: the pixels outside rounded ones would show black.
        painter.fillRect(rect(), background);
        painter.setPen(withOpacity(m_theme.onSurface, 0.25));
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so
        // without the adjustment its right and bottom edges would fall outside the window.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Moving the shape in by half a pixel puts the one-pixel border on pixel centres: it stays
    // sharp on the straight sides and is not cut off at the window's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(shape, background);
    painter.setPen(QPen(withOpacity(m_theme.onSurface, 0.10), 1));
    painter.drawPath(shape);
}

} // namespace brevadine::app
