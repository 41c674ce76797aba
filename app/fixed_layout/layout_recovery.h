// app/fixed_layout/layout_recovery.h: the recovery copy of a comic or picture book's unsaved
// layout, kept as a scene's words are (app/local/recovery_copies.h). The studios save only
// online, so an edit made offline lives nowhere but in the studio until a save goes through:
// the copy follows the edits within kCopyDelay, stays until the layout is saved or the author
// drops it, and is offered back by the next studio to open the book after a run that ended with
// it unsaved.
#pragma once

#include "app/local/recovery_copies.h"
#include "app/state/visual_books.h"
#include "protocol/clock.h"
#include "protocol/values/uuid.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brevadine::app {

class CacheStore;
class ProviderContainer;

class LayoutRecovery
{
public:
    // Tighter than the studios' 900 ms autosave, as a scene's copy is tighter than its save.
    static constexpr std::chrono::milliseconds kCopyDelay{400};
    // The layout's text now, made on the cache's writer thread (so the callable holds copies);
    // none when nothing is unsaved.
    using Snapshot = std::function<std::optional<std::function<QString()>>()>;

    // The cache and clock come from the container; without a cache (a test's) nothing is kept.
    LayoutRecovery(ProviderContainer &container, KeptLayout kind, protocol::Uuid documentId, Snapshot snapshot);
    ~LayoutRecovery();
    LayoutRecovery(const LayoutRecovery &) = delete;
    LayoutRecovery &operator=(const LayoutRecovery &) = delete;

    // An edit: the copy is written within kCopyDelay, and at that rate while the edits go on.
    void noteEdit();
    // Writes the copy at once (over an offered one too: these are the newer words).
    void writeNow();
    // Saved, or dropped by the author: the copy goes, unless an offer waits for an answer.
    void discard();
    // The studio goes at its edit `revision`: what is unsaved is written as left, for the next
    // studio to offer, and the snapshot, which reads the studio, is let go.
    void leave(qint64 revision);
    // A save of `revision` landed after the studio went: the copy goes when that was its last edit.
    void landedAfterLeaving(qint64 revision);
    // A copy an earlier run left (or a studio closed with), whose text differs from what the
    // studio loaded (asked for only when there is one); a copy equal to it but for the server's
    // stamps was saved after all and goes. Until answered() the offered copy is neither written over nor removed.
    [[nodiscard]] std::optional<RecoveryCopy> offerFor(const std::function<QString()> &loaded);
    void answered();

private:
    void write(bool left);

    std::shared_ptr<CacheStore> m_store;
    protocol::Clock *m_clock = nullptr;
    KeptLayout m_kind;
    protocol::Uuid m_documentId;
    Snapshot m_snapshot;
    std::unique_ptr<protocol::ClockTimer> m_pending;
    bool m_offered = false;
    std::optional<qint64> m_leftAt;
};

// The text of a studio's copy: the document and its spreads as the server's records write them.
template<typename Document, typename Spread>
[[nodiscard]] QString layoutCopyText(const Document &document, const protocol::RecordList<Spread> &spreads);
// None when the text is not a layout's (a copy is a second chance, never a new fault).
template<typename Document, typename Spread>
[[nodiscard]] std::optional<VisualBookLayout<Document, Spread>> layoutFromCopyText(const QString &text);

} // namespace brevadine::app
