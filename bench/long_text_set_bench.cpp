// bench/long_text_set_bench.cpp: a long text (12,600 or 126,000 paragraphs of about 100
// characters; 126,000 is a 12.6 MB scene) set into the editor at once, as a restored scene, a
// long import or a new document does, in the editor alone (no spell check), shown offscreen at
// 800 x 900 with focus. The set runs from the event loop, as the window runs it.
// "set_ms": the controller's setDocument call, the editor building its lines included;
// "stall_ms": the longest the event loop went without turning from the set until the first paint
// with the caret in view (goal under 50 ms); "first_paint_ms": that whole time;
// "replace_stall_ms": the same stall when the same length of text replaces one shown already (the
// old lines let go too); "end_stall_ms" and "end_paint_ms": Ctrl+End right after the set, to the
// paint with the caret at the end in view; "type_end_stall_ms": a letter typed there, to its
// paint. The Arg is the paragraph count.
// BM_CaretMovesInLongText: the caret keys in the same texts right after the set, each to its paint
// with the caret in view: "right_stall_ms" the first Right at the start, "down_stall_ms" a Down
// after it, "ctrl_end_stall_ms" Ctrl+End, "left_end_stall_ms" a Left there, "shift_home_stall_ms"
// Shift+Home at the end and "ctrl_home_stall_ms" Ctrl+Home back: the longest UI stall of each.
#include "bench/ui_stall.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/editor/raw_editor/raw_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace brevadine::richtext;
using brevadine::bench::UiStall;

constexpr QSize kTextSetView(800, 900);

Delta longPlainText(qsizetype paragraphs)
{
    static const QStringList words = QStringLiteral(
        "the rain kept on against window while she wrote and lamp burned low harbour evening letters "
        "quiet road north answer never came until morning light").split(u' ');
    QString text;
    text.reserve(paragraphs * 101);
    qsizetype word = 0;
    for (qsizetype p = 0; p < paragraphs; ++p) {
        const qsizetype end = text.size() + 100;
        while (text.size() < end) {
            text += words[(word++ * 7) % words.size()];
            text += u' ';
        }
        text.back() = u'\n';
    }
    Delta delta;
    delta.insert(text);
    return delta;
}

bool caretInView(RichRawEditor &editor)
{
    const QRectF caret = editor.renderEditor().getLocalRectForCaret({editor.controller().selection().extent()});
    const double top = editor.verticalScrollBar()->value();
    return caret.top() >= top && caret.bottom() <= top + editor.viewport()->height();
}

// Runs step from the event loop, then turns the loop until a paint of the editor has ended with
// the caret in view; the time from the step's start to the end of that paint.
class PaintWithCaretInView : public QObject
{
public:
    explicit PaintWithCaretInView(RichRawEditor &editor) : m_editor(editor) { m_editor.viewport()->installEventFilter(this); }
    ~PaintWithCaretInView() override { m_editor.viewport()->removeEventFilter(this); }

    double run(const std::function<void()> &step)
    {
        QEventLoop loop;
        m_loop = &loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [this, &loop] {
            m_timedOut = true;
            loop.quit();
        });
        deadline.start(20'000);
        QTimer::singleShot(0, &loop, [this, step] {
            m_since.start();
            step();
        });
        loop.exec();
        m_loop = nullptr;
        return m_ms;
    }
    [[nodiscard]] bool timedOut() const { return m_timedOut; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_loop && m_since.isValid()) {
            // Checked on the next turn: the paint has ended by then.
            QTimer::singleShot(0, m_loop, [this] {
                if (!m_loop || !caretInView(m_editor))
                    return;
                m_ms = m_since.nsecsElapsed() / 1e6;
                m_loop->quit();
                m_loop = nullptr;
            });
        }
        return false;
    }

private:
    RichRawEditor &m_editor;
    QEventLoop *m_loop = nullptr;
    QElapsedTimer m_since;
    double m_ms = 0;
    bool m_timedOut = false;
};

// An empty editor shown with the keyboard, as a scene tab opens before its text is set.
struct ShownEditor
{
    RichController controller{std::make_shared<Document>(), std::make_shared<SharedClipboard>()};
    RichRawEditor editor{controller, RichRawEditorConfig{}};

    ShownEditor()
    {
        editor.resize(kTextSetView);
        editor.show();
        editor.setFocus();
        QApplication::processEvents();
    }
};

void sendKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
}

void BM_SetLongText(benchmark::State &state)
{
    const Delta text = longPlainText(state.range(0));
    double set = 0;
    double stall = 0;
    double firstPaint = 0;
    double replaceStall = 0;
    double endStall = 0;
    double endPaint = 0;
    double typeStall = 0;
    for (auto _ : state) {
        ShownEditor shown;
        RichController &controller = shown.controller;
        RichRawEditor &editor = shown.editor;
        PaintWithCaretInView paint(editor);
        // Made off the clock, as a restore or an import makes it on a worker.
        auto first = std::make_shared<Document>(Document::fromDelta(text));
        auto second = std::make_shared<Document>(Document::fromDelta(text));
        {
            const UiStall watch;
            firstPaint = std::max(firstPaint, paint.run([&] {
                QElapsedTimer setting;
                setting.start();
                controller.setDocument(std::move(first));
                set = std::max(set, setting.nsecsElapsed() / 1e6);
            }));
            stall = std::max(stall, watch.longestMs());
        }
        {
            const UiStall watch;
            endPaint = std::max(endPaint, paint.run([&] { sendKey(editor, Qt::Key_End, Qt::ControlModifier); }));
            endStall = std::max(endStall, watch.longestMs());
        }
        {
            const UiStall watch;
            paint.run([&] { sendKey(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); });
            typeStall = std::max(typeStall, watch.longestMs());
        }
        {
            const UiStall watch;
            paint.run([&] { controller.setDocument(std::move(second)); });
            replaceStall = std::max(replaceStall, watch.longestMs());
        }
        if (paint.timedOut())
            state.SkipWithError("no paint showed the caret");
        if (controller.document().length() != text.length())
            state.SkipWithError("the text set is not the text shown");
    }
    state.counters["set_ms"] = set;
    state.counters["stall_ms"] = stall;
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["replace_stall_ms"] = replaceStall;
    state.counters["end_stall_ms"] = endStall;
    state.counters["end_paint_ms"] = endPaint;
    state.counters["type_end_stall_ms"] = typeStall;
}
BENCHMARK(BM_SetLongText)->Arg(12'600)->Arg(126'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CaretMovesInLongText(benchmark::State &state)
{
    const Delta text = longPlainText(state.range(0));
    struct Move { const char *counter; int key; Qt::KeyboardModifiers modifiers; };
    const Move moves[] = {{"right_stall_ms", Qt::Key_Right, Qt::NoModifier},
                          {"down_stall_ms", Qt::Key_Down, Qt::NoModifier},
                          {"ctrl_end_stall_ms", Qt::Key_End, Qt::ControlModifier},
                          {"left_end_stall_ms", Qt::Key_Left, Qt::NoModifier},
                          {"shift_home_stall_ms", Qt::Key_Home, Qt::ShiftModifier},
                          {"ctrl_home_stall_ms", Qt::Key_Home, Qt::ControlModifier}};
    std::map<std::string, double> stalls;
    for (auto _ : state) {
        ShownEditor shown;
        RichController &controller = shown.controller;
        RichRawEditor &editor = shown.editor;
        PaintWithCaretInView paint(editor);
        auto document = std::make_shared<Document>(Document::fromDelta(text));
        paint.run([&] { controller.setDocument(std::move(document)); });
        for (const Move &move : moves) {
            const UiStall watch;
            paint.run([&] { sendKey(editor, move.key, move.modifiers); });
            stalls[move.counter] = std::max(stalls[move.counter], watch.longestMs());
        }
        if (paint.timedOut())
            state.SkipWithError("no paint showed the caret");
        if (controller.selection().extent() != 0)
            state.SkipWithError("Ctrl+Home did not go back to the start");
    }
    for (const auto &[counter, ms] : stalls)
        state.counters[counter] = ms;
}
BENCHMARK(BM_CaretMovesInLongText)->Arg(12'600)->Arg(126'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
