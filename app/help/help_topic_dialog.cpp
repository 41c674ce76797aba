// app/help/help_topic_dialog.cpp
#include "app/help/help_topic_dialog.h"

#include "app/help/help_views.h"
#include "app/state/feature_flags.h"

#include <QVBoxLayout>

namespace brevadine::app {

// Shows one help topic in a dialog and rebuilds its text when the AI switch changes. The base
// class reads topic.title before the topic is moved into m_topic. From then on showText works on
// copies of m_topic, and showHelpTopic wraps creating and running the dialog in a coroutine.
HelpTopicDialog::HelpTopicDialog(ProviderContainer &container, HelpTopic topic, QWidget *parent)
    : BrevadineDialog(container, topic.title, kWidth, parent), m_topic(std::move(topic))
{
    setObjectName(QStringLiteral("helpTopicDialog"));
    m_aiWatch = container.listen(aiEnabledProvider, [this](const bool *, const bool &enabled) { showText(enabled); }, true);
}

void HelpTopicDialog::showText(bool aiEnabled)
{
    // The topic itself is shown whole even while AI is off: only its AI sections go.
    HelpTopic shown = m_topic;
    // m_topic keeps all its sections, so switching AI on again brings back what is erased from
    // this copy.
    if (!aiEnabled)
        std::erase_if(shown.sections, [](const HelpSection &section) { return section.aiOnly; });
    auto *text = new QWidget;
    text->setObjectName(QStringLiteral("helpTopicText"));
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    addHelpTopicText(column, shown, colors());
    setContent(text);
}

QCoro::Task<> showHelpTopic(ProviderContainer &container, QWidget *parent, QString topicId)
{
    auto *dialog = new HelpTopicDialog(container, topicById(topicId), parent);
    co_await dialog->run();
}

} // namespace brevadine::app
