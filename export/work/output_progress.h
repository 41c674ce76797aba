// export/work/output_progress.h: what a long output run tells the screen that started it, and the
// author's Cancel on its way back to the worker that does the work.
#pragma once

#include "export/errors.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>

namespace brevadine::exporter {

// Thrown on the worker at the first step after Cancel: the run ends and writes nothing more.
class OutputCancelled : public ExportError
{
public:
    OutputCancelled() : ExportError(QStringLiteral("Cancelled.")) {}
};

enum class OutputStage { checking, drawing, packing };

// Shared by the screen (which cancels and hears of steps) and the worker (which reports steps).
class OutputProgress
{
public:
    using Shown = std::function<void(OutputStage stage, int done, int total)>;

    OutputProgress() = default;   // nobody hears; cancel() still stops the run
    // shown hears of each step on the interface thread, for as long as watcher lives.
    OutputProgress(QObject *watcher, Shown shown) : m_watcher(watcher), m_shown(std::move(shown)) {}

    void cancel() { m_cancelled = true; }
    [[nodiscard]] bool cancelled() const { return m_cancelled; }

    // From any thread: throws OutputCancelled once cancelled, else passes the step on.
    void step(OutputStage stage, int done, int total) const;
    // The same without throwing, for a loop that must first wait for its helpers: false once cancelled.
    [[nodiscard]] bool report(OutputStage stage, int done, int total) const;
    void throwIfCancelled() const;

private:
    std::atomic_bool m_cancelled = false;
    QPointer<QObject> m_watcher;   // read only on the interface thread, inside the posted call
    Shown m_shown;
};

} // namespace brevadine::exporter
