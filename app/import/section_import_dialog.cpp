// app/import/section_import_dialog.cpp
#include "app/import/section_import_dialog.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/import/import_worker.h"
#include "app/import/manuscript_import.h"
#include "app/state/project_state.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>

namespace brevadine::app {

using importer::SectionKind;
using protocol::Book;
using protocol::Draft;
using protocol::Project;

namespace {

// Caps the stacked pages as a whole, while the list inside the review page has its own lower cap
// and scrolls beyond it.
constexpr int kMaxContentHeight = 540;
// Used twice: as the most the list may take, and in wantRowsInView as the visible height when
// working out how many rows are in view.
constexpr int kMaxListHeight = 240;
constexpr std::chrono::milliseconds kNoticeTime{4'000};

// Chapter takes the theme's own colour, while ignore leaves the switch and shares the grey at the
// end, so a value outside the three kinds gets a colour too.
QColor kindColor(SectionKind kind, const BrevadineTheme &theme)
{
    switch (kind) {
    case SectionKind::chapter: return theme.primary;
    case SectionKind::scene: return QColor(0x5C, 0x8A, 0x64);
    case SectionKind::ignore: break;
    }
    return QColor(0x96, 0x98, 0xB4);
}

// The plural is a plain added "s": 1 gives "1 chapter", 0 gives "0 chapters" and 3 gives "3
// chapters". A word with an irregular plural would come out wrong here.
QString countOf(qsizetype n, const QString &word)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(word, n == 1 ? QString() : QStringLiteral("s"));
}

// One style sheet for the whole list, its rules chosen by the widgets' properties: a sheet per
// widget would be parsed once for every row, which a long document cannot afford.
QString rowsStyleSheet(const BrevadineTheme &theme, const BrevadineColors &colors)
{
    QString sheet = QStringLiteral("QWidget#sectionRow[divided=\"true\"] { border-top: 1px solid %1; }"
                                   "QLabel#sectionTitle[ignored=\"true\"] { color: %2; }"
                                   "QLabel#sectionWords { color: %3; font-size: 12px; }")
                        .arg(cssColor(withOpacity(QColor::fromRgba(colors.softInk), 0.15)), cssColor(withOpacity(theme.onSurface, 0.4)),
                             cssColor(QColor::fromRgba(colors.softInk)));
    // One rule for each kind, picked by the number of the kind. buildMoreRows sets that same
    // number as the box's "kind" property, so the two must keep using the same cast.
    for (const SectionKind kind : {SectionKind::chapter, SectionKind::scene, SectionKind::ignore}) {
        const QColor color = kindColor(kind, theme);
        sheet += QStringLiteral("QComboBox#kindBox[kind=\"%1\"] { background: %2; color: %3; border: 1px solid %4; border-radius: 6px; "
                                "padding: 2px 6px; font-size: 12px; font-weight: 600; }")
                     .arg(int(kind))
                     .arg(cssColor(withOpacity(color, 0.1)), cssColor(color), cssColor(withOpacity(color, 0.3)));
    }
    return sheet;
}

// A property the style sheet reads, applied at once.
void setStyleProperty(QWidget *widget, const char *name, const QVariant &value)
{
    // An unchanged value needs no restyling, which is the costly part of this function.
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    // Qt does not match property selectors again when a property changes, so the old style is
    // taken off and the sheet applied anew. Without this the widget would keep its earlier
    // colours.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

QLabel *rowLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFixedWidth(56);
    return label;
}

// A title cut with an ellipsis to the width it has.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(const QString &text) : m_full(text)
    {
        setMinimumWidth(40);
        // With the horizontal hint ignored, the text's length does not influence the row's layout.
        // Otherwise each new text set in resizeEvent could ask for another width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(text);
    }
    [[nodiscard]] QString fullText() const { return m_full; }
protected:
    // The cut is made from m_full and not from the text on show, so a label that grows wider gets
    // its lost letters back.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }
private:
    QString m_full;
};

// A row's kind box, which asks for the rows after it once Tab or a click reaches it.
class SectionKindBox : public QComboBox
{
public:
    // The callback must stay valid as long as the box lives. The dialog passes one that captures
    // the dialog itself, which owns the rows.
    explicit SectionKindBox(std::function<void()> focused) : m_focused(std::move(focused)) {}
protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QComboBox::focusInEvent(event);
        m_focused();
    }
private:
    std::function<void()> m_focused;
};

} // namespace

// Rows stacked at fixed offsets, without a layout: a layout would place every row again for each
// one added, which for a long document holds the window for seconds.
void SectionRows::clear()
{
    // The rows are deleted at once, so pointers to widgets inside them dangle afterwards;
    // buildRows empties its own lists right after this. The row height is kept, and the next
    // document's rows are placed with it.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_total = 0;
    updateGeometry();
}

// Takes the number of rows there will be, not the number built, so the scroll bar has its full
// length from the start and does not jump as rows arrive.
void SectionRows::setTotal(qsizetype total)
{
    m_total = total;
    setMinimumHeight(sizeHint().height());
    updateGeometry();
}

// Takes ownership of the row. The first row measured sets the height for all the others, and a
// row's place follows from its index alone: at a height of 30, the fifth row starts 120 below the
// first. Rows must therefore be added in order and be equally high.
void SectionRows::append(QWidget *row)
{
    row->setParent(this);
    if (m_rowHeight == 0)
        m_rowHeight = row->sizeHint().height();
    row->setGeometry(kMargin, kMargin / 2 + int(m_rows.size()) * m_rowHeight, width() - 2 * kMargin, m_rowHeight);
    // A child added to a parent that is already visible stays hidden until it is shown.
    row->show();
    m_rows << row;
    setMinimumHeight(sizeHint().height());
    updateGeometry();
}

// Takes rows from the end, so those that remain keep their offsets. A count larger than the list
// just empties it.
void SectionRows::dropLast(qsizetype count)
{
    for (qsizetype i = 0; i < count && !m_rows.isEmpty(); ++i)
        delete m_rows.takeLast();
    updateGeometry();
}

QSize SectionRows::sizeHint() const
{
    // Counts the announced rows or the built ones, whichever are more: with 1000 announced, 20
    // built and a height of 30, the hint is 30000 plus the margin. While the row height is still
    // 0, only the margin is left.
    return {200, kMargin + int(std::max(m_total, m_rows.size())) * m_rowHeight};
}

void SectionRows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The offsets depend on the row height only, so a change of height alone, as happens when the
    // minimum height grows, moves no row and is skipped.
    if (event->oldSize().width() == width())
        return;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setGeometry(kMargin, kMargin / 2 + int(i) * m_rowHeight, width() - 2 * kMargin, m_rowHeight);
}

SectionImportDialog::SectionImportDialog(ProviderContainer &container, const QString &title, QWidget *parent)
    : BrevadineDialog(container, title, kWidth, parent), m_pages(new QStackedWidget), m_pickPage(new QWidget),
      m_pickColumn(new QVBoxLayout(m_pickPage)), m_error(new ImportErrorBox(theme())),
      m_sectionsDivider(new ImportDivider(colors(), QString())), m_rows(new SectionRows),
      m_bookBox(new QComboBox), m_bookTitle(new DialogTextField(*this, FieldDecoration{{}, tr("Book title"), "book"})),
      m_draftBox(new QComboBox),
      m_draftName(new DialogTextField(*this, FieldDecoration{{}, tr("Draft name (e.g. Draft 1)"), "calendar_today"})),
      m_progress(new ImportProgressView(theme(), tr("Importing…")))
{
    setClosesOnOutsideClick(false);
    m_rows->setStyleSheet(rowsStyleSheet(theme(), colors()));
    m_moreRows.setSingleShot(true);
    // An interval of 0 fires as soon as the event loop is reached again, so clicks and painting
    // get their turn between two batches of rows.
    m_moreRows.setInterval(0);
    connect(&m_moreRows, &QTimer::timeout, this, &SectionImportDialog::buildMoreRows);
    m_fewerRows.setSingleShot(true);
    m_fewerRows.setInterval(kRowsDroppedEvery);
    connect(&m_fewerRows, &QTimer::timeout, this, &SectionImportDialog::dropMoreRows);
    // Unlike the two row timers this one repeats, ten times a second, until finishReading or
    // cancelReading stops it.
    m_readingTimer.setInterval(100);
    connect(&m_readingTimer, &QTimer::timeout, this, &SectionImportDialog::showReadingProgress);
    m_pickColumn->setContentsMargins(0, 0, 0, 0);
    m_pickColumn->setSpacing(20);

    auto *review = new QWidget;
    auto *column = new QVBoxLayout(review);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_sectionsDivider);
    auto *list = m_list = new QScrollArea;
    list->setObjectName(QStringLiteral("sectionList"));
    list->setWidgetResizable(true);
    list->setMaximumHeight(kMaxListHeight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(QStringLiteral("QScrollArea#sectionList { border: 1px solid %1; border-radius: 8px; background: transparent; }")
                            .arg(cssColor(withOpacity(QColor::fromRgba(colors().softInk), 0.2))));
    list->setWidget(m_rows);
    // Scrolling is what asks for further rows, so a part of the list never scrolled to or tabbed
    // near may have no widgets at all.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &SectionImportDialog::wantRowsInView);
    column->addWidget(list);
    column->addWidget(new ImportDivider(colors(), tr("DESTINATION")));

    m_bookBox->setObjectName(QStringLiteral("bookBox"));
    m_draftBox->setObjectName(QStringLiteral("draftBox"));
    m_bookTitle->edit()->setObjectName(QStringLiteral("bookTitleField"));
    m_bookTitle->edit()->setText(tr("My Book"));
    m_draftName->edit()->setObjectName(QStringLiteral("draftNameField"));
    m_draftName->edit()->setText(tr("Draft 1"));
    auto *bookRow = new QHBoxLayout;
    bookRow->addWidget(rowLabel(tr("Book")));
    bookRow->addWidget(m_bookBox, 1);
    column->addLayout(bookRow);
    column->addWidget(m_bookTitle);
    auto *draftRow = new QHBoxLayout;
    draftRow->addWidget(rowLabel(tr("Draft")));
    draftRow->addWidget(m_draftBox, 1);
    column->addLayout(draftRow);
    column->addWidget(m_draftName);
    column->addStretch();

    // showPhase uses a phase's number as the page to show, so the order of these three calls must
    // agree with the numbers in ImportPhase.
    m_pages->addWidget(m_pickPage);
    m_pages->addWidget(review);
    m_pages->addWidget(m_progress);
    m_pages->setMaximumHeight(kMaxContentHeight);
    setContent(m_pages);

    m_cancel = addAction(tr("Cancel"), false);
    m_import = addAction(tr("Import"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_phase == ImportPhase::reading)
            cancelReading();   // back to the pick page: another file may be picked
        else
            closeWith(std::nullopt);
    });
    connect(m_import, &QPushButton::clicked, this, [this] { runImport(); });
    // The activated signal comes from the user's choice only, not from setCurrentIndex, so
    // refreshDestination can rebuild the boxes without landing back here.
    connect(m_bookBox, &QComboBox::activated, this, &SectionImportDialog::chooseBook);
    // The draft is dropped first and looked up again by its id in the project as it is now. The
    // entry for a new draft carries an empty id, so it leaves m_draft empty, as does a draft that
    // is no longer found.
    connect(m_draftBox, &QComboBox::activated, this, [this](int index) {
        m_draft.reset();
        const std::optional<Project> project = currentProject();
        const QString id = m_draftBox->itemData(index).toString();
        if (m_book && !id.isEmpty()) {
            for (const Book &book : project && project->books ? *project->books : protocol::RecordList<Book>())
                if (book.id == m_book->id)
                    for (const Draft &draft : book.drafts ? *book.drafts : protocol::RecordList<Draft>())
                        if (draft.id.toString() == id)
                            m_draft = draft;
        }
        refreshDestination();
    });
    // The destination boxes follow the project: when it loads or changes while the dialog is open,
    // they are filled again with the choices kept.
    m_projectWatch = container.listen(initialLoadProvider, [this](const auto *, const auto &) { refreshDestination(); });
    showPhase(ImportPhase::pick);
}

SectionImportDialog::~SectionImportDialog()
{
    if (m_reading)
        m_reading->cancel();   // the worker stops at its next step; its result goes nowhere
}

// The error box joins the page here, below the given widgets, so a message set before this call
// has no place to appear.
void SectionImportDialog::setPickPage(QWidget *intro, QWidget *buttons)
{
    m_pickColumn->addWidget(intro);
    m_pickColumn->addWidget(buttons, 0, Qt::AlignHCenter);
    m_pickColumn->addWidget(m_error);
    m_pickColumn->addStretch();
}

// Null also for a section that exists but whose row has not been built yet, so a caller must not
// take null to mean the section is missing.
QComboBox *SectionImportDialog::kindBox(int row) const { return row < m_kindBoxes.size() ? m_kindBoxes[row] : nullptr; }
QString SectionImportDialog::sectionsCaption() const { return m_sectionsDivider->caption(); }
QString SectionImportDialog::progressLine() const { return m_progress->line(); }

// Empty both when the provider has no value to give and when its value holds no project; callers
// treat the two alike.
std::optional<Project> SectionImportDialog::currentProject() const
{
    const AsyncValue<std::optional<Project>> value = container().read(initialLoadProvider);
    return value.valueOrNull() ? *value.valueOrNull() : std::nullopt;
}

// Each reading gets a control of its own, which carries the percentage and the cancel request and
// also identifies the reading. The caller keeps the returned control and hands it to
// finishReading, which thereby notices when another reading has taken its place.
std::shared_ptr<ReadingControl> SectionImportDialog::startReading(const QString &name)
{
    if (m_reading)
        m_reading->cancel();
    m_reading = std::make_shared<ReadingControl>();
    m_readingName = name;
    m_error->setMessage(QString());
    showReadingProgress();
    m_readingTimer.start();
    showPhase(ImportPhase::reading);
    m_cancel->setFocus();
    return m_reading;
}

// False means the result must be thrown away: the dialog was closed, the reading was cancelled, or
// a newer one has started. On true the dialog is back on the pick page, from where applyParsed
// goes on to the review or shows an error.
bool SectionImportDialog::finishReading(const std::shared_ptr<ReadingControl> &control)
{
    if (!isShown() || control != m_reading || control->cancelled())
        return false;
    m_reading.reset();
    m_readingTimer.stop();
    showPhase(ImportPhase::pick);
    return true;
}

// The control is let go as well as cancelled, so a result that still arrives no longer matches
// m_reading and finishReading turns it down.
void SectionImportDialog::cancelReading()
{
    if (m_reading)
        m_reading->cancel();
    m_reading.reset();
    m_readingTimer.stop();
    showPhase(ImportPhase::pick);
}

void SectionImportDialog::showReadingProgress()
{
    const int percent = m_reading ? m_reading->percent() : 0;
    // No number is shown at 0 percent, so a reading that reports no progress has just its name; at
    // 42 the line ends in " 42%".
    m_progress->setLine(tr("Reading %1…").arg(quoted(m_readingName)) + (percent > 0 ? QStringLiteral(" %1%").arg(percent) : QString()));
}

void SectionImportDialog::showPhase(ImportPhase phase)
{
    // The review list is not shown while the import runs: it stops growing, and comes back as
    // it was.
    if (phase == ImportPhase::importing)
        m_moreRows.stop();
    else if (phase == ImportPhase::review && m_phase == ImportPhase::importing && !listBuilt())
        m_moreRows.start();
    // Set only after the test above, which needs to know the phase being left.
    m_phase = phase;
    // Reading has no page of its own: it borrows the importing page, whose line
    // showReadingProgress fills.
    showPage(m_pages, phase == ImportPhase::reading ? int(ImportPhase::importing) : int(phase));
    m_cancel->setVisible(phase != ImportPhase::importing);
    m_import->setVisible(phase == ImportPhase::review);
    refit();
}

// With a count of 0 the dialog stays where it is and shows the given text. Otherwise the rows and
// the destination are filled before the review page appears, so it never comes up empty, and
// planning starts last.
void SectionImportDialog::applyParsed(qsizetype count, const QString &emptyText)
{
    if (!isShown())
        return;
    m_error->setMessage(count == 0 ? emptyText : QString());
    if (count == 0)
        return;
    buildRows();
    refreshDestination();
    showPhase(ImportPhase::review);
    if (!m_kindBoxes.isEmpty())
        m_kindBoxes.front()->setFocus();
    planAhead();
}

// A planning under way together with the kinds it was started for; the plans are good only while
// those kinds still match the rows.
struct PlannedSections
{
    std::vector<SectionKind> kinds;
    QFuture<WorkerResult<std::vector<SectionPlan>>> plans;
};

void SectionImportDialog::planAhead()
{
    // Most books are imported with the kinds they were read with: planned while the author
    // reviews them, a long book's Import starts storing at once.
    auto planned = std::make_shared<PlannedSections>();
    // Recorded before the worker starts, so that runImport can compare them with the kinds chosen
    // by then.
    planned->kinds = kindsNow();
    planned->plans = inWorker<std::vector<SectionPlan>>(planner());
    m_plannedAhead = std::move(planned);
}

// Asks the sections and not the boxes, so sections whose rows are not built are included, in
// document order.
std::vector<SectionKind> SectionImportDialog::kindsNow() const
{
    std::vector<SectionKind> kinds;
    kinds.reserve(size_t(sectionCount()));
    for (qsizetype i = 0; i < sectionCount(); ++i)
        kinds.push_back(kindOf(i));
    return kinds;
}

// The wanted count goes back to 0 before anything is asked for; otherwise a longer earlier
// document would make wantRowsThrough return early. The first batch is built directly instead of
// through the timer, so there are rows to see and focus when the page appears.
void SectionImportDialog::buildRows()
{
    m_moreRows.stop();
    m_rows->clear();
    m_rows->setTotal(sectionCount());
    m_kindBoxes.clear();
    m_titles.clear();
    m_rowsWanted = 0;
    wantRowsInView();
    buildMoreRows();
    refreshCounts();
}

void SectionImportDialog::wantRowsInView()
{
    const int height = m_rows->rowHeight();
    if (height == 0) {   // none built yet: its height is not known
        wantRowsThrough(kRowsPerTurn - 1);
        return;
    }
    // Whole-number division gives the first row in view. With rows 30 high and the bar at 600,
    // that is row 20; 240 / 30 adds the 8 that fit, so rows are wanted through 28 plus the rows
    // kept ahead.
    const qsizetype first = m_list->verticalScrollBar()->value() / height;
    wantRowsThrough(first + kMaxListHeight / height + kRowsAhead);
}

// Takes an index but stores a count, hence the 1 added. The wanted count only grows here, so
// scrolling back up asks for nothing.
void SectionImportDialog::wantRowsThrough(qsizetype row)
{
    if (row < m_rowsWanted)
        return;
    m_rowsWanted = row + 1;
    // Only while reviewing: the rows of a closed dialog go, and none is to be built meanwhile.
    if (m_kindBoxes.size() < rowsWanted() && m_phase == ImportPhase::review && isShown() && !m_moreRows.isActive())
        m_moreRows.start();
}

// Carries on after the last box built, at most kRowsPerTurn rows at a time. The rows, m_kindBoxes
// and m_titles grow together, so an index means the same section in all three.
void SectionImportDialog::buildMoreRows()
{
    const qsizetype end = std::min<qsizetype>(rowsWanted(), m_kindBoxes.size() + kRowsPerTurn);
    for (qsizetype i = m_kindBoxes.size(); i < end; ++i) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("sectionRow"));
        row->setProperty("divided", i > 0);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 6, 4, 6);
        layout->setSpacing(10);
        auto *box = new SectionKindBox([this, i] { wantRowsThrough(i + kRowsAhead); });
        box->setObjectName(QStringLiteral("kindBox"));
        for (const SectionKind kind : {SectionKind::chapter, SectionKind::scene, SectionKind::ignore}) {
            box->addItem(kind == SectionKind::chapter ? tr("Chapter") : kind == SectionKind::scene ? tr("Scene") : tr("Ignore"));
            box->setItemData(box->count() - 1, kindColor(kind, theme()), Qt::ForegroundRole);
        }
        // Set before the signal is connected, so filling in the box does not count as a change by
        // the author. The kind's number is used as the item index, so the items above must stay in
        // the order of the enum.
        box->setCurrentIndex(int(kindOf(i)));
        box->setProperty("kind", int(kindOf(i)));
        auto *title = new ElidedLabel(sectionTitle(i));
        title->setObjectName(QStringLiteral("sectionTitle"));
        title->setProperty("ignored", kindOf(i) == SectionKind::ignore);
        // The handler keeps the section's index, which holds because buildRows replaces all rows
        // when a new document is read. The kind is stored first, since refreshCounts reads it
        // back.
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, title, i](int index) {
            setKindOf(i, SectionKind(index));
            setStyleProperty(box, "kind", index);
            setStyleProperty(title, "ignored", SectionKind(index) == SectionKind::ignore);
            refreshCounts();
        });
        layout->addWidget(box);
        layout->addWidget(title, 1);
        if (sectionWords(i) > 0) {
            auto *words = new QLabel(shortCount(sectionWords(i)) + u'w');
            words->setObjectName(QStringLiteral("sectionWords"));
            layout->addWidget(words);
        }
        m_rows->append(row);
        m_kindBoxes << box;
        m_titles << title;
    }
    // As high as all its rows, up to the most it may take; beyond that it scrolls.
    m_list->setFixedHeight(std::min(kMaxListHeight, m_rows->sizeHint().height() + 2));
    wantRowsInView();   // the first row gives the height that says how many are in view
    if (m_kindBoxes.size() < rowsWanted())
        m_moreRows.start();
}

// Runs once per turn of the timer. The boxes and titles are cut to the same length as the rows, as
// their widgets were deleted with them. After the last batch deleteLater asks again, and this time
// event lets it through.
void SectionImportDialog::dropMoreRows()
{
    const qsizetype keep = std::max<qsizetype>(0, m_kindBoxes.size() - kRowsDroppedPerTurn);
    m_rows->dropLast(m_rows->count() - keep);
    m_kindBoxes.resize(keep);
    m_titles.resize(keep);
    if (keep > 0)
        m_fewerRows.start();
    else
        deleteLater();   // now it goes
}

bool SectionImportDialog::event(QEvent *event)
{
    // Closed (closeWith deletes it later): a long list's rows go first, a few at a time.
    if (event->type() == QEvent::DeferredDelete && m_rows->count() > kRowsDroppedPerTurn) {
        // No further rows may be built while the others go. Returning true uses up the delete
        // event, so the dialog lives on until dropMoreRows posts a new one; a short list skips all
        // this and goes at once.
        m_moreRows.stop();
        if (!m_fewerRows.isActive())
            m_fewerRows.start();
        return true;
    }
    return BrevadineDialog::event(event);
}

// Goes over all sections, whether or not their rows are built, so the caption is complete from the
// first batch on. The ignored ones are named only when there are some.
void SectionImportDialog::refreshCounts()
{
    qsizetype chapters = 0, scenes = 0, ignored = 0;
    for (qsizetype i = 0; i < sectionCount(); ++i) {
        const SectionKind kind = kindOf(i);
        (kind == SectionKind::chapter ? chapters : kind == SectionKind::scene ? scenes : ignored)++;
    }
    QString caption = tr("SECTIONS  ·  ") + countOf(chapters, tr("chapter")) + QStringLiteral("  ") + countOf(scenes, tr("scene"));
    if (ignored > 0)
        caption += QStringLiteral("  %1 ignored").arg(ignored);
    m_sectionsDivider->setCaption(caption);
    m_import->setEnabled(chapters + scenes > 0);   // at least one section is not ignored
}

// A draft belongs to its book, so any choice here drops it. Picking the book already chosen keeps
// m_book as it is, which matters for one that a failed import left behind and the project may not
// list.
void SectionImportDialog::chooseBook(int index)
{
    const QString id = m_bookBox->itemData(index).toString();
    m_draft.reset();
    if (id.isEmpty()) {
        m_book.reset();
    } else if (!m_book || m_book->id.toString() != id) {
        m_book.reset();
        const std::optional<Project> project = currentProject();
        for (const Book &book : project && project->books ? *project->books : protocol::RecordList<Book>())
            if (book.id.toString() == id)
                m_book = book;
    }
    refreshDestination();
}

// Rebuilds both boxes from the current project around the choices in m_book and m_draft, which it
// reads but does not change. It can therefore run at any time, after a choice as well as after a
// change to the project.
void SectionImportDialog::refreshDestination()
{
    const std::optional<Project> project = currentProject();
    const protocol::RecordList<Book> books = project && project->books ? *project->books : protocol::RecordList<Book>();
    QFont italic = m_bookBox->font();
    italic.setItalic(true);

    // Clearing and filling would otherwise send index signals for choices nobody made.
    const QSignalBlocker bookBlock(m_bookBox);
    m_bookBox->clear();
    m_bookBox->addItem(tr("New book…"), QString());
    m_bookBox->setItemData(0, italic, Qt::FontRole);
    bool bookListed = false;
    std::optional<Book> fresh;   // the chosen book as the project has it now, drafts and all
    for (const Book &book : books) {
        m_bookBox->addItem(book.title, book.id.toString());
        if (m_book && book.id == m_book->id) {
            bookListed = true;
            fresh = book;
        }
    }
    // A chosen book the project does not list still gets an entry; without it findData would
    // return -1 and the box would show nothing selected.
    if (m_book && !bookListed)
        m_bookBox->addItem(m_book->title, m_book->id.toString());
    m_bookBox->setCurrentIndex(m_book ? m_bookBox->findData(m_book->id.toString()) : 0);
    m_bookTitle->setVisible(!m_book);

    const QSignalBlocker draftBlock(m_draftBox);
    m_draftBox->clear();
    m_draftBox->addItem(tr("New draft…"), QString());
    m_draftBox->setItemData(0, italic, Qt::FontRole);
    bool draftListed = false;
    // Drafts come from the project's present copy of the book, since m_book may have been taken
    // before some were added.
    if (fresh && fresh->drafts)
        for (const Draft &draft : *fresh->drafts) {
            m_draftBox->addItem(draft.name, draft.id.toString());
            draftListed = draftListed || (m_draft && draft.id == m_draft->id);
        }
    if (m_draft && !draftListed)
        m_draftBox->addItem(m_draft->name, m_draft->id.toString());
    m_draftBox->setCurrentIndex(m_draft ? m_draftBox->findData(m_draft->id.toString()) : 0);
    // A new book has no drafts to choose from, so the box is locked on its first entry and the
    // name field stays visible.
    m_draftBox->setEnabled(m_book.has_value());
    m_draftName->setVisible(!m_draft);
    refit();
}

// What could not be removed again becomes the destination: trying again does not make it twice.
void SectionImportDialog::backToReview(const ImportReport &report)
{
    if (report.createdBook)
        m_book = report.createdBook;
    if (report.createdDraft)
        m_draft = report.createdDraft;
    m_progress->setLine(QString());
    refreshDestination();
    showPhase(ImportPhase::review);
}

// Plans the sections, stores them through ManuscriptImport and reports the outcome. The dialog may
// be closed and deleted at either co_await, so what is needed later is copied into locals first,
// and members are touched afterwards only once self has been checked.
QCoro::Task<> SectionImportDialog::runImport()
{
    // The phase leaves review before the first co_await, so a second click during an import ends
    // here.
    if (m_phase != ImportPhase::review || !m_import->isEnabled())
        co_return;
    const std::optional<Project> project = currentProject();
    // Notices go to the parent's window, which can outlast the dialog; the guarded pointer turns
    // null if that window goes too.
    QPointer<QWidget> host = parentWidget() ? parentWidget()->window() : nullptr;
    if (!project) {
        SnackBar::show(host ? host.data() : this, tr("No active project. Please select a project first."), 0xFF30344B, kNoticeTime);
        co_return;
    }
    QPointer self(this);
    ProviderContainer &state = container();
    const FireImported fire = m_fireImported;
    // Holds the choices as they were when Import was clicked.
    ImportDestination destination{m_book, m_bookTitle->text(), m_draft, m_draftName->text()};
    auto report = std::make_shared<ImportReport>();
    ImportSteps steps;
    // Both callbacks may be called after the dialog is gone, so they go through the guarded
    // pointer and then answer false or do nothing.
    steps.stillOpen = [self] { return self && self->isShown(); };
    steps.progress = [self](const QString &line) {
        if (self && self->isShown())
            self->m_progress->setLine(line);
    };
    // Each scene's rich text is made on a worker: a long book would hold the window for seconds.
    // Taken from the review when the kinds are those it was planned with, else started first, so
    // that putting the long review list away overlaps it.
    const bool plannedAhead = m_plannedAhead && m_plannedAhead->kinds == kindsNow();
    QFuture<WorkerResult<std::vector<SectionPlan>>> planning =
        plannedAhead ? m_plannedAhead->plans : inWorker<std::vector<SectionPlan>>(planner());
    m_progress->setLine(tr("Preparing…"));
    showPhase(ImportPhase::importing);
    WorkerResult<std::vector<SectionPlan>> planned = co_await planning;
    if (!self || !self->isShown())
        co_return;
    // Nothing has been stored at this point, so going back to the review is enough. The failed
    // plans are dropped because the kinds would still match and the same failure would be used
    // again.
    if (!planned.value) {
        m_plannedAhead.reset();   // the next Import works them out again
        showPhase(ImportPhase::review);
        SnackBar::show(host ? host.data() : this, failedNotice(*report, planned.error), 0xFF30344B, std::chrono::milliseconds(8'000));
        co_return;
    }
    const std::vector<SectionPlan> sectionPlans = std::move(*planned.value);
    try {
        co_await ManuscriptImport::run(state, *project, destination, sectionPlans, steps, report);
    } catch (...) {
        // With the dialog closed the error can only appear on the host window. With it open,
        // backToReview first takes over what was left in the project, then the notice follows.
        const QString error = protocol::noticeText(std::current_exception());
        if (!self || !self->isShown()) {
            if (host)
                SnackBar::show(host, failedNotice(*report, error), 0xFF30344B, std::chrono::milliseconds(8'000));
            co_return;
        }
        backToReview(*report);
        SnackBar::show(host ? host.data() : this, failedNotice(*report, error), 0xFF30344B, std::chrono::milliseconds(8'000));
        co_return;
    }
    if (report->stopped) {
        if (host)
            SnackBar::show(host, stoppedNotice(*report), 0xFF30344B, std::chrono::milliseconds(8'000));
        co_return;
    }
    const Summary summary = sectionImportSummary(*report);
    if (report->incomplete()) {   // removed again: the author may change the choices and try again
        if (self && self->isShown())
            backToReview(*report);
        if (host)
            SnackBar::show(host, summary.text, 0xFF30344B, summary.duration);
        co_return;
    }
    // Told even if the dialog was closed meanwhile, because the import is complete; stopped and
    // incomplete ones have returned before this.
    if (fire)
        fire(state, *report);
    if (!self || !self->isShown())
        co_return;
    // Closing comes before the notice, which is shown on the host and so does not depend on the
    // dialog.
    closeWith(true);
    if (host)
        SnackBar::show(host, summary.text, 0xFF30344B, summary.duration);
}

} // namespace brevadine::app
