// app/state/your_version_name.cpp
#include "app/state/your_version_name.h"

#include <QObject>

namespace brevadine::app {

// The comparison is case-sensitive and exact. With "Map (your version)" and "Map (your version 2)"
// both taken, "Map" becomes "Map (your version 3)".
QString yourVersionName(const QString &name, const QStringList &taken)
{
    const QString first = QObject::tr("%1 (your version)").arg(name);
    if (!taken.contains(first))
        return first;
    // Numbering starts at 2 because the unnumbered name counts as the first copy.
    for (int number = 2;; ++number) {
        const QString numbered = QObject::tr("%1 (your version %2)").arg(name).arg(number);
        if (!taken.contains(numbered))
            return numbered;
    }
}

} // namespace brevadine::app
