// app/spell_check/spell_check_service.cpp
#include "app/spell_check/spell_check_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace brevadine::app {
namespace {

// Answers spelling requests through the host's method channel, or from the built-in dictionary
// when the host does not serve. Apart from a check of empty text, each operation awaits hasNative,
// which starts probeNative once and lets later callers share the stored future; a channel failure
// after that falls through to the dictionary. The host's list of misspellings is parsed by
// rangesFromAnswer on a worker thread. The providers at the end join the word list, the dictionary
// and the service.
QVariantMap argument(const char *name, const QString &value)
{
    QVariantMap map;
    map.insert(QString::fromLatin1(name), value);
    return map;
}

bool isInteger(const QVariant &value)
{
    // Tests the stored type and not whether the value converts: a string "4" or a double 4.0 would
    // pass through toInt, but is refused here.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// None for a range without integer start and length.
std::optional<SpellRanges> rangesFromAnswer(const QVariant &answer)
{
    SpellRanges ranges;
    if (answer.isNull())
        return ranges;   // a missing result counts as no range
    const QVariantList entries = answer.toList();
    ranges.reserve(entries.size());
    const QString startKey = QStringLiteral("start");
    const QString lengthKey = QStringLiteral("length");
    for (const QVariant &entry : entries) {
        const QVariantMap map = entry.toMap();
        const QVariant start = map.value(startKey);
        const QVariant length = map.value(lengthKey);
        // A missing key gives an invalid QVariant, which isInteger refuses too. One bad entry
        // rejects the whole answer: {start 4, length 3} followed by {start 9} yields none, not a
        // list of one range.
        if (!isInteger(start) || !isInteger(length))
            return std::nullopt;
        ranges.append({start.toInt(), length.toInt()});
    }
    return ranges;
}

} // namespace

SpellCheckService::SpellCheckService(MethodChannel channel, std::shared_ptr<DictionarySpellChecker> dictionary)
    : m_channel(std::move(channel)), m_dictionary(std::move(dictionary))
{
}

QCoro::Task<bool> SpellCheckService::hasNative()
{
    // The future is stored before the probe starts, so a second operation that arrives while the
    // host is still being asked waits for the same answer instead of asking again.
    if (!m_nativeAvailable) {
        auto done = std::make_shared<QPromise<bool>>();
        done->start();
        m_nativeAvailable = done->future();
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle, and its result comes back through the promise.
        probeNative(done);
    }
    // Awaits a local copy, so no member is read after the suspension.
    const QFuture<bool> available = *m_nativeAvailable;
    co_return co_await available;
}

// The coroutine's own shared pointer keeps the promise alive until the host has answered, long
// after hasNative's local one may be gone.
QCoro::Task<bool> SpellCheckService::probeNative(std::shared_ptr<QPromise<bool>> done)
{
    const MethodChannel channel = m_channel;
    bool available = false;
    try {
        const QString method = QStringLiteral("isAvailable");
        const QVariant answer = co_await channel.invokeMethod(method);
        // Only a real boolean true counts; toBool alone would also accept a number such as 1 or a
        // string such as "true".
        available = answer.metaType().id() == QMetaType::Bool && answer.toBool();
    } catch (const MissingPluginError &) {
    } catch (const PlatformError &) {
    }
    // Reached after either channel error as well, with false, so that those waiting in hasNative
    // resume and turn to the dictionary.
    done->addResult(available);
    done->finish();
    co_return available;
}

// Each operation: the host when it serves, the dictionary when it does not or when the call
// fails on the host's side. Other errors (an answer of the wrong form) reach the caller.
QCoro::Task<SpellRanges> SpellCheckService::check(QString text)
{
    if (text.isEmpty())
        co_return SpellRanges{};
    // Copied before the first co_await: the rest of the coroutine then works on its own channel
    // and dictionary and does not touch the service, which may be gone by the time it resumes.
    const std::shared_ptr<DictionarySpellChecker> dictionary = m_dictionary;
    const MethodChannel channel = m_channel;
    if (co_await hasNative()) {
        try {
            const QString method = QStringLiteral("check");
            const QVariant arguments = argument("text", text);
            // Not const, so that the worker's lambda can take it over. There std::exchange turns
            // it into a temporary that dies when the parsing ends, on the worker, and not with the
            // stored lambda.
            QVariant answer = co_await channel.invokeMethod(method, arguments);
            // Read, and let go, on a worker: a long scene's answer holds hundreds of thousands of
            // ranges, whose reading and freeing alone stalled the window for a tenth of a second.
            QFuture<std::optional<SpellRanges>> reading =
                QtConcurrent::run([held = std::move(answer)]() mutable { return rangesFromAnswer(std::exchange(held, QVariant())); });
            const std::optional<SpellRanges> ranges = co_await reading;
            // Thrown inside the try, yet neither handler matches it: a malformed answer goes to
            // the caller and does not lead to the dictionary.
            if (!ranges)
                throw SpellCheckAnswerError("The spell checker answered a range without integer start and length");
            co_return *ranges;
        } catch (const MissingPluginError &) {
        } catch (const PlatformError &) {
        }
    }
    // Both an absent host and a failed call end up here. The handlers above are empty because C++
    // does not allow co_await inside a catch block.
    co_return co_await dictionary->check(text);
}

QCoro::Task<QStringList> SpellCheckService::suggestions(QString word)
{
    const std::shared_ptr<DictionarySpellChecker> dictionary = m_dictionary;
    const MethodChannel channel = m_channel;
    if (co_await hasNative()) {
        try {
            const QString method = QStringLiteral("suggestions");
            const QVariant arguments = argument("word", word);
            const QVariant answer = co_await channel.invokeMethod(method, arguments);
            // An empty list from the host is final; the dictionary is asked only when the host is
            // absent or the call fails.
            co_return answer.toStringList();   // a missing result counts as none
        } catch (const MissingPluginError &) {
        } catch (const PlatformError &) {
        }
    }
    co_return co_await dictionary->suggestions(word);
}

QCoro::Task<> SpellCheckService::learnWord(QString word)
{
    const std::shared_ptr<DictionarySpellChecker> dictionary = m_dictionary;
    const MethodChannel channel = m_channel;
    if (co_await hasNative()) {
        try {
            const QString method = QStringLiteral("learnWord");
            const QVariant arguments = argument("word", word);
            co_await channel.invokeMethod(method, arguments);
            // Ends here once the host has taken the word, so the dictionary does not learn it as
            // well.
            co_return;
        } catch (const MissingPluginError &) {
        } catch (const PlatformError &) {
        }
    }
    co_await dictionary->learnWord(word);
}

QCoro::Task<> SpellCheckService::ignoreWord(QString word)
{
    const std::shared_ptr<DictionarySpellChecker> dictionary = m_dictionary;
    const MethodChannel channel = m_channel;
    if (co_await hasNative()) {
        try {
            const QString method = QStringLiteral("ignoreWord");
            const QVariant arguments = argument("word", word);
            co_await channel.invokeMethod(method, arguments);
            co_return;
        } catch (const MissingPluginError &) {
        } catch (const PlatformError &) {
        }
    }
    // A plain call with nothing to await, unlike learnWord on the same dictionary.
    dictionary->ignoreWord(word);
}

// The path is worked out inside the lambda and not during static initialisation, because
// applicationDirPath needs an application object.
const Provider<QString> wordListPathProvider(QStringLiteral("wordListPathProvider"), [](Ref &) {
    // Beside the program when installed; else the list the build generated.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/dictionaries/en_words.txt"));
    return QFile::exists(beside) ? beside : QStringLiteral(BREVADINE_GENERATED_WORD_LIST);
});

const Provider<std::shared_ptr<DictionarySpellChecker>> dictionarySpellCheckerProvider(
    QStringLiteral("dictionarySpellCheckerProvider"), [](Ref &ref) {
        return std::make_shared<DictionarySpellChecker>(ref.watch(wordListPathProvider), ref.watch(preferenceStoreProvider));
    });

const Provider<std::shared_ptr<SpellCheckService>> spellCheckServiceProvider(
    QStringLiteral("spellCheckServiceProvider"), [](Ref &ref) {
        MethodChannel channel(ref.watch(platformChannelsProvider), QString::fromLatin1(kSpellCheckChannel));
        // The service shares ownership of the dictionary, and its running coroutines hold their
        // own references to it.
        return std::make_shared<SpellCheckService>(std::move(channel), ref.watch(dictionarySpellCheckerProvider));
    });

} // namespace brevadine::app
