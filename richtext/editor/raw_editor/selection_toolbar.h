// richtext/editor/raw_editor/selection_toolbar.h: the toolbar of an editor's selection, its context
// menu: Cut, Copy, Paste and Select all as the editor offers them. Its buttons never take focus, so
// pressing one leaves the editor focused and its selection in place.
#pragma once

#include <QFrame>
#include <QPointer>

namespace brevadine::richtext {

class RichRawEditor;

class EditorSelectionToolbar : public QFrame
{
    Q_OBJECT
public:
    EditorSelectionToolbar(RichRawEditor &editor, QWidget *parent);

private:
    QPointer<RichRawEditor> m_editor;
};

} // namespace brevadine::richtext
