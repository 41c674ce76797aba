// bench/chapter_in_memory.h: a chapter for the manuscript's surface whose scene texts come from
// memory and whose saves go nowhere, opened offscreen as a DocumentEditor.
#pragma once

#include "app/components/manuscript/document_editor.h"
#include "app/state/project_state.h"

#include <QSize>
#include <QTemporaryDir>

#include <deque>
#include <memory>

namespace brevadine::bench {

// Paragraphs of 99 words, every tenth sentence in italics, as a scene's Delta JSON.
[[nodiscard]] QString sceneText(int scene, int words);
// The same words as plain text, paragraphs ending in a line break: what QTextEdit is given.
[[nodiscard]] QString scenePlainText(int words);

class ChapterInMemory
{
public:
    ChapterInMemory(int scenes, int wordsPerScene);
    // Shown at size; the scenes load from the event loop.
    [[nodiscard]] std::unique_ptr<app::DocumentEditor> open(QSize size);
    [[nodiscard]] bool allLoaded(app::DocumentEditor &view) const;
    [[nodiscard]] const protocol::Chapter &chapter() const { return m_chapter; }

private:
    QTemporaryDir m_prefs;
    std::deque<app::FutureProvider<std::optional<QString>>> m_contents;   // before the container that uses them
    app::ProviderContainer m_container;
    protocol::Chapter m_chapter;
};

} // namespace brevadine::bench
