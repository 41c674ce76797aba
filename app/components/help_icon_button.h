// app/components/help_icon_button.h: the small help button of a screen's header; pressed, by mouse or
// keyboard, it opens the screen's help topic.
#pragma once

#include "app/providers/provider_container.h"

#include <QAbstractButton>

#include <optional>

namespace brevadine::app {

class HelpIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Without a colour the icon is the palette's soft ink at 70 %.
    HelpIconButton(ProviderContainer &container, QString topicId, QWidget *parent = nullptr,
                   std::optional<QColor> color = std::nullopt);
    [[nodiscard]] QString topicId() const { return m_topic; }
    [[nodiscard]] QSize sizeHint() const override { return {28, 28}; }
    void showHelp();
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    ProviderContainer &m_container;
    QString m_topic;
    QColor m_color;
};

} // namespace brevadine::app
