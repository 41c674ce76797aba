// app/plot/outline_view.cpp
#include "app/plot/outline_view.h"

#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "app/plot/plot_corkboard.h"
#include "app/plot/plot_menu_entry.h"
#include "app/plot/plot_scopes.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

constexpr QRgb kInk = 0xFF0A0B12;
constexpr QRgb kMist = 0xFF9CA0C0;
constexpr int kMargin = 40;
// The deepest card, an act inside a part inside a book, ends 12 + 12 = 24 px short of the page
// margin. Taking 36 from the right puts the last column 12 px inside even that card, so one set of
// column positions fits rows at every depth.
constexpr int kNesting = 36;   // three cards deep at most: the scene columns line up with the header
constexpr int kSceneIndent = 56;

// The opacity replaces whatever alpha the colour had; it does not multiply it.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

QColor ink(double opacity = 1.0) { return faded(QColor::fromRgba(kInk), opacity); }

// Letter spacing is in pixels and is set only when above zero, so 0 keeps the font's own spacing.
QFont outlineFont(int pixels, QFont::Weight weight = QFont::Normal, bool italic = false, double spacing = 0)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setItalic(italic);
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// The caller passes only the horizontal alignment; vertical centring is added here. Text too wide
// for the box is cut with an ellipsis, and a negative width counts as 0, which lets paintRow()
// hand over boxes that ran out of room. The font and pen stay changed afterwards, so shapes drawn
// next must set their own pen.
void drawText(QPainter &painter, const QRect &box, const QString &text, const QFont &font, const QColor &color, int align = Qt::AlignLeft)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, align | Qt::AlignVCenter, QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, box.width())));
}

// Draws a chevron at the centre of the square: down when open, right when closed.
void drawChevron(QPainter &painter, QPointF centre, bool open, const QColor &color, bool triangle)
{
    painter.save();
    painter.translate(centre);
    // A quarter turn anticlockwise takes the downward tip to the right: the point (0, 2) becomes
    // (2, 0).
    if (!open)
        painter.rotate(-90);
    if (triangle) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF{QPointF(-4, -2), QPointF(4, -2), QPointF(0, 3)});
    } else {
        painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{QPointF(-4, -2), QPointF(0, 2), QPointF(4, -2)});
    }
    painter.restore();
}

} // namespace

// The painted page inside the scroll area: it paints the rows it is shown and takes the pointer
// and the keys.
class OutlineContent final : public QWidget
{
public:
    // Starts without a parent; QScrollArea::setWidget() takes ownership. The view is a plain back
    // pointer, and the rows, the current index and the hovered index all live there.
    explicit OutlineContent(OutlineView *view) : QWidget(nullptr), m_view(view)
    {
        setObjectName(QStringLiteral("outlineContent"));
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, move events come only while a button is held, and neither the hover
        // tint nor the hand cursor would follow the pointer.
        setMouseTracking(true);
        setAccessibleName(tr("Outline"));
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int at = rowAt(event->position().toPoint());
        // The cursor and the repaint are touched only when the pointer crosses into another row or
        // a gap, not on each pixel of movement. A new layout sets m_hovered back to -1, so the
        // next move finds the row again.
        if (at != m_view->m_hovered) {
            m_view->m_hovered = at;
            const bool active = at >= 0 && (m_view->m_rows[size_t(at)].toggles() || m_view->m_rows[size_t(at)].kind == OutlineRowKind::sceneRow);
            setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
            update();
        }
    }
    void leaveEvent(QEvent *) override
    {
        m_view->m_hovered = -1;
        update();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        setFocus(Qt::MouseFocusReason);
        const int at = rowAt(event->position().toPoint());
        if (at < 0)
            return;
        m_view->m_current = at;
        // A copy, because activate() can end in layoutRows(), which clears the vector this row
        // lives in. m_current is set first so that the layout carries it over to the rebuilt rows.
        const OutlineRow row = m_view->m_rows[size_t(at)];
        m_view->activate(row);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        std::vector<OutlineRow> &rows = m_view->m_rows;
        const auto interactive = [&](int i) { return rows[size_t(i)].toggles() || rows[size_t(i)].kind == OutlineRowKind::sceneRow; };
        // Walks from one index in the given direction to the next row that does something,
        // skipping column headings and empty notes. The start is not tested, so -1 going down
        // finds the first such row and rows.size() going up finds the last. When there is none the
        // start comes back, and an out-of-range start is then dropped by the check after the
        // switch.
        const auto step = [&](int from, int by) {
            for (int i = from + by; i >= 0 && i < int(rows.size()); i += by)
                if (interactive(i))
                    return i;
            return from;
        };
        int next = m_view->m_current;
        switch (event->key()) {
        case Qt::Key_Down: next = step(m_view->m_current, 1); break;
        // With no current row there is nothing above to walk to, so Up enters the list at its
        // first active row, just as Down does.
        case Qt::Key_Up: next = m_view->m_current < 0 ? step(-1, 1) : step(m_view->m_current, -1); break;
        case Qt::Key_Home: next = step(-1, 1); break;
        case Qt::Key_End: next = step(int(rows.size()), -1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (m_view->m_current >= 0 && m_view->m_current < int(rows.size())) {
                const OutlineRow row = rows[size_t(m_view->m_current)];
                m_view->activate(row);
            }
            // Leaves before the move below: activate() may have rebuilt the rows, and `next` still
            // holds an index from the old ones.
            return;
        // The base class ignores the event, which lets keys not used here travel on to the parent
        // widgets.
        default: QWidget::keyPressEvent(event); return;
        }
        if (next >= 0 && next < int(rows.size())) {
            m_view->m_current = next;
            const QRect box = rows[size_t(next)].rect;
            // The vertical margin is half the row plus 24 px around its centre, so the whole row
            // comes into view with some air. A 40 px scene row asks for 44 px above and below its
            // middle.
            m_view->m_scroll->ensureVisible(box.center().x(), box.center().y(), 0, box.height() / 2 + 24);
            update();
        }
    }
    void focusInEvent(QFocusEvent *event) override
    {
        // Tabbing in with nothing current picks the first active row, so that the focus ring has
        // somewhere to show. A click needs no such help, as mousePressEvent() sets the row itself.
        if (m_view->m_current < 0 && event->reason() == Qt::TabFocusReason)
            for (size_t i = 0; i < m_view->m_rows.size(); ++i)
                if (m_view->m_rows[i].toggles() || m_view->m_rows[i].kind == OutlineRowKind::sceneRow) {
                    m_view->m_current = int(i);
                    break;
                }
        update();
    }
    // The ring in paintRow() depends on hasFocus(), so losing the focus has to repaint to remove
    // it.
    void focusOutEvent(QFocusEvent *) override { update(); }

private:
    // Returns the row index under a point, or -1 in the gaps and side margins. The binary search
    // relies on row bottoms rising with the index, which holds because layoutRows() only ever
    // moves y downwards. The column header spans y 16 to 43 and the next row starts at 52 at the
    // earliest, so y 43 can hit the header while y 44 to 51 gives -1.
    int rowAt(QPoint point) const
    {
        const std::vector<OutlineRow> &rows = m_view->m_rows;
        const auto first = std::ranges::lower_bound(rows, point.y(), {}, [](const OutlineRow &row) { return row.rect.bottom(); });
        for (auto at = first; at != rows.end() && at->rect.top() <= point.y(); ++at)
            if (at->rect.contains(point))
                return int(at - rows.begin());
        return -1;
    }
    void paintRow(QPainter &painter, const OutlineRow &row, int index);

    OutlineView *m_view;
};

// Tells which rows open and close. Each of these kinds has a key of its own that can stand in
// m_collapsed; empty notes and scenes borrow the key of the section around them and so must answer
// false.
bool OutlineRow::toggles() const
{
    switch (kind) {
    case OutlineRowKind::bookHeader:
    case OutlineRowKind::partHeader:
    case OutlineRowKind::actHeader:
    case OutlineRowKind::chapterHeader: return true;
    default: return false;
    }
}

// The content widget is not made resizable by the scroll area, so its size is whatever
// layoutRows() gives it. The filter on the viewport is what makes the rows follow the width of the
// window.
OutlineView::OutlineView(QWidget *parent) : QWidget(parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("outlineView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));   // sideways only below its least width
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new OutlineContent(this);
    m_scroll->setWidget(content);
    // Has to come after setWidget(), which switches the fill on.
    m_scroll->widget()->setAutoFillBackground(false);   // the scroll area fills what it is given: the dark body shows through
    column->addWidget(m_scroll);
    m_scroll->viewport()->installEventFilter(this);
}

QWidget *OutlineView::content() const
{
    return m_scroll->widget();
}

// Replaces all inputs and rebuilds the rows. The current row survives when its section or scene is
// still there, since layoutRows() identifies it from its own copies of the old scenes and not from
// the inputs just overwritten.
void OutlineView::setInputs(PlotViewInputs inputs)
{
    m_inputs = std::move(inputs);
    layoutRows();
}

// Selection changes only a tint in paintRow(), never a height, so a repaint is enough and the rows
// and menu buttons stay as they are.
void OutlineView::setSelectedSceneId(const std::optional<QString> &sceneId)
{
    m_inputs.selectedSceneId = sceneId;
    content()->update();
}

// Carries out a click or key on a row. A scene is only reported through the callback; its
// highlight follows m_inputs.selectedSceneId, which is not changed here. A header flips its flag
// in m_collapsed, the set of closed keys, and the page is laid out anew.
void OutlineView::activate(const OutlineRow &row)
{
    if (row.kind == OutlineRowKind::sceneRow) {
        if (m_inputs.onSelectScene)
            m_inputs.onSelectScene(m_scenes[size_t(row.scene)].id.toString());
        return;
    }
    if (!row.toggles())
        return;
    if (isExpanded(row.key)) {
        // Whatever lies inside forgets its flags: it shows expanded when this opens again.
        const QString inner = row.key + u'/';
        // Keys are paths such as "b:1/p:4/a:Setup", so everything inside a section starts with its
        // key and a slash. The slash matters: closing "b:1" drops "b:1/p:4" but leaves "b:12"
        // alone.
        for (auto at = m_collapsed.begin(); at != m_collapsed.end();)
            at = at->startsWith(inner) ? m_collapsed.erase(at) : std::next(at);
        m_collapsed.insert(row.key);
    } else {
        m_collapsed.remove(row.key);
    }
    // Copied before layoutRows() because `row` may refer into m_rows, which the layout clears.
    const OutlineRowKind kind = row.kind;
    const QString key = row.key;
    layoutRows();
    // Puts the keyboard position on the toggled header at its new index. The kind is compared as
    // well as the key, because an empty note has the same key as its book or part, and scenes have
    // that of their chapter. The repaint queued by layoutRows() runs later and sees this index.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind == kind && m_rows[i].key == key)
            m_current = int(i);
}

// Rebuilds rows, frames, copied scenes, books and parts from the inputs, top to bottom, with y as
// the running position that the helpers move on by reference. Indices into these lists are valid
// only until the next call, so the current row is remembered by identity first and looked up again
// at the end.
void OutlineView::layoutRows()
{
    const QString currentKey = m_current >= 0 && m_current < int(m_rows.size()) ? m_rows[size_t(m_current)].key : QString();
    const OutlineRowKind currentKind = m_current >= 0 && m_current < int(m_rows.size()) ? m_rows[size_t(m_current)].kind : OutlineRowKind::columnHeader;
    const int currentScene = m_current >= 0 && m_current < int(m_rows.size()) ? m_rows[size_t(m_current)].scene : -1;
    // Scenes of one chapter share its key, so the scene's id is needed to tell them apart. It must
    // be read before m_scenes is cleared.
    const QString currentSceneId = currentScene >= 0 ? m_scenes[size_t(currentScene)].id.toString() : QString();
    m_rows.clear();
    m_frames.clear();
    m_scenes.clear();
    m_books = m_inputs.books;
    m_parts.clear();
    // Below 720 px the page stops shrinking and the scroll area scrolls sideways: a 600 px
    // viewport still gets a 720 px page.
    m_width = std::max(720, m_scroll->viewport()->width());
    const int left = kMargin;
    const int right = m_width - kMargin;
    int y = 16;
    m_rows.push_back(OutlineRow{OutlineRowKind::columnHeader, QString(), QRect(left, y, right - left, 28)});
    y += 36;
    for (size_t b = 0; b < m_books.size(); ++b) {
        const protocol::PlotBook &book = m_books[b];
        const QString key = QStringLiteral("b:") + book.id.toString();
        const PlotChapters chapters = m_inputs.chaptersForBook ? m_inputs.chaptersForBook(book.id) : PlotChapters();
        const PlotParts parts = m_inputs.partsForBook ? m_inputs.partsForBook(book.id) : PlotParts();
        const size_t frame = m_frames.size();
        // The card goes in before its contents with no height and gets its bottom once they are
        // placed. That order makes paintEvent() draw outer cards beneath inner ones. An index is
        // kept rather than a reference, since nested cards are added to the same vector and may
        // move it.
        m_frames.push_back(Frame{QRect(left, y, right - left, 0), OutlineRowKind::bookHeader});
        OutlineRow header{OutlineRowKind::bookHeader, key, QRect(left, y, right - left, 52)};
        header.title = tr("Book ") + QString::number(book.bookNumber) + QStringLiteral(": ") + book.title;
        header.count = QString::number(chapters.size()) + tr(" ch");
        header.book = int(b);
        header.expanded = isExpanded(key);
        m_rows.push_back(header);
        y += 52;
        if (header.expanded) {
            const size_t before = m_rows.size();
            addScope(key, chapters, parts, left + 12, right - 12, y);
            // Decided by whether addScope() produced a row, so a book holding just an empty part
            // shows that part and not this note.
            if (m_rows.size() == before) {
                m_rows.push_back(OutlineRow{OutlineRowKind::bookEmpty, key, QRect(left + 12, y, right - left - 24, 36),
                                            tr("No chapters yet. Use the menu above to add one.")});
                y += 36;
            }
            y += 4;
        }
        y += 8;
        // For a closed book starting at y 52 the header ends at 104 and the card's bottom is set
        // to 112. The next book then starts at 136.
        m_frames[frame].rect.setBottom(y);
        y += 24;
    }
    if (!m_inputs.chapters.empty()) {
        // The heading, and with it the New Part button that placeMenus() hangs on it, appears only
        // when there are books to set these chapters apart from.
        if (!m_books.empty()) {
            m_rows.push_back(OutlineRow{OutlineRowKind::ungroupedHeader, QStringLiteral("top"), QRect(left, y, right - left, 40), tr("UNGROUPED")});
            y += 48;
        }
        addScope(QStringLiteral("top"), m_inputs.chapters, m_inputs.parts, left, right, y);
    }
    // A section no longer shown forgets its flag.
    QSet<QString> shown;
    // Only sections that have a row keep their flag. What lies inside a closed section has no row,
    // so this agrees with activate(), which forgets the inner flags. A book that is absent from
    // one setInputs() call comes back expanded.
    for (const OutlineRow &row : m_rows)
        if (row.toggles())
            shown.insert(row.key);
    m_collapsed.intersect(shown);

    m_current = -1;
    // A scene is matched by id alone, so it stays current even when it has moved to another
    // chapter. Other rows need the same kind and key. A null key means there was no current row,
    // or it was the column header, and the loop does not run; without a match m_current stays -1.
    for (size_t i = 0; i < m_rows.size() && !currentKey.isNull(); ++i) {
        const OutlineRow &row = m_rows[i];
        if (row.kind == currentKind && (row.kind == OutlineRowKind::sceneRow ? m_scenes[size_t(row.scene)].id.toString() == currentSceneId : row.key == currentKey))
            m_current = int(i);
    }
    m_hovered = -1;
    // Growing the page can bring in the vertical scroll bar, which narrows the viewport and enters
    // layoutRows() again through eventFilter(). Rows and m_current are complete by this point, and
    // placeMenus() below then works from the latest layout.
    content()->resize(m_width, y + 40);
    placeMenus();
    content()->update();
}

// Lays out one book or the ungrouped chapters: first each part as a card, then the chapters that
// belong to no part. `key` is prefixed to all keys made below it, so acts with the same label in
// two parts open and close separately. On return y stands below the last row and its gap.
void OutlineView::addScope(const QString &key, const PlotChapters &chapters, const PlotParts &parts, int left, int right, int &y)
{
    const ScopeSplit split = splitScope(chapters, parts);
    for (const PartScope &scope : split.parts) {
        const QString partKey = key + QStringLiteral("/p:") + scope.part.id.toString();
        const size_t frame = m_frames.size();
        m_frames.push_back(Frame{QRect(left, y, right - left, 0), OutlineRowKind::partHeader});
        m_parts.push_back(scope.part);
        OutlineRow header{OutlineRowKind::partHeader, partKey, QRect(left, y, right - left, 48)};
        header.title = scope.part.title;
        header.detail = scope.part.subtitle.value_or(QString());
        header.count = QString::number(scope.chapters.size()) + tr(" ch");
        // Index of the part just copied into m_parts; placeMenus() uses it to give the header's
        // menu its part.
        header.part = int(m_parts.size() - 1);
        header.expanded = isExpanded(partKey);
        m_rows.push_back(header);
        y += 48;
        if (header.expanded) {
            if (scope.chapters.empty()) {
                m_rows.push_back(OutlineRow{OutlineRowKind::partEmpty, partKey, QRect(left + 12, y, right - left - 24, 32), tr("No chapters in this part yet.")});
                y += 32;
            } else {
                // Acts in a part are drawn 12 px in from each side, while loose ones in addScope()
                // use the full width of the scope.
                addActs(partKey, scope.chapters, left + 12, right - 12, y);
            }
        }
        y += 8;
        m_frames[frame].rect.setBottom(y);
        y += 20;
    }
    addActs(key, split.loose, left, right, y);
}

void OutlineView::addActs(const QString &key, const PlotChapters &chapters, int left, int right, int &y)
{
    for (const ActGroup &group : groupIntoActs(chapters, m_inputs.structureTemplate)) {
        // An act is known by its label, having no id here. If the label changes, its old flag is
        // dropped by layoutRows() and the act shows expanded. The key takes the label as it is,
        // and only the title is put in capitals.
        const QString actKey = key + QStringLiteral("/a:") + group.label;
        const size_t frame = m_frames.size();
        m_frames.push_back(Frame{QRect(left, y, right - left, 0), OutlineRowKind::actHeader});
        OutlineRow header{OutlineRowKind::actHeader, actKey, QRect(left, y, right - left, 44)};
        header.title = group.label.toUpper();
        header.detail = group.description;
        header.count = QString::number(group.chapters.size()) + tr(" chapters");
        header.expanded = isExpanded(actKey);
        m_rows.push_back(header);
        y += 44;
        if (header.expanded)
            for (const protocol::PlotChapter &chapter : group.chapters)
                addChapter(actKey, chapter, left, right, y);
        y += 6;
        m_frames[frame].rect.setBottom(y);
        y += 24;
    }
}

void OutlineView::addChapter(const QString &key, const protocol::PlotChapter &chapter, int left, int right, int &y)
{
    const QString chapterKey = key + QStringLiteral("/c:") + chapter.id.toString();
    const bool summary = chapter.summary.has_value();
    // A summary needs the taller row: paintRow() puts the title in the top 42 px and the summary
    // at 34 to 52, which would run out of a 42 px row.
    OutlineRow header{OutlineRowKind::chapterHeader, chapterKey, QRect(left, y, right - left, summary ? 58 : 42)};
    header.title = chapter.title;
    // For a chapter this field carries its number, as in "3.", and not a count of scenes.
    header.count = QString::number(chapter.chapterNumber) + u'.';
    header.detail = chapter.summary.value_or(QString());
    header.expanded = isExpanded(chapterKey);
    m_rows.push_back(header);
    y += header.rect.height();
    if (!header.expanded)
        return;
    for (protocol::PlotScene &scene : scenesInOrder(chapter)) {
        // With a summary the height is 8 px above, a 20 px title line, an 18 px summary line and 8
        // px below, 54 in all. These numbers must agree with those in paintRow().
        const int height = scene.summary ? 54 : 40;
        OutlineRow row{OutlineRowKind::sceneRow, chapterKey, QRect(left, y, right - left, height)};
        // The index is read before the push and so names the scene about to be added. The height
        // above is also worked out first, since the scene is moved from on the next line.
        row.scene = int(m_scenes.size());
        m_scenes.push_back(std::move(scene));
        m_rows.push_back(row);
        y += height;
    }
    y += 6;
}

// Replaces the real buttons that sit on top of the painted headers. They are children of the page
// and scroll with it, but their places come from the row rectangles, so they have to be made anew
// after each layout. The QPointer entries turn null if a button is destroyed some other way, and
// deleting null does nothing.
void OutlineView::placeMenus()
{
    for (const QPointer<QWidget> &menu : m_menus)
        delete menu.data();
    m_menus.clear();
    const QColor accent = m_inputs.accentColor;
    for (const OutlineRow &row : m_rows) {
        if (row.kind == OutlineRowKind::ungroupedHeader) {
            auto *button = new QPushButton(common::Icon("create_new_folder", accent, 16), tr("New Part"), content());
            button->setObjectName(QStringLiteral("outlineNewPartButton"));
            button->setCursor(Qt::PointingHandCursor);
            button->setAutoDefault(false);
            button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; border-radius: 6px; padding: 4px 8px; font-size: 12px; font-weight: 600; }"
                                                 "QPushButton:hover, QPushButton:focus { background: rgba(255,255,255,0.1); }").arg(accent.lighter(130).name()));
            // The button needs its final size before it can be moved against the right edge of the
            // row.
            button->adjustSize();
            button->move(row.rect.right() - button->width(), row.rect.top() + (row.rect.height() - button->height()) / 2);
            connect(button, &QPushButton::clicked, this, [this] {
                if (m_inputs.onCreateUngroupedPart)
                    m_inputs.onCreateUngroupedPart();
            });
            // A child added to a parent that is already visible stays hidden until it is shown.
            button->show();
            m_menus.emplace_back(button);
            continue;
        }
        if (row.kind != OutlineRowKind::bookHeader && row.kind != OutlineRowKind::partHeader)
            continue;
        auto *menu = new MenuButton(content());
        const bool book = row.kind == OutlineRowKind::bookHeader;
        menu->setObjectName(book ? QStringLiteral("outlineBookMenu") : QStringLiteral("outlinePartMenu"));
        menu->setToolTip(book ? tr("Book options") : tr("Part options"));
        menu->setIcon(common::Icon("more_vert", ink(0.6), 18));
        menu->setIconSize(QSize(18, 18));
        // The button begins 40 px from the right edge, and paintRow() ends the count 48 px from
        // it, which leaves 8 px between them. In a 52 px book header it sits 12 px down, in a 48
        // px part header 10 px.
        menu->setGeometry(row.rect.right() - 40, row.rect.top() + (row.rect.height() - 28) / 2, 28, 28);
        if (book) {
            // The menu keeps its own copy of the book, because m_books is refilled by each layout
            // and a stored index could then point at another one.
            const protocol::PlotBook shown = m_books[size_t(row.book)];
            menu->setProperty("bookId", shown.id.toString());
            menu->setMenuBuilder([this, shown](QMenu &entries) {
                addPlotMenuEntry(entries, this, QStringLiteral("post_add"), tr("New Chapter"), [this, shown] { m_inputs.onCreateChapter(shown.id); });
                addPlotMenuEntry(entries, this, QStringLiteral("create_new_folder"), tr("New Part"), [this, shown] { m_inputs.onCreatePart(shown.id); });
                addPlotMenuEntry(entries, this, QStringLiteral("edit"), tr("Rename"), [this, shown] { m_inputs.onRenameBook(shown); });
                addPlotMenuEntry(entries, this, QStringLiteral("delete_outline"), tr("Delete"), [this, shown] { m_inputs.onDeleteBook(shown); }, true);
            });
        } else {
            const protocol::PlotPart shown = m_parts[size_t(row.part)];
            menu->setProperty("partId", shown.id.toString());
            menu->setMenuBuilder([this, shown](QMenu &entries) {
                addPlotMenuEntry(entries, this, QStringLiteral("post_add"), tr("New Chapter"), [this, shown] { m_inputs.onAddChapterToPart(shown); });
                addPlotMenuEntry(entries, this, QStringLiteral("edit"), tr("Rename"), [this, shown] { m_inputs.onRenamePart(shown); });
                addPlotMenuEntry(entries, this, QStringLiteral("delete_outline"), tr("Delete"), [this, shown] { m_inputs.onDeletePart(shown); }, true);
            });
        }
        menu->show();
        m_menus.emplace_back(menu);
    }
}

// Lays out again only when the page width would change. Height changes are ignored, and so is
// going from 700 to 600 px, as both give a page of 720. The event itself is never swallowed.
bool OutlineView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && std::max(720, m_scroll->viewport()->width()) != m_width)
        layoutRows();
    return QWidget::eventFilter(watched, event);
}

void OutlineContent::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = m_view->m_inputs.accentColor;
    const QRect exposed = event->rect();
    // All cards are painted before any row, so the text ends up on top. Their order in m_frames
    // puts a part over its book and an act over its part.
    for (const OutlineView::Frame &frame : m_view->m_frames) {
        if (!frame.rect.intersects(exposed))
            continue;
        // Half a pixel inwards keeps the border inside the card's rectangle, which is also the
        // area tested against the exposed region.
        const QRectF box = QRectF(frame.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        switch (frame.kind) {
        case OutlineRowKind::bookHeader:
            painter.setPen(QPen(faded(accent, 0.5), 1.5));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(box, 12, 12);
            break;
        case OutlineRowKind::partHeader:
            painter.setPen(QPen(faded(accent, 0.35), 1));
            painter.setBrush(QColor(0xF6, 0xF6, 0xFE));
            painter.drawRoundedRect(box, 10, 10);
            // A faint accent over an opaque ground, so the part's tint looks the same whether it
            // lies on a white book card or directly on the dark body.
            painter.setBrush(faded(accent, 0.04));
            painter.drawRoundedRect(box, 10, 10);
            break;
        default:
            painter.setPen(QPen(faded(QColor::fromRgba(kMist), 0.45), 1));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(box, 10, 10);
            break;
        }
    }
    const std::vector<OutlineRow> &rows = m_view->m_rows;
    // The same search as in rowAt(): it starts at the first row reaching into the exposed area and
    // stops at the first one below it, so a long outline paints only the rows in view.
    const auto first = std::ranges::lower_bound(rows, exposed.top(), {}, [](const OutlineRow &row) { return row.rect.bottom(); });
    for (auto at = first; at != rows.end() && at->rect.top() <= exposed.bottom(); ++at)
        paintRow(painter, *at, int(at - rows.begin()));
}

void OutlineContent::paintRow(QPainter &painter, const OutlineRow &row, int index)
{
    const QColor accent = m_view->m_inputs.accentColor;
    const QRect box = row.rect;
    const bool current = hasFocus() && index == m_view->m_current;
    // The columns are measured leftwards from the page edge and not from the row, so the heading
    // and scenes at any depth share them. On a 720 px page the target column ends at 720 - 40 - 36
    // = 644.
    const int columnsRight = m_view->m_width - kMargin - kNesting;
    const QRect target(columnsRight - OutlineView::kTargetWidth, box.top(), OutlineView::kTargetWidth, box.height());
    const QRect status(target.left() - OutlineView::kStatusWidth, box.top(), OutlineView::kStatusWidth, box.height());
    const QRect pov(status.left() - OutlineView::kPovWidth, box.top(), OutlineView::kPovWidth, box.height());
    const QRect beat(pov.left() - OutlineView::kBeatWidth, box.top(), OutlineView::kBeatWidth, box.height());
    switch (row.kind) {
    case OutlineRowKind::columnHeader: {
        const QFont caps = outlineFont(10, QFont::Black, false, 1.4);
        const QColor dim = faded(Qt::white, 0.5);   // the header stands on the dark body
        drawText(painter, QRect(box.left() + 28, box.top(), beat.left() - box.left() - 28, box.height()), tr("SCENE"), caps, dim);
        drawText(painter, QRect(beat.left(), box.top(), beat.width(), box.height()), tr("BEAT"), caps, dim);
        drawText(painter, QRect(pov.left(), box.top(), pov.width(), box.height()), tr("POV"), caps, dim);
        drawText(painter, QRect(status.left(), box.top(), status.width(), box.height()), tr("STATUS"), caps, dim);
        drawText(painter, target, tr("TARGET"), caps, dim, Qt::AlignRight);
        return;
    }
    case OutlineRowKind::ungroupedHeader:
        // Keeps 120 px free on the right for the New Part button.
        drawText(painter, box.adjusted(4, 0, -120, 0), row.title, outlineFont(11, QFont::Black, false, 1.6), faded(Qt::white, 0.6));
        return;
    case OutlineRowKind::bookEmpty:
    case OutlineRowKind::partEmpty:
        drawText(painter, box.adjusted(16, 0, -16, 0), row.title, outlineFont(13, QFont::Normal, true), ink(0.5));
        return;
    default: break;
    }
    if (current) {
        painter.setPen(QPen(faded(accent, 0.8), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(box).adjusted(2, 2, -2, -2), 6, 6);
    }
    if (row.kind == OutlineRowKind::bookHeader || row.kind == OutlineRowKind::partHeader || row.kind == OutlineRowKind::actHeader) {
        int x = box.left() + 16;
        drawChevron(painter, QPointF(x + 6, box.center().y() + 0.5), row.expanded, ink(0.6), false);
        x += 20;
        const QFont countFont = outlineFont(12, QFont::DemiBold);
        const int countWidth = QFontMetrics(countFont).horizontalAdvance(row.count) + 8;
        // Book and part headers leave 48 px for their menu button; an act has none and needs only
        // 16.
        const int countRight = row.kind == OutlineRowKind::actHeader ? box.right() - 16 : box.right() - 48;
        drawText(painter, QRect(countRight - countWidth, box.top(), countWidth, box.height()), row.count, countFont, ink(0.55), Qt::AlignRight);
        // The right limit for everything drawn from x onwards. Icon, label, title and detail each
        // take their width and push x along, so the detail gets what is left and is the first to
        // be shortened.
        const int room = countRight - countWidth - 12;
        if (row.kind == OutlineRowKind::bookHeader) {
            common::Icon("menu_book", accent, 18).paint(painter, QRectF(x, box.center().y() - 9, 18, 18));
            x += 26;
            drawText(painter, QRect(x, box.top(), room - x, box.height()), row.title, displayFont(13), accent);
        } else if (row.kind == OutlineRowKind::partHeader) {
            common::Icon("folder_open", accent, 18).paint(painter, QRectF(x, box.center().y() - 9, 18, 18));
            x += 26;
            const QFont caps = outlineFont(10, QFont::Black, false, 1.4);
            drawText(painter, QRect(x, box.top(), 40, box.height()), tr("PART"), caps, faded(accent, 0.9));
            x += QFontMetrics(caps).horizontalAdvance(tr("PART")) + 10;
            const QFont titleFont = outlineFont(14, QFont::Bold);
            const int titleWidth = std::min(QFontMetrics(titleFont).horizontalAdvance(row.title) + 2, room - x);
            drawText(painter, QRect(x, box.top(), titleWidth, box.height()), row.title, titleFont, ink());
            x += titleWidth + 10;
            if (!row.detail.isEmpty())
                drawText(painter, QRect(x, box.top(), room - x, box.height()), row.detail, outlineFont(13, QFont::Normal, true), ink(0.55));
        } else {
            const QFont caps = outlineFont(12, QFont::Black, false, 1.2);
            const int labelWidth = std::min(QFontMetrics(caps).horizontalAdvance(row.title) + 4, room - x);
            drawText(painter, QRect(x, box.top(), labelWidth, box.height()), row.title, caps, accent);
            x += labelWidth + 12;
            drawText(painter, QRect(x, box.top(), room - x, box.height()), row.detail, outlineFont(12, QFont::Normal, true), ink(0.5));
        }
        return;
    }
    if (row.kind == OutlineRowKind::chapterHeader) {
        painter.fillRect(QRect(box.left() + 12, box.top(), box.width() - 24, 1), faded(QColor::fromRgba(kMist), 0.35));
        const int x = box.left() + 18;
        // Centred in the 42 px title band rather than in the row, so it stays level with the title
        // when a summary makes the row 58 px high.
        drawChevron(painter, QPointF(x + 4, box.top() + 21), row.expanded, ink(0.55), true);
        const QFont number = outlineFont(13, QFont::Bold);
        const int numberWidth = QFontMetrics(number).horizontalAdvance(row.count) + 8;
        drawText(painter, QRect(x + 16, box.top(), numberWidth, 42), row.count, number, ink(0.5));
        drawText(painter, QRect(x + 16 + numberWidth, box.top(), box.right() - x - 40 - numberWidth, 42), row.title, displayFont(12), ink());
        if (!row.detail.isEmpty())
            drawText(painter, QRect(x + 16 + numberWidth, box.top() + 34, box.right() - x - 40 - numberWidth, 18), row.detail,
                     outlineFont(12, QFont::Normal, true), ink(0.55));
        return;
    }
    // A scene row in the header's columns.
    const protocol::PlotScene &scene = m_view->m_scenes[size_t(row.scene)];
    const bool selected = m_view->m_inputs.selectedSceneId && *m_view->m_inputs.selectedSceneId == scene.id.toString();
    // Selection outranks hover: a row that is both gets the stronger 0.08 tint, not the sum of the
    // two.
    if (selected || index == m_view->m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(accent, selected ? 0.08 : 0.05));
        painter.drawRoundedRect(QRectF(box).adjusted(6, 1, -6, -1), 6, 6);
    }
    const QColor statusColor = plotSceneStatusColor(scene.status, BrevadineColors{});
    const int x = box.left() + kSceneIndent;
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusColor);
    // With a summary the title has a 20 px line starting 8 px down; without one it takes the whole
    // row. The status dot is centred on that line, so in a plain 40 px row it spans 17 to 23.
    const int lineTop = box.top() + (scene.summary ? 8 : 0);
    const int lineHeight = scene.summary ? 20 : box.height();
    painter.drawEllipse(QRectF(x - 14, lineTop + lineHeight / 2.0 - 3, 6, 6));
    drawText(painter, QRect(x, lineTop, beat.left() - x - 8, lineHeight), scene.title, outlineFont(13, QFont::DemiBold), ink());
    if (scene.summary)
        drawText(painter, QRect(x, lineTop + 20, beat.left() - x - 8, 18), *scene.summary, outlineFont(12), ink(0.55));
    if (scene.beatTag) {
        painter.save();
        // The tag is given a start point but no width, so the clip keeps a long one 6 px short of
        // the POV column. The save and restore around it stop the clip from cutting off the
        // columns drawn next.
        painter.setClipRect(beat.adjusted(0, 0, -6, 0));
        BeatTag::paint(painter, QPointF(beat.left(), box.center().y() - 9), *scene.beatTag, accent);
        painter.restore();
    }
    drawText(painter, pov.adjusted(0, 0, -6, 0), scene.povCharacter.value_or(QStringLiteral("—")), outlineFont(13), ink(0.8));
    const QFont chipFont = outlineFont(10, QFont::Black);
    const QString label = plotStatusLabel(scene.status);
    // The chip is as wide as its label plus 7 px on each side, but stays 6 px short of the target
    // column. A longer label is then shortened by drawText().
    const QRectF chip(status.left(), box.center().y() - 9, std::min(QFontMetrics(chipFont).horizontalAdvance(label) + 14, status.width() - 6), 18);
    // drawText() left its text colour in the pen, which would give the chip an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(statusColor, 0.15));
    painter.drawRoundedRect(chip, 4, 4);
    drawText(painter, chip.toRect(), label, chipFont, statusColor.darker(115), Qt::AlignHCenter);
    drawText(painter, target, scene.targetWordCount ? compactCount(*scene.targetWordCount) : QStringLiteral("—"), outlineFont(13, QFont::DemiBold),
             ink(0.8), Qt::AlignRight);
}

} // namespace brevadine::app

#include "moc_outline_view.cpp"
