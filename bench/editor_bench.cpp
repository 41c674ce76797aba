// bench/editor_bench.cpp: the editor view's lines over a 500 000-character document, offscreen:
// laying the whole document out once, and a keystroke in its middle, after which only the line it
// touched is laid out again (the "relayouts" counter says how many were).
#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/editor/widgets/text/line_stack.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine::richtext;

const qsizetype kCharacters = qEnvironmentVariableIntValue("CHARS") ? qEnvironmentVariableIntValue("CHARS") : 500000;
constexpr double kWidth = 700;

// Paragraphs of about 500 characters, some words bold or italic, as a manuscript has them.
std::shared_ptr<Document> manuscript()
{
    Delta delta;
    const QString sentence = QStringLiteral("The rain kept on against the window while she wrote and the lamp burned low. ");
    qsizetype length = 0;
    for (int paragraph = 0; length < kCharacters; ++paragraph) {
        for (int s = 0; s < 6; ++s) {
            delta.insert(sentence);
            delta.insert(QStringLiteral("She did not look up."), {{"bold", true}});
            delta.insert(QStringLiteral(" "));
            length += sentence.size() + 21;
        }
        delta.insert(QStringLiteral("\n"));
        ++length;
    }
    return std::make_shared<Document>(Document::fromDelta(delta));
}

std::shared_ptr<const DefaultStyles> styles()
{
    StyleTheme theme;
    theme.ambient.family = QStringLiteral("DejaVu Sans");
    theme.ambient.color = Qt::black;
    theme.primary = Qt::blue;
    theme.secondary = Qt::darkCyan;
    return std::make_shared<const DefaultStyles>(DefaultStyles::getInstance(theme));
}

LineStack::Shared shared()
{
    LineStack::Shared shared;
    shared.text.styles = styles();
    return shared;
}

void BM_LayOutDocument(benchmark::State &state)
{
    const std::shared_ptr<Document> document = manuscript();
    for (auto _ : state) {
        LineStack stack(*document, shared());
        stack.layout(kWidth);
        benchmark::DoNotOptimize(stack.height());
    }
    state.counters["characters"] = double(document->length());
}
BENCHMARK(BM_LayOutDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeystrokeRelaysItsLine(benchmark::State &state)
{
    RichController controller(manuscript(), std::make_shared<SharedClipboard>());
    LineStack stack(controller.document(), shared());
    stack.layout(kWidth);
    int changes = 0;
    const ChangeStream::Subscription subscription = controller.changes().listen([&](const DocChange &change) {
        stack.applyChange(change);
        ++changes;
    });
    QImage frame(int(kWidth), 200, QImage::Format_ARGB32_Premultiplied);
    const qsizetype middle = controller.document().length() / 2;
    const int layoutsBefore = stack.layoutCount();
    for (auto _ : state) {
        const int before = changes;
        controller.replaceText(middle, 0, QStringLiteral("x"), std::nullopt);
        while (changes == before)   // the change stream delivers on the event loop
            QCoreApplication::processEvents();
        stack.layout(kWidth);
    }
    state.counters["relayouts"] = benchmark::Counter(double(stack.layoutCount() - layoutsBefore),
                                                     benchmark::Counter::kAvgIterations);
    QPainter painter(&frame);
    stack.paint(painter, {});
}
BENCHMARK(BM_KeystrokeRelaysItsLine)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);   // text layout needs one; changes arrive on its loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
