// tests/manuscript/read_aloud_panel_test.cpp: reading aloud. The service over a fake engine: its
// states after every call and report as a table, reports after a stop that change nothing, the
// rate clamped and mapped onto the engine's scale. Then "Read Aloud" beside the chapter's editor
// over the local server, driven from the keyboard: play, pause, play again from the start, stop,
// the speed slider (a drag gives its value when it ends), a blank scene, no engine at all, and the
// reading stopped when the panel closes or the scene changes. The engine on a thread of its own: its
// calls and reports cross over in order, and one whose making hangs keeps neither the panel, the
// editor nor quitting waiting, and is given up on after its time. Last, the platform's own engine,
// where the system has one. It leaves pictures.
#include "app/components/snack_bar.h"
#include "app/speech/qt_speech_engine.h"
#include "app/speech/threaded_speech_engine.h"
#include "app/writing_panels/read_aloud_panel.h"
#include "tests/manuscript/writing_panel_host.h"
#include "tests/support/qt_printers.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSlider>
#include <QThread>

#include <atomic>
#include <map>
#include <mutex>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// Writes down what it is asked; its reports and availability are the test's to give.
class ScriptedSpeechEngine final : public SpeechEngine
{
public:
    explicit ScriptedSpeechEngine(bool available = true) : m_available(available) {}
    [[nodiscard]] bool isAvailable() const override { return m_available; }
    void say(const QString &text) override { calls << u"say "_s + text; }
    void pause() override { calls << u"pause"_s; }
    void stop() override { calls << u"stop"_s; }
    void setRate(double engineRate) override
    {
        rate = engineRate;
        calls << u"rate "_s + QString::number(engineRate);
    }
    void report(SpeechReport what) { Q_EMIT reported(what); }
    void setAvailable(bool available)
    {
        m_available = available;
        Q_EMIT availabilityChanged(available);
    }

    QStringList calls;
    double rate = 0;

private:
    bool m_available;
};

// ---- the service

struct SpeechStepsCase
{
    const char *name;
    QStringList steps;   // "play", "blank", "pause", "stop" or a report: "started", "paused", ...
    TtsState expected;
};

void PrintTo(const SpeechStepsCase &row, std::ostream *out)
{
    *out << row.name;
}

void runSpeechStep(TtsService &service, ScriptedSpeechEngine &engine, const QString &step)
{
    static const std::map<QString, SpeechReport> reports{
        {u"started"_s, SpeechReport::started},     {u"resumed"_s, SpeechReport::resumed},
        {u"paused"_s, SpeechReport::paused},       {u"completed"_s, SpeechReport::completed},
        {u"cancelled"_s, SpeechReport::cancelled}, {u"failed"_s, SpeechReport::failed}};
    if (step == u"play")
        service.play(u"The road was white."_s);
    else if (step == u"blank")
        service.play(u"  \n\t "_s);
    else if (step == u"pause")
        service.pause();
    else if (step == u"stop")
        service.stop();
    else
        engine.report(reports.at(step));
}

class SpeechSteps : public ::testing::TestWithParam<SpeechStepsCase> {};

TEST_P(SpeechSteps, LeaveTheServiceInItsState)
{
    auto owned = std::make_unique<ScriptedSpeechEngine>();
    ScriptedSpeechEngine &engine = *owned;
    TtsService service(std::move(owned));
    std::vector<TtsState> seen;
    QObject::connect(&service, &TtsService::stateChanged, [&](TtsState state) { seen.push_back(state); });
    for (const QString &step : GetParam().steps)
        runSpeechStep(service, engine, step);
    EXPECT_EQ(service.state(), GetParam().expected);
    if (!seen.empty()) {
        EXPECT_EQ(seen.back(), GetParam().expected);   // every change was told
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, SpeechSteps, ::testing::Values(
    SpeechStepsCase{"starts_idle", {}, TtsState::idle},
    SpeechStepsCase{"reports_before_the_first_play_are_not_heard", {u"started"_s}, TtsState::idle},
    SpeechStepsCase{"play", {u"play"_s}, TtsState::playing},
    SpeechStepsCase{"blank_text_changes_nothing", {u"play"_s, u"blank"_s}, TtsState::playing},
    SpeechStepsCase{"blank_text_from_idle", {u"blank"_s}, TtsState::idle},
    SpeechStepsCase{"pause", {u"play"_s, u"pause"_s}, TtsState::paused},
    SpeechStepsCase{"the_engine_pauses", {u"play"_s, u"paused"_s}, TtsState::paused},
    SpeechStepsCase{"the_engine_goes_on", {u"play"_s, u"pause"_s, u"resumed"_s}, TtsState::playing},
    SpeechStepsCase{"play_after_pause_starts_anew", {u"play"_s, u"pause"_s, u"play"_s}, TtsState::playing},
    SpeechStepsCase{"stop", {u"play"_s, u"stop"_s}, TtsState::idle},
    SpeechStepsCase{"completed", {u"play"_s, u"started"_s, u"completed"_s}, TtsState::idle},
    SpeechStepsCase{"cancelled", {u"play"_s, u"cancelled"_s}, TtsState::idle},
    SpeechStepsCase{"failed", {u"play"_s, u"failed"_s}, TtsState::idle},
    SpeechStepsCase{"a_report_after_stop_touches_nothing", {u"play"_s, u"stop"_s, u"started"_s}, TtsState::idle},
    SpeechStepsCase{"a_pause_after_stop_touches_nothing", {u"play"_s, u"pause"_s, u"stop"_s, u"paused"_s}, TtsState::idle},
    SpeechStepsCase{"a_report_after_the_end_touches_nothing", {u"play"_s, u"completed"_s, u"resumed"_s}, TtsState::idle}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpeechService, PlayStopsWhatWasReadAppliesTheRateAndSpeaksTheWholeText)
{
    auto owned = std::make_unique<ScriptedSpeechEngine>();
    ScriptedSpeechEngine &engine = *owned;
    TtsService service(std::move(owned));
    service.play(u"  One.\nTwo.  "_s);   // spoken as given
    EXPECT_EQ(engine.calls, (QStringList{u"stop"_s, u"rate 0"_s, u"say   One.\nTwo.  "_s}));
    engine.calls.clear();
    service.play(u"   "_s);   // neither stops the reading nor speaks
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_EQ(service.state(), TtsState::playing);
}

TEST(SpeechService, AnEngineThatCannotSpeakIsNeverAskedTo)
{
    auto owned = std::make_unique<ScriptedSpeechEngine>(false);
    ScriptedSpeechEngine &engine = *owned;
    TtsService service(std::move(owned));
    service.play(u"The road was white."_s);
    EXPECT_EQ(service.state(), TtsState::idle);
    EXPECT_TRUE(engine.calls.isEmpty());
}

struct SpeechRateCase
{
    double given;
    double kept;
    double onEngine;
};

TEST(SpeechService, TheRateIsClampedKeptAndGivenToTheEngineOnItsScale)
{
    auto owned = std::make_unique<ScriptedSpeechEngine>();
    ScriptedSpeechEngine &engine = *owned;
    TtsService service(std::move(owned));
    EXPECT_DOUBLE_EQ(service.rate(), 0.5);
    for (const SpeechRateCase &row : {SpeechRateCase{0.5, 0.5, 0.0}, SpeechRateCase{0.1, 0.1, -0.8}, SpeechRateCase{1.0, 1.0, 1.0},
                                      SpeechRateCase{0.8, 0.8, 0.6}, SpeechRateCase{0.2, 0.2, -0.6}, SpeechRateCase{0.05, 0.1, -0.8},
                                      SpeechRateCase{-3, 0.1, -0.8}, SpeechRateCase{1.7, 1.0, 1.0}}) {
        service.setRate(row.given);
        EXPECT_DOUBLE_EQ(service.rate(), row.kept) << row.given;
        EXPECT_NEAR(engine.rate, row.onEngine, 1e-9) << row.given;
    }
    service.setRate(0.75);
    engine.calls.clear();
    service.play(u"Wind came at noon."_s);
    EXPECT_EQ(engine.calls[1], u"rate 0.5"_s);
}

TEST(SpeechSpeed, ReadsAsAMultipleOfTheNormalRate)
{
    EXPECT_EQ(ReadAloudPanel::speedDisplay(0.5), u"1.0\u00D7"_s);
    EXPECT_EQ(ReadAloudPanel::speedDisplay(0.2), u"0.4\u00D7"_s);
    EXPECT_EQ(ReadAloudPanel::speedDisplay(1.0), u"2.0\u00D7"_s);
    EXPECT_EQ(ReadAloudPanel::speedDisplay(0.8), u"1.6\u00D7"_s);
}

// ---- the engine on a thread of its own

// What the speech thread did, shared with that thread, which may outlive the engine that started
// it: the making waits at the gate until the test lets it through.
struct SpeechThreadLog
{
    QSemaphore gate;
    std::atomic<bool> atTheGate = false;
    std::atomic<bool> made = false;
    std::atomic<bool> gone = false;
    std::atomic<bool> failsToSpeak = false;
    std::mutex lock;
    QStringList calls;
    bool offTheUiThread = true;   // every call, and the deletion, ran on the speech thread

    QStringList said()
    {
        const std::lock_guard hold(lock);
        return calls;
    }
    void note(const QString &call)
    {
        const std::lock_guard hold(lock);
        if (!call.isEmpty())
            calls << call;
        offTheUiThread = offTheUiThread && QThread::currentThread() != QCoreApplication::instance()->thread();
    }
};

// Reads every text to its end at once; told to fail, it does as the platform's engine does when
// the daemon gives up: a failure, and no longer available.
class ThreadSpeechEngine final : public SpeechEngine
{
public:
    explicit ThreadSpeechEngine(std::shared_ptr<SpeechThreadLog> log) : m_log(std::move(log)) {}
    ~ThreadSpeechEngine() override
    {
        m_log->note(QString());
        m_log->gone = true;
    }
    [[nodiscard]] bool isAvailable() const override { return m_available; }
    void say(const QString &text) override
    {
        m_log->note(u"say "_s + text);
        if (m_log->failsToSpeak) {
            m_available = false;
            Q_EMIT reported(SpeechReport::failed);
            Q_EMIT availabilityChanged(false);
            return;
        }
        Q_EMIT reported(SpeechReport::started);
        Q_EMIT reported(SpeechReport::completed);
    }
    void pause() override { m_log->note(u"pause"_s); }
    void stop() override { m_log->note(u"stop"_s); }
    void setRate(double engineRate) override { m_log->note(u"rate "_s + QString::number(engineRate)); }

private:
    std::shared_ptr<SpeechThreadLog> m_log;
    bool m_available = true;
};

ThreadedSpeechEngine::Factory gatedSpeechFactory(std::shared_ptr<SpeechThreadLog> log)
{
    return [log]() -> std::unique_ptr<SpeechEngine> {
        log->atTheGate = true;
        log->gate.acquire();
        log->made = true;
        return std::make_unique<ThreadSpeechEngine>(log);
    };
}

TEST(ThreadedSpeech, CallsReachTheEngineOnItsThreadInOrderAndItsReportsComeBack)
{
    auto log = std::make_shared<SpeechThreadLog>();
    log->gate.release();
    TtsService service(std::make_unique<ThreadedSpeechEngine>(gatedSpeechFactory(log)));
    EXPECT_TRUE(service.isPreparing());
    EXPECT_FALSE(service.isAvailable());
    bool told = false;
    QObject::connect(&service, &TtsService::availabilityChanged, [&](bool available) { told = available; });
    ASSERT_TRUE(spinUntil([&] { return !service.isPreparing(); }));
    EXPECT_TRUE(told);
    EXPECT_TRUE(service.isAvailable());

    std::vector<TtsState> seen;
    bool onTheUiThread = true;
    QObject::connect(&service, &TtsService::stateChanged, [&](TtsState state) {
        seen.push_back(state);
        onTheUiThread = onTheUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    service.setRate(0.8);
    service.play(u"Snow."_s);
    ASSERT_TRUE(spinUntil([&] { return service.state() == TtsState::idle; }));   // on the engine's word
    EXPECT_EQ(seen, (std::vector<TtsState>{TtsState::playing, TtsState::idle}));
    EXPECT_TRUE(onTheUiThread);
    EXPECT_EQ(log->said(), (QStringList{u"rate 0.6"_s, u"stop"_s, u"rate 0.6"_s, u"say Snow."_s}));
    EXPECT_TRUE(log->offTheUiThread);
}

TEST(ThreadedSpeech, AMakingThatHangsKeepsNobodyWaitingAndIsGivenUpOnAfterItsTime)
{
    auto log = std::make_shared<SpeechThreadLog>();   // the gate stays shut
    TtsService service(std::make_unique<ThreadedSpeechEngine>(gatedSpeechFactory(log), std::chrono::milliseconds(50)));
    bool toldUnavailable = false;
    QObject::connect(&service, &TtsService::availabilityChanged, [&](bool available) { toldUnavailable = !available; });
    service.setRate(1.0);
    service.play(u"Snow."_s);   // not available yet: refused
    service.stop();
    EXPECT_EQ(service.state(), TtsState::idle);
    ASSERT_TRUE(spinUntil([&] { return !service.isPreparing(); }));
    EXPECT_TRUE(toldUnavailable);
    EXPECT_FALSE(service.isAvailable());
    EXPECT_FALSE(log->made);

    // Made after all: available, and what was asked meanwhile reached it in order.
    log->gate.release();
    ASSERT_TRUE(spinUntil([&] { return service.isAvailable(); }));
    // The engine's thread takes the waiting calls after it told it was made: wait for them.
    const QStringList asked{u"rate 1"_s, u"stop"_s};
    EXPECT_TRUE(spinUntil([&] { return log->said() == asked; })) << log->said().join(u", "_s).toStdString();
}

TEST(ThreadedSpeech, LettingGoNeverWaitsOnAHungEngineWhichStillGoesOnceItComesBack)
{
    auto hung = std::make_shared<SpeechThreadLog>();
    auto service = std::make_unique<TtsService>(std::make_unique<ThreadedSpeechEngine>(gatedSpeechFactory(hung)));
    service->setRate(0.2);
    ASSERT_TRUE(spinUntil([&] { return hung->atTheGate.load(); }));
    service.reset();   // as quitting does; waiting on the making here would never return
    EXPECT_FALSE(hung->made);
    hung->gate.release();
    // Made late, then deleted on its own thread with everything the thread held.
    ASSERT_TRUE(spinUntil([&] { return hung->gone && hung.use_count() == 1; }));
    EXPECT_TRUE(hung->offTheUiThread);

    auto standing = std::make_shared<SpeechThreadLog>();
    standing->gate.release();
    service = std::make_unique<TtsService>(std::make_unique<ThreadedSpeechEngine>(gatedSpeechFactory(standing)));
    ASSERT_TRUE(spinUntil([&] { return service->isAvailable(); }));
    service.reset();
    ASSERT_TRUE(spinUntil([&] { return standing->gone && standing.use_count() == 1; }));
    EXPECT_TRUE(standing->offTheUiThread);   // the engine is deleted on the thread it was made on
}

// ---- the panel

class ReadAloudOnServer : public WritingPanelHost
{
protected:
    void useEngine(bool available = true)
    {
        auto owned = std::make_unique<ScriptedSpeechEngine>(available);
        engine = owned.get();
        service = std::make_shared<TtsService>(std::move(owned));
        container->overrideWithValue(ttsServiceProvider, service);
    }
    void useThreadedEngine(const std::shared_ptr<SpeechThreadLog> &log, std::chrono::milliseconds readyWithin)
    {
        service = std::make_shared<TtsService>(std::make_unique<ThreadedSpeechEngine>(gatedSpeechFactory(log), readyWithin));
        container->overrideWithValue(ttsServiceProvider, service);
    }
    ReadAloudPanel *openReadAloud()
    {
        ReadAloudPanel *panel = openTool<ReadAloudPanel>(WritingTool::readAloud);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    ReadAloudPanel *shownPanel() const
    {
        return toolbar->toolPanel() ? qobject_cast<ReadAloudPanel *>(toolbar->toolPanel()->panel()) : nullptr;
    }
    QStringList said() const
    {
        return engine->calls.filter(QRegularExpression(u"^say "_s));
    }

    ScriptedSpeechEngine *engine = nullptr;
    std::shared_ptr<TtsService> service;
};

TEST_F(ReadAloudOnServer, PlayPauseAndStopFollowTheServiceAndItsEngine)
{
    useEngine();
    openHost(scenes[0]);
    ReadAloudPanel *panel = openReadAloud();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->statusText(), u"Ready"_s);
    EXPECT_EQ(panel->playButton()->accessibleName(), u"Play"_s);
    EXPECT_TRUE(panel->playButton()->isEnabled());
    EXPECT_FALSE(panel->stopButton()->isEnabled());
    EXPECT_FALSE(panel->showsUnavailable());
    screenshot(u"read_aloud_ready"_s);

    press(panel->playButton());
    EXPECT_EQ(said(), QStringList{u"say The road was white."_s});
    EXPECT_EQ(panel->statusText(), u"Reading\u2026"_s);
    EXPECT_EQ(panel->playButton()->accessibleName(), u"Pause"_s);
    EXPECT_TRUE(panel->stopButton()->isEnabled());
    engine->report(SpeechReport::started);
    screenshot(u"read_aloud_reading"_s);

    press(panel->playButton(), Qt::Key_Return);
    EXPECT_EQ(engine->calls.last(), u"pause"_s);
    EXPECT_EQ(panel->statusText(), u"Paused"_s);
    EXPECT_EQ(panel->playButton()->accessibleName(), u"Play"_s);
    EXPECT_TRUE(panel->stopButton()->isEnabled());
    screenshot(u"read_aloud_paused"_s);

    // Play while paused reads the scene again from its first word.
    engine->calls.clear();
    press(panel->playButton());
    EXPECT_EQ(engine->calls, (QStringList{u"stop"_s, u"rate 0"_s, u"say The road was white."_s}));
    engine->report(SpeechReport::completed);
    EXPECT_EQ(panel->statusText(), u"Ready"_s);
    EXPECT_FALSE(panel->stopButton()->isEnabled());

    press(panel->playButton());
    press(panel->stopButton());
    EXPECT_EQ(service->state(), TtsState::idle);
    EXPECT_EQ(panel->statusText(), u"Ready"_s);
    EXPECT_TRUE(panel->playButton()->hasFocus());
}

TEST_F(ReadAloudOnServer, TheSpeedShowsAtOnceAndReachesTheServiceWhenTheDragEnds)
{
    useEngine();
    service->setRate(0.8);   // chosen in an earlier panel
    openHost(scenes[0]);
    ReadAloudPanel *panel = openReadAloud();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->speedText(), u"1.6\u00D7"_s);
    EXPECT_DOUBLE_EQ(panel->speed(), 0.8);
    QSlider *slider = panel->speedSlider();

    slider->setSliderDown(true);   // the author holds the handle
    slider->setValue(600);
    EXPECT_EQ(panel->speedText(), u"1.2\u00D7"_s);
    EXPECT_DOUBLE_EQ(service->rate(), 0.8);
    slider->setSliderDown(false);
    EXPECT_DOUBLE_EQ(service->rate(), 0.6);

    // From the keyboard each step is given at once; the slider stops at its ends.
    press(slider, Qt::Key_End);
    EXPECT_EQ(panel->speedText(), u"2.0\u00D7"_s);
    EXPECT_DOUBLE_EQ(service->rate(), 1.0);
    press(slider, Qt::Key_Home);
    EXPECT_EQ(panel->speedText(), u"0.4\u00D7"_s);
    EXPECT_DOUBLE_EQ(service->rate(), 0.2);
    press(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(service->rate(), 0.25);
    EXPECT_NEAR(engine->rate, -0.5, 1e-9);
    screenshot(u"read_aloud_speed"_s);
}

TEST_F(ReadAloudOnServer, TheReadingStopsWhenTheSceneChangesOrThePanelCloses)
{
    useEngine();
    openHost(std::nullopt);   // the whole chapter
    ReadAloudPanel *first = openReadAloud();
    ASSERT_NE(first, nullptr);
    press(first->playButton());
    ASSERT_EQ(service->state(), TtsState::playing);
    const QPointer<ReadAloudPanel> old(first);

    editor->state().selectAndScrollToAnchor(0, 0, scenes[1]);
    ASSERT_TRUE(spinUntil([&] { return editor->state().focusedSceneId() == scenes[1]; }));
    showScene(scenes[1]);
    ASSERT_TRUE(spinUntil([&] { return !old; }));
    EXPECT_EQ(service->state(), TtsState::idle);
    EXPECT_EQ(engine->calls.last(), u"stop"_s);
    // What the engine still reports of that reading changes nothing.
    engine->report(SpeechReport::started);
    ReadAloudPanel *second = shownPanel();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(service->state(), TtsState::idle);
    EXPECT_EQ(second->statusText(), u"Ready"_s);

    press(second->playButton());
    EXPECT_EQ(said().last(), u"say Wind came at noon."_s);
    const QPointer<ReadAloudPanel> closing(second);
    press(toolbar->toolPanel()->header()->closeButton());
    ASSERT_TRUE(spinUntil([&] { return !toolbar->isPanelOpen() && !closing; }));
    EXPECT_EQ(service->state(), TtsState::idle);
    engine->report(SpeechReport::resumed);
    EXPECT_EQ(service->state(), TtsState::idle);
}

TEST_F(ReadAloudOnServer, ABlankSceneHasNothingToRead)
{
    useEngine();
    finish(author->client->projects.saveSceneContent(scenes[2], uR"([{"insert":"  \n\t\n"}])"_s, 0, 0, 0));
    openHost(scenes[2]);
    ReadAloudPanel *panel = openReadAloud();
    ASSERT_NE(panel, nullptr);
    press(panel->playButton());
    const SnackBar *notice = SnackBar::current(panel);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), u"Nothing to read in this scene yet."_s);
    EXPECT_TRUE(said().isEmpty());
    EXPECT_EQ(service->state(), TtsState::idle);
    screenshot(u"read_aloud_nothing"_s);
}

TEST_F(ReadAloudOnServer, WithoutAnEngineThePlayButtonIsOffAndSaysWhy)
{
    useEngine(false);
    openHost(scenes[0]);
    ReadAloudPanel *panel = openReadAloud();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->playButton()->isEnabled());
    EXPECT_TRUE(panel->showsUnavailable());
    EXPECT_EQ(panel->findChild<QLabel *>(u"readAloudUnavailable"_s)->text(), u"Read aloud is not available on this system."_s);
    EXPECT_EQ(panel->statusText(), QString()) << "nothing is ready without an engine";
    EXPECT_TRUE(panel->findChild<QLabel *>(u"readAloudStatus"_s)->isHidden());
    screenshot(u"read_aloud_unavailable"_s);

    engine->setAvailable(true);   // the speech daemon came up
    EXPECT_TRUE(panel->playButton()->isEnabled());
    EXPECT_FALSE(panel->showsUnavailable());
    EXPECT_EQ(panel->statusText(), u"Ready"_s);
}

TEST_F(ReadAloudOnServer, WhileTheEngineHangsThePanelWaitsAndTheEditorTakesTyping)
{
    auto log = std::make_shared<SpeechThreadLog>();   // a daemon that never answers while the test runs
    useThreadedEngine(log, std::chrono::hours(1));
    openHost(scenes[0]);
    ReadAloudPanel *panel = openReadAloud();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->statusText(), u"Preparing speech\u2026"_s);
    EXPECT_FALSE(panel->playButton()->isEnabled());
    EXPECT_FALSE(panel->stopButton()->isEnabled());
    EXPECT_FALSE(panel->showsUnavailable());
    press(panel->speedSlider(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(service->rate(), 1.0);
    screenshot(u"read_aloud_preparing"_s);

    // The author writes on meanwhile.
    richtext::RichRawEditor &raw = editor->sceneEditor(scenes[0])->rawEditor();
    QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(raw.viewport()->width() - 30, 30));
    ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), u" Then snow."_s);
    EXPECT_EQ(editor->state().getPlainText().value_or(QString()).trimmed(), u"The road was white. Then snow."_s);

    const QPointer<ReadAloudPanel> closing(panel);
    press(toolbar->toolPanel()->header()->closeButton());
    ASSERT_TRUE(spinUntil([&] { return !toolbar->isPanelOpen() && !closing; }));
    EXPECT_FALSE(log->made);
    screenshot(u"read_aloud_preparing_typed"_s);

    log->gate.release();
    ASSERT_TRUE(spinUntil([&] { return service->isAvailable(); }));
    // The engine takes what waited for it on its own thread, after it has said it is there.
    ASSERT_TRUE(spinUntil([&] { return log->said().size() >= 2; })) << log->said().join(u", ").toStdString();
    EXPECT_EQ(log->said(), (QStringList{u"rate 1"_s, u"stop"_s}));
}

TEST_F(ReadAloudOnServer, AnEngineLateOrFailingSaysReadAloudIsNotAvailable)
{
    auto log = std::make_shared<SpeechThreadLog>();
    useThreadedEngine(log, std::chrono::milliseconds(1));
    openHost(scenes[0]);
    ReadAloudPanel *panel = openReadAloud();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(spinUntil([&] { return panel->showsUnavailable(); }));
    EXPECT_FALSE(panel->playButton()->isEnabled());
    EXPECT_EQ(panel->statusText(), QString());
    EXPECT_EQ(panel->findChild<QLabel *>(u"readAloudUnavailable"_s)->text(), u"Read aloud is not available on this system."_s);
    screenshot(u"read_aloud_gave_up"_s);

    // The engine comes up late after all, then fails at its first text.
    log->failsToSpeak = true;
    log->gate.release();
    ASSERT_TRUE(spinUntil([&] { return panel->playButton()->isEnabled(); }));
    EXPECT_FALSE(panel->showsUnavailable());
    press(panel->playButton());
    ASSERT_TRUE(spinUntil([&] { return panel->showsUnavailable(); }));
    EXPECT_EQ(log->said().last(), u"say The road was white."_s);
    EXPECT_EQ(service->state(), TtsState::idle);
    EXPECT_EQ(panel->statusText(), QString());
    EXPECT_FALSE(panel->playButton()->isEnabled());
    EXPECT_FALSE(panel->stopButton()->isEnabled());
}

// ---- the platform's engine

TEST(SystemSpeech, ReadsAShortTextToItsEndWhereTheSystemHasAnEngine)
{
    auto owned = std::make_unique<QtSpeechEngine>();
    bool began = false;
    QObject::connect(owned.get(), &SpeechEngine::reported, [&](SpeechReport report) { began = began || report == SpeechReport::started; });
    TtsService service(std::move(owned));
    if (!service.isAvailable())
        GTEST_SKIP() << "no working speech engine on this system";
    service.setRate(1.0);
    service.play(u"Snow."_s);
    EXPECT_EQ(service.state(), TtsState::playing);
    // A daemon without a sound device takes the text and never starts to speak.
    if (!spinUntil([&] { return began || service.state() == TtsState::idle; }))
        GTEST_SKIP() << "the speech engine never began to speak: no sound output on this system";
    // It ends by itself: read to the end, or given up with an error; both leave it idle.
    EXPECT_TRUE(spinUntil([&] { return service.state() == TtsState::idle; }));
}

} // namespace
} // namespace brevadine::app::testing
