// app/spell_check/dictionary_spell_checker.cpp
#include "app/spell_check/dictionary_spell_checker.h"

#include "app/spell_check/spell_words.h"

#include <QFile>
#include <QPromise>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace brevadine::app {
namespace {

// Checks texts and suggests words from a word list together with learned and ignored words.
// check(), suggestions() and learnWord() first await ensureLoaded(), which starts a single load()
// and lets later callers wait on the same future. Reading the list, checking and searching run on
// workers that get copies or the shared constant list, never the checker itself. Because the
// checker may be destroyed during a wait, the loading coroutines hold a lifetime token and test it
// before they touch members again.
constexpr int kMaxSuggestions = 5;
constexpr qsizetype kSuggestionReach = 2;   // the edit distance a suggestion may be from the word

// Either words is set, or it is null and error says why.
struct ReadList
{
    std::shared_ptr<const WordList> words;
    QString error;
};

ReadList readWordList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, QStringLiteral("Could not read the word list %1: %2").arg(path, file.errorString())};
    return {std::make_shared<const WordList>(WordList::fromText(QString::fromUtf8(file.readAll()))), {}};
}

QString trimmedNormalized(const QString &word)
{
    return normalizeWord(word.trimmed());
}

} // namespace

WordList WordList::fromText(const QString &text)
{
    WordList list;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also takes off the carriage return of a CRLF line.
        const QString word = line.trimmed().toString();
        if (word.size() < 2)
            continue;
        // Asked before the insert below: a word listed twice enters its length group once, and so
        // is suggested once.
        if (!list.words.contains(word))
            list.wordsByLength[word.size()].append(word);
        list.words.insert(word);
    }
    return list;
}

DictionarySpellChecker::DictionarySpellChecker(QString wordListPath, std::shared_ptr<PreferenceStore> preferences)
    : m_wordListPath(std::move(wordListPath)), m_preferences(std::move(preferences))
{
}

QCoro::Task<> DictionarySpellChecker::ensureLoaded()
{
    const common::LifetimeToken alive = m_alive.token();
    if (!m_loaded) {
        auto done = std::make_shared<QPromise<void>>();
        done->start();
        // Stored before load() starts, so a call that comes in during the load finds this future
        // and does not read the list again.
        m_loaded = done->future();
        load(done);
    }
    // A copy, since the member may be gone by the time the wait ends.
    const QFuture<void> loaded = *m_loaded;
    co_await loaded;
    // Comes before m_loadError is read, which belongs to a checker that may no longer exist.
    if (alive.expired())
        throw SpellCheckUnavailableError("The spell checker was closed");
    if (m_loadError)
        throw SpellCheckUnavailableError(m_loadError->toStdString());
}

QCoro::Task<> DictionarySpellChecker::load(std::shared_ptr<QPromise<void>> done)
{
    const common::LifetimeToken alive = m_alive.token();
    const QString path = m_wordListPath;
    const std::shared_ptr<PreferenceStore> preferences = m_preferences;
    // Named locals, not temporaries of the co_await: g++ 12 miscompiles those.
    QFuture<ReadList> reading = QtConcurrent::run([path] { return readWordList(path); });
    const ReadList read = co_await reading;
    if (alive.expired()) {
        // Finished even for a closed checker; otherwise those waiting in ensureLoaded() would
        // never wake to throw their error.
        done->finish();
        co_return;
    }
    if (!read.words) {
        m_loadError = read.error;   // made once: every later operation fails the same way
        done->finish();
        co_return;
    }
    m_words = read.words;
    std::optional<QStringList> learned;
    try {
        const QString key = QString::fromLatin1(kLearnedWordsKey);
        if (preferences)
            learned = co_await preferences->readTextList(key);
    } catch (const std::exception &) {
        learned.reset();   // unreadable preferences: start with no learned words
    }
    // Reading the preferences was a second wait, so the token is asked again. A word stored twice
    // keeps its first place in the order.
    if (!alive.expired() && learned) {
        for (const QString &word : *learned) {
            if (!m_learned.contains(word))
                m_learnedInOrder.append(word);
            m_learned.insert(word);
        }
    }
    done->finish();
}

// Ignored words do not count here, so an ignored word can still get suggestions.
bool DictionarySpellChecker::known(const QString &normalized) const
{
    return (m_words && m_words->words.contains(normalized)) || m_learned.contains(normalized);
}

QCoro::Task<SpellRanges> DictionarySpellChecker::check(QString text)
{
    if (text.isEmpty())
        co_return SpellRanges{};
    co_await ensureLoaded();
    // Copies: the worker reads them while the author goes on learning and ignoring words.
    WordJudge judge;
    judge.ignored = m_ignored;
    // Captured by value: learning a word meanwhile detaches the member set and leaves this one as
    // it was. The list needs no null test, because ensureLoaded() throws when it could not be
    // read.
    judge.known = [words = m_words, learned = m_learned](const QString &word) {
        return words->words.contains(word) || learned.contains(word);
    };
    QFuture<SpellRanges> checking = QtConcurrent::run([text, judge] {
        return misspelledRanges(text, [&judge](const QString &word) { return judge.isCorrect(word); });
    });
    co_return co_await checking;
}

QCoro::Task<QStringList> DictionarySpellChecker::suggestions(QString word)
{
    const QString normalized = trimmedNormalized(word);
    if (normalized.isEmpty())
        co_return QStringList{};
    co_await ensureLoaded();
    if (known(normalized))
        co_return QStringList{};
    const std::shared_ptr<const WordList> words = m_words;
    QFuture<QStringList> searching = QtConcurrent::run([normalized, words] {
        std::vector<std::pair<int, QString>> kept;
        // A difference in length costs at least that many edits, so other groups cannot hold a
        // match. A word of 5 characters looks at lengths 3 to 7; for very short words the lowest
        // lengths have no group and are skipped.
        for (qsizetype length = normalized.size() - kSuggestionReach; length <= normalized.size() + kSuggestionReach; ++length) {
            const auto bucket = words->wordsByLength.constFind(length);
            if (bucket == words->wordsByLength.cend())
                continue;
            for (const QString &candidate : *bucket) {
                const int distance = boundedEditDistance(normalized, candidate);
                if (distance <= kSuggestionReach)
                    kept.emplace_back(distance, candidate);
            }
        }
        // Sorted before the cut to five, since candidates were gathered by length: for "cet",
        // "cat" and "cut" at distance 1 come before "cart" at distance 2.
        std::ranges::sort(kept);   // by distance, then by code unit (QString's operator<)
        QStringList best;
        for (const auto &[distance, candidate] : kept) {
            if (best.size() == kMaxSuggestions)
                break;
            best.append(candidate);
        }
        return best;
    });
    co_return co_await searching;
}

QCoro::Task<> DictionarySpellChecker::learnWord(QString word)
{
    const QString normalized = trimmedNormalized(word);
    if (normalized.isEmpty())
        co_return;
    // Needed before the write below: that stores the whole list, and without the load it would
    // replace the saved words with just the new one.
    co_await ensureLoaded();
    // Tested after the wait, so of two calls for one word that waited together, the second finds
    // it learned and adds nothing.
    if (m_learned.contains(normalized))
        co_return;
    m_learned.insert(normalized);
    m_learnedInOrder.append(normalized);
    if (!m_preferences)
        co_return;
    // The local pointer keeps the store alive through the write even if the checker goes first;
    // nothing after the wait uses a member.
    const std::shared_ptr<PreferenceStore> preferences = m_preferences;
    const QString key = QString::fromLatin1(kLearnedWordsKey);
    const QStringList learned = m_learnedInOrder;
    try {
        co_await preferences->writeTextList(key, learned);
    } catch (const std::exception &) {
        // The word stays learned until the application ends.
    }
}

// Waits for no load, as ignored words do not come from it. A check already running keeps its own
// copy, so the word counts from the next check on.
void DictionarySpellChecker::ignoreWord(const QString &word)
{
    const QString normalized = trimmedNormalized(word);
    if (!normalized.isEmpty())
        m_ignored.insert(normalized);
}

} // namespace brevadine::app
