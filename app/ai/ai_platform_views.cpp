// app/ai/ai_platform_views.cpp
#include "app/ai/ai_platform_views.h"

#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace brevadine::app {

using protocol::AiPlatform;

namespace {

// Draws platform badges and runs the per-tool platform chooser. One painting routine serves both
// the badge widget and the pixmaps used as drop-down icons, so the two look alike. The chooser
// listens to the key statuses and the stored choices, and refresh() rebuilds its whole display
// from both whenever either changes. A pick travels the other way: the box index is looked up in
// m_shown and the platform is handed to the preferences notifier, so m_shown must stay in step
// with the box items.
void paintBadge(QPainter &painter, AiPlatform platform, int size)
{
    const AiPlatformBrand brand = aiPlatformBranding(platform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel pen on whole pixels: at size 22 the outline runs
    // from 0.5 to 21.5 and is not clipped at the edge.
    const QRectF square(0.5, 0.5, size - 1.0, size - 1.0);
    QColor fill = brand.color;
    fill.setAlphaF(0.12);
    QColor border = brand.color;
    border.setAlphaF(0.25);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(square, 0.28 * size, 0.28 * size);
    const double icon = 0.55 * size;
    common::Icon(brand.icon, brand.color, int(icon)).paint(painter, QRectF((size - icon) / 2, (size - icon) / 2, icon, icon));
}

} // namespace

AiPlatformBadge::AiPlatformBadge(AiPlatform platform, int size, QWidget *parent) : QWidget(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("aiPlatformBadge"));
    setFixedSize(size, size);
}

QPixmap AiPlatformBadge::picture(AiPlatform platform, int size, qreal devicePixelRatio)
{
    // The pixmap is allocated in device pixels and painted in logical ones: size 22 at ratio 2
    // gives 44 by 44 pixels, while paintBadge still works in 0 to 22.
    QPixmap image(QSize(size, size) * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, and the badge leaves its corners unpainted and its fill
    // translucent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBadge(painter, platform, size);
    return image;
}

void AiPlatformBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBadge(painter, m_platform, width());
}

ToolPlatformDropdown::ToolPlatformDropdown(ProviderContainer &container, QString toolKey, bool imageTool, QMargins spacing,
                                           QWidget *parent)
    : QWidget(parent), m_container(container), m_toolKey(std::move(toolKey)), m_imageTool(imageTool), m_spacing(spacing)
{
    setObjectName(QStringLiteral("toolPlatformDropdown"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget(this);
    outer->addWidget(m_row, 0, Qt::AlignLeft);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(m_spacing);
    row->setSpacing(6);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    auto *bolt = new QLabel(m_row);
    bolt->setPixmap(common::Icon(u"bolt", QColor::fromRgba(colors.softInk), 16).pixmap());
    row->addWidget(bolt);
    auto *label = new QLabel(tr("AI platform"), m_row);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, QColor::fromRgba(colors.softInk));
    label->setPalette(ink);
    row->addWidget(label);
    m_box = new QComboBox(m_row);
    m_box->setObjectName(QStringLiteral("toolPlatformBox"));
    m_box->setAccessibleName(tr("AI platform"));
    m_box->setFrame(false);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_box->setIconSize(QSize(22, 22));
    row->addWidget(m_box);
    // activated fires for the user's picks only, so the index that refresh() sets is not stored
    // back as a choice.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || size_t(index) >= m_shown.size())
            return;
        const AiPlatform chosen = m_shown[size_t(index)];
        // Not awaited: the pick stays shown while the server stores it; a failure shows the
        // effective platform again.
        [](QPointer<ToolPlatformDropdown> self, ProviderContainer &container, QString key, AiPlatform platform) -> QCoro::Task<> {
            // The coroutine may outlive this widget, hence the guarded pointer. Key and platform
            // are parameters, not captures, because the lambda object is gone after the first
            // suspension.
            try {
                co_await toolPlatformPrefsProvider.notifier(container).setPreference(key, platform);
            } catch (...) {
                if (self)
                    self->refresh();
            }
        }(QPointer(this), m_container, m_toolKey, chosen);
    });
    // One handler suits both providers because refresh() reads the two afresh, whichever changed
    // first.
    const auto changed = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(apiKeysProvider, changed));
    m_watches.push_back(container.listen(toolPlatformPrefsProvider, changed));
    refresh();
}

void ToolPlatformDropdown::refresh()
{
    const AsyncValue<ApiKeyStatuses> statuses = m_container.read(apiKeysProvider);
    const AsyncValue<ToolPlatformPrefs> prefs = m_container.read(toolPlatformPrefsProvider);
    std::vector<AiPlatform> active;
    if (statuses.hasData() && prefs.hasData())
        active = activePlatformsFor(statuses.value(), m_imageTool);
    m_offered = !active.empty();
    m_row->setVisible(m_offered);
    // Hiding the row alone would leave this widget in its parent's layout; a maximum height of
    // zero takes its room away too.
    setMaximumHeight(m_offered ? QWIDGETSIZE_MAX : 0);
    if (!m_offered)
        return;
    const std::optional<AiPlatform> selected = effectivePlatformForTool(statuses.value(), prefs.value(), m_toolKey, m_imageTool);
    // Clearing, filling and selecting would otherwise emit index changes nobody made.
    const QSignalBlocker quiet(m_box);
    // Items are rebuilt only when the platforms or their order differ. While nothing is offered,
    // the early return leaves both box and m_shown untouched, so they still match afterwards.
    if (active != m_shown) {
        m_box->clear();
        for (AiPlatform platform : active)
            m_box->addItem(QIcon(AiPlatformBadge::picture(platform, 22, devicePixelRatioF())), aiPlatformDisplayName(platform));
        m_shown = active;
    }
    // selected has a value here and is found in m_shown: it is chosen from the same active list,
    // which is not empty.
    const auto at = std::ranges::find(m_shown, *selected);
    m_box->setCurrentIndex(int(at - m_shown.begin()));
}

} // namespace brevadine::app

#include "moc_ai_platform_views.cpp"
