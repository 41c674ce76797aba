// app/components/manuscript/scene_counts.h: the word and character counts a scene is saved with
// and the status bar shows. Both read the scene's plain text trimmed at both ends.
#pragma once

#include "richtext/document/document.h"

#include <QString>

#include <vector>

namespace brevadine::app {

// Pieces of the text split at every run of whitespace; 0 for an empty text.
[[nodiscard]] int countWords(const QString &plainText);
// UTF-16 units without the spaces (U+0020); line breaks and tabs inside the text count.
[[nodiscard]] int countCharacters(const QString &plainText);

// The two counts of a document kept in step with its changes: a change recounts only the lines
// it touched, so a key typed into a long scene costs what its paragraph costs. The counts equal
// countWords and countCharacters of the whole text after every change.
class SceneTally
{
public:
    void reset(const richtext::Document &document);   // counts the whole document
    // A change just made to the document the tally was reset to (or followed since).
    void applyChange(const richtext::Document &document, const richtext::Delta &change);

    [[nodiscard]] int words() const { return m_words; }
    [[nodiscard]] int characters() const;

private:
    // One line of the plain text, its newline included. No word runs over a newline, so the
    // document's words are the sum of its lines'; the whitespace that trimming takes off the
    // whole text is found at its ends.
    struct LineCounts
    {
        qsizetype length = 0;
        int words = 0;
        int nonSpaces = 0;       // units other than U+0020, the newline included
        bool blank = true;       // whitespace only
        int leadingOther = 0;    // whitespace other than U+0020 before its first word (all of it when blank)
        int trailingOther = 0;   // the same after its last word
    };
    static LineCounts countLine(const QString &text);

    std::vector<LineCounts> m_lines;
    int m_words = 0;
    int m_nonSpaces = 0;
};

} // namespace brevadine::app
