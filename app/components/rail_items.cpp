// app/components/rail_items.cpp
#include "app/components/rail_items.h"

#include "app/state/author_profile_state.h"
#include "app/state/navigation_state.h"
#include "app/state/session_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Draws a navigation rail's items and chooses which of them appear. FrameLook gathers the colours
// and the interface scale from the providers, and present() hands them to an item with its
// selected and collapsed state, which paintEvent then reads. The rail items watch no provider, so
// a change of state shows only after another present(). SocialSubMenu builds its own items and
// writes a click to socialSubSectionProvider, while VersionLabel listens for the version itself.
const QColor kCream = QColor::fromRgba(0xFFF2EBDD);

// Adds Return and Enter to the keys that choose an item; Space is left to QAbstractButton, which
// already presses on it.
bool choosesByKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The keyboard's mark on a focused item, since the items draw no frame of their own.
void paintFocus(QPainter &painter, const QRectF &box, double radius, const QColor &primary)
{
    // The callers' box is already inset by 0.5, so the line runs 1.5 pixels inside the widget, and
    // its 1.5 pixel stroke covers 0.75 to 2.25 without being cut at the edge.
    painter.setPen(QPen(withAlpha(primary, 0.8), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
}

} // namespace

FrameLook FrameLook::read(ProviderContainer &container)
{
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    FrameLook look;
    // The primary colour comes from the theme built with the user's accent, while the other
    // colours are taken straight from the palette.
    look.primary = BrevadineTheme::lightEditorial(container.read(accentColorProvider), colors).primary;
    look.mist = QColor::fromRgba(colors.mist);
    look.interfaceBlue = QColor::fromRgba(colors.interfaceBlue);
    look.interfaceSecondary = QColor::fromRgba(colors.interfaceSecondary);
    look.storm = QColor::fromRgba(colors.storm);
    look.midnight = QColor::fromRgba(colors.midnight);
    look.scale = uiScaleFactor(container.read(uiScaleProvider));
    return look;
}

// Filters kRailEntries without reordering it: quests depend on the first flag, tools on the
// second, and other sections stay whatever the flags say.
std::vector<RailEntry> railEntriesFor(bool questsEnabled, bool aiEnabled)
{
    std::vector<RailEntry> entries;
    for (const RailEntry &entry : kRailEntries) {
        if ((entry.section == BrevadineSection::quests && !questsEnabled) || (entry.section == BrevadineSection::tools && !aiEnabled))
            continue;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<SubRailEntry> socialEntriesFor(bool isModerator)
{
    std::vector<SubRailEntry> entries{{SocialSubSection::authors, "person"},
                                      {SocialSubSection::discussions, "forum"},
                                      {SocialSubSection::myBlog, "rss_feed"}};
    // Moderation goes last, so the other three entries keep their places whether or not it is
    // there.
    if (isModerator)
        entries.push_back({SocialSubSection::moderation, "admin_panel_settings"});
    return entries;
}

bool readIsModerator(ProviderContainer &container)
{
    const std::optional<protocol::AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    // With no current profile the answer is false, so the moderation entry stays out.
    return profile && profile->isModerator;
}

RailItem::RailItem(const QString &icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_label(label)
{
    setObjectName(QStringLiteral("railItem"));
    setText(label);   // what accessibility and the tests read
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RailItem::present(bool selected, bool collapsed, const FrameLook &look)
{
    m_selected = selected;
    m_collapsed = collapsed;
    m_look = look;
    // The height follows the interface scale: 44 becomes 55 at a scale of 1.25.
    setFixedHeight(int(std::lround(44 * look.scale)));
    // The label is offered as a tooltip only when collapsed; the empty string removes the one set
    // by an earlier collapsed state.
    setToolTip(collapsed ? m_label : QString());
    setToolTipDuration(-1);
    const double radius = collapsed ? 12 : 4;
    // An unselected item gets a transparent shadow rather than none, so paintEvent can paint
    // m_shadow without a condition and no old shadow lingers after the selection moves.
    m_shadow.setValues({radius, selected ? QColor(0, 0, 0, 102) : QColor(Qt::transparent), 6 * look.scale,
                        QPointF(0, 1.5 * look.scale)});
    update();
}

QSize RailItem::sizeHint() const
{
    return {int(176 * m_look.scale), int(std::lround(44 * m_look.scale))};
}

void RailItem::keyPressEvent(QKeyEvent *event)
{
    if (choosesByKey(event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// The room for the label beside the icon. At scale 1 it starts at 2 + 3 + 12 + 21 + 12 = 50 and
// stops 4 pixels short of the right edge, leaving 122 pixels of a 176 pixel item. These numbers
// repeat the bar and icon positions in paintEvent, so the two must change together.
QRectF RailItem::labelBox() const
{
    const double s = m_look.scale;
    const double left = 2 + 3 + 12 * s + 21 * s + 12 * s;   // the bar, the icon's inset, the icon, the gap
    return {left, 0, width() - left - 4, double(height())};
}

QFont RailItem::labelFont() const
{
    // "Import / Export" in the selected item's bold runs past the rail's width at 15 px: the type
    // steps down, to 12 px at most, before the label would be cut.
    // Measured in the bold either way, so that choosing the item does not change its size.
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    const int room = int(labelBox().width());
    const int largest = int(std::lround(15 * m_look.scale));
    const int smallest = int(std::lround(12 * m_look.scale));
    // At scale 1 this tries 15, 14, 13 and 12 pixels and stops at the first that fits. If none
    // does, the font keeps the smallest size and shownLabel() cuts the text.
    for (int pixels = largest; pixels >= smallest; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(m_label) <= room)
            break;
    }
    // The real weight is set only after measuring; the size found for the bold serves both
    // weights.
    font.setWeight(m_selected ? QFont::DemiBold : QFont::Medium);
    return font;
}

// Measures with the same font and box that paintEvent draws with, so the ellipsis falls where the
// drawn text would run out of room.
QString RailItem::shownLabel() const
{
    return QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight, int(labelBox().width()));
}

void RailItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = m_look.scale;
    const double radius = m_collapsed ? 12 : 4;
    // The half pixel inset puts the one pixel outline on whole pixels, keeping its straight edges
    // sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected) {
        painter.setPen(QPen(withAlpha(m_look.primary, 0.18), 1));
        painter.setBrush(QColor(255, 255, 255, 11));
        painter.drawRoundedRect(box, radius, radius);
    }
    const QColor iconColor = m_selected ? m_look.primary : m_look.mist;
    if (isIconOnly()) {
        const double size = 22 * s;
        common::Icon(m_icon, iconColor).paint(painter, QRectF((width() - size) / 2, (height() - size) / 2, size, size));
    } else {
        // Only the selected item has a bar, but the icon's position below counts the bar's width
        // either way, so selecting an item does not shift its icon or label.
        const double barHeight = m_selected ? 28 * s : 0;
        if (barHeight > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_look.primary);
            painter.drawRoundedRect(QRectF(2, (height() - barHeight) / 2, 3, barHeight), 1.5, 1.5);
        }
        const double size = 21 * s;
        const double iconLeft = 2 + 3 + 12 * s;
        common::Icon(m_icon, iconColor).paint(painter, QRectF(iconLeft, (height() - size) / 2, size, size));
        painter.setFont(labelFont());
        painter.setPen(m_selected ? kCream : m_look.mist);
        painter.drawText(labelBox(), Qt::AlignVCenter | Qt::AlignLeft, shownLabel());
    }
    m_shadow.paint(painter, size());
    // The focus mark is drawn last, so nothing the item paints covers it.
    if (hasFocus())
        paintFocus(painter, box, radius, m_look.primary);
}

SubRailItem::SubRailItem(const QString &icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_label(label)
{
    setObjectName(QStringLiteral("subRailItem"));
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Stores what paintEvent reads and asks for a repaint. The height is fixed here too, so a change
// of scale reaches the layout only through this call.
void SubRailItem::present(bool selected, bool collapsed, const FrameLook &look)
{
    m_selected = selected;
    m_collapsed = collapsed;
    m_look = look;
    setFixedHeight(int(std::lround(36 * look.scale)));
    setToolTip(collapsed ? m_label : QString());
    update();
}

QSize SubRailItem::sizeHint() const
{
    return {int(176 * m_look.scale), int(std::lround(36 * m_look.scale))};
}

void SubRailItem::keyPressEvent(QKeyEvent *event)
{
    if (choosesByKey(event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SubRailItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = m_look.scale;
    const double radius = m_collapsed ? 10 : 6;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected) {
        // The collapsed item gets a thin outline around its tint; the wide one has the tint alone,
        // with the upright bar below as its mark.
        painter.setPen(m_collapsed ? QPen(withAlpha(m_look.primary, 0.18), 1) : QPen(Qt::NoPen));
        painter.setBrush(withAlpha(m_look.primary, 0.15));
        painter.drawRoundedRect(box, radius, radius);
    }
    // An item under 60 pixels wide draws only its icon even when not collapsed, because at scale 1
    // the label would not start until 28 + 12 + 16 + 8 = 64 pixels.
    if (m_collapsed || width() < 60) {
        const double size = 18 * s;
        common::Icon(m_icon, m_selected ? m_look.primary : withAlpha(m_look.mist, 0.6)).paint(painter, QRectF((width() - size) / 2, (height() - size) / 2, size, size));
    } else {
        const double indent = 28 * s;
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(m_look.primary, 0.7));
            painter.drawRect(QRectF(indent, (height() - 20 * s) / 2, 2, 20 * s));
        }
        const double size = 16 * s;
        const double iconLeft = indent + 2 + 10;
        common::Icon(m_icon, m_selected ? m_look.primary : withAlpha(m_look.mist, 0.7)).paint(painter, QRectF(iconLeft, (height() - size) / 2, size, size));
        QFont labelFont = font();
        labelFont.setPixelSize(int(std::lround(13 * s)));
        labelFont.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
        painter.setFont(labelFont);
        painter.setPen(m_selected ? kCream : withAlpha(m_look.mist, 0.7));
        // At scale 1 a 176 pixel item leaves the label 176 - 64 - 4 = 108 pixels, and longer text
        // is elided to that width.
        const QRectF textBox(iconLeft + size + 8, 0, width() - (iconLeft + size + 8) - 4, height());
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(labelFont).elidedText(m_label, Qt::ElideRight, int(textBox.width())));
    }
    if (hasFocus())
        paintFocus(painter, box, radius, m_look.primary);
}

SocialSubMenu::SocialSubMenu(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("socialSubMenu"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(2);
}

// Builds the items on the first call and again only when the moderator flag changes; other calls
// restyle the existing ones, so they keep their focus.
void SocialSubMenu::present(bool collapsed, bool isModerator, const FrameLook &look)
{
    if (!m_built || isModerator != m_moderator) {
        // Deleting a widget also takes it out of its parent and layout. The list must be cleared
        // right after, as its pointers no longer point to anything.
        qDeleteAll(m_items);
        m_items.clear();
        for (const SubRailEntry &entry : socialEntriesFor(isModerator)) {
            auto *item = new SubRailItem(entry.icon, socialSubSectionLabel(entry.tab), this);
            // The tab's name is kept on the item so that the loop below can tell which item
            // matches the current section.
            item->setProperty("tab", toString(entry.tab));
            connect(item, &QAbstractButton::clicked, this, [this, tab = entry.tab] {
                // A click only writes the provider. The highlight moves when present() next runs
                // and reads the section back.
                socialSubSectionProvider.notifier(m_container).set(tab);
            });
            layout()->addWidget(item);
            m_items.push_back(item);
        }
        m_built = true;
        m_moderator = isModerator;
    }
    const SocialSubSection current = m_container.read(socialSubSectionProvider);
    // Every item is presented, not just the new choice, so the one selected before loses its
    // highlight.
    for (SubRailItem *item : m_items)
        item->present(item->property("tab").toString() == toString(current), collapsed, look);
}

VersionLabel::VersionLabel(ProviderContainer &container, QWidget *parent) : QLabel(parent), m_container(container)
{
    setObjectName(QStringLiteral("versionLabel"));
    setAlignment(Qt::AlignCenter);
    QFont labelFont = font();   // at the normal scale: the text scaler scales it
    labelFont.setPixelSize(10);
    labelFont.setWeight(QFont::Medium);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    setFont(labelFont);
    // The version can arrive after the label is built, so each change presents it again with the
    // last collapsed state and a freshly read look.
    m_versionWatch = container.listen(appVersionProvider, [this](const auto *, const AsyncValue<QString> &) {
        present(m_collapsed, FrameLook::read(m_container));
    });
}

void VersionLabel::present(bool collapsed, const FrameLook &look)
{
    m_collapsed = collapsed;
    const AsyncValue<QString> version = m_container.read(appVersionProvider);
    const QString *text = version.valueOrNull();
    // With no version value to show, the label stays empty rather than showing the prefix alone.
    if (!text) {
        clear();
        return;
    }
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, withAlpha(look.mist, 0.4));
    setPalette(colors);
    // Collapsed, the label shows the bare version without the prefix, and the tooltip repeats
    // whichever form is shown.
    const QString shown = collapsed ? *text : tr("Version ") + *text;
    setText(shown);
    setToolTip(shown);
}

} // namespace brevadine::app
