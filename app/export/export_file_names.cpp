// app/export/export_file_names.cpp
#include "app/export/export_file_names.h"

namespace brevadine::app {

QString safeTitle(const QString &title, const QString &fallback)
{
    static const QString kForbidden = QStringLiteral("<>:\"/\\|?*");
    QString kept;
    kept.reserve(title.size());
    for (const QChar each : title)
        if (each.unicode() >= 0x20 && !kForbidden.contains(each))
            kept.append(each);
    kept = kept.trimmed();
    return kept.isEmpty() ? fallback : kept;
}

} // namespace brevadine::app
