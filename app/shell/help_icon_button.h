// app/shell/help_icon_button.h: a small round help button that shows the help text of one topic
// beside itself when pressed, by mouse or keyboard.
#pragma once

#include <QAbstractButton>

namespace brevadine::app {

// The help text of a topic; empty for a topic that has none.
[[nodiscard]] QString helpTopicText(const QString &topicId);

class HelpIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HelpIconButton(QString topicId, QWidget *parent = nullptr);
    [[nodiscard]] QString topicId() const { return m_topic; }
    [[nodiscard]] QSize sizeHint() const override { return {28, 28}; }
    void showHelp();
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    QString m_topic;
};

} // namespace brevadine::app
