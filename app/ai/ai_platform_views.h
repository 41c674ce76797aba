// app/ai/ai_platform_views.h: the small views every AI screen shares: a platform's badge, and the
// chooser of the platform one tool uses, which is absent until the author has one to choose.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QWidget>

#include <vector>

class QComboBox;

namespace brevadine::app {

// A rounded square in the platform's colour with its icon.
class AiPlatformBadge : public QWidget
{
    Q_OBJECT
public:
    AiPlatformBadge(protocol::AiPlatform platform, int size, QWidget *parent = nullptr);
    [[nodiscard]] protocol::AiPlatform platform() const { return m_platform; }
    // The badge drawn into an image, for the items of a drop-down.
    [[nodiscard]] static QPixmap picture(protocol::AiPlatform platform, int size, qreal devicePixelRatio);
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    protocol::AiPlatform m_platform;
};

// "AI platform" and a compact drop-down of the platforms active for the tool; nothing at all
// while the statuses or choices load or failed, or when none is active. A pick is stored on the
// server without waiting; a failed store leaves the shown choice as the choices say.
class ToolPlatformDropdown : public QWidget
{
    Q_OBJECT
public:
    ToolPlatformDropdown(ProviderContainer &container, QString toolKey, bool imageTool, QMargins spacing = {},
                         QWidget *parent = nullptr);
    [[nodiscard]] QComboBox *box() const { return m_box; }
    [[nodiscard]] bool isOffered() const { return m_offered; }   // false: the chooser takes no room
private:
    void refresh();

    ProviderContainer &m_container;
    QString m_toolKey;
    bool m_imageTool;
    QMargins m_spacing;
    QWidget *m_row;
    QComboBox *m_box;
    std::vector<protocol::AiPlatform> m_shown;
    bool m_offered = false;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
