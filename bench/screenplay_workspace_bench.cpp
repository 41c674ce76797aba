// bench/screenplay_workspace_bench.cpp: a key typed into a script of at least 120 pages, shown in
// the screenplay tab's own view against the local server on loopback, with the outline or the
// beat board open beside it. Each key (a letter, then Backspace, by QTest::keyClick on the focused
// field) is timed to the window's own repaint: median, 95th and 99th percentile, goal under 16 ms each.
// Beside it the same keys into a QTextEdit holding the same text, and the longest stall of the
// event loop once typing pauses: while the page count and the panels follow ("refresh_stall_ms"),
// then while the whole list is saved to the server, which runs in this process too
// ("save_stall_ms"). The structural keys (a focus move, a new block and its undo, a type change)
// are timed the same way, beside QTextEdit's nearest keys where it has them.
// Run: build/bench/screenplay_workspace_bench.
#include "app/local/cache_store.h"
#include "app/local/connectivity.h"
#include "app/screenplay/screenplay_right_toolbar.h"
#include "app/screenplay/screenplay_workspace.h"
#include "app/screenplay/script_block_widget.h"
#include "app/screenplay/script_editor.h"
#include "app/platform/asset_paths.h"
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "app/theme/theme_fonts.h"
#include "bench/goal_report.h"
#include "bench/window_paints.h"
#include "export/screenplay/screenplay_paginator.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "tests/app/switchable_connectivity.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::testing::finish;
using protocol::testing::spinUntil;

constexpr int kPages = 120;
constexpr QSize kWindow(1280, 850);

// Scenes of the usual mix until the paginator counts the pages asked for.
protocol::RecordList<protocol::ScreenplayBlock> longScript(const protocol::Uuid &documentId)
{
    const std::pair<const char *, QString> scene[] = {
        {"action", QStringLiteral("The rain has not stopped for three days and the road below the farm is a river now.")},
        {"character", QStringLiteral("MARA")},
        {"dialogue", QStringLiteral("We cannot wait for the water to go down. Not again, not this year.")},
        {"character", QStringLiteral("TOM")},
        {"parenthetical", QStringLiteral("(quietly)")},
        {"dialogue", QStringLiteral("Then we carry what we can and go over the hill tonight.")},
        {"action", QStringLiteral("She looks at the barn, at the animals, at the dark line of the hill.")},
        {"transition", QStringLiteral("CUT TO:")}};
    protocol::RecordList<protocol::ScreenplayBlock> blocks;
    screenplay::ScriptDocument counted;
    const auto add = [&](const char *type, const QString &text) {
        blocks.push_back(protocol::ScreenplayBlock{.documentId = documentId, .sortOrder = qint64(blocks.size()),
                                                   .elementType = QString::fromLatin1(type), .text = text,
                                                   .createdAt = protocol::Timestamp::now()});
        counted.blocks.push_back(screenplay::ScriptBlock{QString::number(blocks.size()), *screenplay::elementTypeFromName(QString::fromLatin1(type)), text, {}});
    };
    for (int number = 1; number % 20 != 0 || screenplay::ScreenplayPaginator::pageCount(counted) < kPages; ++number) {
        add("sceneHeading", QStringLiteral("EXT. FARM ROAD - DAY %1").arg(number));
        for (const auto &[type, text] : scene)
            add(type, text);
    }
    return blocks;
}

// A signed-in author on a server of its own, a script of 120 pages stored, and the application's
// state layer on a cache folder of its own.
struct Studio
{
    Studio()
    {
        server::ServerOptions options;
        options.dataDir = serverFolder.path();
        options.passwordIterations = 1000;
        options.logToStderr = false;
        server = std::make_unique<server::LocalServer>(options);
        server->start();
        client = std::make_unique<protocol::Client>(server->baseUrl());
        sessions.attach(*client);
        const QString email = QStringLiteral("bench@example.org");
        protocol::EmailSignIn flow(*client, sessions);
        finish(flow.startRegistration(email));
        finish(flow.verifyRegistrationCode(codeFromLog(email)));
        finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
        profile = *finish(client->author.getAuthorProfile(sessions.session()->authUserId));
        const protocol::Project project =
            finish(client->projects.createProject(protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Bench")}));
        const protocol::ScreenplayDocument made =
            finish(client->screenplay.createDocument(project.id, QStringLiteral("Farm Road"), protocol::Timestamp::now()));
        documentId = made.id;
        blocks = longScript(documentId);
        finish(client->screenplay.saveBlocks(documentId, blocks, protocol::Timestamp::now(), std::nullopt));
        container.overrideWithValue(clientProvider, client.get());
        container.overrideWithValue(cacheStoreProvider, CacheStore::open(deviceFolder.path()));
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(deviceFolder.filePath(QStringLiteral("prefs.ini"))));
        container.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(std::make_shared<testing::SwitchableConnectivity>()));
        container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::optional(profile)));
    }

    QString codeFromLog(const QString &email) const
    {
        QFile log(server->logPath());
        log.open(QIODevice::ReadOnly);
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        return code;
    }

    QTemporaryDir serverFolder;
    QTemporaryDir deviceFolder;
    std::unique_ptr<server::LocalServer> server;
    std::unique_ptr<protocol::Client> client;
    protocol::testing::MemorySessionStore sessionStore;
    protocol::SessionManager sessions{sessionStore};
    protocol::AuthorProfile profile;
    protocol::Uuid documentId;
    protocol::RecordList<protocol::ScreenplayBlock> blocks;
    ProviderContainer container;
};

Studio &studio()
{
    static Studio shared;   // the script is stored once for every row
    return shared;
}

double at(std::vector<double> values, double share)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(double(values.size()) * share))];
}

// The longest single turn of the event loop over `ms`.
double longestStall(int ms)
{
    double longest = 0;
    QElapsedTimer span;
    span.start();
    while (span.elapsed() < ms) {
        QElapsedTimer turn;
        turn.start();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// The script open in a tab of its own with the panel shown and the middle block focused; none
// when the script never opened.
ScreenplayWorkspace *openWithPanel(Studio &shared, ScreenplayToolbarPanel panel, const QString &middle, QWidget &window)
{
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *view = new ScreenplayWorkspace(shared.container, nullptr, QStringLiteral("bench"), shared.documentId, &window);
    column->addWidget(view);
    window.resize(kWindow);
    window.show();
    if (!spinUntil([&] { return view->editor() && view->editor()->blockWidget(shared.blocks.back().id.toString()); }))
        return nullptr;
    QTest::mouseClick(view->toolbar()->railButton(panel), Qt::LeftButton);
    view->editor()->focusElement(middle);
    return view;
}

// The same text in a QTextEdit of the same size, its caret in the middle.
void showScriptBeside(QTextEdit &anchor, const Studio &shared)
{
    QString text;
    for (const protocol::ScreenplayBlock &block : shared.blocks)
        text += block.text + u'\n';
    anchor.setPlainText(text);
    anchor.resize(kWindow);
    anchor.show();
    QTextCursor cursor(anchor.document());
    cursor.setPosition(int(text.size() / 2));
    anchor.setTextCursor(cursor);
    anchor.ensureCursorVisible();
}

void BM_ScreenplayTabKeyToWindowPaintBesideQTextEdit(benchmark::State &state)
{
    Studio &shared = studio();
    const auto panel = ScreenplayToolbarPanel(state.range(0));
    QWidget window;
    const QString middle = shared.blocks[shared.blocks.size() / 2 + 1].id.toString();   // an action line
    ScreenplayWorkspace *view = openWithPanel(shared, panel, middle, window);
    if (!view) {
        state.SkipWithError("the script never opened");
        return;
    }
    ScriptTextField *field = view->editor()->blockWidget(middle)->field();
    if (!spinUntil([&] { return field->hasFocus(); })) {
        state.SkipWithError("the middle block never took the focus");
        return;
    }
    brevadine::bench::settle(*view->editor()->findChild<QScrollArea *>(QStringLiteral("scriptPage"))->verticalScrollBar());
    QTextCursor end = field->textCursor();
    end.movePosition(QTextCursor::End);
    field->setTextCursor(end);

    QTextEdit anchor;
    anchor.setFont(field->font());
    showScriptBeside(anchor, shared);
    QApplication::processEvents();

    brevadine::bench::WindowPaints paints(window);
    brevadine::bench::WindowPaints anchorPaints(anchor);
    std::vector<double> ours, theirs;
    bool typed = false;
    for (auto _ : state) {
        const Qt::Key key = typed ? Qt::Key_Backspace : Qt::Key_X;
        typed = !typed;
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(field, key);
        paints.waitForPaint();
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        QTest::keyClick(anchor.viewport(), key);
        anchorPaints.waitForPaint();
        theirs.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.SetIterationTime(ours.back() / 1e3);
    }
    // The panels follow the pause before the save leaves: the two stalls apart.
    state.counters["refresh_stall_ms"] = longestStall(ScriptEditor::kRefreshDelayMs + 150);
    state.counters["save_stall_ms"] = longestStall(1500);
    state.counters["median_ms"] = at(ours, 0.5);
    state.counters["p95_ms"] = at(ours, 0.95);
    state.counters["p99_ms"] = at(ours, 0.99);
    state.counters["goal_ms"] = 16;
    state.counters["qt_median_ms"] = at(theirs, 0.5);
    state.counters["qt_p95_ms"] = at(theirs, 0.95);
    state.counters["qt_p99_ms"] = at(theirs, 0.99);
    state.counters["pages"] = screenplay::ScreenplayPaginator::pageCount(view->controller()->document());
    state.counters["blocks"] = double(shared.blocks.size());
    state.SetLabel(screenplayPanelName(panel).toStdString());
    // What waits is saved before the next row opens the script again.
    view->flushPendingSaves();
    const std::shared_ptr<ScreenplaySaver> saver = view->saver().shared_from_this();
    finish(saver->settled());
}
BENCHMARK(BM_ScreenplayTabKeyToWindowPaintBesideQTextEdit)
    ->Arg(int(ScreenplayToolbarPanel::outline))
    ->Arg(int(ScreenplayToolbarPanel::beats))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The script's structural keys, timed like the letters above: a focus move (Down, then Up), a
// new block and its undo (Ctrl+Return, then Ctrl+Z) and a type change (Tab, then Shift+Tab), each
// from its key event to the window's repaint. Beside the first two, QTextEdit's nearest keys on
// the same text: Down and Up, Return and Backspace.
void BM_ScreenplayTabStructuralKeyToWindowPaintBesideQTextEdit(benchmark::State &state)
{
    Studio &shared = studio();
    const auto panel = ScreenplayToolbarPanel(state.range(0));
    const int kind = int(state.range(1));
    QWidget window;
    const QString middle = shared.blocks[shared.blocks.size() / 2 + 1].id.toString();   // an action line
    ScreenplayWorkspace *view = openWithPanel(shared, panel, middle, window);
    if (!view) {
        state.SkipWithError("the script never opened");
        return;
    }
    // The field of the block the controller holds focused. The keys go to it as to the focused
    // widget: the QTextEdit's window beside it holds the keyboard of this offscreen session.
    const auto focusedField = [&]() -> QWidget * {
        const auto &id = view->controller()->focusedBlockId();
        ScriptBlockWidget *shown = id ? view->editor()->blockWidget(*id) : nullptr;
        return shown ? shown->field() : nullptr;
    };
    if (!spinUntil([&] { return focusedField() && focusedField()->hasFocus(); })) {
        state.SkipWithError("the middle block never took the focus");
        return;
    }
    brevadine::bench::settle(*view->editor()->findChild<QScrollArea *>(QStringLiteral("scriptPage"))->verticalScrollBar());

    QTextEdit anchor;
    anchor.setFont(view->editor()->blockWidget(middle)->field()->font());
    showScriptBeside(anchor, shared);
    QApplication::processEvents();

    struct Key { Qt::Key key; Qt::KeyboardModifiers modifiers; };
    const std::array<Key, 2> ourKeys[] = {{Key{Qt::Key_Down, Qt::NoModifier}, Key{Qt::Key_Up, Qt::NoModifier}},
                                          {Key{Qt::Key_Return, Qt::ControlModifier}, Key{Qt::Key_Z, Qt::ControlModifier}},
                                          {Key{Qt::Key_Tab, Qt::NoModifier}, Key{Qt::Key_Backtab, Qt::ShiftModifier}}};
    const std::array<Key, 2> theirKeys[] = {{Key{Qt::Key_Down, Qt::NoModifier}, Key{Qt::Key_Up, Qt::NoModifier}},
                                            {Key{Qt::Key_Return, Qt::NoModifier}, Key{Qt::Key_Backspace, Qt::NoModifier}}};
    const bool besideQt = kind < int(std::size(theirKeys));
    brevadine::bench::WindowPaints paints(window);
    brevadine::bench::WindowPaints anchorPaints(anchor);
    std::vector<double> ours, theirs;
    int step = 0;
    for (auto _ : state) {
        const Key key = ourKeys[kind][step % 2];
        QWidget *field = focusedField();
        if (!field) {
            state.SkipWithError("the focused block has no view");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(field, key.key, key.modifiers);
        paints.waitForPaint();
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (besideQt) {
            const Key same = theirKeys[kind][step % 2];
            timer.restart();
            QTest::keyClick(anchor.viewport(), same.key, same.modifiers);
            anchorPaints.waitForPaint();
            theirs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        ++step;
        state.SetIterationTime(ours.back() / 1e3);
    }
    state.counters["refresh_stall_ms"] = longestStall(ScriptEditor::kRefreshDelayMs + 150);
    state.counters["median_ms"] = at(ours, 0.5);
    state.counters["p99_ms"] = at(ours, 0.99);
    state.counters["goal_ms"] = 16;
    if (besideQt) {
        state.counters["qt_median_ms"] = at(theirs, 0.5);
        state.counters["qt_p99_ms"] = at(theirs, 0.99);
    }
    state.counters["blocks"] = double(view->controller()->document().blocks.size());
    static const char *const kinds[] = {"focus move", "new block and undo", "type change"};
    state.SetLabel(screenplayPanelName(panel).toStdString() + ", " + kinds[kind]);
    view->flushPendingSaves();
    const std::shared_ptr<ScreenplaySaver> saver = view->saver().shared_from_this();
    finish(saver->settled());
}
BENCHMARK(BM_ScreenplayTabStructuralKeyToWindowPaintBesideQTextEdit)
    ->ArgsProduct({{int(ScreenplayToolbarPanel::outline), int(ScreenplayToolbarPanel::beats)}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The goals each figure is printed beside at the end of the run: a key, letter or structural,
// paints within a frame.
constexpr brevadine::bench::Goal kGoals[] = {
    {"BM_ScreenplayTabKeyToWindowPaintBesideQTextEdit", "median_ms", 16},
    {"BM_ScreenplayTabKeyToWindowPaintBesideQTextEdit", "p95_ms", 16},
    {"BM_ScreenplayTabKeyToWindowPaintBesideQTextEdit", "p99_ms", 16},
    {"BM_ScreenplayTabStructuralKeyToWindowPaintBesideQTextEdit", "median_ms", 16},
    {"BM_ScreenplayTabStructuralKeyToWindowPaintBesideQTextEdit", "p99_ms", 16},
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
