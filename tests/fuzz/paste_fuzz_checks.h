// tests/fuzz/paste_fuzz_checks.h: what every pasted conversion must give, whatever the input: a Delta
// of inserts only, empty or ending with a line break, that loads into a document tree and pastes
// over a selection of a document, leaving the document whole and the caret after it.
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/document/errors.h"
#include "richtext/document/node.h"
#include "richtext/document/stored_format.h"

#include <cstdio>
#include <cstdlib>

namespace paste_fuzz {

inline void fail(const char *why, const brevadine::richtext::Delta &delta)
{
    std::fprintf(stderr, "%s:\n%s\n", why, brevadine::richtext::writeStoredDelta(delta).c_str());
    std::abort();
}

inline void checkPasted(const brevadine::richtext::Delta &delta)
{
    using namespace brevadine::richtext;
    if (delta.isEmpty())
        return;
    for (const Operation &operation : delta.operations())
        if (!operation.isInsert())
            fail("a pasted Delta holds more than inserts", delta);
    const Operation &last = delta.operations().back();
    if (!last.isTextInsert() || !last.text().endsWith(u'\n'))
        fail("a pasted Delta does not end with a line break", delta);
    try {
        (void)Root::fromDelta(delta);
    } catch (const RichTextError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        fail("a pasted Delta does not load into a tree", delta);
    }

    // As the controller pastes it: over "bc" of "abcd".
    Delta seed;
    seed.insert(QStringLiteral("abcd\n"));
    RichController controller(std::make_shared<Document>(Document::fromDelta(seed)), std::make_shared<SharedClipboard>());
    controller.updateSelection(TextSelection(1, 3));
    controller.replaceText(1, 2, delta, TextSelection::collapsed(1 + delta.length()));
    const Document &document = controller.document();
    if (document.root().toDelta() != document.toDelta())
        fail("after the paste the tree and the operations differ", document.toDelta());
    if (document.length() != seed.length() - 2 + delta.length())
        fail("the paste did not take the selection's place", document.toDelta());
    if (controller.selection() != TextSelection::collapsed(1 + delta.length()))
        fail("the caret is not after the pasted content", document.toDelta());
}

} // namespace paste_fuzz
