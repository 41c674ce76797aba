// tests/app/local_llm_long_run.cpp: generation at its real two-minute limit against the fake model
// provider: a reply after 119 seconds arrives, one after 121 seconds ends in the time-out, and in
// both the event loop keeps turning meanwhile (the window would go on painting).
#include "app/ai/local_llm_service.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/fake_model_provider.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using brevadine::testing::FakeModelProvider;

struct Generation
{
    QString text;
    QString failure;
    int ticks = 0;   // of a 100 ms timer while the request was out
};

Generation generateAfter(FakeModelProvider &fake, std::chrono::seconds delay)
{
    FakeModelProvider::Answer answer = FakeModelProvider::Answer::chat(QStringLiteral("At last."));
    answer.delay = delay;
    fake.answerNext(QStringLiteral("/v1/chat/completions"), answer);
    Generation run;
    auto outcome = protocol::testing::start(LocalLlmService::generateText(fake.baseUrl(), 32, QStringLiteral("m"), QStringLiteral("Hi")));
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        ++run.ticks;
        if (outcome->done)
            loop.quit();
    });
    tick.start(100);
    QTimer::singleShot(std::chrono::seconds(200), &loop, &QEventLoop::quit);   // the hang guard
    loop.exec();
    EXPECT_TRUE(outcome->done);
    try {
        run.text = outcome->get();
    } catch (const std::exception &error) {
        run.failure = QString::fromUtf8(error.what());
    }
    return run;
}

TEST(LocalLlmTimeLimit, AReplyAt119SecondsArrives)
{
    FakeModelProvider fake;
    const Generation run = generateAfter(fake, std::chrono::seconds(119));
    EXPECT_EQ(run.text, QStringLiteral("At last.")) << run.failure.toStdString();
    EXPECT_GT(run.ticks, 100) << "the event loop went on while the reply was awaited";
}

TEST(LocalLlmTimeLimit, AReplyAt121SecondsTimesOut)
{
    FakeModelProvider fake;
    const Generation run = generateAfter(fake, std::chrono::seconds(121));
    EXPECT_TRUE(run.text.isEmpty());
    EXPECT_EQ(run.failure, QStringLiteral("The local model server did not answer within 120 seconds"));
    EXPECT_GT(run.ticks, 100);
}

} // namespace
} // namespace brevadine::app
