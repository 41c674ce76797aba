// tests/richtext/editor/editor_test_support.h: one document line laid out as the editor lays it out,
// and a whole document built into a render editor as the raw editor builds it.
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/document/document.h"
#include "richtext/document/stored_format.h"
#include "richtext/editor/widgets/render_editor.h"
#include "richtext/editor/widgets/text/editable_text_line.h"
#include "richtext/editor/widgets/text/line_stack.h"
#include "richtext/editor/widgets/text/gesture_clock.h"
#include "richtext/editor/widgets/text/text_line.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace editor_test {

using namespace brevadine::richtext;

namespace {
using testing_support::PrintTo;
} // namespace

inline std::shared_ptr<const DefaultStyles> defaultStyles()
{
    StyleTheme theme;
    theme.ambient.family = QStringLiteral("DejaVu Sans");
    theme.ambient.color = Qt::black;
    theme.primary = QColor(0x1565C0);
    theme.secondary = QColor(0x00897B);
    return std::make_shared<const DefaultStyles>(DefaultStyles::getInstance(theme));
}

inline Document documentOf(const char *deltaJson)
{
    return Document::fromDelta(deltaFromJson(brevadine::common::parseJson(deltaJson)));
}

inline const Line *lineAt(const Document &document, int index)
{
    const Line *line = document.queryChild(0).line;
    for (int i = 0; i < index && line; ++i)
        line = line->nextLine();
    return line;
}

// A document, one of its lines as text line and editable line, laid out at a width.
struct LaidOutLine
{
    explicit LaidOutLine(const char *deltaJson, double width = 400, int lineIndex = 0,
                         std::function<void(TextLineConfig &)> configure = {})
        : document(documentOf(deltaJson))
    {
        TextLineConfig config;
        config.line = lineAt(document, lineIndex);
        config.styles = defaultStyles();
        if (configure)
            configure(config);
        text = std::make_unique<TextLine>(config, nullptr);
        EditableTextLineConfig editableConfig;
        editableConfig.line = config.line;
        editableConfig.textDirection = config.textDirection;
        editableConfig.selectionColor = QColor(0x40, 0x80, 0xff, 0x60);
        editableConfig.inlineCodeStyle = *config.styles->inlineCode;
        editable = std::make_unique<RenderEditableTextLine>(editableConfig);
        editable->setBody(text->build());
        editable->layout(width);
    }
    [[nodiscard]] const RenderParagraphProxy &body() const { return editable->body(); }

    Document document;
    std::unique_ptr<TextLine> text;
    std::unique_ptr<RenderEditableTextLine> editable;
};

// A controller's document in a render editor, its views following each change as it is made.
struct EditorFixture
{
    explicit EditorFixture(const char *deltaJson, double width = 500, bool readOnly = false)
        : EditorFixture(std::make_shared<Document>(documentOf(deltaJson)), width, readOnly) {}
    EditorFixture(std::shared_ptr<Document> document, double width, bool readOnly = false)
        : controller(std::move(document), std::make_shared<SharedClipboard>(), readOnly),
          cursor(true, CursorStyle{.color = QColor(0x1565C0)}),
          editor(&cursor, controller.document(), false,
                 [this](const TextSelection &selection, SelectionChangedCause cause) { reported.push_back({selection, cause}); },
                 {}, QMarginsF(), TextSelection(), Qt::LeftToRight),
          width(width)
    {
        editor.setShiftHeld([] { return false; });
        LineStack::Shared shared;
        shared.text.styles = defaultStyles();
        shared.text.readOnly = readOnly;
        shared.editable.cursorController = &cursor;
        shared.editable.selectionColor = QColor(0x42, 0x85, 0xf4, 0x50);
        shared.onCheckboxToggle = [this](qsizetype offset, bool checked) { toggles.push_back({offset, checked}); };
        stack = std::make_unique<LineStack>(controller.document(), editor, shared);
        subscription = controller.changes().listenInStep([this](const DocChange &change) { stack->applyChange(change); });
        layoutAll();
    }
    // A fixture made with no width lays nothing out until asked.
    void layoutAll()
    {
        if (width > 0)
            editor.layout(width, 0, 1e12);
    }
    // The editor's child at index as a line, or the line at lineIndex of the block there.
    [[nodiscard]] RenderEditableTextLine &line(qsizetype index, qsizetype lineIndex = -1)
    {
        RenderEditableBox &child = editor.childAt(index);
        if (lineIndex < 0)
            return dynamic_cast<RenderEditableTextLine &>(child);
        return dynamic_cast<RenderEditableTextLine &>(dynamic_cast<RenderEditableContainerBox &>(child).childAt(lineIndex));
    }

    struct Reported
    {
        TextSelection selection;
        SelectionChangedCause cause;
    };
    RichController controller;
    CursorCont cursor;
    RenderEditor editor;
    std::unique_ptr<LineStack> stack;
    ChangeStream::Subscription subscription;
    double width;
    std::vector<Reported> reported;
    std::vector<std::pair<qsizetype, bool>> toggles;
};

// A gesture clock that moves only when told: advance fires the timers that fall due, in order.
class ManualGestureClock final : public GestureClock
{
public:
    [[nodiscard]] qint64 now() const override { return m_now; }
    TimerId startTimer(int ms, std::function<void()> fire) override
    {
        const TimerId id = m_nextId++;
        m_timers.emplace(id, Timer{m_now + ms, std::move(fire)});
        return id;
    }
    void cancelTimer(TimerId id) override { m_timers.erase(id); }
    void advance(qint64 ms)
    {
        const qint64 until = m_now + ms;
        for (;;) {
            auto due = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
                if (it->second.at <= until && (due == m_timers.end() || it->second.at < due->second.at))
                    due = it;
            if (due == m_timers.end())
                break;
            m_now = due->second.at;
            const std::function<void()> fire = std::move(due->second.fire);
            m_timers.erase(due);
            fire();
        }
        m_now = until;
    }

private:
    struct Timer
    {
        qint64 at;
        std::function<void()> fire;
    };
    qint64 m_now = 1000;
    TimerId m_nextId = 1;
    std::map<TimerId, Timer> m_timers;
};

// Runs the event loop until done() holds or the time is up; whether it held. The deadline only
// guards against a hang: it is generous for a busy machine.
template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs = 20'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace editor_test
