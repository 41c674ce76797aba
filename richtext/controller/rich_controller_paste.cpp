// richtext/controller/rich_controller_paste.cpp: paste into a controller, in the clipboard's order of
// preference, and text from the text-input path that carries embed placeholders.
#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/markdown/markdown_to_delta.h"
#include "richtext/paste/html_to_delta.h"
#include "richtext/paste/paste_limits.h"

#include <qcoro/qcorofuture.h>

#include <QtConcurrent/QtConcurrentRun>

namespace brevadine::richtext {

namespace {

constexpr QChar kObjectReplacement(0xFFFC);

} // namespace

QCoro::Task<bool> RichController::clipboardPaste()
{
    if (m_readOnly || m_selection.start() < 0 || m_selection.end() < 0)
        co_return true;
    const common::LifetimeToken alive = m_alive.token();
    // Tasks and futures are named before they are awaited: temporaries inside an awaited
    // expression are not reliably kept alive by g++ 12.
    QCoro::Task<bool> html = pasteHTML();
    const bool pastedHtml = co_await html;
    if (pastedHtml)
        co_return true;
    if (alive.expired())
        co_return false;
    QCoro::Task<bool> markdown = pasteMarkdown();
    const bool pastedMarkdown = co_await markdown;
    if (pastedMarkdown)
        co_return true;
    if (alive.expired())
        co_return false;
    const std::optional<QString> text = m_clipboard->native.instance().plainText();
    if (!text)
        co_return false;
    checkPasteSize(*text);
    QCoro::Task<QString> adjusting = getTextToPaste(*text);
    const QString adjusted = co_await adjusting;
    if (alive.expired())
        co_return false;
    const PasteCache &cache = m_clipboard->pasteCache;
    co_return pastePlainTextOrDelta(adjusted, cache.delta, cache.plainText);
}

QCoro::Task<bool> RichController::pasteHTML()
{
    const ClipboardService &service = m_clipboard->services.instance();
    std::optional<QString> html = service.getHtmlText();
    if (!html)
        html = service.getHtmlFile();
    if (!html)
        co_return false;
    checkPasteSize(*html);   // here, not on the worker: its exceptions do not reach us as ours
    const common::LifetimeToken alive = m_alive.token();
    QFuture<Delta> converted = QtConcurrent::run([source = *html] { return deltaFromPastedHtml(source); });
    const Delta delta = co_await converted;
    if (alive.expired())
        co_return false;   // the editor closed while the worker converted
    QCoro::Task<> pasting = pasteDelta(delta);
    co_await pasting;
    co_return true;
}

QCoro::Task<bool> RichController::pasteMarkdown()
{
    const std::optional<QString> markdown = m_clipboard->services.instance().getMarkdownFile();
    if (!markdown)
        co_return false;
    checkPasteSize(*markdown);
    const common::LifetimeToken alive = m_alive.token();
    QFuture<Delta> converted = QtConcurrent::run([source = *markdown] { return deltaFromMarkdown(source); });
    const Delta delta = co_await converted;
    if (alive.expired())
        co_return false;
    QCoro::Task<> pasting = pasteDelta(delta);
    co_await pasting;
    co_return true;
}

QCoro::Task<> RichController::pasteDelta(Delta delta)
{
    // The range is read now, when the content is ready: the author may have moved the selection
    // while it was converted.
    const qsizetype start = m_selection.start();
    const qsizetype end = m_selection.end();
    const common::LifetimeToken alive = m_alive.token();
    QCoro::Task<Delta> adjusting = getDeltaToPaste(std::move(delta));
    const Delta adjusted = co_await adjusting;
    if (alive.expired())
        co_return;
    // The caret goes after the pasted content, whatever the selection it replaced.
    replaceText(start, end - start, adjusted, TextSelection::collapsed(start + adjusted.length()));
}

QCoro::Task<QString> RichController::getTextToPaste(QString text)
{
    co_return text;
}

QCoro::Task<Delta> RichController::getDeltaToPaste(Delta delta)
{
    co_return delta;
}

bool RichController::pastePlainTextOrDelta(const QString &text, const Delta &pasteDelta, const QString &pastePlainText)
{
    const qsizetype start = m_selection.start();
    const qsizetype end = m_selection.end();
    if (!text.isEmpty() && text == pastePlainText && !pasteDelta.isEmpty()) {
        // The clipboard still holds this application's last copy: its styles and embeds go in
        // as they were, past the insert rules.
        replaceText(start, end - start, pasteDelta, TextSelection::collapsed(start + pasteDelta.length()));
    } else {
        replaceText(start, end - start, text, TextSelection::collapsed(start + text.size()));
    }
    return true;
}

void RichController::replaceTextWithEmbeds(qsizetype index, qsizetype length, const QString &text, std::optional<TextSelection> selection)
{
    const bool hadPlaceholders = text.contains(kObjectReplacement);
    QString cleaned = text;
    cleaned.remove(kObjectReplacement);
    replaceText(index, length, cleaned, selection);

    const PasteCache &cache = m_clipboard->pasteCache;
    if (!hadPlaceholders && (cache.plainText.isEmpty() || cleaned != cache.plainText))
        return;
    // In document order: an embed goes in before the later records are placed.
    for (const OffsetValue &record : cache.stylesAndEmbeds) {
        const qsizetype position = index + record.offset;
        if (const Embeddable *embed = std::get_if<Embeddable>(&record.value)) {
            replaceText(position, 0, *embed, std::nullopt);
            continue;
        }
        const Style &style = std::get<Style>(record.value);
        if (style.isInline()) {
            formatTextStyle(position, record.length, style);
        } else if (style.isBlock()) {
            const LineQuery line = m_document->queryChild(position);
            if (line.isEmpty() || line.line->length() != record.length + 1)
                continue;
            for (const Attribute &attribute : style.values())
                m_document->format(position, 0, attribute);
        }
    }
}

} // namespace brevadine::richtext
