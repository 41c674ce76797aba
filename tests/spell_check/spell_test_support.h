// tests/spell_check/spell_test_support.h: running tasks to their end, preferences in a file of the
// test's own, and the two ways the service can be set up: Hunspell behind the channel, or no host.
#pragma once

#include "app/platform/method_channel.h"
#include "app/runner/hunspell_spell_host.h"
#include "app/spell_check/spell_check_service.h"
#include "app/state/preference_store.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <optional>

namespace spell_test {

using namespace brevadine::app;
using namespace Qt::Literals::StringLiterals;

namespace {
using testing_support::PrintTo;
} // namespace

inline void PrintTo(const SpellRange &range, std::ostream *out)
{
    *out << "SpellRange(" << range.start << ", " << range.length << ")";
}

// The task's result, or its exception rethrown here. Caught inside a task of its own: waitFor does
// not return when the task it waits on throws before its first suspension.
template <typename T>
T await(QCoro::Task<T> task)
{
    std::exception_ptr error;
    std::optional<T> result = QCoro::waitFor([](QCoro::Task<T> inner, std::exception_ptr &caught) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(inner);
        } catch (...) {
            caught = std::current_exception();
        }
        co_return std::nullopt;
    }(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<> task)
{
    std::exception_ptr error;
    QCoro::waitFor([](QCoro::Task<> inner, std::exception_ptr &caught) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            caught = std::current_exception();
        }
    }(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

enum class Backend { Hunspell, Dictionary };

inline const char *backendName(Backend backend)
{
    return backend == Backend::Hunspell ? "Hunspell" : "Dictionary";
}

// One run of the application as far as spelling goes: the service over the generated word list,
// with the Hunspell host on the channel or none. A second run over the same folder reads what the
// first one stored, as a restart would.
class SpellRun
{
public:
    SpellRun(Backend backend, const QString &folder)
    {
        auto channels = std::make_shared<PlatformChannels>();
        if (backend == Backend::Hunspell)
            HunspellSpellHost::install(*channels, std::make_shared<HunspellSpellHost>(HunspellSpellHost::systemFiles(folder)));
        auto preferences = PreferenceStore::settingsFile(folder + QStringLiteral("/preferences.ini"));
        auto dictionary = std::make_shared<DictionarySpellChecker>(QStringLiteral(BREVADINE_TEST_WORD_LIST), preferences);
        service = std::make_shared<SpellCheckService>(MethodChannel(channels, QString::fromLatin1(kSpellCheckChannel)), dictionary);
    }
    SpellRanges check(const QString &text) { return await(service->check(text)); }
    QStringList suggestions(const QString &word) { return await(service->suggestions(word)); }

    std::shared_ptr<SpellCheckService> service;
};

} // namespace spell_test
