// export/text/xml_text.cpp
#include "export/text/xml_text.h"

namespace brevadine::exporter {
namespace {

// Makes text fit for XML in one pass over its UTF-16 units, leaving out what XML 1.0 can't hold
// and replacing markup characters with entities. Surrogate pairs are dealt with first, so the
// later tests see single units.
bool isXmlControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

} // namespace

QString escapeXml(QStringView text, XmlQuotes quotes)
{
    QString escaped;
    // An eighth more room than the text leaves space for some entities before the string has to
    // grow.
    escaped.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A full pair is copied whole and its second half skipped; any surrogate that gets past
        // this test is therefore a lone one and is dropped below.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            escaped.append(text[i]).append(text[i + 1]);
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || isXmlControl(c))
            continue;
        switch (c) {
        case u'&': escaped.append(QLatin1String("&amp;")); break;
        case u'<': escaped.append(QLatin1String("&lt;")); break;
        case u'>': escaped.append(QLatin1String("&gt;")); break;
        case u'"':
            escaped.append(quotes == XmlQuotes::escape ? QStringLiteral("&quot;") : QStringLiteral("\""));
            break;
        default: escaped.append(QChar(c));
        }
    }
    return escaped;
}

} // namespace brevadine::exporter
