// app/state/quest_answers.cpp
#include "app/state/quest_answers.h"

#include <QLoggingCategory>

#include <algorithm>

namespace brevadine::app {

using namespace protocol;

namespace {

// Turns the raw JSON of the quest board and the quest history into records, saving what it can
// when part of an answer does not deserialize. Both readers first try the whole answer and go item
// by item only after that fails. An item that still cannot be read is logged and skipped, and the
// rest keep their order.
Q_LOGGING_CATEGORY(lcQuestAnswers, "brevadine.quest.answers")

// The quest's goal as one this client knows, when it names one it does not.
Json withKnownGoal(Json entry)
{
    // Any other shape goes through untouched, leaving the deserializer to accept or reject it.
    if (!entry.is_object() || !entry.contains("quest") || !entry["quest"].is_object())
        return entry;
    Json &quest = entry["quest"];
    const auto names = protocolEnumNames(QuestGoalType{});
    const auto goal = quest.find("goalType");
    // Only a string outside the known names is replaced, by the first known name; a missing or
    // non-string goal stays as it came.
    if (goal != quest.end() && goal->is_string()
        && std::ranges::find(names, std::string_view(goal->get_ref<const std::string &>())) == names.end())
        *goal = std::string(names.front());
    return entry;
}

} // namespace

QuestBoard readQuestBoard(const Protocol &protocol, const Json &answer)
{
    try {
        return protocol.deserialize<QuestBoard>(answer);
    } catch (const std::exception &) {
        // Without a list of entries there is nothing to save, so the first error goes on to the
        // caller.
        if (!answer.is_object() || !answer.contains("entries") || !answer["entries"].is_array())
            throw;
    }
    // With the entries emptied, only the board's own figures can fail here. Of five entries with
    // one unreadable, the loop below then adds four.
    Json figures = answer;
    figures["entries"] = Json::array();
    QuestBoard board = protocol.deserialize<QuestBoard>(figures);   // unreadable figures: the board's error
    for (const Json &entry : answer["entries"]) {
        try {
            board.entries.push_back(protocol.deserialize<QuestBoardEntry>(withKnownGoal(entry)));
        } catch (const std::exception &error) {
            qCInfo(lcQuestAnswers) << "A quest board entry left out:" << error.what();
        }
    }
    return board;
}

RecordList<QuestCompletion> readQuestHistory(const Protocol &protocol, const Json &answer)
{
    try {
        return protocol.deserialize<RecordList<QuestCompletion>>(answer);
    } catch (const std::exception &) {
        if (!answer.is_array())
            throw;
    }
    RecordList<QuestCompletion> history;
    for (const Json &item : answer) {
        // The item is tried as it came, so a readable quest is never dropped because a neighbour
        // failed.
        try {
            history.push_back(protocol.deserialize<QuestCompletion>(item));
            continue;
        } catch (const std::exception &) {
        }
        try {
            Json withoutQuest = item;
            // An item that is not an object is tried again unchanged, fails again and is logged
            // below.
            if (withoutQuest.is_object())
                withoutQuest["quest"] = nullptr;
            history.push_back(protocol.deserialize<QuestCompletion>(withoutQuest));
        } catch (const std::exception &error) {
            qCInfo(lcQuestAnswers) << "A quest history entry left out:" << error.what();
        }
    }
    return history;
}

} // namespace brevadine::app
