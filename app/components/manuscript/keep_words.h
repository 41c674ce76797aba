// app/components/manuscript/keep_words.h: the last saves of editors about to go with their host
// (the application ending, a sign-out, another project's workspace). Every dirty scene saves at
// once and the saves are waited for, up to a bound: a server that does not answer must not hold
// the desktop's logout. What is still unsaved then goes to the offline write queue, and what
// cannot be queued either stays as the scene's recovery copy in the cache.
#pragma once

#include "app/components/manuscript/document_editor_state.h"

#include <QCoroTask>
#include <QPointer>

#include <chrono>
#include <vector>

namespace brevadine::app {

// Long enough for a save over a slow connection, short enough for the few seconds a desktop
// gives a program to end at logout.
inline constexpr std::chrono::milliseconds kKeepWordsLimit{5'000};

QCoro::Task<> keepWords(std::vector<QPointer<DocumentEditorState>> editors, std::chrono::milliseconds limit = kKeepWordsLimit);

// The manuscript editors under a widget (a window, a tab's view) that hold unsaved words.
[[nodiscard]] std::vector<QPointer<DocumentEditorState>> editorsWithUnsavedWords(const QObject &root);

} // namespace brevadine::app
