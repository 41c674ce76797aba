// app/components/manuscript/footnotes.h: the one command that adds, edits and removes a footnote.
// A footnote is the inline attribute "footnote" on its passage, holding the note's text; it has
// no number and no id, and is saved, reloaded and exported with the scene.
#pragma once

#include "app/components/manuscript/document_editor_state.h"

#include <QCoroTask>

namespace brevadine::app {

// Asks for the note through the view's footnote dialog, prefilled with the note of the selection.
// Over a selection it sets the note on it, or removes it when the note is blank; at a caret it
// inserts an asterisk carrying the note. Nothing in a read-only editor.
QCoro::Task<> insertFootnote(DocumentEditorState &editor, richtext::RichController &controller);

} // namespace brevadine::app
