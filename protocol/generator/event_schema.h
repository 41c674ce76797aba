// protocol/generator/event_schema.h: the model of the app event declarations, as the parser reads
// them. One declaration per event gives its class, its fields, its texts and its quest goal.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace protogen {

struct EventField
{
    std::string name;                          // the member, as the texts name it
    std::string type;                          // string, int, bool, or a protocol record
    bool optional = false;
    int line = 0;
};

struct EventQuest
{
    std::string goalType;                      // a QuestGoalType value
    std::optional<std::string> condition;      // a C++ condition on the fields; none: always
};

struct Event
{
    std::string name;                          // the class
    std::string component;                     // an EventComponent value, or {an expression}
    std::vector<EventField> fields;            // in constructor order
    std::string text;                          // the activity text: literal pieces and {expressions}
    std::optional<std::string> subDescription; // none: the null text
    std::optional<EventQuest> quest;
    std::string comment;
    int line = 0;
};

struct EventFile
{
    std::string path;
    std::string stem;                          // "state_events" for state_events.events
    std::vector<Event> events;
};

EventFile parseEventFile(const std::string &path);

} // namespace protogen
