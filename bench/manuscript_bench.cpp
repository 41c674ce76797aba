// bench/manuscript_bench.cpp: the manuscript's surface offscreen over a chapter of 20 scenes of
// 5,000 words each, their texts served from memory: opening it to its first painted frame with
// every scene loaded (peak_rss_mb is the process's peak resident memory by then), and 200 keys
// typed into the middle scene, each from the key event to the frame the window paints for it, with
// the counts and the status bar up to date (median and p95 in milliseconds; the goal is under
// 16 ms). The window paints what the key changed, as it does on screen; full_frame_ms is what
// painting the whole surface after each key would cost on top.
#include "app/components/manuscript/document_editor.h"
#include "app/local/clock_provider.h"
#include "app/shell/asset_paths.h"
#include "app/theme/theme_fonts.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "richtext/editor/rich_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

using namespace brevadine;
using namespace brevadine::app;

constexpr int kScenes = 20;
constexpr int kWordsPerScene = 5'000;
constexpr QSize kWindow(1200, 900);

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

// Paragraphs of 100 words, every tenth sentence in italics, as a scene's Delta JSON.
QString sceneText(int scene)
{
    common::Json operations = common::Json::array();
    const QString sentence = QStringLiteral("The rain kept on against the window while she wrote on. ");   // 11 words
    int words = 0;
    while (words < kWordsPerScene) {
        for (int s = 0; s < 9 && words < kWordsPerScene; ++s, words += 11) {
            common::Json op{{"insert", sentence.toStdString()}};
            if ((s + scene) % 10 == 0)
                op["attributes"] = common::Json{{"italic", true}};
            operations.push_back(op);
        }
        operations.push_back(common::Json{{"insert", "\n"}});
    }
    return QString::fromStdString(operations.dump());
}

// A container whose scene texts come from memory and whose saves go nowhere.
struct ChapterInMemory
{
    ChapterInMemory()
    {
        container.overrideWithValue(preferenceStoreProvider,
                                    PreferenceStore::settingsFile(prefs.filePath(QStringLiteral("prefs.ini"))));
        chapter.id = protocol::Uuid::random();
        chapter.title = QStringLiteral("The Long Rain");
        chapter.chapterNumber = 1;
        chapter.scenes.emplace();
        for (int index = 0; index < kScenes; ++index) {
            protocol::Scene scene;
            scene.id = protocol::Uuid::random();
            scene.title = QStringLiteral("Scene %1").arg(index + 1);
            chapter.scenes->push_back(scene);
            const std::optional<QString> text = sceneText(index);
            contents.emplace_back(QStringLiteral("benchContent"), [text](Ref) -> QCoro::Task<std::optional<QString>> { co_return text; });
            container.overrideWith(sceneContentProvider(OptionalId(scene.id)), contents.back());
            contents.emplace_back(QStringLiteral("benchStamp"), [](Ref) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
            container.overrideWith(sceneLastUpdatedProvider(OptionalId(scene.id)), contents.back());
        }
    }

    std::unique_ptr<DocumentEditor> open()
    {
        DocumentEditorServices services{
            .container = &container,
            .clipboard = std::make_shared<richtext::SharedClipboard>(),
            .saveContent = [](ProviderContainer &, protocol::Uuid, QString, qint64, qint64, qint64)
                -> QCoro::Task<std::optional<protocol::Timestamp>> { co_return protocol::Timestamp::now(); },
            .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.chapter = chapter};
        auto view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs));
        view->resize(kWindow);
        view->show();
        return view;
    }

    bool allLoaded(const DocumentEditor &view) const
    {
        DocumentEditor &editor = const_cast<DocumentEditor &>(view);
        return std::ranges::all_of(*chapter.scenes, [&](const protocol::Scene &scene) { return editor.state().isLoaded(scene.id); });
    }

    QTemporaryDir prefs;
    std::deque<FutureProvider<std::optional<QString>>> contents;   // before the container that uses them
    ProviderContainer container;
    protocol::Chapter chapter;
};

void paintFrame(QWidget &viewport, QImage &frame)
{
    frame.fill(Qt::white);
    viewport.render(&frame);
}

// Counts the paint events of a widget: a key's frame is painted once the scene it went to was.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void BM_ManuscriptOpenToFirstPaint(benchmark::State &state)
{
    ChapterInMemory chapter;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<DocumentEditor> view = chapter.open();
        while (!chapter.allLoaded(*view))
            QApplication::processEvents();
        QApplication::processEvents();   // the loads' layout and notifications
        QImage frame(view->surface()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        paintFrame(*view->surface()->viewport(), frame);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["peak_rss_mb"] = peakRssMb();
    }
    state.counters["words"] = double(kScenes * kWordsPerScene);
}
BENCHMARK(BM_ManuscriptOpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ManuscriptKeyToPaint(benchmark::State &state)
{
    ChapterInMemory chapter;
    const std::unique_ptr<DocumentEditor> view = chapter.open();
    while (!chapter.allLoaded(*view))
        QApplication::processEvents();
    const protocol::Uuid middle = chapter.chapter.scenes->at(kScenes / 2).id;
    richtext::RichRawEditor &raw = view->sceneEditor(middle)->rawEditor();
    raw.setFocus();
    richtext::RichController &controller = view->state().controllerFor(middle);
    controller.updateSelection(richtext::TextSelection::collapsed(controller.document().length() / 2));
    // The caret's scene scrolls into view, animated; the scenes above it are measured on the way,
    // which moves it again. Typing starts with the caret in the middle of a still view.
    QScrollBar *bar = view->surface()->verticalScrollBar();
    QWidget *outer = view->surface()->viewport();
    const auto settle = [&] {
        QElapsedTimer still;
        still.start();
        for (int at = bar->value(); still.elapsed() < 300;) {
            QApplication::processEvents();
            if (bar->value() != std::exchange(at, bar->value()))
                still.restart();
        }
    };
    settle();
    for (int round = 0; round < 20; ++round) {
        const QRectF caret = raw.renderEditor().getLocalRectForCaret({controller.selection().extent()});
        const int y = raw.viewport()->mapTo(outer, caret.topLeft().toPoint()).y();
        if (y > outer->height() / 4 && y < outer->height() * 3 / 4)
            break;
        bar->setValue(bar->value() + y - outer->height() / 2);
        settle();
    }
    QImage frame(view->surface()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    PaintCounter painted;
    raw.viewport()->installEventFilter(&painted);
    std::vector<double> ms;
    std::vector<double> fullFrameMs;
    const QString keys = QStringLiteral("and the wind rose ");
    int typed = 0;
    for (auto _ : state) {
        const QChar key = keys[typed++ % keys.size()];
        const int paintsBefore = painted.paints;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key == u' ' ? Qt::Key_Space : Qt::Key(key.toUpper().unicode()), Qt::NoModifier, QString(key));
        QApplication::sendEvent(&raw, &press);
        // The counts, the status bar, the caret's reveal and the window's repaint.
        do
            QApplication::processEvents();
        while (painted.paints == paintsBefore && timer.elapsed() < 1000);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        paintFrame(*view->surface()->viewport(), frame);
        fullFrameMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["median_ms"] = median(ms);
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
    state.counters["full_frame_ms"] = median(fullFrameMs);
    state.counters["typed"] = double(typed);
}
BENCHMARK(BM_ManuscriptKeyToPaint)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);   // the surface is widgets; loads and timers run on its loop
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));   // the scenes are set in Merriweather, as at start-up
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
