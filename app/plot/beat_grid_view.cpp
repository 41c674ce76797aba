// app/plot/beat_grid_view.cpp
#include "app/plot/beat_grid_view.h"

#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/theme/brevadine_colors.h"
#include "app/plot/plot_scopes.h"
#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

// Lays scenes out as a table of chapters by point-of-view character, paints it and turns presses
// and keys into scene selection. setInputs stores the plot and runs layoutRows, which fills
// m_povs, m_rows and m_chips in content coordinates; BeatGridContent then paints and hit-tests
// from those lists. m_current and m_hovered are indexes into m_chips, so they hold only until the
// next layout. A selection leaves through the onSelectScene callback and comes back through
// setSelectedSceneId or setInputs.
constexpr QRgb kBeatGridViewInk = 0xFF0A0B12;
constexpr QRgb kBeatGridViewMist = 0xFF9CA0C0;
constexpr int kBeatGridViewMargin = 40;
constexpr int kTop = 16;
constexpr int kChipHeight = 26;
constexpr int kChipGap = 6;

QColor beatGridViewFaded(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

QFont beatGridViewPixelFont(int pixels, QFont::Weight weight = QFont::Normal, double spacing = 0)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

void beatGridViewDrawText(QPainter &painter, const QRect &box, const QString &text, const QFont &font, const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    // The text is cut with the metrics of the font it is drawn in. The width is held at zero or
    // more because callers pass boxes already shrunk by their insets.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, box.width())));
}

} // namespace

// The scrolled surface of a BeatGridView. It keeps no layout of its own and reads the view's
// private lists as a friend; the view owns it through the scroll area, so m_view stays valid while
// events arrive.
class BeatGridContent final : public QWidget
{
public:
    explicit BeatGridContent(BeatGridView *view) : m_view(view)
    {
        setObjectName(QStringLiteral("beatGridContent"));
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAccessibleName(tr("Beat grid"));
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        setFocus(Qt::MouseFocusReason);
        const int at = chipAt(event->position().toPoint());
        if (at < 0)
            return;
        m_view->m_current = at;
        // A copy, because the selection callback may lead to setInputs, and layoutRows clears
        // m_chips while a reference into it would still be held.
        const GridSceneChip chip = m_view->m_chips[size_t(at)];
        m_view->activate(chip);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int at = chipAt(event->position().toPoint());
        if (at != m_view->m_hovered) {
            m_view->m_hovered = at;
            setCursor(at >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
            update();
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Steps follow the order of m_chips, which is the order of layout, so Right and Down do
        // the same and may jump between columns. With no current chip (-1), Right gives 0. With no
        // chips at all, Right gives min(-1, 0) = -1 and Home gives 0, and the range check below
        // rejects both.
        const int count = int(m_view->m_chips.size());
        int next = m_view->m_current;
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down: next = std::min(count - 1, next + 1); break;
        case Qt::Key_Left:
        case Qt::Key_Up: next = std::max(0, next - 1); break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = count - 1; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (next >= 0 && next < count) {
                const GridSceneChip chip = m_view->m_chips[size_t(next)];
                m_view->activate(chip);
            }
            return;
        default: QWidget::keyPressEvent(event); return;
        }
        if (next >= 0 && next < count) {
            m_view->m_current = next;
            const QRect box = m_view->m_chips[size_t(next)].rect;
            // The margins are half the chip plus 24, so the whole chip comes into view with some
            // space around it: 144 by 26 gives margins of 96 and 37.
            m_view->m_scroll->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + 24, box.height() / 2 + 24);
            update();
        }
    }
    void focusInEvent(QFocusEvent *) override
    {
        if (m_view->m_current < 0 && !m_view->m_chips.empty())
            m_view->m_current = 0;
        update();
    }
    void focusOutEvent(QFocusEvent *) override { update(); }

private:
    int chipAt(QPoint point) const
    {
        for (size_t i = 0; i < m_view->m_chips.size(); ++i)
            if (m_view->m_chips[i].rect.contains(point))
                return int(i);
        return -1;
    }
    BeatGridView *m_view;
};

// The scroll area and the message start without a parent; adding them to the stack makes them
// children of this view. The scroll area does not resize its content, so the size set at the end
// of layoutRows decides how far it scrolls. Until the first setInputs the empty grid is shown, as
// the first widget added.
BeatGridView::BeatGridView(QWidget *parent) : QWidget(parent), m_scroll(new QScrollArea), m_message(new QLabel)
{
    setObjectName(QStringLiteral("beatGridView"));
    auto *stack = new QStackedLayout(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(new BeatGridContent(this));
    m_scroll->widget()->setAutoFillBackground(false);   // the scroll area fills what it is given: the dark body shows through
    m_message->setObjectName(QStringLiteral("beatGridMessage"));
    m_message->setText(tr("Assign POV characters to scenes to see them grouped here."));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setStyleSheet(QStringLiteral("color: #9CA0C0; font-size: 14px; background: transparent;"));
    stack->addWidget(m_scroll);
    stack->addWidget(m_message);
}

QWidget *BeatGridView::content() const
{
    return m_scroll->widget();
}

bool BeatGridView::showsMessage() const
{
    return static_cast<QStackedLayout *>(layout())->currentWidget() == m_message;
}

void BeatGridView::setInputs(PlotViewInputs inputs)
{
    m_inputs = std::move(inputs);
    layoutRows();
}

// Selection does not affect positions, so a repaint is enough and the keyboard's chip stays where
// it is.
void BeatGridView::setSelectedSceneId(const std::optional<QString> &sceneId)
{
    m_inputs.selectedSceneId = sceneId;
    content()->update();
}

// Reports the scene's id even when it is already selected; the receiver decides whether that
// clears the selection, and the view's own state does not change here.
void BeatGridView::activate(const GridSceneChip &chip)
{
    if (m_inputs.onSelectScene)
        m_inputs.onSelectScene(chip.scene.id.toString());
}

// Rebuilds all rows and chips from m_inputs, books first and the chapters outside them last. y is
// the top of the next row and grows as the helpers add theirs. With two POVs the table is 220 + 2
// * 160 = 540 wide and the content 540 + 2 * 40 = 620.
void BeatGridView::layoutRows()
{
    // Remembered by scene id, since the index means nothing once the chips are rebuilt.
    const QString current = m_current >= 0 && m_current < int(m_chips.size()) ? m_chips[size_t(m_current)].scene.id.toString() : QString();
    // Gathers the same chapters that addScope lays out below. addChapter looks each scene's POV up
    // in m_povs and uses the index unchecked, so a POV missing there would give -1.
    PlotChapters all = m_inputs.chapters;
    for (const protocol::PlotBook &book : m_inputs.books)
        std::ranges::copy(m_inputs.chaptersForBook(book.id), std::back_inserter(all));
    m_povs = povColumns(all);
    m_rows.clear();
    m_chips.clear();
    m_hovered = -1;
    static_cast<QStackedLayout *>(layout())->setCurrentWidget(m_povs.isEmpty() ? static_cast<QWidget *>(m_message) : m_scroll);
    const int width = kChapterWidth + kColumnWidth * int(m_povs.size());
    int y = kTop;
    m_rows.push_back(BeatGridRow{BeatGridRowKind::header, QRect(kBeatGridViewMargin, y, width, 40)});
    // One more than the header's height: paintEvent draws the header's bottom line in that extra
    // pixel.
    y += 41;
    for (const protocol::PlotBook &book : m_inputs.books) {
        m_rows.push_back(BeatGridRow{BeatGridRowKind::book, QRect(kBeatGridViewMargin, y, width, 36),
                                     tr("Book ") + QString::number(book.bookNumber) + QStringLiteral(": ") + book.title});
        y += 36;
        addScope(m_inputs.chaptersForBook(book.id), m_inputs.partsForBook(book.id), y);
    }
    addScope(m_inputs.chapters, m_inputs.parts, y);
    m_current = -1;
    // A null id, meaning that no chip was current, ends the loop at once; a scene that is gone
    // leaves m_current at -1.
    for (size_t i = 0; i < m_chips.size() && !current.isNull(); ++i)
        if (m_chips[i].scene.id.toString() == current)
            m_current = int(i);
    content()->resize(kBeatGridViewMargin * 2 + width, y + 40);
    content()->update();
}

// Each part's banner comes with its chapters under it, then the chapters that splitScope leaves
// loose.
void BeatGridView::addScope(const PlotChapters &chapters, const PlotParts &parts, int &y)
{
    const ScopeSplit split = splitScope(chapters, parts);
    const int width = kChapterWidth + kColumnWidth * int(m_povs.size());
    for (const PartScope &scope : split.parts) {
        m_rows.push_back(BeatGridRow{BeatGridRowKind::part, QRect(kBeatGridViewMargin, y, width, 30), tr("PART · ") + scope.part.title});
        y += 30;
        for (const protocol::PlotChapter &chapter : scope.chapters)
            addChapter(chapter, y);
    }
    for (const protocol::PlotChapter &chapter : split.loose)
        addChapter(chapter, y);
}

// Stacks the chapter's chips per column and makes the row as tall as its fullest column needs.
// Three scenes of one POV get tops y + 10, y + 42 and y + 74, and the row is 10 + 3 * 32 + 4 = 110
// high; a single scene needs 46 and gets the minimum of 64. A scene without a POV gets no chip,
// but its chapter still has a row.
void BeatGridView::addChapter(const protocol::PlotChapter &chapter, int &y)
{
    const int width = kChapterWidth + kColumnWidth * int(m_povs.size());
    std::vector<int> perColumn(size_t(m_povs.size()), 0);
    if (chapter.scenes)
        for (const protocol::PlotScene &scene : *chapter.scenes) {
            if (!scene.povCharacter)
                continue;
            const int column = int(m_povs.indexOf(*scene.povCharacter));
            const int x = kBeatGridViewMargin + kChapterWidth + column * kColumnWidth + 8;
            const int top = y + 10 + perColumn[size_t(column)]++ * (kChipHeight + kChipGap);
            m_chips.push_back(GridSceneChip{scene, column, QRect(x, top, kColumnWidth - 16, kChipHeight)});
        }
    // Without POV columns the vector is empty, and max_element would return an end iterator that
    // must not be read.
    const int tallest = perColumn.empty() ? 0 : *std::ranges::max_element(perColumn);
    const int height = std::max(64, 10 + tallest * (kChipHeight + kChipGap) + 4);
    m_rows.push_back(BeatGridRow{BeatGridRowKind::chapter, QRect(kBeatGridViewMargin, y, width, height), chapter.title,
                                 tr("CH ") + QString::number(chapter.chapterNumber)});
    y += height;
}

void BeatGridContent::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = m_view->m_inputs.accentColor;
    const QColor ink = QColor::fromRgba(kBeatGridViewInk);
    const QColor line = beatGridViewFaded(QColor::fromRgba(kBeatGridViewMist), 0.3);
    const QRect exposed = event->rect();
    const std::vector<BeatGridRow> &rows = m_view->m_rows;
    // Before the first setInputs there are no rows, and front() and back() below need one.
    if (rows.empty())
        return;
    const QRect table(rows.front().rect.topLeft(), QPoint(rows.front().rect.right(), rows.back().rect.bottom()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(table).adjusted(0, 0, 0, 8), 12, 12);
    const QStringList &povs = m_view->m_povs;
    for (const BeatGridRow &row : rows) {
        if (!row.rect.intersects(exposed))
            continue;
        // QRect::right() is the last pixel inside. This cell covers 40 to 259, so columns start at
        // right() + 1 = 260 and the dividing lines sit on 259, 419 and so on.
        const QRect first(row.rect.left(), row.rect.top(), BeatGridView::kChapterWidth, row.rect.height());
        switch (row.kind) {
        case BeatGridRowKind::header:
            beatGridViewDrawText(painter, first.adjusted(16, 0, -8, 0), tr("CHAPTER"), beatGridViewPixelFont(10, QFont::Black, 1.4), beatGridViewFaded(ink, 0.5));
            for (int c = 0; c < povs.size(); ++c) {
                const QRect cell(first.right() + 1 + c * BeatGridView::kColumnWidth, row.rect.top(), BeatGridView::kColumnWidth, row.rect.height());
                painter.setPen(Qt::NoPen);
                painter.setBrush(povColor(povs[c], accent));
                painter.drawEllipse(QRectF(cell.left() + 12, cell.center().y() - 5, 10, 10));
                beatGridViewDrawText(painter, cell.adjusted(28, 0, -8, 0), povs[c], beatGridViewPixelFont(12, QFont::Bold), ink);
            }
            painter.fillRect(QRect(row.rect.left(), row.rect.bottom() + 1, row.rect.width(), 1), line);
            break;
        case BeatGridRowKind::book:
            painter.fillRect(row.rect, beatGridViewFaded(accent, 0.07));
            painter.fillRect(QRect(row.rect.left(), row.rect.top(), row.rect.width(), 1), beatGridViewFaded(accent, 0.5));
            common::Icon("menu_book", accent, 16).paint(painter, QRectF(first.left() + 12, first.center().y() - 8, 16, 16));
            beatGridViewDrawText(painter, first.adjusted(36, 0, -8, 0), row.title, beatGridViewPixelFont(13, QFont::Bold), accent);
            break;
        case BeatGridRowKind::part:
            painter.fillRect(row.rect, beatGridViewFaded(accent, 0.035));
            painter.fillRect(QRect(row.rect.left(), row.rect.top(), row.rect.width(), 1), beatGridViewFaded(accent, 0.25));
            common::Icon("folder_open", beatGridViewFaded(ink, 0.6), 14).paint(painter, QRectF(first.left() + 26, first.center().y() - 7, 14, 14));
            beatGridViewDrawText(painter, first.adjusted(46, 0, -8, 0), row.title, beatGridViewPixelFont(10, QFont::Black, 1.0), beatGridViewFaded(ink, 0.7));
            break;
        case BeatGridRowKind::chapter: {
            painter.fillRect(QRect(row.rect.left(), row.rect.top(), row.rect.width(), 1), line);
            beatGridViewDrawText(painter, QRect(first.left() + 16, first.top() + 8, first.width() - 24, 16), row.number, beatGridViewPixelFont(10, QFont::Black, 1.2), accent);
            painter.setFont(beatGridViewPixelFont(13, QFont::DemiBold));
            painter.setPen(ink);
            const QRect titleBox(first.left() + 16, first.top() + 26, first.width() - 28, 34);
            const QFontMetrics metrics(painter.font());
            // The box holds about two lines, so the title is cut to twice its width, less 16 for
            // the room that wrapping loses at the end of the first line: 2 * 192 - 16 = 368.
            painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             metrics.elidedText(row.title, Qt::ElideRight, titleBox.width() * 2 - 16));
            break;
        }
        }
        for (int c = 0; c <= povs.size(); ++c)   // the column lines run through every row
            painter.fillRect(QRect(first.right() + c * BeatGridView::kColumnWidth, row.rect.top(), 1, row.rect.height()), line);
    }
    const BrevadineColors colors;
    for (size_t i = 0; i < m_view->m_chips.size(); ++i) {
        const GridSceneChip &chip = m_view->m_chips[i];
        if (!chip.rect.intersects(exposed))
            continue;
        const QColor color = povColor(povs[chip.column], accent);
        const bool selected = m_view->m_inputs.selectedSceneId && *m_view->m_inputs.selectedSceneId == chip.scene.id.toString();
        painter.setBrush(beatGridViewFaded(color, selected ? 0.25 : (int(i) == m_view->m_hovered ? 0.18 : 0.12)));
        painter.setPen(QPen(selected ? color : beatGridViewFaded(color, 0.3), selected ? 1.5 : 1));
        painter.drawRoundedRect(QRectF(chip.rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // The keyboard's chip may differ from the selected scene, so it gets a ring of its own.
        // The ring lies two pixels outside the chip, within the gap of six between stacked chips.
        if (hasFocus() && int(i) == m_view->m_current) {
            painter.setPen(QPen(beatGridViewFaded(ink, 0.7), 1.2, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(chip.rect).adjusted(-2, -2, 2, 2), 7, 7);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(plotSceneStatusColor(chip.scene.status, colors));
        painter.drawEllipse(QRectF(chip.rect.left() + 8, chip.rect.center().y() - 2.5, 5, 5));
        beatGridViewDrawText(painter, chip.rect.adjusted(19, 0, -6, 0), chip.scene.title, beatGridViewPixelFont(12), ink);
    }
}

} // namespace brevadine::app

#include "moc_beat_grid_view.cpp"
