// app/components/manuscript/world_node_hover_card.cpp
#include "app/components/manuscript/world_node_hover_card.h"

#include "app/components/manuscript/world_node_hover.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::WorldNode;

namespace {

// Builds and paints the hover card. WorldNodeHoverPanel holds the matching nodes and the index of
// the one on show; new nodes, the step buttons and a new height limit lead to rebuild(), which
// refills the labels and the scrolled details. WorldNodeHoverCard wraps the panel, sizes and moves
// itself in place(), and paints a blurred picture of its layer under translucent white. place()
// measures the filled panel, so it belongs after setNodes(). The pointer's coming and going is
// passed on as signals.
constexpr int kPadding = 16;
constexpr double kRadius = 16;
QFont textFont(int pixels, QFont::Weight weight, const QString &family = {})
{
    // Without a family the application's default font is the base.
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QString hexArgb(const QColor &color)
{
    // Alpha comes first, as #AARRGGBB, the order Qt style sheets read, so a translucent colour
    // keeps its alpha.
    return color.name(QColor::HexArgb);
}

// The type's icon in its colour on a square of that colour.
class TypeBadge : public QWidget
{
public:
    explicit TypeBadge(QWidget *parent) : QWidget(parent) { setFixedSize(36, 36); }
    void setLook(const WorldNodeTypeLook &look)
    {
        // Only the address is kept, so the look must outlive the badge; the rows of
        // worldNodeTypeLook are static and do.
        m_look = &look;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_look)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = QColor::fromRgba(m_look->color);
        tint.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        // 20 pixels centred in 36 leave 8 on each side.
        common::Icon(m_look->iconName, QColor::fromRgba(m_look->color), 20).paint(painter, QRectF(8, 8, 20, 20));
    }

private:
    const WorldNodeTypeLook *m_look = nullptr;
};

// Tags as small chips, wrapped onto as many rows as the width needs.
class TagChips : public QWidget
{
public:
    TagChips(QStringList tags, QColor ink, QWidget *parent) : QWidget(parent), m_tags(std::move(tags)), m_ink(ink)
    {
        // layoutChips measures with font(), so this one setting governs both the reserved height
        // and the drawn chips.
        setFont(textFont(11, QFont::Medium));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return layoutChips(width).second; }
    // 268 is the full card width of 300 less its two paddings of 16.
    [[nodiscard]] QSize sizeHint() const override { return {268, heightForWidth(268)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_ink;
        fill.setAlphaF(0.06);
        // The same layout that answers heightForWidth, so the rows drawn are the rows that height
        // was reserved for. It yields one rectangle per tag in order, which lets i index both
        // lists.
        const auto [chips, height] = layoutChips(width());
        for (qsizetype i = 0; i < chips.size(); ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(chips[i], chips[i].height() / 2, chips[i].height() / 2);
            painter.setPen(m_ink);
            painter.drawText(chips[i], Qt::AlignCenter, m_tags[i]);
        }
    }

private:
    [[nodiscard]] std::pair<QList<QRectF>, int> layoutChips(int width) const
    {
        const QFontMetrics metrics(font());
        const double chipHeight = metrics.height() + 6;
        QList<QRectF> chips;
        double x = 0;
        double y = 0;
        for (const QString &tag : m_tags) {
            // The text plus 8 on each side, but never wider than the row.
            const double chipWidth = std::min<double>(metrics.horizontalAdvance(tag) + 16, width);
            // The test x > 0 keeps a chip as wide as the row from leaving an empty row above
            // itself. At width 268, chips of 120, 100 and 80 start at 0 and 126; the third would
            // run from 232 to 312, so it opens a new row.
            if (x > 0 && x + chipWidth > width) {
                x = 0;
                y += chipHeight + 6;
            }
            chips.append(QRectF(x, y, chipWidth, chipHeight));
            x += chipWidth + 6;
        }
        // y is the top of the last row, so one more chip height completes the total; no tags give
        // 0 rather than one empty row.
        return {chips, m_tags.isEmpty() ? 0 : int(std::ceil(y + chipHeight))};
    }

    QStringList m_tags;
    QColor m_ink;
};

} // namespace

// Lays out the rows once: counter, header, scrolled details and open button, from top to bottom.
// rebuild() later changes their texts, visibility and the details' lines, but not this frame.
WorldNodeHoverPanel::WorldNodeHoverPanel(const BrevadineColors &colors, std::function<void(const protocol::Uuid &)> onOpen,
                                         QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen)), m_ink(QColor::fromRgba(colors.ink)),
      m_softInk(QColor::fromRgba(colors.softInk))
{
    setObjectName(QStringLiteral("worldNodeHoverPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_counterRow = new QWidget(this);
    auto *counterLine = new QHBoxLayout(m_counterRow);
    counterLine->setContentsMargins(0, 0, 0, 0);
    m_counter = new QLabel(m_counterRow);
    m_counter->setObjectName(QStringLiteral("worldNodeMatchCounter"));
    m_counter->setFont(textFont(12, QFont::DemiBold));
    m_counter->setStyleSheet(QStringLiteral("color: %1;").arg(hexArgb(m_softInk)));
    counterLine->addWidget(m_counter, 1);
    const auto stepButton = [this](const char *icon, const QString &tip, const QString &name) {
        auto *button = new QToolButton(m_counterRow);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        button->setIcon(common::Icon(icon, m_ink, 18));
        button->setIconSize(QSize(18, 18));
        return button;
    };
    QToolButton *previous = stepButton("chevron_left", QStringLiteral("Previous matching node"), QStringLiteral("previousMatch"));
    QToolButton *next = stepButton("chevron_right", QStringLiteral("Next matching node"), QStringLiteral("nextMatch"));
    connect(previous, &QToolButton::clicked, this, &WorldNodeHoverPanel::showPrevious);
    connect(next, &QToolButton::clicked, this, &WorldNodeHoverPanel::showNext);
    counterLine->addWidget(previous);
    counterLine->addWidget(next);
    column->addWidget(m_counterRow);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_badge = new TypeBadge(this);
    header->addWidget(m_badge, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("worldNodeName"));
    m_name->setWordWrap(true);
    m_name->setFont(textFont(16, QFont::Bold, kDisplayFamily));
    m_name->setStyleSheet(QStringLiteral("color: %1;").arg(hexArgb(m_ink)));
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("worldNodeType"));
    m_type->setFont(textFont(12, QFont::DemiBold));
    titles->addWidget(m_name);
    titles->addWidget(m_type);
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("worldNodeDetails"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The details follow the viewport's width, so long lines wrap; sideways scrolling is switched
    // off below.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clears both the area and the widget inside its viewport, or their own fill would cover the
    // background the card paints.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Made without a parent: setWidget below makes it the scroll area's child, which then owns it.
    m_details = new QWidget;
    m_detailsColumn = new QVBoxLayout(m_details);
    m_detailsColumn->setContentsMargins(0, 0, 0, 0);
    m_detailsColumn->setSpacing(6);
    scroll->setWidget(m_details);
    m_scroll = scroll;
    column->addWidget(scroll, 1);

    m_open = new QToolButton(this);
    m_open->setObjectName(QStringLiteral("openWorldNode"));
    m_open->setText(QStringLiteral("Open in Vezad Ivazide"));
    m_open->setIcon(common::Icon("open_in_new", QColor::fromRgba(0xFF4F46E5), 16));
    m_open->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_open->setAutoRaise(true);
    m_open->setFont(textFont(13, QFont::DemiBold));
    // Alpha first here too: the hover fill is the text's colour at 0x14, 20 of 255 or about 8 %.
    m_open->setStyleSheet(QStringLiteral("QToolButton { color: #FF4F46E5; padding: 4px 6px; border-radius: 8px; }"
                                         "QToolButton:hover { background: #144F46E5; }"));
    connect(m_open, &QToolButton::clicked, this, [this] {
        // With no nodes even index 0 fails this test, so a click then does nothing.
        if (m_index < int(m_nodes.size()) && m_onOpen)
            m_onOpen(m_nodes[size_t(m_index)].id);
    });
    column->addWidget(m_open, 0, Qt::AlignLeft);
}

void WorldNodeHoverPanel::setNodes(std::vector<WorldNode> nodes, std::vector<protocol::WorldNodeTemplate> templates)
{
    m_nodes = std::move(nodes);
    m_templates = std::move(templates);
    // The position is kept, not the node: index 1 stays 1 in a new list of two, while index 2
    // falls back to 0.
    if (m_index >= int(m_nodes.size()))
        m_index = 0;
    rebuild();
}

void WorldNodeHoverPanel::showPrevious()
{
    if (m_nodes.empty())
        return;
    // The size is added first because -1 % 3 is -1 in C++; from index 0 of 3 this gives 2.
    m_index = (m_index - 1 + int(m_nodes.size())) % int(m_nodes.size());
    rebuild();
}

void WorldNodeHoverPanel::showNext()
{
    if (m_nodes.empty())
        return;
    m_index = (m_index + 1) % int(m_nodes.size());
    rebuild();
}

void WorldNodeHoverPanel::setMaximumContentHeight(int height)
{
    // The limit covers the scrolled middle alone; it takes effect at the end of rebuild(), where
    // that area's height is fixed.
    m_maxContentHeight = height;
    rebuild();
}

void WorldNodeHoverPanel::rebuild()
{
    // Comes before the early return, so an empty list hides the counter as well; the other rows
    // then keep their last texts.
    m_counterRow->setVisible(m_nodes.size() > 1);
    if (m_nodes.empty())
        return;
    const WorldNode &node = m_nodes[size_t(m_index)];
    m_counter->setText(QString::number(m_index + 1) + QStringLiteral(" of ") + QString::number(m_nodes.size())
                       + QStringLiteral(" matches"));
    const WorldNodeTypeLook &look = worldNodeTypeLook(node.type);
    // The cast relies on the constructor having put a TypeBadge here.
    static_cast<TypeBadge *>(m_badge)->setLook(look);
    m_name->setText(node.name);
    m_type->setText(QString::fromUtf16(look.label));
    m_type->setStyleSheet(QStringLiteral("color: %1;").arg(hexArgb(QColor::fromRgba(look.color))));

    // Deleting a layout item leaves its widget alive, so both are deleted; for the stretch at the
    // end widget() is null and that delete does nothing. The step buttons that lead here sit
    // outside m_details, so none is destroyed during its own click.
    while (QLayoutItem *item = m_detailsColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto &[label, value] : populatedFields(node, m_templates)) {
        auto *line = new QLabel(m_details);
        line->setObjectName(QStringLiteral("worldNodeField"));
        line->setWordWrap(true);
        line->setTextFormat(Qt::RichText);
        line->setFont(textFont(12, QFont::Normal));
        // Escaped because the label reads rich text: a value such as "a<b" would otherwise be
        // taken for markup. One arg() call with all four strings fills the places in a single
        // pass, so a "%1" inside a label or value stays as it is.
        line->setText(QStringLiteral("<span style=\"color:%1; font-weight:600;\">%2: </span><span style=\"color:%3;\">%4</span>")
                          .arg(m_ink.name(), label.toHtmlEscaped(), m_softInk.name(), value.toHtmlEscaped()));
        m_detailsColumn->addWidget(line);
    }
    if (const QString notes = notesText(node.notes); !notes.isEmpty()) {
        auto *line = new QLabel(notes, m_details);
        line->setObjectName(QStringLiteral("worldNodeNotes"));
        line->setWordWrap(true);
        // Shown as plain text, so these need no escaping.
        line->setTextFormat(Qt::PlainText);
        line->setFont(textFont(12, QFont::Normal));
        QColor faded = m_softInk;
        faded.setAlphaF(0.8);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(hexArgb(faded)));
        m_detailsColumn->addWidget(line);
    }
    if (node.tags && !node.tags->empty()) {
        QStringList tags;
        for (const QString &tag : *node.tags)
            tags.append(tag);
        auto *chips = new TagChips(tags, m_softInk, m_details);
        chips->setObjectName(QStringLiteral("worldNodeTags"));
        m_detailsColumn->addWidget(chips);
    }
    // Takes up spare height, so the lines stay together at the top.
    m_detailsColumn->addStretch(1);
    // The middle takes what it needs, up to what the card leaves it; beyond that it scrolls.
    m_details->adjustSize();
    const int wanted = m_details->sizeHint().height();
    // The limit can arrive negative from place() when the fixed rows alone are taller than the
    // card may be; the inner max keeps clamp's upper bound at 0 or more.
    m_scroll->setFixedHeight(std::clamp(wanted, 0, std::max(0, m_maxContentHeight)));
    // A node without details gives up the area altogether, along with the layout's spacing around
    // it.
    m_scroll->setVisible(wanted > 0);
}

WorldNodeHoverCard::WorldNodeHoverCard(const BrevadineColors &colors, std::function<void(const protocol::Uuid &)> onOpen,
                                       QWidget *layer)
    : QWidget(layer)
{
    setObjectName(QStringLiteral("worldNodeHoverCard"));
    // Keeps Qt from filling the whole rectangle, so the layer stays visible outside the rounded
    // corners.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_panel = new WorldNodeHoverPanel(colors, std::move(onOpen), this);
    column->addWidget(m_panel);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 36));   // 14 %
    shadow->setOffset(0, 8);
    shadow->setBlurRadius(24);
    setGraphicsEffect(shadow);
}

// The anchor is in the layer's coordinates, the same ones move() uses for a child. Sizing comes
// first, then the position, then the backdrop, since each needs the result of the one before.
void WorldNodeHoverCard::place(const QRectF &anchor)
{
    QWidget *layer = parentWidget();
    const QSizeF overlay = layer->size();
    const double width = worldNodeHoverCardWidth(overlay);
    const double maxHeight = worldNodeHoverCardMaxHeight(overlay);
    setFixedWidth(int(width));
    // What the panel's fixed rows leave for the scrolled middle.
    m_panel->setMaximumContentHeight(int(maxHeight));
    // Resizes now, because height() on the next line has to reflect the new limit.
    adjustSize();
    const int overflow = height() - int(maxHeight);
    if (overflow > 0)
        m_panel->setMaximumContentHeight(int(maxHeight) - overflow);
    adjustSize();
    const WorldNodeHoverPlacement placement = positionWorldNodeHoverCard(overlay, anchor, maxHeight, width);
    // bottom counts up from the layer's lower edge, so the card's final height turns it into a
    // top: on a layer 600 high, bottom 196 and a card 250 high give 154, and the card ends at 404.
    const double top = placement.top ? *placement.top : overlay.height() - *placement.bottom - height();
    move(int(placement.left), int(top));

    // The layer behind the card, blurred by a smooth shrink and grow, for the frosted look.
    const bool shown = isVisible();
    // The card is a child of the layer and would otherwise be painted into its own backdrop.
    hide();
    // geometry() is relative to the layer, so this takes just the area the card covers, which is
    // why the move has to come before it.
    const QImage behind = layer->grab(geometry()).toImage();
    // A card placed before it was ever shown stays hidden.
    if (shown)
        show();
    if (!behind.isNull()) {
        // Dividing can bring a side of 1 or 2 pixels to 0, and scaling to an empty size gives a
        // null image.
        const QSize small = (behind.size() / 5).expandedTo(QSize(1, 1));
        m_backdrop = behind.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .scaled(behind.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Brings the card above its siblings in the layer.
    raise();
}

void WorldNodeHoverCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the outline, 1 pixel wide, falls on whole pixels instead of being
    // smeared over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    // Cuts the rectangular backdrop to the rounded shape.
    painter.setClipPath(shape);
    if (!m_backdrop.isNull())
        painter.drawImage(rect(), m_backdrop);
    // At 220 of 255, about 86 %, the white lets the backdrop through only faintly and keeps the
    // text readable.
    painter.fillPath(shape, QColor(255, 255, 255, 220));
    // The outline is centred on the path, so the clip would cut off its outer half.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1));   // 8 %
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void WorldNodeHoverCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Q_EMIT entered();
}

// Qt sends no leave when the pointer moves on to a child widget, so the card's labels and buttons
// still count as the card.
void WorldNodeHoverCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT left();
}

} // namespace brevadine::app
