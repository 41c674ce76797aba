// tests/commands/command_fixture.h: the dialog fixture's signed-in window, with the server's
// search behind a switch: by default the local server answers; `holdSearches()` makes every
// search wait until the test answers it, in whatever order the test chooses.
#pragma once

#include "app/commands/search_call.h"
#include "app/state/preference_store.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QCoroTimer>

#include <chrono>
#include <stdexcept>

namespace brevadine::app::testing {

using namespace std::chrono_literals;

struct HeldSearch
{
    protocol::Uuid authorId;
    QString query;
    std::optional<SearchHits> answer;
    bool refused = false;
};

class CommandFixture : public DialogFixture
{
protected:
    CommandFixture()
    {
        // The workspace keeps its tabs in preferences: a file of the test's own.
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(deviceFolder.filePath(QStringLiteral("preferences.ini"))));
    }

    void holdSearches()
    {
        container->overrideWithValue(searchCallProvider, SearchCall([this](protocol::Uuid authorId, QString query) {
            auto held = std::make_shared<HeldSearch>();
            held->authorId = authorId;
            held->query = std::move(query);
            searches.push_back(held);
            return waitFor(held);
        }));
    }

    static QCoro::Task<SearchHits> waitFor(std::shared_ptr<HeldSearch> held)
    {
        while (!held->answer && !held->refused)
            co_await QCoro::sleepFor(2ms);
        if (held->refused)
            throw std::runtime_error("refused");
        const SearchHits copy = *held->answer;
        co_return copy;
    }

    static protocol::SearchResult hit(const char *type, const char *title, std::optional<QString> breadcrumb = std::nullopt,
                                      const char *sectionHint = "manuscript")
    {
        protocol::SearchResult result{.id = protocol::Uuid::random(), .resultType = QString::fromLatin1(type),
                                      .title = QString::fromLatin1(title), .sectionHint = QString::fromLatin1(sectionHint)};
        result.breadcrumb = std::move(breadcrumb);
        return result;
    }

    // Lets the event loop run for a while: debounce timers fire or do not.
    static void wait(int ms) { QTest::qWait(ms); }

    std::vector<std::shared_ptr<HeldSearch>> searches;
};

} // namespace brevadine::app::testing
