// app/state/live_reload.cpp
#include "app/state/live_reload.h"

#include "app/local/clock_provider.h"

namespace brevadine::app {

const NotifierProvider<LiveReloadNotifier> liveReloadProvider(QStringLiteral("liveReloadProvider"));

LiveReloadState LiveReloadNotifier::build()
{
    m_clock = ref().read(clockProvider);
    return {};
}

qint64 LiveReloadNotifier::nowMicroseconds() const
{
    return m_clock->currentTime().microsecondsSinceEpoch();
}

void LiveReloadNotifier::markSelfSaved(const protocol::Uuid &id)
{
    const qint64 now = nowMicroseconds();
    m_ownSaves.insert(id, now);
    m_ownSaves.removeIf([now](const auto &entry) { return now - entry.value() > kOwnSaveWindowMicroseconds; });
}

bool LiveReloadNotifier::isSavedBySelf(const protocol::Uuid &id) const
{
    const auto it = m_ownSaves.constFind(id);
    return it != m_ownSaves.cend() && nowMicroseconds() - it.value() <= kOwnSaveWindowMicroseconds;
}

} // namespace brevadine::app
