// export/project/export_names.cpp
#include "export/project/export_names.h"

namespace brevadine::exporter {
namespace {

// Builds names for exported folders and files from typed text. Cleaning comes first, then the
// fallback, then the device name check, so a fallback is checked as well. FolderNames remembers
// what it has handed out, so one instance must serve one folder throughout.
bool exportNamesIsForbidden(QChar c)
{
    return c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c);
}

QString withoutTrailingDotsAndBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'.' || text[end - 1] == u' '))
        --end;
    text.truncate(end);
    return text;
}

bool isDeviceName(const QString &name)
{
    // Only the part before the first dot counts, so "lpt1.notes" is compared as "LPT1".
    const QString base = name.section(u'.', 0, 0).trimmed().toUpper();   // Windows ignores the extension
    if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL")
        return true;
    return base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) && base[3] >= u'1' && base[3] <= u'9';
}

} // namespace

QString sanitizeName(const QString &text, const QString &fallback)
{
    QString blanked = text;
    for (QChar &c : blanked) {
        if (exportNamesIsForbidden(c))
            c = u' ';
    }
    QString name = withoutTrailingDotsAndBlanks(blanked.simplified());
    if (name.isEmpty())
        name = fallback;
    return isDeviceName(name) ? u'_' + name : name;
}

QString positionPrefix(qsizetype position)
{
    return QString::number(position).rightJustified(2, u'0') + QLatin1String(" - ");
}

QString FolderNames::unique(const QString &name)
{
    QString candidate = name;
    // Suffixed candidates are checked too: with "Draft" and "draft (2)" taken, "draft" becomes
    // "draft (3)".
    for (int counter = 2; m_used.contains(candidate.toLower()); ++counter)
        candidate = name + QLatin1String(" (") + QString::number(counter) + u')';
    m_used.insert(candidate.toLower());
    return candidate;
}

} // namespace brevadine::exporter
