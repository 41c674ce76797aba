// app/spell_check/spell_check_service.h: the one way the editors and the spelling panel check,
// suggest, learn and ignore words. Prefers the host's spell checker on the spell-check channel and
// falls back to the built-in dictionary when the host offers none, or when it fails: a failing
// host is taken as unavailable, never as "no misspellings". One per container.
#pragma once

#include "app/platform/method_channel.h"
#include "app/spell_check/dictionary_spell_checker.h"

#include <QCoroTask>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <optional>

namespace brevadine::app {

inline constexpr auto kSpellCheckChannel = "com.brevadine.studio/spell_check";

// The host answered "check" in a form the channel does not define.
class SpellCheckAnswerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SpellCheckService
{
public:
    SpellCheckService(MethodChannel channel, std::shared_ptr<DictionarySpellChecker> dictionary);

    QCoro::Task<SpellRanges> check(QString text);
    QCoro::Task<QStringList> suggestions(QString word);
    QCoro::Task<> learnWord(QString word);
    QCoro::Task<> ignoreWord(QString word);

    [[nodiscard]] DictionarySpellChecker &dictionary() { return *m_dictionary; }
    // Whether the host's checker serves; asked once, on the first operation.
    QCoro::Task<bool> hasNative();

private:
    QCoro::Task<bool> probeNative(std::shared_ptr<QPromise<bool>> done);

    MethodChannel m_channel;
    std::shared_ptr<DictionarySpellChecker> m_dictionary;
    std::optional<QFuture<bool>> m_nativeAvailable;
    common::LifetimeGuard m_alive;
};

// The application's service; the dictionary reads the word list at wordListPathProvider.
extern const Provider<QString> wordListPathProvider;
extern const Provider<std::shared_ptr<DictionarySpellChecker>> dictionarySpellCheckerProvider;
extern const Provider<std::shared_ptr<SpellCheckService>> spellCheckServiceProvider;

} // namespace brevadine::app
