// app/spell_check/dictionary_spell_checker.h: the built-in English checker, used when the host
// offers none. Works from the shipped word list (one lower-case word per line) and the words the
// author learned, kept in the preferences; ignored words last until the application ends. The
// list is read, and texts are checked, on a worker: a chapter never stalls typing.
#pragma once

#include "app/spell_check/spell_range.h"
#include "app/state/preference_store.h"
#include "common/lifetime_guard.h"

#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace brevadine::app {

// The word list could not be read: this checker cannot serve.
class SpellCheckUnavailableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The words of the list as they stand (trimmed), and the same grouped by length in list order.
struct WordList
{
    QSet<QString> words;
    QHash<qsizetype, QStringList> wordsByLength;

    [[nodiscard]] static WordList fromText(const QString &text);   // lines of fewer than 2 characters are skipped
};

class DictionarySpellChecker
{
public:
    DictionarySpellChecker(QString wordListPath, std::shared_ptr<PreferenceStore> preferences);

    // Each waits for the load first; a failed load fails them with SpellCheckUnavailableError.
    QCoro::Task<SpellRanges> check(QString text);
    QCoro::Task<QStringList> suggestions(QString word);   // best first, at most 5; learned words never
    QCoro::Task<> learnWord(QString word);
    void ignoreWord(const QString &word);
    // The one load of the list and the learned words; the home page starts it when first shown.
    QCoro::Task<> ensureLoaded();

    [[nodiscard]] const QStringList &learnedWords() const { return m_learnedInOrder; }

private:
    QCoro::Task<> load(std::shared_ptr<QPromise<void>> done);
    [[nodiscard]] bool known(const QString &normalized) const;

    QString m_wordListPath;
    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<const WordList> m_words;
    QSet<QString> m_learned;
    QStringList m_learnedInOrder;   // the preference's form
    QSet<QString> m_ignored;
    std::optional<QFuture<void>> m_loaded;
    std::optional<QString> m_loadError;
    common::LifetimeGuard m_alive;
};

inline constexpr auto kLearnedWordsKey = "dict_spell_checker.learned_words";

} // namespace brevadine::app
