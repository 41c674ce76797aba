// app/components/manuscript/scene_counts.h: the word and character counts a scene is saved with
// and the status bar shows. Both read the scene's plain text trimmed at both ends.
#pragma once

#include <QString>

namespace brevadine::app {

// Pieces of the text split at every run of whitespace; 0 for an empty text.
[[nodiscard]] int countWords(const QString &plainText);
// UTF-16 units without the spaces (U+0020); line breaks and tabs inside the text count.
[[nodiscard]] int countCharacters(const QString &plainText);

} // namespace brevadine::app
