// app/components/manuscript/keep_words.cpp
#include "app/components/manuscript/keep_words.h"

#include <QCoroTimer>
#include <QTimer>

#include <memory>

namespace brevadine::app {
namespace {

// One editor's saves; the gate fires at once when the last of them ends.
QCoro::Task<> saveAndCount(QPointer<DocumentEditorState> editor, std::shared_ptr<int> underWay, QPointer<QTimer> gate)
{
    try {
        if (editor)
            co_await editor->saveAll();
    } catch (const std::exception &) {
        // saveAll keeps the words in the scene whatever happens; what is left is queued below.
    }
    if (--*underWay == 0 && gate)
        gate->start(0);
}

} // namespace

QCoro::Task<> keepWords(std::vector<QPointer<DocumentEditorState>> editors, std::chrono::milliseconds limit)
{
    std::erase_if(editors, [](const QPointer<DocumentEditorState> &editor) { return !editor; });
    if (!editors.empty()) {
        auto gate = std::make_unique<QTimer>();
        gate->setSingleShot(true);
        gate->start(limit);
        auto underWay = std::make_shared<int>(int(editors.size()));
        const QPointer<QTimer> watched = gate.get();
        for (const QPointer<DocumentEditorState> &editor : editors)
            saveAndCount(editor, underWay, watched);   // runs on by itself
        co_await gate.get();   // the timer itself: awaiting its private signal binds a null tag
    }
    // Past the bound, or refused: the offline queue keeps the words and sends them later.
    for (const QPointer<DocumentEditorState> &editor : editors)
        if (editor && editor->hasUnsavedChanges())
            co_await editor->queueUnsaved();
}

std::vector<QPointer<DocumentEditorState>> editorsWithUnsavedWords(const QObject &root)
{
    std::vector<QPointer<DocumentEditorState>> found;
    for (DocumentEditorState *editor : root.findChildren<DocumentEditorState *>())
        if (editor->hasUnsavedChanges())
            found.emplace_back(editor);
    return found;
}

} // namespace brevadine::app
