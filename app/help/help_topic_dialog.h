// app/help/help_topic_dialog.h: one help topic in the dialog frame, opened by the help buttons of
// the screens' headers. Its AI sections follow the AI switch while it is open.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/help/help_topics.h"
#include "app/providers/provider_container.h"

namespace brevadine::app {

class HelpTopicDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr double kWidth = 640;
    HelpTopicDialog(ProviderContainer &container, HelpTopic topic, QWidget *parent);
    [[nodiscard]] const HelpTopic &topic() const { return m_topic; }
private:
    void showText(bool aiEnabled);
    HelpTopic m_topic;
    Subscription m_aiWatch;
};

// Opens the topic with this id (the first topic for an unknown one) and waits until it closes.
QCoro::Task<> showHelpTopic(ProviderContainer &container, QWidget *parent, QString topicId);

} // namespace brevadine::app
