// import/import_limits.cpp
#include "import/import_limits.h"

namespace brevadine::importer {

QString tooLargeMessage(qint64 limitBytes)
{
    // Shifting by 20 bits turns bytes into megabytes of 1,048,576 bytes and drops any fraction:
    // kMaxRtfBytes shows as 256, and a limit under one megabyte would show as 0.
    return QStringLiteral("The file is too large to import (more than %1 MB).").arg(limitBytes >> 20);
}

QString sectionTooLargeMessage(const QString &title)
{
    return QStringLiteral("The section \u201C%1\u201D is too large to save as one scene (more than %2 MB); split it and import the parts.")
        .arg(title)
        .arg(kMaxSceneSaveBytes >> 20);
}

QString tooManySectionsMessage()
{
    return QStringLiteral("The file has more than %1 sections (headings or rules); split it and import the parts.").arg(kMaxSections);
}

} // namespace brevadine::importer
