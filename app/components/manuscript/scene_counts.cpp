// app/components/manuscript/scene_counts.cpp
#include "app/components/manuscript/scene_counts.h"

namespace brevadine::app {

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

} // namespace brevadine::app
