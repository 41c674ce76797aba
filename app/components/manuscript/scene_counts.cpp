// app/components/manuscript/scene_counts.cpp
#include "app/components/manuscript/scene_counts.h"

namespace brevadine::app {

using richtext::Line;

int countWords(const QString &plainText)
{
    const QString text = plainText.trimmed();
    if (text.isEmpty())
        return 0;
    int words = 1;
    for (qsizetype at = 0; at < text.size(); ++at)
        if (text[at].isSpace() && !text[at - 1].isSpace())   // trimmed: a space is never first
            ++words;
    return words;
}

int countCharacters(const QString &plainText)
{
    const QString text = plainText.trimmed();
    return int(text.size() - text.count(u' '));
}

SceneTally::LineCounts SceneTally::countLine(const QString &text)
{
    LineCounts counts;
    counts.length = text.size();
    bool inWord = false;
    int otherSpaces = 0;   // whitespace other than U+0020 since the last word
    for (const QChar unit : text) {
        if (unit != u' ')
            ++counts.nonSpaces;
        if (unit.isSpace()) {
            inWord = false;
            if (unit != u' ')
                ++otherSpaces;
            continue;
        }
        if (!inWord) {
            ++counts.words;
            inWord = true;
        }
        if (counts.blank) {
            counts.blank = false;
            counts.leadingOther = otherSpaces;
        }
        otherSpaces = 0;
    }
    if (counts.blank)
        counts.leadingOther = otherSpaces;
    counts.trailingOther = otherSpaces;
    return counts;
}

void SceneTally::reset(const richtext::Document &document)
{
    m_lines.clear();
    m_words = 0;
    m_nonSpaces = 0;
    for (const Line *line = document.queryChild(0).line; line; line = line->nextLine()) {
        m_lines.push_back(countLine(line->toPlainText()));
        m_words += m_lines.back().words;
        m_nonSpaces += m_lines.back().nonSpaces;
    }
}

void SceneTally::applyChange(const richtext::Document &document, const richtext::Delta &change)
{
    // The span whose text changed, in the text before (start, oldEnd) and after (start, newEnd):
    // formats leave the text as it was.
    qsizetype oldAt = 0, newAt = 0;
    std::optional<qsizetype> start;
    qsizetype oldEnd = 0, newEnd = 0;
    for (const richtext::Operation &operation : change.operations()) {
        if (operation.isRetain()) {
            oldAt += operation.length();
            newAt += operation.length();
            continue;
        }
        if (!start)
            start = oldAt;
        if (operation.isInsert())
            newAt += operation.length();
        else
            oldAt += operation.length();
        oldEnd = oldAt;
        newEnd = newAt;
    }
    if (!start)
        return;
    if (m_lines.empty()) {
        reset(document);
        return;
    }
    // The old lines the span touches: the one that holds its start up to the one that holds the
    // unit after it, which a deleted newline joins to the lines before.
    size_t first = 0;
    qsizetype firstStart = 0;
    while (first + 1 < m_lines.size() && firstStart + m_lines[first].length <= *start)
        firstStart += m_lines[first++].length;
    size_t last = first;
    qsizetype lastEnd = firstStart + m_lines[first].length;
    while (last + 1 < m_lines.size() && lastEnd <= oldEnd)
        lastEnd += m_lines[++last].length;

    std::vector<LineCounts> counted;
    const qsizetype end = lastEnd + (newEnd - oldEnd);
    qsizetype at = firstStart;
    for (const Line *line = document.queryChild(firstStart).line; line && at < end; line = line->nextLine()) {
        counted.push_back(countLine(line->toPlainText()));
        at += counted.back().length;
    }
    for (size_t i = first; i <= last; ++i) {
        m_words -= m_lines[i].words;
        m_nonSpaces -= m_lines[i].nonSpaces;
    }
    for (const LineCounts &line : counted) {
        m_words += line.words;
        m_nonSpaces += line.nonSpaces;
    }
    m_lines.erase(m_lines.begin() + qsizetype(first), m_lines.begin() + qsizetype(last) + 1);
    m_lines.insert(m_lines.begin() + qsizetype(first), counted.begin(), counted.end());
}

int SceneTally::characters() const
{
    // Trimming takes the whitespace before the first word and after the last; of it only what is
    // not U+0020 was counted. Blank lines at either end are few, so the walks are short.
    int trimmed = 0;
    size_t head = 0;
    for (; head < m_lines.size() && m_lines[head].blank; ++head)
        trimmed += m_lines[head].leadingOther;
    if (head == m_lines.size())
        return 0;
    trimmed += m_lines[head].leadingOther;
    size_t tail = m_lines.size() - 1;
    for (; m_lines[tail].blank; --tail)
        trimmed += m_lines[tail].trailingOther;
    trimmed += m_lines[tail].trailingOther;
    return m_nonSpaces - trimmed;
}

} // namespace brevadine::app
