// bench/blog_editor_bench.cpp: the blog-post editor offscreen on a post whose body is a Delta of
// 300 KB (paragraphs with bold runs): the tab opened to its loaded, painted page (goal under
// 150 ms), then a keystroke in the body to the window's painted frame, median and 95th
// percentile (goal under 16 ms). The blog and its posts are served from memory.
#include "app/social/blog_post_editor.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/state/community_state.h"
#include "app/state/preference_store.h"
#include "bench/window_paints.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/controller/text_selection.h"
#include "richtext/document/stored_format.h"
#include "richtext/editor/raw_editor/raw_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;

// Both benchmarks build a Memory, whose overridden providers hand the editor one large post, and
// then pump the event loop until the editor reports that post loaded. The open benchmark makes a
// new editor in each pass, while the keystroke one keeps a single editor and sends key events
// straight to its raw editor. Each pass is timed by hand and reported in seconds, so set-up and
// teardown stay out of the figures.
constexpr QSize kWindow(1400, 900);
constexpr qsizetype kBodyBytes = 300 * 1024;

// Paragraphs of plain words with a bold run in each, until the stored JSON passes 300 KB.
QString storedBody()
{
    // The whole Delta is written out again before each paragraph, because the limit is on the
    // stored JSON and not on the text. The text is all ASCII, so the characters counted equal
    // bytes, and the result passes the limit by less than one paragraph.
    richtext::Delta delta;
    const richtext::AttributeMap bold{{QStringLiteral("bold"), true}};
    const QString plain = QStringLiteral("The tide came in over the flats and the gulls rose from the mud as the boats turned. ");
    while (QString::fromStdString(richtext::writeStoredDelta(delta)).size() < kBodyBytes) {
        delta.insert(plain + plain);
        delta.insert(QStringLiteral("all at once"), bold);
        delta.insert(QStringLiteral(", and the harbour woke.\n"));
    }
    return QString::fromStdString(richtext::writeStoredDelta(delta));
}

struct Memory
{
    Memory() : body(storedBody())
    {
        // Overrides go in before any editor reads the container. Preferences live in the temporary
        // folder, which is declared before the container and so outlives it.
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini"))));
        container.overrideWithValue(myBlogProvider, AsyncValue<std::optional<protocol::Blog>>::data(blog));
        post.blogId = blog.id;
        post.title = QStringLiteral("Harbour notes");
        post.body = body;
        container.overrideWithValue(myBlogPostsProvider(blog.id),
                                    AsyncValue<protocol::RecordList<protocol::BlogPost>>::data(protocol::RecordList<protocol::BlogPost>({post})));
    }
    QTemporaryDir folder;
    ProviderContainer container;
    protocol::Blog blog{.title = QStringLiteral("Sea Notes"), .slug = QStringLiteral("sea-notes")};
    protocol::BlogPost post;
    QString body;
};

// Takes its own copy to sort, so the caller's order is kept. The list must not be empty. With 300
// values, 0.5 picks index 150 and 0.95 picks index 285; the min keeps an at of 1.0 on the last
// value.
double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

void BM_BlogPostOpenToFirstPaint(benchmark::State &state)
{
    Memory memory;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        BlogPostEditor editor(memory.container, nullptr, memory.post.id, QStringLiteral("blogPost:bench"));
        editor.resize(kWindow);
        editor.show();
        // Loading finishes through the event loop, so without these turns the wait would never
        // end.
        while (!editor.loadedPost())
            QApplication::processEvents();
        // repaint() paints before it returns, where update() would only queue the paint and leave
        // it out of the time.
        editor.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["body_kb"] = double(memory.body.toUtf8().size()) / 1024;
}
BENCHMARK(BM_BlogPostOpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BlogPostKeystrokeToPaint(benchmark::State &state)
{
    Memory memory;
    BlogPostEditor editor(memory.container, nullptr, memory.post.id, QStringLiteral("blogPost:bench"));
    editor.resize(kWindow);
    editor.show();
    while (!editor.loadedPost())
        QApplication::processEvents();
    richtext::RichRawEditor &raw = editor.bodyEditor()->rawEditor();
    raw.setFocus();
    // A paragraph is 205 characters: 170 plain, 11 bold, then 24 plain with the line break. Offset
    // 200 is therefore inside the first paragraph's last word, past the bold run.
    editor.controller().updateSelection(richtext::TextSelection::collapsed(200));
    bench::WindowPaints paints(editor);
    // Lets events left by the focus and caret changes run before the first timed key.
    QApplication::processEvents();
    std::vector<double> ms;
    bool typed = false;
    for (auto _ : state) {
        // An x and a Backspace take turns, so the body never grows by more than one character and
        // each pass works on the same size of document.
        const Qt::Key key = typed ? Qt::Key_Backspace : Qt::Key_X;
        const QString text = typed ? QString() : QStringLiteral("x");
        typed = !typed;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&raw, &press);
        paints.waitForPaint();
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        ms.push_back(elapsed);
        state.SetIterationTime(elapsed / 1e3);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p95_ms"] = percentile(ms, 0.95);
    state.counters["characters"] = double(editor.controller().document().length());
}
BENCHMARK(BM_BlogPostKeystrokeToPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
