// app/runner/hunspell_spell_host.cpp
#include "app/runner/hunspell_spell_host.h"

#include "app/local/atomic_file.h"
#include "app/spell_check/spell_check_service.h"
#include "app/spell_check/spell_words.h"

#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace brevadine::app {
namespace {

// Answers spell-check calls with a Hunspell dictionary. handle() turns a call into a task for a
// pool of one thread, awaits its future and passes the answer back, so the engine's dictionary and
// word sets need no lock. The dictionary loads on the first task through ensure(), which the tasks
// call before they touch Hunspell. Learned words go to memory and then to a file, which is read
// back at the next load; ignored words stay in memory.
constexpr int kMaxSuggestions = 5;
// Hunspell's suggestion search grows with the word; past this no list word is that long anyway.
constexpr qsizetype kLongestSuggestedWord = 100;

QString textArgument(const QVariant &arguments, const char *name)
{
    return arguments.toMap().value(QString::fromLatin1(name)).toString();
}

} // namespace

// Touched only on the worker thread.
struct HunspellSpellHost::Engine
{
    Files files;
    std::unique_ptr<Hunspell> hunspell;
    // Set before the first attempt, so a failed load is not tried again while this engine lives.
    bool tried = false;
    // The same words as learnedInOrder: the set answers lookups, the list keeps the file in the
    // order of learning. remember() adds to both.
    QSet<QString> learned;
    QStringList learnedInOrder;
    QSet<QString> ignored;

    bool ensure()
    {
        if (tried)
            return bool(hunspell);
        tried = true;
        if (!QFileInfo::exists(files.affix) || !QFileInfo::exists(files.dictionary))
            return false;
        // The encoded names are temporaries; they last to the end of this statement, so the
        // pointers hold for the constructor.
        hunspell = std::make_unique<Hunspell>(QFile::encodeName(files.affix).constData(),
                                              QFile::encodeName(files.dictionary).constData());
        if (QString::fromLatin1(hunspell->get_dict_encoding().c_str()).compare(u"UTF-8", Qt::CaseInsensitive) != 0) {
            hunspell.reset();   // words go in as UTF-8; a dictionary in another encoding would misread them
            return false;
        }
        // A file that cannot be opened, as before the first learned word, leaves the list empty
        // and the checker still available.
        QFile file(files.learnedWords);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
                remember(normalizeWord(line.trimmed()));
        }
        return true;
    }
    // True only for a new word, which lets learn() skip the write for an empty or repeated one.
    bool remember(const QString &word)
    {
        if (word.isEmpty() || learned.contains(word))
            return false;
        learned.insert(word);
        learnedInOrder.append(word);
        return true;
    }
    // Composes letters first, so e plus a combining acute becomes one é, then turns the curly
    // apostrophe U+2019 into the plain one.
    [[nodiscard]] static std::string hunspellForm(const QString &word)
    {
        QString form = word.normalized(QString::NormalizationForm_C);
        form.replace(QChar(0x2019), QChar(u'\''));
        return form.toStdString();
    }
    // Needs a successful ensure(), since hunspell is null otherwise. The word sets are asked
    // before the dictionary. A possessive passes when its base was learned, but an ignored base
    // does not carry over. Hunspell gets the word as given, not its normalized key.
    [[nodiscard]] bool isCorrect(const QString &word) const
    {
        const QString normalized = normalizeWord(word);
        if (ignored.contains(normalized) || learned.contains(normalized))
            return true;
        const std::optional<QString> base = possessiveBase(normalized);
        if (base && !base->isEmpty() && learned.contains(*base))
            return true;
        return hunspell->spell(hunspellForm(word));
    }
    [[nodiscard]] QVariantList check(const QString &text) const
    {
        QVariantList ranges;
        for (const SpellRange &range : misspelledRanges(text, [this](const QString &word) { return isCorrect(word); })) {
            QVariantMap entry;
            entry.insert(QStringLiteral("start"), range.start);
            entry.insert(QStringLiteral("length"), range.length);
            ranges.append(entry);
        }
        return ranges;
    }
    [[nodiscard]] QStringList suggest(const QString &word) const
    {
        const QString trimmed = word.trimmed();
        if (trimmed.isEmpty() || trimmed.size() > kLongestSuggestedWord || isCorrect(trimmed))
            return {};
        QStringList best;
        for (const std::string &suggestion : hunspell->suggest(hunspellForm(trimmed))) {
            const QString text = QString::fromStdString(suggestion);
            if (!best.contains(text))
                best.append(text);
            if (best.size() == kMaxSuggestions)
                break;
        }
        return best;
    }
    void learn(const QString &word)
    {
        if (!remember(normalizeWord(word.trimmed())))
            return;
        try {
            // The folder must exist before the file can be written. The whole list goes out with a
            // closing line break, and the reader skips the empty part after it.
            QDir().mkpath(QFileInfo(files.learnedWords).absolutePath());
            writeFileAtomically(files.learnedWords, learnedInOrder.join(u'\n').toUtf8() + '\n');
        } catch (const FileWriteError &) {
            // The word stays learned until the application ends, as the built-in checker does.
        }
    }
};

HunspellSpellHost::Files HunspellSpellHost::systemFiles(const QString &dataFolder)
{
    return {QStringLiteral("/usr/share/hunspell/en_US.aff"), QStringLiteral("/usr/share/hunspell/en_US.dic"),
            QDir(dataFolder).filePath(QStringLiteral("spell_check/learned_words.txt"))};
}

HunspellSpellHost::HunspellSpellHost(Files files)
    : m_engine(std::make_shared<Engine>()), m_worker(std::make_unique<QThreadPool>())
{
    // Set before a task can be queued, so the worker never sees the paths change.
    m_engine->files = std::move(files);
    m_worker->setMaxThreadCount(1);   // one call at a time, in the order they came
}

HunspellSpellHost::~HunspellSpellHost()
{
    m_worker->waitForDone();
}

QCoro::Task<QVariant> HunspellSpellHost::handle(QString method, QVariant arguments)
{
    // Locals of the coroutine: nothing after a co_await below reaches through this object, and the
    // tasks share ownership of the engine.
    const std::shared_ptr<Engine> engine = m_engine;
    QThreadPool *worker = m_worker.get();
    if (method == u"isAvailable") {
        QFuture<bool> loading = QtConcurrent::run(worker, [engine] { return engine->ensure(); });
        co_return QVariant(co_await loading);
    }

    using Answer = std::optional<QVariant>;   // none: Hunspell could not load its dictionary
    // Starts as an empty future; the branches below fill it or throw, so the await always has a
    // task behind it.
    QFuture<Answer> answer;
    if (method == u"check") {
        answer = QtConcurrent::run(worker, [engine, text = textArgument(arguments, "text")]() -> Answer {
            return engine->ensure() ? Answer(engine->check(text)) : std::nullopt;
        });
    } else if (method == u"suggestions") {
        answer = QtConcurrent::run(worker, [engine, word = textArgument(arguments, "word")]() -> Answer {
            return engine->ensure() ? Answer(engine->suggest(word)) : std::nullopt;
        });
    } else if (method == u"learnWord") {
        answer = QtConcurrent::run(worker, [engine, word = textArgument(arguments, "word")]() -> Answer {
            if (!engine->ensure())
                return std::nullopt;
            engine->learn(word);
            // An Answer that holds an empty QVariant: done, nothing to report. It differs from
            // nullopt, which becomes the error below.
            return QVariant();
        });
    } else if (method == u"ignoreWord") {
        answer = QtConcurrent::run(worker, [engine, word = textArgument(arguments, "word")]() -> Answer {
            if (!engine->ensure())
                return std::nullopt;
            const QString normalized = normalizeWord(word.trimmed());
            if (!normalized.isEmpty())
                engine->ignored.insert(normalized);
            return QVariant();
        });
    } else {
        throw MissingPluginError(QStringLiteral("The spell checker has no method %1").arg(method));
    }
    const Answer result = co_await answer;   // named locals only across a co_await: g++ 12 miscompiles temporaries there
    if (!result)
        throw PlatformError(QStringLiteral("unavailable"), QStringLiteral("The Hunspell dictionary could not be loaded"));
    co_return *result;
}

void HunspellSpellHost::install(PlatformChannels &channels, std::shared_ptr<HunspellSpellHost> host)
{
    channels.setHandler(QString::fromLatin1(kSpellCheckChannel), [host](QString method, QVariant arguments) {
        return host->handle(std::move(method), std::move(arguments));
    });
}

} // namespace brevadine::app
