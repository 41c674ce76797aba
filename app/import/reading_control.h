// app/import/reading_control.h: the link between an import dialog and the parse it runs on a
// worker: the worker reports how far it is, the dialog reads that on a timer and may cancel; the
// worker then stops at its next step. Shared by both, so whichever ends first leaves it valid.
#pragma once

#include "import/import_limits.h"

#include <atomic>

namespace brevadine::app {

class ReadingControl : public importer::ParseControl
{
public:
    // On the worker: throws ImportCancelled once cancelled.
    void step(qint64 done, qint64 total) override
    {
        if (m_cancelled.load())
            throw importer::ImportCancelled();
        if (total > 0)
            m_permille.store(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    }
    void cancel() { m_cancelled.store(true); }
    [[nodiscard]] bool cancelled() const { return m_cancelled.load(); }
    // How far the work is, 0 to 100.
    [[nodiscard]] int percent() const { return m_permille.load() / 10; }

private:
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_permille = 0;
};

} // namespace brevadine::app
