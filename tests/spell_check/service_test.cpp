// tests/spell_check/service_test.cpp: how the service chooses between the host and the built-in
// dictionary, with a host of the test's own on the channel.
#include "spell_test_support.h"

#include <QFile>

namespace spell_test {
namespace {

// Runs SpellCheckService over a real dictionary and a scripted host, and tells from the ranges and
// words that come back which of the two answered. The fixture puts the host's handler on the
// channel before it builds the service; a test then changes the host's fields, which the handler
// reads at each call. The host's fixed answers differ from what the three-word dictionary gives,
// so a wrong route shows as a wrong value. The recorded calls also show what was not sent.
enum class HostFault { None, NoMethod, Error };

// A host that says it is available and answers "check" with one fixed range, or fails as told.
struct FakeHost
{
    HostFault fault = HostFault::None;
    bool available = true;
    QVariant checkAnswer = QVariantList{QVariantMap{{u"start"_s, 4}, {u"length"_s, 3}}};
    QStringList calls;

    // The call is recorded before any fault, so failed calls are listed too. "isAvailable" is
    // answered ahead of the faults: a faulty host still passes the probe and fails only at the
    // operation itself.
    QCoro::Task<QVariant> handle(QString method, QVariant)
    {
        calls.append(method);
        if (method == u"isAvailable")
            co_return available;
        if (fault == HostFault::NoMethod)
            throw MissingPluginError(method);
        if (fault == HostFault::Error)
            throw PlatformError(u"failed"_s, u"the checker broke"_s);
        if (method == u"check")
            co_return checkAnswer;
        if (method == u"suggestions")
            co_return QStringList{u"host"_s};
        co_return QVariant();
    }
};

class Service : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = folder.filePath(u"en_words.txt"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cat\nthe\nreceive\n");
        // Closing flushes the buffered words, so a checker that reads the path finds all three.
        file.close();
        dictionary = std::make_shared<DictionarySpellChecker>(path, PreferenceStore::settingsFile(folder.filePath(u"p.ini"_s)));
        channels->setHandler(QString::fromLatin1(kSpellCheckChannel),
                             [this](QString method, QVariant arguments) { return host.handle(std::move(method), std::move(arguments)); });
        service = std::make_shared<SpellCheckService>(MethodChannel(channels, QString::fromLatin1(kSpellCheckChannel)), dictionary);
    }

    // Members are destroyed in reverse order, so the service and channels let go before the host
    // that the handler reaches through this.
    QTemporaryDir folder;
    FakeHost host;
    std::shared_ptr<PlatformChannels> channels = std::make_shared<PlatformChannels>();
    std::shared_ptr<DictionarySpellChecker> dictionary;
    std::shared_ptr<SpellCheckService> service;
};

TEST_F(Service, AnswersFromTheHostWhenItServes)
{
    EXPECT_EQ(await(service->check(u"Teh cat zzz"_s)), (SpellRanges{{4, 3}}));
    EXPECT_EQ(await(service->suggestions(u"recieve"_s)), QStringList{u"host"_s});
    EXPECT_EQ(await(service->check(QString())), SpellRanges());
    EXPECT_EQ(host.calls, (QStringList{u"isAvailable"_s, u"check"_s, u"suggestions"_s}));   // asked once, and not for ""
}

// Without the method, and when the host fails, the dictionary answers: a failing host must not
// read as a text with no misspellings.
class ServiceFallback : public Service, public ::testing::WithParamInterface<HostFault> {};

TEST_P(ServiceFallback, GoesToTheDictionary)
{
    host.fault = GetParam();
    EXPECT_EQ(await(service->check(u"Teh cat"_s)), (SpellRanges{{0, 3}}));
    EXPECT_EQ(await(service->suggestions(u"recieve"_s)), QStringList{u"receive"_s});
    await(service->learnWord(u"Zorg"_s));
    await(service->ignoreWord(u"Blorf"_s));
    // Asked of the dictionary directly: a lost learnWord would show as {0, 4}, a lost ignoreWord
    // as {5, 5}.
    EXPECT_EQ(await(dictionary->check(u"Zorg Blorf"_s)), SpellRanges());
}

INSTANTIATE_TEST_SUITE_P(Faults, ServiceFallback, ::testing::Values(HostFault::NoMethod, HostFault::Error),
                         [](const auto &info) { return info.param == HostFault::NoMethod ? "NoMethod" : "HostError"; });

TEST_F(Service, AnUnavailableOrSilentHostLeavesItToTheDictionary)
{
    host.available = false;
    EXPECT_EQ(await(service->check(u"Teh cat"_s)), (SpellRanges{{0, 3}}));
    EXPECT_EQ(host.calls, QStringList{u"isAvailable"_s});

    channels->setHandler(QString::fromLatin1(kSpellCheckChannel), {});   // no host at all
    // The fixture's service has already had its probe answered, so a fresh one is needed to meet
    // the empty channel.
    SpellCheckService bare(MethodChannel(channels, QString::fromLatin1(kSpellCheckChannel)), dictionary);
    EXPECT_FALSE(await(bare.hasNative()));
    EXPECT_EQ(await(bare.check(u"Teh cat"_s)), (SpellRanges{{0, 3}}));
}

TEST_F(Service, ReadsTheHostsRangesStrictly)
{
    host.checkAnswer = QVariant();   // a missing result is no range
    // The dictionary would give {0, 3} here, so an empty host answer is taken as it is and does
    // not cause a fallback.
    EXPECT_EQ(await(service->check(u"Teh"_s)), SpellRanges());
    host.checkAnswer = QVariantList{QVariantMap{{u"start"_s, u"0"_s}, {u"length"_s, 3}}};
    // A lenient QVariant conversion would turn the text "0" into 0; the number's type counts, and
    // a malformed answer throws instead of going to the dictionary.
    EXPECT_THROW(await(service->check(u"Teh"_s)), SpellCheckAnswerError);
    host.checkAnswer = QVariantList{QVariantMap{{u"start"_s, 0}, {u"length"_s, 1.5}}};
    EXPECT_THROW(await(service->check(u"Teh"_s)), SpellCheckAnswerError);
}

TEST_F(Service, ProbesTheHostOnceForOperationsThatWaitTogether)
{
    // A QCoro task starts when it is called, not when it is awaited, so both operations are begun
    // before the test waits for either.
    QCoro::Task<SpellRanges> first = service->check(u"one"_s);
    QCoro::Task<QStringList> second = service->suggestions(u"two"_s);
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(host.calls.count(u"isAvailable"_s), 1);
}

} // namespace
} // namespace spell_test
