// app/components/manuscript/keys_applied.cpp
#include "app/components/manuscript/keys_applied.h"

#include "richtext/controller/rich_controller.h"
#include "richtext/document/document.h"

namespace brevadine::app {

// Replays held keys on a private copy of the controller's document and returns the operations of
// the result. A second controller over the copy starts with the real selection, and each key reads
// that controller's selection afresh, so an edit lands where the one before it left the caret.
richtext::OperationChunks withKeysApplied(const richtext::RichController &controller, const std::vector<HeldKey> &keys)
{
    auto copy = std::make_shared<richtext::Document>(richtext::Document::fromDelta(controller.document().toDelta()));
    richtext::RichController typing(copy, nullptr);   // no clipboard: nothing is pasted here
    typing.updateSelection(controller.selection());
    for (const HeldKey &key : keys) {
        qsizetype start = typing.selection().start();
        qsizetype length = typing.selection().end() - start;
        QString text;
        switch (key.key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            text = QStringLiteral("\n");
            break;
        case Qt::Key_Backspace:
            // A selection is removed as it stands; only a bare caret reaches back, so a caret at 5
            // becomes start 4, length 1.
            if (length == 0 && start > 0) {
                --start;
                length = 1;
            }
            break;
        case Qt::Key_Delete:
            if (length == 0 && start + 1 < copy->length())   // the final line break stays
                length = 1;
            break;
        default:
            text = key.text;
        }
        if (text.isEmpty() && length == 0)
            continue;
        // With 3 to 5 selected, typing "a" replaces two characters and puts the caret at 4 for the
        // next key.
        typing.replaceText(start, length, text, richtext::TextSelection::collapsed(start + text.size()));
    }
    return copy->operations();
}

} // namespace brevadine::app
