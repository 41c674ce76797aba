// protocol/generator/event_parser.cpp: reads one .events file.
//
//   # comment lines                        (describe the event that follows)
//   event NAME COMPONENT                   (an EventComponent value, or {a C++ expression})
//     FIELD TYPE[?]                        (string, int, bool or a protocol record; in constructor order)
//     text "TEXT"                          (the activity text)
//     sub "TEXT"                           (the second line; left out: none)
//     quest GOAL [when {CONDITION}]        (counts once towards quests of that goal type)
//
// A text is literal apart from {expressions}: a field ("{title}", "{book.project.name}") or a
// call of a text helper ("{who(collaborator)}"); \" is a double quote of the text.
#include "cursor.h"
#include "event_schema.h"

#include <fstream>
#include <set>
#include <utility>

namespace protogen {
namespace {

// A C++ expression in braces, braces included, as it stands on the line.
std::string braced(Cursor &in, const std::string &path, int line)
{
    in.skipSpace();
    if (!in.take('{'))
        fail(path, line, "expected '{'");
    const size_t start = in.pos - 1;
    for (int depth = 1; depth > 0; ++in.pos) {
        if (in.pos >= in.text.size())
            fail(path, line, "a '{' without its '}'");
        depth += in.text[in.pos] == '{' ? 1 : in.text[in.pos] == '}' ? -1 : 0;
    }
    return in.text.substr(start, in.pos - start);
}

std::string text(Cursor &in, const std::string &path, int line)
{
    in.skipSpace();
    if (in.pos >= in.text.size() || in.text[in.pos] != '"')
        fail(path, line, "expected a quoted text");
    std::string value = in.quoted();
    int depth = 0;
    for (const char c : value) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (depth < 0 || depth > 1)
            fail(path, line, "braces in a text neither nest nor stand alone");
    }
    if (depth != 0)
        fail(path, line, "a '{' without its '}'");
    return value;
}

void parseMember(Cursor &in, Event &event, const std::string &path, int line)
{
    const std::string word = in.word();
    if (word == "text") {
        event.text = text(in, path, line);
    } else if (word == "sub") {
        event.subDescription = text(in, path, line);
    } else if (word == "quest") {
        EventQuest quest{in.word(), std::nullopt};
        if (quest.goalType.empty())
            fail(path, line, "expected: quest GOAL [when {condition}]");
        const size_t mark = in.pos;
        if (in.word() == "when") {
            const std::string condition = braced(in, path, line);
            quest.condition = condition.substr(1, condition.size() - 2);
        } else {
            in.pos = mark;
        }
        event.quest = quest;
    } else {
        EventField field{word, in.word(), false, line};
        if (field.name.empty() || field.type.empty())
            fail(path, line, "expected: FIELD TYPE, text, sub or quest");
        field.optional = in.take('?');
        for (const EventField &other : event.fields)
            if (other.name == field.name)
                fail(path, line, "a second field '" + field.name + "'");
        event.fields.push_back(field);
    }
    if (!in.atEnd())
        fail(path, line, "unexpected text after '" + word + "'");
}

} // namespace

EventFile parseEventFile(const std::string &path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    EventFile declarations{path, stemOf(path), {}};
    std::set<std::string> names;
    Event *event = nullptr;
    std::string comment;
    std::string line;
    int number = 0;
    auto finish = [&] {
        if (event && event->text.empty())
            fail(path, event->line, event->name + " has no text");
    };
    while (std::getline(file, line)) {
        ++number;
        if (isDescriptionLine(line, comment))
            continue;
        Cursor in{line};
        if (std::isspace(static_cast<unsigned char>(line[0]))) {
            if (!event)
                fail(path, number, "a member outside an event");
            parseMember(in, *event, path, number);
            continue;
        }
        finish();
        if (in.word() != "event")
            fail(path, number, "expected: event NAME COMPONENT");
        event = &declarations.events.emplace_back();
        event->name = in.word();
        event->line = number;
        event->comment = std::exchange(comment, {});
        in.skipSpace();
        event->component = in.pos < line.size() && line[in.pos] == '{' ? braced(in, path, number) : in.word();
        if (event->name.empty() || event->component.empty() || !in.atEnd())
            fail(path, number, "expected: event NAME COMPONENT");
        if (!names.insert(event->name).second)
            fail(path, number, "a second event " + event->name);
    }
    finish();
    return declarations;
}

} // namespace protogen
