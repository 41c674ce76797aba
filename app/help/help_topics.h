// app/help/help_topics.h: the application's own user guide: sixteen topics of titled sections,
// numbered steps, screenshots and two shortcut tables. Constant data; nothing comes from the server.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevadine::app {

struct HelpSection
{
    bool aiOnly = false;
    QString title;
    QString body;                        // paragraphs apart by blank lines; "•" lines are bullets
    QStringList steps;
    std::optional<QString> screenshot;   // a file under assets/images/help/
};

struct HelpShortcut
{
    QString keys;   // as displayed: "Ctrl / ⌘ + W"
    QString description;
};

struct HelpTopic
{
    bool aiOnly = false;   // the whole topic is about AI features
    QString id;            // what help buttons name
    QString icon;          // a Material icon name, for the documentation list
    QString title;
    QString summary;
    std::vector<HelpSection> sections;
    std::vector<HelpShortcut> shortcuts;
};

// The whole table in its order; the first topic is also the fallback.
[[nodiscard]] const std::vector<HelpTopic> &helpTopics();

// With AI on, the table; with AI off, the table without AI topics, each topic without its AI
// sections (shortcuts stay as they are).
[[nodiscard]] std::vector<HelpTopic> visibleHelpTopics(bool aiEnabled);

// The first topic of the whole table with this id, whatever the AI setting; the first topic for
// an id that names none.
[[nodiscard]] const HelpTopic &topicById(const QString &id);

// Where a screenshot's file is looked for.
[[nodiscard]] QString helpScreenshotPath(const QString &fileName);

} // namespace brevadine::app
