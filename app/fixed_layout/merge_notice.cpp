// app/fixed_layout/merge_notice.cpp
#include "app/fixed_layout/merge_notice.h"

#include <QCoreApplication>

namespace brevadine::app {

// Builds the notice in two steps: a first part that says whose version stood, left without its
// full stop, and then an ending that either mentions the copy or is only the full stop.
QString layoutMergeNotice(bool mineKept, bool copyKept)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("LayoutMergeNotice", text); };
    QString text = mineKept ? tr("Merged with the version saved elsewhere. Where both changed an item, yours was kept")
                            : tr("Merged with the version saved elsewhere. Where both changed an item, the latest was kept");
    if (copyKept)
        text += mineKept ? tr("; the other's words are in a copy beside it.") : tr("; your words are in a copy beside it.");
    else
        text += u'.';
    return text;
}

} // namespace brevadine::app
