// export/work/output_progress.cpp
#include "export/work/output_progress.h"

#include <QCoreApplication>

namespace brevadine::exporter {

void OutputProgress::throwIfCancelled() const
{
    if (m_cancelled)
        throw OutputCancelled();
}

void OutputProgress::step(OutputStage stage, int done, int total) const
{
    if (!report(stage, done, total))
        throw OutputCancelled();
}

bool OutputProgress::report(OutputStage stage, int done, int total) const
{
    if (m_cancelled)
        return false;
    if (!m_shown || !QCoreApplication::instance())
        return true;
    // Posted to the application object, which outlives every screen; the watcher is asked there.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [watcher = m_watcher, shown = m_shown, stage, done, total] {
        if (watcher)
            shown(stage, done, total);
    }, Qt::QueuedConnection);
    return true;
}

} // namespace brevadine::exporter
