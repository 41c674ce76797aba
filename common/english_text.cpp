// common/english_text.cpp
#include "common/english_text.h"

#include <QStringList>

namespace brevadine::common {

QString withIndefiniteArticle(const QString &phrase)
{
    const QString trimmed = phrase.trimmed();
    if (trimmed.isEmpty())
        return phrase;
    const QString firstWord = trimmed.section(u' ', 0, 0).toLower();
    if (firstWord == u"a" || firstWord == u"an" || firstWord == u"the")
        return phrase;
    // By the first letter: good enough for genres and settings; "an hour" or "a unicorn" are rare here.
    const bool vowel = QStringLiteral("aeiou").contains(trimmed.front().toLower());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + phrase;
}

QString withoutFullStop(QString sentence)
{
    while (sentence.endsWith(u'.') && !sentence.endsWith(QStringLiteral("...")))
        sentence.chop(1);
    return sentence;
}

} // namespace brevadine::common
