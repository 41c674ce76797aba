// app/plot_grid/plot_grid_view.cpp
#include "app/plot_grid/plot_grid_view.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/screens/startup_screens.h"
#include "app/state/plot_actions.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/plot_grid/board_buttons.h"
#include "app/plot_grid/plot_grid_dialogs.h"
#include "app/components/tab_content_message.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace brevadine::app {
namespace {

using namespace protocol;

// Draws a table with a row per plot thread and a column per scene, and runs the dialogs and writes
// that change it. The provider watches call rebuild(), which reads the lists afresh and hands
// place() a message, a loading page or a new grid to replace the old area. A click starts a
// coroutine that asks its question and awaits the write; an edited note or name waits in
// m_shownNotes or m_shownNames meanwhile, so rebuild() shows it early. m_focusKey remembers the
// box last opened, for place() to focus its successor. The view can go during a wait, so the
// coroutines check a QPointer before touching it again.
constexpr QRgb kBackground = 0xFFF7F7FC;
constexpr QRgb kInk = 0xFF262A3C;
constexpr QRgb kGridMutedInk = 0xFF8A8FA8;
constexpr QRgb kCellLine = 0x12000000;   // black at 7 %
constexpr int kGridPadding = 12;

QFont gridFont(QFont font, int pixels, bool bold = false)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Multiplies the alpha instead of setting it, so a colour that is already translucent stays
// fainter: alpha 0.5 scaled by 0.08 gives 0.04.
QColor scaledAlpha(QColor color, double alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// One box of the grid: thin lines at its right and bottom, its content left-aligned and
// vertically centred. Header boxes take no focus and no clicks.
class GridCell : public BoardButton
{
public:
    enum class Kind { corner, sceneHeader, thread, note };

    GridCell(Kind kind, QWidget *parent) : BoardButton(parent), m_kind(kind)
    {
        if (kind == Kind::corner || kind == Kind::sceneHeader) {
            setFocusPolicy(Qt::NoFocus);
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setCursor(Qt::ArrowCursor);
        }
    }
    // The main text is the button's own text; the second one is painted for scene headers only.
    void setTexts(QString main, QString sub = {})
    {
        setText(std::move(main));
        m_sub = std::move(sub);
    }
    void setColor(QColor color) { m_color = std::move(color); }
    [[nodiscard]] Kind kind() const { return m_kind; }
    // Only an empty text counts as no note. A note made of spaces still gets the tint and hides
    // the plus sign.
    [[nodiscard]] bool showsNote() const { return m_kind == Kind::note && !text().isEmpty(); }

    // The height the content needs at the cell's width.
    [[nodiscard]] int contentHeight() const
    {
        // Depends on the current width, so the width must be set before this is called. The 14 is
        // the thread box's indent for its colour bar: a box 200 wide leaves 200 - 24 - 14 = 162
        // for the text.
        const int inner = width() - 2 * kGridPadding - (m_kind == Kind::thread ? 14 : 0);
        switch (m_kind) {
        case Kind::corner: return 0;
        case Kind::sceneHeader:
            return QFontMetrics(titleFont()).lineSpacing() + QFontMetrics(subFont()).lineSpacing() + 4 + 2 * kGridPadding;
        // The limits of two lines here and five for a note are the same as in paintEvent(); change
        // them together, or the text no longer fits the height reserved for it.
        case Kind::thread: return lines(titleFont(), inner, 2) * QFontMetrics(titleFont()).lineSpacing() + 2 * kGridPadding;
        // Three lines at a spacing of 15 need 45 + 24 = 69. An empty box asks for nothing and
        // takes the height of its row.
        case Kind::note: return showsNote() ? lines(noteFont(), inner, 5) * QFontMetrics(noteFont()).lineSpacing() + 2 * kGridPadding : 0;
        }
        return 0;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect inner = rect().adjusted(kGridPadding, kGridPadding, -kGridPadding, -kGridPadding);
        switch (m_kind) {
        case Kind::corner: {
            painter.fillRect(rect(), Qt::white);
            QFont font = gridFont(this->font(), 11, true);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
            painter.setFont(font);
            painter.setPen(QColor::fromRgba(kGridMutedInk));
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, text());
            break;
        }
        case Kind::sceneHeader: {
            painter.fillRect(rect(), Qt::white);
            const QFontMetrics title(titleFont());
            const QFontMetrics sub(subFont());
            // Centres both lines and the gap of 4 between them as one block. In a box 56 high with
            // line spacings of 16 and 14 the block starts at 11.
            const int top = (height() - title.lineSpacing() - sub.lineSpacing() - 4) / 2;
            painter.setFont(titleFont());
            painter.setPen(QColor::fromRgba(kInk));
            painter.drawText(QRect(inner.left(), top, inner.width(), title.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                             title.elidedText(text(), Qt::ElideRight, inner.width()));
            painter.setFont(subFont());
            painter.setPen(QColor::fromRgba(kGridMutedInk));
            painter.drawText(QRect(inner.left(), top + title.lineSpacing() + 4, inner.width(), sub.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignVCenter, sub.elidedText(m_sub, Qt::ElideRight, inner.width()));
            break;
        }
        case Kind::thread: {
            painter.fillRect(rect(), Qt::white);
            // The tint is laid over white, so the board's grey background does not show through
            // it.
            painter.fillRect(rect(), scaledAlpha(m_color, 0.08));
            // The bar is 4 wide and the text starts 14 from the same edge, which leaves 10 between
            // them. In a box 56 high the bar starts at 17.
            painter.fillRect(QRectF(inner.left(), (height() - 22) / 2.0, 4, 22), m_color);
            const QRect textRect = inner.adjusted(14, 0, 0, 0);
            painter.setFont(titleFont());
            painter.setPen(QColor::fromRgba(kInk));
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, elideToLines(text(), titleFont(), textRect.width(), 2));
            break;
        }
        case Kind::note:
            painter.fillRect(rect(), Qt::white);
            if (showsNote()) {
                painter.fillRect(rect(), scaledAlpha(m_color, 0.05));
                painter.setFont(noteFont());
                painter.setPen(QColor::fromRgba(kInk));
                painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, elideToLines(text(), noteFont(), inner.width(), 5));
            } else {
                const QRect plus(inner.left(), (height() - 18) / 2, 18, 18);
                common::Icon("add", QColor::fromRgba(0x33000000), 18).paint(painter, plus);
            }
            break;
        }
        painter.setPen(QPen(QColor::fromRgba(kCellLine), 1));
        // The half pixel puts a line one pixel wide exactly on the last column or row. On the edge
        // itself, half of it would fall outside the box and the rest would be blurred.
        painter.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
        painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        // A box that was given no colour has an invalid one, so the ink colour stands in.
        paintFocus(painter, m_color.isValid() ? m_color : QColor::fromRgba(kInk));
    }

private:
    [[nodiscard]] QFont titleFont() const { return gridFont(font(), 13, true); }
    [[nodiscard]] QFont subFont() const { return gridFont(font(), 11); }
    [[nodiscard]] QFont noteFont() const { return gridFont(font(), 12); }
    // Counts the line breaks in the elided text and adds one, so two breaks make three lines. The
    // width is kept at 1 or more for boxes narrower than their padding.
    [[nodiscard]] int lines(const QFont &font, int width, int most) const
    {
        return int(elideToLines(text(), font, std::max(width, 1), most).count(u'\n')) + 1;
    }

    Kind m_kind;
    QString m_sub;
    QColor m_color;
};

// Thread boxes and note boxes share the cellKey property and m_focusKey. The prefix keeps a
// thread's key apart from the "<thread id>|<scene id>" of a note.
QString threadKey(const Uuid &threadId)
{
    return QStringLiteral("thread:") + threadId.toString();
}

} // namespace

PlotGridView::PlotGridView(ProviderContainer &container, Uuid draftId, QWidget *parent)
    : QWidget(parent), m_container(container), m_draftId(draftId)
{
    setObjectName(QStringLiteral("plotGridView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("plotGridToolbar"));
    m_toolbar->setStyleSheet(boardActionStyleSheet(container));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(20, 12, 20, 12);
    auto *title = new QLabel(tr("Plot Grid"), m_toolbar);
    title->setStyleSheet(QStringLiteral("color: #262A3C; font-size: 17px; font-weight: 700;"));
    bar->addWidget(title);
    bar->addStretch();
    auto *add = new DialogButton(tr("Add thread"), true, m_toolbar);
    add->setObjectName(QStringLiteral("addThreadButton"));
    add->setIcon(common::Icon("add", Qt::white, 18, common::DisabledLook::Same));
    connect(add, &QPushButton::clicked, this, [this] { addThread(); });
    bar->addWidget(add);
    column->addWidget(m_toolbar);
    m_divider = new QFrame(this);
    m_divider->setFixedHeight(1);
    m_divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 20);"));
    column->addWidget(m_divider);
    m_areaBox = new QVBoxLayout;
    column->addLayout(m_areaBox, 1);

    // The toolbar, divider and area box must exist by now, because rebuild() uses them. The
    // threads and cells are not watched here: they need the project's id, so follow() starts those
    // watches.
    m_projectWatch = container.listen(initialLoadProvider, [this](const auto *, const auto &) { rebuild(); });
    m_chaptersWatch = container.listen(draftChaptersAndScenesProvider(OptionalId(draftId)), [this](const auto *, const auto &) { rebuild(); });
    rebuild();
}

PlotGridView::~PlotGridView() = default;

void PlotGridView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kBackground));
}

// Called on each rebuild with a known project state, so it returns early for the same id;
// otherwise each rebuild would replace both watches. m_following marks that a first call has been
// made, which an empty m_projectId alone cannot tell.
void PlotGridView::follow(const std::optional<Uuid> &projectId)
{
    if (m_following && projectId == m_projectId)
        return;
    m_following = true;
    m_projectId = projectId;
    // Both old watches are dropped before new ones start, and with no project they stay empty.
    m_threadsWatch = {};
    m_cellsWatch = {};
    if (!projectId)
        return;
    m_threadsWatch = m_container.listen(plotThreadsProvider(projectId), [this](const auto *, const auto &) { rebuild(); });
    m_cellsWatch = m_container.listen(plotThreadCellsProvider(projectId), [this](const auto *, const auto &) { rebuild(); });
}

void PlotGridView::rebuild()
{
    const AsyncValue<std::optional<Project>> project = m_container.read(initialLoadProvider);
    const std::optional<Project> *current = project.valueOrNull();
    // There are two levels here: a null pointer means the project state has no value, while a
    // pointer to an empty optional means that no project is open. Only the second hides the
    // toolbar.
    if (current && !*current) {
        follow(std::nullopt);
        m_toolbar->hide();
        m_divider->hide();
        place(message(tr("Open a project to plan its plot threads.")));
        return;
    }
    m_toolbar->show();
    m_divider->show();
    if (!current) {
        place(new TabContentMessage(m_container, QString(), this));
        return;
    }
    // Must come before the reads below, as it sets the m_projectId they use.
    follow((*current)->id);
    const AsyncValue<RecordList<Chapter>> chapters = m_container.read(draftChaptersAndScenesProvider(OptionalId(m_draftId)));
    const AsyncValue<RecordList<PlotThread>> threads = m_container.read(plotThreadsProvider(m_projectId));
    const AsyncValue<RecordList<PlotThreadCell>> cells = m_container.read(plotThreadCellsProvider(m_projectId));
    if (chapters.isLoading() || threads.isLoading() || cells.isLoading()) {
        // The three lists can report one after another. A loading page that is already up stays,
        // instead of being made anew for each report.
        if (!qobject_cast<TabContentMessage *>(m_area))
            place(new TabContentMessage(m_container, QString(), this));
        return;
    }
    // A list that failed counts as empty, or as what it last held.
    const std::vector<PlotGridColumn> columns = orderedSceneColumns(chapters.valueOrNull() ? *chapters.valueOrNull() : RecordList<Chapter>());
    const RecordList<PlotThread> rows = threads.valueOrNull() ? *threads.valueOrNull() : RecordList<PlotThread>();
    // Scenes are checked before threads, so a draft with neither asks for scenes first.
    if (columns.empty()) {
        place(message(tr("No scenes in this draft yet. Add scenes to plot across them.")));
        return;
    }
    if (rows.empty()) {
        place(message(tr("No plot threads yet. Add a thread (e.g. “A-plot”, “Romance”) to begin.")));
        return;
    }
    place(grid(columns, rows, indexPlotCells(cells.valueOrNull() ? *cells.valueOrNull() : RecordList<PlotThreadCell>())));
}

// Takes over the new area and deletes the old one, with the boxes in it. Pointers to boxes must
// not be kept across a rebuild; they are found again by their key.
void PlotGridView::place(QWidget *area)
{
    QWidget *focused = window()->focusWidget();
    // Decided before the old area is deleted, since that changes the focus. A focus elsewhere in
    // the window is left alone, so a reload does not pull the user out of another field.
    const bool refocus = !focused || focused == this || isAncestorOf(focused);
    m_areaBox->addWidget(area);
    delete std::exchange(m_area, area);
    if (!refocus || m_focusKey.isEmpty())
        return;
    // The key is not cleared afterwards, so a loading page in between does not lose the place: the
    // next grid still finds the box.
    for (GridCell *cell : area->findChildren<GridCell *>())
        if (cell->property("cellKey").toString() == m_focusKey)
            cell->setFocus(Qt::OtherFocusReason);
}

QWidget *PlotGridView::message(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("plotGridMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #8A8FA8; font-size: 14px; background: transparent;"));
    return label;
}

QWidget *PlotGridView::grid(const std::vector<PlotGridColumn> &columns, const RecordList<PlotThread> &threads, const PlotCellIndex &cells)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("plotGridScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("plotGridTable"));
    auto *layout = new QGridLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Holds the table at the size its boxes add up to. The scroll area then scrolls in both
    // directions instead of squeezing the columns.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QColor primary = boardPrimaryColor(m_container);

    // Every cell of a row is as high as its highest, and never lower than the least.
    const auto placeRow = [layout](int row, const std::vector<GridCell *> &boxes) {
        int height = kMinRowHeight;
        for (GridCell *box : boxes) {
            // The width comes first because contentHeight() wraps the text to it. The first box of
            // a row is the thread column, which has its own width.
            box->setFixedWidth(box == boxes.front() ? kThreadColumnWidth : kSceneColumnWidth);
            height = std::max(height, box->contentHeight());
        }
        // A second pass, since the row's height is known only after the last box has been
        // measured. Needs of 0, 69 and 39 give 69 to all three, unless kMinRowHeight is more.
        for (size_t at = 0; at < boxes.size(); ++at) {
            boxes[at]->setFixedHeight(height);
            layout->addWidget(boxes[at], row, int(at));
        }
    };

    std::vector<GridCell *> header;
    auto *corner = new GridCell(GridCell::Kind::corner, table);
    corner->setTexts(tr("THREADS"));
    header.push_back(corner);
    for (const PlotGridColumn &column : columns) {
        auto *box = new GridCell(GridCell::Kind::sceneHeader, table);
        box->setObjectName(QStringLiteral("sceneHeader"));
        box->setTexts(column.scene.title, column.chapterTitle);
        header.push_back(box);
    }
    placeRow(0, header);

    int row = 1;
    for (const PlotThread &thread : threads) {
        // A thread with no colour, or with one that cannot be parsed, is drawn in the primary
        // colour.
        const QColor color = parseThreadColor(thread.color).value_or(primary);
        std::vector<GridCell *> boxes;
        auto *name = new GridCell(GridCell::Kind::thread, table);
        name->setObjectName(QStringLiteral("threadCell"));
        name->setProperty("cellKey", threadKey(thread.id));
        // A name that is still being saved goes before the one in the list.
        name->setTexts(m_shownNames.value(thread.id, thread.name));
        name->setColor(color);
        // The thread is captured by value, as the list it comes from does not outlast this call.
        connect(name, &QPushButton::clicked, this, [this, thread] { editThread(thread); });
        boxes.push_back(name);
        for (const PlotGridColumn &column : columns) {
            const QString key = plotCellKey(thread.id, column.scene.id);
            const auto stored = cells.constFind(key);
            // Asks whether there is a pending entry, not whether it has text: a note just cleared
            // is pending as an empty string and must hide the stored one.
            const QString note = m_shownNotes.contains(key) ? m_shownNotes.value(key)
                                 : stored != cells.constEnd() ? stored->note : QString();
            auto *box = new GridCell(GridCell::Kind::note, table);
            box->setObjectName(QStringLiteral("plotCell"));
            box->setProperty("cellKey", key);
            box->setTexts(note);
            box->setColor(color);
            // The dialog opens with the stored note, even while the box shows a pending one.
            const QString storedNote = stored != cells.constEnd() ? stored->note : QString();
            connect(box, &QPushButton::clicked, this, [this, thread, column, storedNote] { editCell(thread, column, storedNote); });
            boxes.push_back(box);
        }
        placeRow(row++, boxes);
    }
    scroll->setWidget(table);
    return scroll;
}

void PlotGridView::notice(const std::exception_ptr &error)
{
    SnackBar::show(this, tr("Error: ") + protocol::noticeText(error));
}

QCoro::Task<> PlotGridView::addThread()
{
    if (!m_projectId)
        co_return;
    QPointer self(this);
    ProviderContainer &container = m_container;   // outlives every view
    const Uuid projectId = *m_projectId;
    const AsyncValue<RecordList<PlotThread>> threads = container.read(plotThreadsProvider(m_projectId));
    // The colour is chosen before the dialog opens, from the threads known then; a list without a
    // value counts as none.
    const QString color = newThreadColor(threads.valueOrNull() ? qsizetype(threads.valueOrNull()->size()) : 0);
    // Without this, the rebuild after adding a thread would move the focus to a box opened
    // earlier.
    m_focusKey.clear();
    QCoro::Task<std::optional<QString>> asked = NewThreadDialog::show(container, window());
    const std::optional<QString> name = co_await std::move(asked);
    // Ends quietly when the view has gone, on Cancel and for a blank name.
    if (!self || !name || name->trimmed().isEmpty())
        co_return;
    try {
        co_await PlotThreadActions::create(container, projectId, name->trimmed(), color);
    } catch (...) {
        if (self)
            notice(std::current_exception());
    }
}

// Takes copies, not references: the clicked box and the values its handler captured can be deleted
// by a rebuild while the dialog is open.
QCoro::Task<> PlotGridView::editCell(PlotThread thread, PlotGridColumn column, QString note)
{
    if (!m_projectId)
        co_return;
    QPointer self(this);
    ProviderContainer &container = m_container;
    // Copied before the wait, so the note goes to the project it was opened in even if the view
    // follows another one by then.
    const Uuid projectId = *m_projectId;
    const QString key = plotCellKey(thread.id, column.scene.id);
    m_focusKey = key;
    QCoro::Task<std::optional<QString>> asked = PlotCellDialog::show(container, window(), thread.name, column.scene.title, note);
    const std::optional<QString> text = co_await std::move(asked);
    // Only a missing answer stops here. An empty text goes on, as it clears the note.
    if (!self || !text)
        co_return;
    // Shows the typed text at once, ahead of the write. The entry has to come out again on success
    // and on failure, or it would cover later versions of the note.
    m_shownNotes.insert(key, *text);
    rebuild();
    // Kept until the pending note is out and the grid rebuilt, so the error appears over the note
    // that is really stored.
    std::exception_ptr failure;
    try {
        co_await PlotThreadActions::setCell(container, projectId, thread.id, column.scene.id, *text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_shownNotes.remove(key);   // the stored note again, or the reloaded one
    rebuild();
    if (failure)
        notice(failure);
}

QCoro::Task<> PlotGridView::editThread(PlotThread thread)
{
    if (!m_projectId)
        co_return;
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = *m_projectId;
    m_focusKey = threadKey(thread.id);
    QCoro::Task<std::optional<PlotThreadEdit>> asked = PlotThreadDialog::show(container, window(), thread.name);
    const std::optional<PlotThreadEdit> edit = co_await std::move(asked);
    // Also ends here for a blank name, which the dialog answers with none.
    if (!self || !edit)
        co_return;
    std::exception_ptr failure;
    // The flag is checked first because the name is empty when it is set.
    if (edit->remove) {
        const QString message = QStringLiteral("\"") + thread.name + QStringLiteral("\" and its notes will be permanently removed.");
        QCoro::Task<bool> confirm = ConfirmDeleteDialog::show(container, window(), tr("Delete plot thread?"), message);
        const bool confirmed = co_await std::move(confirm);
        // Checked again, since the second dialog is another wait in which the view can go.
        // Declining leaves the thread as it was.
        if (!self || !confirmed)
            co_return;
        try {
            co_await PlotThreadActions::remove(container, projectId, thread.id);
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        // The new name is shown while the write runs, as with notes; a removed thread has no such
        // step and stays in the grid until the lists change.
        m_shownNames.insert(thread.id, edit->name);
        rebuild();
        // The whole record is sent, so the copy carries the thread's other fields unchanged.
        PlotThread renamed = thread;
        renamed.name = edit->name;
        try {
            co_await PlotThreadActions::update(container, projectId, renamed);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        // Reached whether the write worked or failed; after a failure the stored name is back in
        // the grid.
        m_shownNames.remove(thread.id);
        rebuild();
    }
    // The removing branch arrives here straight from its wait, so the view is checked once more.
    if (self && failure)
        notice(failure);
}

} // namespace brevadine::app
