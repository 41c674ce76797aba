// app/comic_studio/comic_spread_view.cpp
#include "app/comic_studio/comic_spread_view.h"

#include "app/comic_studio/comic_studio_state.h"

#include <QMouseEvent>
#include <QPainter>

namespace brevadine::app {

using namespace protocol;
using comic_books::ComicElementData;
using comic_books::ComicPageData;
using comic_books::ComicPanelData;

namespace {

// Draws the current spread's pages in a centred row and turns a left click into a selection in the
// ComicStudioState it was given. Painting and hit testing take page rectangles from pageBox and
// nested frames from inside, so a change to either helper moves the drawing and the click targets
// together. Frames are stored as fractions of their owner and become pixels on the fly, so a
// resize leaves nothing stale. The view holds no copy of the comic: it reads the state and decodes
// the page records again on each paint and click.
constexpr double kMargin = 32;
constexpr double kGap = 4;   // the gutter between facing pages

// Nesting works by feeding a result back in as the next owner: page box, then panel, then element.
// An owner at x 100 with width 400 and a frame with x 0.15 and width 0.7 give x 160 and width 280.
QRectF inside(const QRectF &owner, const NormalizedRect &frame)
{
    return QRectF(owner.x() + frame.x() * owner.width(), owner.y() + frame.y() * owner.height(), frame.width() * owner.width(),
                  frame.height() * owner.height());
}

// The decoded page, or none for a page whose texts the decoder refuses (drawn blank).
std::optional<ComicPageData> decoded(const ComicBookPage &page)
{
    // The exception stops here, so one undecodable page cannot abort a paint event and leave the
    // pages after it undrawn.
    try {
        return ComicPageData::fromRecord(page);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

// The state is held by reference, so it has to outlive this view.
ComicSpreadView::ComicSpreadView(ComicStudioState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("comicSpreadView"));
    setMinimumSize(200, 200);
}

// Uses one scale for both axes, the smaller of the two that fit, so the trim proportions hold. Two
// pages of 600 by 800 in a 1000 by 700 view have 466 by 636 pixels of room apiece; the width
// decides, the boxes become 466 by about 621, and they start at x 32 and x 502.
QRectF ComicSpreadView::pageBox(int index) const
{
    const ComicBookSpread *spread = m_state.currentSpread();
    const qsizetype count = spread ? qsizetype(spread->pages->size()) : 0;
    // Leaves before the divisions by count below.
    if (count == 0)
        return {};
    // A missing or negative trim size becomes 1, which keeps the scale divisions defined.
    const double trimW = m_state.document().trimWidthPt > 0 ? m_state.document().trimWidthPt : 1;
    const double trimH = m_state.document().trimHeightPt > 0 ? m_state.document().trimHeightPt : 1;
    const double roomW = (width() - 2 * kMargin - kGap * double(count - 1)) / double(count);
    const double roomH = height() - 2 * kMargin;
    // A view smaller than its margins has negative room; the floor of 0 gives an empty box instead
    // of an inverted one.
    const double scale = std::max(0.0, std::min(roomW / trimW, roomH / trimH));
    const double pageW = trimW * scale;
    const double pageH = trimH * scale;
    const double total = pageW * double(count) + kGap * double(count - 1);
    const double left = (width() - total) / 2;
    return QRectF(left + index * (pageW + kGap), (height() - pageH) / 2, pageW, pageH);
}

void ComicSpreadView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ComicBookSpread *spread = m_state.currentSpread();
    if (!spread)
        return;
    const ComicBookPage *current = m_state.currentPage();
    for (int i = 0; i < int(spread->pages->size()); ++i) {
        const ComicBookPage &page = (*spread->pages)[size_t(i)];
        const QRectF box = pageBox(i);
        painter.fillRect(box.translated(2, 3), QColor(0, 0, 0, 28));
        painter.fillRect(box, QColor(page.backgroundColor));
        const std::optional<ComicPageData> model = decoded(page);
        // Without a model the page still gets its shadow, background, outline and guides.
        if (model) {
            for (const ComicPanelData &panel : model->panels) {
                const QRectF frame = inside(box, panel.frame);
                // The decoded model carries ids as text while the state holds Uuid values, hence
                // the comparison of text forms.
                const bool selected = m_state.selectedPanelId() && m_state.selectedPanelId()->toString() == panel.id;
                painter.setPen(QPen(selected ? QColor(0x4F, 0x5B, 0xD5) : QColor(panel.style.borderColor), selected ? 2.5 : 1.5));
                painter.setBrush(panel.style.backgroundColor ? QColor(*panel.style.backgroundColor) : QColor(Qt::transparent));
                painter.drawRect(frame);
                // Drawn right after its panel, so the panel's own fill lies beneath; a later panel
                // that overlaps can still cover these frames.
                for (const ComicElementData &element : panel.elements) {
                    const bool on = m_state.selectedElementId() && m_state.selectedElementId()->toString() == element.id;
                    painter.setPen(QPen(on ? QColor(0x4F, 0x5B, 0xD5) : QColor(0x9A, 0x9C, 0xB0), on ? 2 : 1, Qt::DashLine));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(inside(frame, element.frame));
                }
            }
            // These elements have no panel as owner, so their frames are fractions of the page
            // box, and they come last, above the panels.
            for (const ComicElementData &element : model->elements) {
                const bool on = m_state.selectedElementId() && m_state.selectedElementId()->toString() == element.id;
                painter.setPen(QPen(on ? QColor(0x4F, 0x5B, 0xD5) : QColor(0x9A, 0x9C, 0xB0), on ? 2 : 1, Qt::DashLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(inside(box, element.frame));
            }
        }
        if (current && current->id == page.id) {
            painter.setPen(QPen(QColor(0x4F, 0x5B, 0xD5, 120), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.adjusted(-3, -3, 3, 3));
        }
        if (m_state.showGuides()) {
            // The safe area, inset by the book's safe margin on every side.
            const double trimW = m_state.document().trimWidthPt > 0 ? m_state.document().trimWidthPt : 1;
            // Points become pixels through the page's horizontal scale, which is also the vertical
            // one, so a single inset serves all four sides. A margin of 36 on a trim width of 600
            // drawn 466 wide is about 28 pixels.
            const double inset = m_state.document().safeMarginPt / trimW * box.width();
            painter.setPen(QPen(QColor(0x4F, 0x5B, 0xD5, 70), 1, Qt::DotLine));
            painter.drawRect(box.adjusted(inset, inset, -inset, -inset));
        }
    }
}

void ComicSpreadView::mousePressEvent(QMouseEvent *event)
{
    const ComicBookSpread *spread = m_state.currentSpread();
    if (!spread || event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    for (int i = 0; i < int(spread->pages->size()); ++i) {
        const QRectF box = pageBox(i);
        // A click in the margin or the gutter matches no page and leaves the selection as it is.
        if (!box.contains(at))
            continue;
        const ComicBookPage page = (*spread->pages)[size_t(i)];   // a copy: selecting rebuilds
        const std::optional<ComicPageData> model = decoded(page);
        // The front-most element under the pointer, then the panel, then the page.
        if (model) {
            // Goes through the records and not the model, because selectElement takes a record.
            // The whole page's elements are tried before its panels, so an element wins over the
            // panel it sits in.
            for (auto element = page.elements->rbegin(); element != page.elements->rend(); ++element) {
                // The page box stays the owner when the element names no panel, or one that the
                // model does not contain.
                QRectF owner = box;
                if (element->panelId)
                    for (const ComicPanelData &panel : model->panels)
                        if (panel.id == element->panelId->toString())
                            owner = inside(box, panel.frame);
                // An element that cannot be decoded is passed over and the search goes on with the
                // next one behind it.
                try {
                    if (inside(owner, ComicElementData::fromRecord(*element).frame).contains(at)) {
                        // The page comes first, so that the element is selected with its own page
                        // already current.
                        if (m_state.selectedPageId() != page.id)
                            m_state.selectPage(page.id);
                        m_state.selectElement(*element);
                        return;
                    }
                } catch (const std::exception &) {
                }
            }
            // Backwards, because painting runs forwards: of two overlapping panels, the one drawn
            // on top takes the click.
            for (auto panel = model->panels.crbegin(); panel != model->panels.crend(); ++panel)
                if (inside(box, panel->frame).contains(at)) {
                    if (m_state.selectedPageId() != page.id)
                        m_state.selectPage(page.id);
                    m_state.selectPanel(Uuid::parse(panel->id));
                    return;
                }
        }
        // Reached when no element or panel was hit, and also when the page could not be decoded.
        m_state.selectPage(page.id);
        return;
    }
}

} // namespace brevadine::app

#include "moc_comic_spread_view.cpp"
