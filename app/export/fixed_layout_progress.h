// app/export/fixed_layout_progress.h: the window over a comic or picture studio while its output
// is checked and made on workers: what step it is at, how far it has come, and Cancel.
#pragma once

#include "export/fixed_layout/output_run.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <type_traits>

class QWidget;

namespace brevadine::app {

class BrevadineDialog;
class ProviderContainer;

// Shown at once over host's window; closed when this is destroyed. Closing it any other way
// (Cancel, the close button, Escape, the window going) cancels the run.
class FixedLayoutProgress
{
public:
    FixedLayoutProgress(ProviderContainer &container, QWidget *host, const QString &title);
    ~FixedLayoutProgress();
    FixedLayoutProgress(const FixedLayoutProgress &) = delete;
    FixedLayoutProgress &operator=(const FixedLayoutProgress &) = delete;

    // The run the output's steps share: these pictures and this window's progress and Cancel.
    [[nodiscard]] exporter::OutputRun run(std::shared_ptr<exporter::DecodedImages> images) const { return {std::move(images), m_progress}; }
    // OutputCancelled once the author cancelled or closed the window, even if the step awaited
    // finished before its worker heard of it.
    void throwIfCancelled() const;

private:
    QPointer<BrevadineDialog> m_dialog;
    std::shared_ptr<exporter::OutputProgress> m_progress;
    bool m_shown = false;
    std::shared_ptr<bool> m_finished;   // set before the window is closed from here: no Cancel then
};

// One step of an output (a check, a writer) under its own progress window: the step is handed
// the run and awaited; a Cancel meanwhile ends it with OutputCancelled, even if the step's
// worker finished first.
template <typename Result>
QCoro::Task<Result> runWithFixedLayoutProgress(ProviderContainer &container, QWidget *host, QString title,
                                               std::shared_ptr<exporter::DecodedImages> pictures,
                                               std::function<QCoro::Task<Result>(exporter::OutputRun)> step)
{
    const FixedLayoutProgress progress(container, host, title);
    QCoro::Task<Result> running = step(progress.run(std::move(pictures)));
    if constexpr (std::is_void_v<Result>) {
        co_await std::move(running);
        progress.throwIfCancelled();
    } else {
        Result result = co_await std::move(running);
        progress.throwIfCancelled();
        co_return result;
    }
}

} // namespace brevadine::app
