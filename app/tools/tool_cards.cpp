// app/tools/tool_cards.cpp
#include "app/tools/tool_cards.h"

#include "app/components/flow_layout.h"
#include "app/components/press_keys.h"
#include "app/dialogs/dialog_style.h"
#include "app/components/help_icon_button.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the landing page of tool cards and drives each card's look from two inputs: whether the
// app is offline and whether the pointer rests on the card. A change of hover starts an animation
// whose value is kept in m_hover, and that one number feeds the shadow, the fill and the border.
// Mouse and keyboard meet in tap(), which passes the tool's title to the callback given to the
// page. Going offline swaps the footer, shows the badge, fades the hover look and blocks taps.
constexpr int kCardWidth = 280;
const QColor kOfflineGrey = QColor::fromRgb(0x96, 0x98, 0xB4);

QLabel *plain(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel otherwise guesses from the text whether it is markup; plain text shows a "<" as it
    // stands.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

} // namespace

// Both arguments are moved into members before the body runs, so the body reads m_tool; the
// parameter `tool` is spent by then.
ToolCard::ToolCard(Tool tool, std::function<void(const QString &)> tap, QWidget *parent)
    : QWidget(parent), m_tool(std::move(tool)), m_tap(std::move(tap)), m_hoverAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("toolCard"));
    setProperty("toolTitle", m_tool.title);
    setAccessibleName(m_tool.title);
    setFixedWidth(kCardWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 18);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    auto *tile = new QLabel(this);
    tile->setFixedSize(48, 48);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(common::Icon(m_tool.icon, m_tool.accent, 26).pixmap());
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(cssColor(withOpacity(m_tool.accent, 0.10))));
    top->addWidget(tile);
    top->addStretch();
    m_badge = new QWidget(this);
    m_badge->setObjectName(QStringLiteral("offlineBadge"));
    auto *badgeLine = new QHBoxLayout(m_badge);
    badgeLine->setContentsMargins(8, 3, 8, 3);
    badgeLine->setSpacing(4);
    auto *noWifi = new QLabel(m_badge);
    noWifi->setPixmap(common::Icon("wifi_off", kOfflineGrey, 14).pixmap());
    badgeLine->addWidget(noWifi);
    badgeLine->addWidget(plain(tr("Offline"), QStringLiteral("font-size: 11px; font-weight: 600; color: %1;").arg(cssColor(kOfflineGrey)), m_badge));
    // The name in the selector keeps the tinted ground and round corners on the badge itself; a
    // bare rule would reach the two labels inside it too.
    m_badge->setStyleSheet(QStringLiteral("QWidget#offlineBadge { background: %1; border-radius: 10px; }").arg(cssColor(withOpacity(kOfflineGrey, 0.12))));
    top->addWidget(m_badge, 0, Qt::AlignTop);
    column->addLayout(top);

    QLabel *title = plain(m_tool.title, QStringLiteral("font-size: 16pt; font-weight: 700; color: #0A0B12;"), this);
    title->setObjectName(QStringLiteral("toolCardTitle"));
    column->addWidget(title);
    QLabel *description = plain(m_tool.description, QStringLiteral("font-size: 13px; color: #666B88;"), this);
    description->setWordWrap(true);
    column->addWidget(description);
    // Takes up the spare height, so the footer stays at the card's bottom edge when the card is
    // taller than its contents.
    column->addStretch();

    // Both footers stand in the same column, but setOffline() shows one at a time, and a layout
    // gives a hidden widget no room.
    m_openFooter = new QWidget(this);
    auto *open = new QHBoxLayout(m_openFooter);
    open->setContentsMargins(0, 0, 0, 0);
    open->setSpacing(4);
    open->addWidget(plain(tr("Open tool"), QStringLiteral("font-size: 13px; font-weight: 700; color: %1;").arg(cssColor(m_tool.accent)), m_openFooter));
    auto *arrow = new QLabel(m_openFooter);
    arrow->setPixmap(common::Icon("arrow_forward", m_tool.accent, 16).pixmap());
    open->addWidget(arrow);
    open->addStretch();
    column->addWidget(m_openFooter);
    m_offlineFooter = plain(tr("Requires internet connection"), QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(kOfflineGrey)), this);
    m_offlineFooter->setObjectName(QStringLiteral("offlineFooter"));
    column->addWidget(m_offlineFooter);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
    m_hoverAnimation->setDuration(160);
    // Runs on every animation step. Halfway, at m_hover 0.5, the blur is 12 + 8 = 20 and the
    // accent's opacity 0.10 + 0.06 = 0.16; at exactly 0 the shadow returns to its neutral dark
    // tint. The update() is needed because paintEvent() reads m_hover as well.
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this, shadow](const QVariant &value) {
        m_hover = value.toDouble();
        shadow->setBlurRadius(12 + 16 * m_hover);
        shadow->setColor(m_hover > 0 ? withOpacity(m_tool.accent, 0.10 + 0.12 * m_hover) : QColor(10, 11, 18, 20));
        update();
    });
    // The animation has not run yet, so the resting shadow is set by hand; it has to match what
    // the handler above gives at m_hover 0.
    shadow->setBlurRadius(12);
    shadow->setColor(QColor(10, 11, 18, 20));
    // Comes last because it touches the badge, both footers and the hover animation, which must
    // exist by then.
    setOffline(false);
}

QSize ToolCard::sizeHint() const
{
    // The description wraps, so the card's height follows from its width; asking the layout at the
    // fixed width gives the height with its margins included.
    return {kCardWidth, layout()->heightForWidth(kCardWidth)};
}

void ToolCard::setOffline(bool offline)
{
    m_offline = offline;
    m_badge->setVisible(offline);
    m_openFooter->setVisible(!offline);
    m_offlineFooter->setVisible(offline);
    setCursor(offline ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setFocusPolicy(offline ? Qt::NoFocus : Qt::StrongFocus);
    // No enter or leave event comes when the state changes under a resting pointer, so the hover
    // look is brought into line here.
    if (offline)
        setHovered(false);
    else if (underMouse())
        setHovered(true);
}

void ToolCard::setHovered(bool hovered)
{
    // Enter events and setOffline() can report the same state twice; without this check the second
    // report would restart the fade.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hoverAnimation->stop();
    // Starts from the value now shown, not from 0 or 1, so a reversal midway does not jump:
    // leaving at 0.4 fades from 0.4 to 0, still over the full 160 ms.
    m_hoverAnimation->setStartValue(m_hover);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
}

void ToolCard::tap()
{
    // Mouse releases still reach an offline card, so the check stands here for both ways in. An
    // empty callback is allowed, as calling an empty std::function would throw.
    if (!m_offline && m_tap)
        m_tap(m_tool.title);
}

void ToolCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rest(255, 255, 255, 200);
    // The white grows from alpha 200 at rest to 255 under full hover; at 0.5 it is 227, the
    // fraction cut off.
    const QColor fill(int(rest.red()), int(rest.green()), int(rest.blue()), int(200 + 55 * m_hover));
    QColor border = QColor(0, 0, 0, 18);
    if (m_hover > 0)
        border = withOpacity(m_tool.accent, 0.30 * m_hover);
    // Tested after hover so that it wins: a focused card keeps its strong accent border whether or
    // not the pointer is on it.
    if (hasFocus())
        border = withOpacity(m_tool.accent, 0.8);
    painter.setPen(QPen(border, hasFocus() ? 2 : 1));
    painter.setBrush(fill);
    // The pen is centred on the outline, so half of the 2-pixel focus border falls outside it; the
    // inset of 1 keeps that half within the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
}

void ToolCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_offline)
        setHovered(true);
}

void ToolCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ToolCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to where the press began, even when the pointer has since moved off;
    // the rectangle test lets the user cancel a press by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QWidget::mouseReleaseEvent(event);
}

void ToolCard::keyPressEvent(QKeyEvent *event)
{
    // A press that opens the tool ends here; other keys go on to QWidget, which ignores them so
    // that a parent may use them.
    if (pressesFocusedItem(*event)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

ToolsLanding::ToolsLanding(ProviderContainer &container, std::function<void(const QString &)> tap, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolsLanding"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#toolsLandingPage { background: #EDEEF8; }"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("toolsLandingPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(40, 32, 40, 32);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(tr("Tools"), page);
    title->setObjectName(QStringLiteral("toolsTitle"));
    title->setFont(displayFont(32));
    title->setStyleSheet(QStringLiteral("color: #0A0B12;"));
    header->addWidget(title);
    header->addStretch();
    header->addWidget(new HelpIconButton(container, QStringLiteral("tools"), page));
    column->addLayout(header);
    column->addWidget(plain(tr("AI-powered tools to accelerate your writing workflow."), QStringLiteral("font-size: 14px; color: #666B88;"), page));
    column->addSpacing(20);

    const BrevadineColors colors = container.read(brevadineColorsProvider);
    // The translated title is also the key: the callback receives it and card() compares against
    // it, so titles must stay distinct in every language.
    const std::vector<ToolCard::Tool> tools{
        {QStringLiteral("badge"), tr("Name Generator"),
         tr("Generate compelling character names, place names, and titles tailored to your genre and setting."), QColor::fromRgba(colors.info)},
        {QStringLiteral("image"), tr("Cover Art Generator"),
         tr("Create stunning book cover concepts using AI — experiment with styles, moods, and compositions."), QColor::fromRgb(0x63, 0x66, 0xF1)},
        {QStringLiteral("auto_fix_high"), tr("AI Editor"),
         tr("Get intelligent suggestions for clarity, pacing, dialogue, and style — your always-on editorial assistant."),
         QColor::fromRgb(0x5C, 0x8A, 0x64)},
        {QStringLiteral("analytics"), tr("Manuscript Analysis"),
         tr("Get a full developmental critique of a book — structure, pacing, character, dialogue, and next steps."), QColor::fromRgb(0x4F, 0x46, 0xE5)}};
    auto *cards = new QWidget(page);
    auto *flow = new FlowLayout(20, cards);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ToolCard::Tool &tool : tools) {
        auto *card = new ToolCard(tool, tap, cards);
        flow->addWidget(card);
        // The list only refers to the cards; the `cards` widget, their parent, deletes them.
        m_cards.push_back(card);
    }
    column->addWidget(cards);
    column->addStretch();
    // The page was made without a parent and now belongs to the scroll area. Its layout must be in
    // place before this call for the page to be shown properly.
    scroll->setWidget(page);
    outer->addWidget(scroll);
}

void ToolsLanding::setOffline(bool offline)
{
    for (ToolCard *card : m_cards)
        card->setOffline(offline);
}

ToolCard *ToolsLanding::card(const QString &title) const
{
    for (ToolCard *each : m_cards)
        if (each->title() == title)
            return each;
    // Reached when the title matches no card, so callers must be ready for null.
    return nullptr;
}

} // namespace brevadine::app

#include "moc_tool_cards.cpp"
