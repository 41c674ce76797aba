// app/tools/tool_cards.h: the Tools section's landing page: its title and help button, and one
// card per tool. Every tool needs the server or an AI service, so offline the cards say so and
// take no taps.
#pragma once

#include "app/providers/provider_container.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVariantAnimation;

namespace brevadine::app {

class ToolCard : public QWidget
{
    Q_OBJECT
public:
    struct Tool
    {
        QString icon;
        QString title;
        QString description;
        QColor accent;
    };
    ToolCard(Tool tool, std::function<void(const QString &title)> tap, QWidget *parent = nullptr);
    [[nodiscard]] QString title() const { return m_tool.title; }
    [[nodiscard]] bool isDisabled() const { return m_offline; }   // offline: no taps, no hover look
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    void setOffline(bool offline);
    [[nodiscard]] QSize sizeHint() const override;   // tall enough for the description wrapped at the card's width
protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
private:
    void setHovered(bool hovered);
    void tap();

    Tool m_tool;
    std::function<void(const QString &)> m_tap;
    bool m_offline = false;
    bool m_hovered = false;
    double m_hover = 0.0;   // 0 plain ... 1 the hover look, animated
    QVariantAnimation *m_hoverAnimation;
    QWidget *m_badge;
    QWidget *m_openFooter;
    QLabel *m_offlineFooter;
};

class ToolsLanding : public QWidget
{
    Q_OBJECT
public:
    ToolsLanding(ProviderContainer &container, std::function<void(const QString &title)> tap, QWidget *parent = nullptr);
    void setOffline(bool offline);
    [[nodiscard]] const std::vector<ToolCard *> &cards() const { return m_cards; }
    [[nodiscard]] ToolCard *card(const QString &title) const;
private:
    std::vector<ToolCard *> m_cards;
};

} // namespace brevadine::app
