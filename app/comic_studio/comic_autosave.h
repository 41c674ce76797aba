// app/comic_studio/comic_autosave.h: the comic studio's debounced whole-layout save. Every change
// hands over a snapshot; the newest one is sent 900 ms after the last change, one save at a time.
// A save refused as changed elsewhere pauses sending until the author has the two versions merged.
#pragma once

#include "protocol/records.h"

#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace brevadine::app {

using ComicSpreads = protocol::RecordList<protocol::ComicBookSpread>;

// What one save sends: the document (its updatedAt the base stamp), the studio's edit counter
// when the snapshot was made, and a deep copy of every spread.
struct ComicSnapshot
{
    protocol::ComicBookDocument document;
    qint64 revision = 0;
    ComicSpreads spreads;
};

// A copy in which every spread, page, panel and element is a record of its own; missing page,
// panel and element lists become empty ones. Order is kept everywhere.
[[nodiscard]] ComicSpreads copyComicSpreads(const ComicSpreads &spreads);

// Held by a shared pointer: a save under way keeps it alive after the studio went.
class ComicAutosave : public QObject, public std::enable_shared_from_this<ComicAutosave>
{
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<>(ComicSnapshot)>;
    static constexpr std::chrono::milliseconds kDelay{900};

    explicit ComicAutosave(Save onSave, std::chrono::milliseconds delay = kDelay);

    using Source = std::function<ComicSnapshot()>;

    // The snapshot replaces any pending one and the timer starts again, unless paused.
    void schedule(ComicSnapshot snapshot);
    // The same with the snapshot taken from source only when it is sent or settled, so that a run
    // of changes copies the layout once rather than once per change. source must stay callable
    // until then: its owner settles before it goes.
    void scheduleFrom(Source source);
    // A pending source gives its snapshot now and is let go.
    void settle();
    // Sends the pending snapshot now unless paused, already sending or nothing is pending.
    // Errors end in lastError, never in the caller.
    QCoro::Task<> flush();
    void pauseForConflict(ComicSnapshot snapshot);
    QCoro::Task<> resolveConflict(ComicSnapshot snapshot);
    void discardConflict();
    // Done once no save is under way (at once when none is).
    QCoro::Task<> idle();

    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] bool hasConflict() const { return m_conflict; }
    [[nodiscard]] bool hasPending() const { return m_pending.has_value() || m_source; }
    // The snapshot taken so far; one still in a source is taken by settle().
    [[nodiscard]] const std::optional<ComicSnapshot> &pending() const { return m_pending; }
    [[nodiscard]] bool isTimerArmed() const { return m_timer.isActive(); }
    [[nodiscard]] const std::exception_ptr &lastError() const { return m_lastError; }

Q_SIGNALS:
    void saveEnded();

private:
    Save m_onSave;
    QTimer m_timer;
    std::optional<ComicSnapshot> m_pending;
    Source m_source;   // newer than m_pending when set
    quint64 m_pendingSerial = 0;   // tells a snapshot scheduled during a save from the one sent
    std::exception_ptr m_lastError;
    bool m_saving = false;
    bool m_conflict = false;
};

// True when a save's error is the server's refusal over a newer stored version.
[[nodiscard]] bool isComicSaveConflict(const std::exception_ptr &error);

} // namespace brevadine::app
