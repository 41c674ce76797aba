// app/components/manuscript/footnotes.cpp
#include "app/components/manuscript/footnotes.h"

#include "richtext/document/app_attributes.h"

#include <algorithm>

namespace brevadine::app {

using richtext::ChangeSource;
using richtext::Delta;
using richtext::TextSelection;

QCoro::Task<> insertFootnote(DocumentEditorState &editor, richtext::RichController &controller)
{
    if (editor.inputs().readOnly || !editor.viewHooks().promptFootnoteText)
        co_return;
    const TextSelection selection = controller.selection();
    qsizetype start = selection.start();
    qsizetype end = selection.end();
    if (start < 0 || end < 0)
        co_return;
    QString current;
    if (const richtext::Attribute *note = controller.getSelectionStyle().attribute(richtext::app_keys::footnote);
        note && note->value().is_string())
        current = QString::fromStdString(note->value().get<std::string>());

    // The editor can go while the dialog is open, so its lifetime is watched from before the wait
    // and checked before the controller is touched again. The hook is copied so that the callable
    // lives as long as the wait.
    const common::LifetimeToken alive = editor.lifetime();
    const auto prompt = editor.viewHooks().promptFootnoteText;
    const std::optional<QString> typed = co_await prompt(current);
    if (!typed || alive.expired())
        co_return;
    const QString note = typed->trimmed();
    if (start == end) {
        if (note.isEmpty())
            co_return;   // an asterisk without a note would be a stray mark in the text
        controller.replaceText(start, 0, QStringLiteral("*"), TextSelection(start, start + 1));
        // From here the asterisk is treated like a selected passage: a caret at 7 becomes the
        // range 7 to 8.
        end = start + 1;
    }
    // The text may have changed while the dialog was open: stay inside it.
    const qsizetype last = controller.document().length() - 1;
    start = std::min(start, last);
    end = std::min(end, last);
    if (end <= start)
        co_return;
    richtext::AttributeMap attributes;
    attributes.set(richtext::app_keys::footnote.toString(),
                   note.isEmpty() ? common::Json(nullptr) : common::Json(note.toStdString()));   // null removes it
    Delta change;
    // The first retain skips to the passage; the second sets the attribute over it and leaves its
    // text as it is.
    change.retain(start).retain(end - start, attributes);
    controller.compose(change, ChangeSource::Local);
}

} // namespace brevadine::app
