// export/project/export_names.cpp
#include "export/project/export_names.h"

#include <QRegularExpression>

namespace brevadine::exporter {
namespace {

bool isForbidden(QChar c)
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
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString base = name.section(u'.', 0, 0).trimmed();   // Windows ignores the extension
    return device.match(base).hasMatch();
}

} // namespace

QString sanitizeName(const QString &text, const QString &fallback)
{
    QString blanked = text;
    for (QChar &c : blanked) {
        if (isForbidden(c))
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
    for (int counter = 2; m_used.contains(candidate.toLower()); ++counter)
        candidate = name + QLatin1String(" (") + QString::number(counter) + u')';
    m_used.insert(candidate.toLower());
    return candidate;
}

} // namespace brevadine::exporter
