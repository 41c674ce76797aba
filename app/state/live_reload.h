// app/state/live_reload.h: the notifier that will receive the live project updates. For now it
// holds the own-save record: which entities this client saved in the last five seconds, so
// that the echo of its own save is not taken for a change made elsewhere.
#pragma once

#include "app/providers/providers.h"
#include "protocol/clock.h"
#include "protocol/values/uuid.h"

#include <QHash>

namespace brevadine::app {

struct LiveReloadState
{
};

class LiveReloadNotifier : public Notifier<LiveReloadState>
{
public:
    // Saved by this client when marked at most this long ago, inclusive.
    static constexpr qint64 kOwnSaveWindowMicroseconds = 5'000'000;

    LiveReloadState build() override;
    // Called first by every update action that the server will echo, with the echoed id.
    void markSelfSaved(const protocol::Uuid &id);
    [[nodiscard]] bool isSavedBySelf(const protocol::Uuid &id) const;

private:
    [[nodiscard]] qint64 nowMicroseconds() const;

    protocol::Clock *m_clock = nullptr;
    QHash<protocol::Uuid, qint64> m_ownSaves;   // id -> when marked; purged only by the next mark
};

extern const NotifierProvider<LiveReloadNotifier> liveReloadProvider;

} // namespace brevadine::app
