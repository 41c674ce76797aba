// app/components/manuscript/scene_recovery.cpp
#include "app/components/manuscript/scene_recovery.h"

#include "app/local/cache_store.h"
#include "app/local/recovery_copies.h"
#include "richtext/document/stored_format.h"

#include <QCoreApplication>
#include <QDebug>

namespace brevadine::app {

using protocol::Uuid;

SceneRecovery::SceneRecovery(std::shared_ptr<CacheStore> store, protocol::Clock &clock, Snapshot snapshot)
    : m_store(std::move(store)), m_clock(clock), m_snapshot(std::move(snapshot))
{}

SceneRecovery::~SceneRecovery() = default;

void SceneRecovery::noteEdit(const Uuid &sceneId)
{
    if (!m_store || m_pending.contains(sceneId))
        return;   // one write is due already and takes this edit with it
    m_pending[sceneId] = m_clock.startTimer(kCopyDelay - kWriteAllowance, [this, sceneId] {
        m_pending.erase(sceneId);   // as the autosave does: a timer may go from its own callback
        write(sceneId);
    });
}

void SceneRecovery::writeNow(const Uuid &sceneId)
{
    // The words could go nowhere else: they are the newer of the two.
    m_pending.erase(sceneId);
    m_offered.erase(sceneId);
    write(sceneId);
}

void SceneRecovery::write(const Uuid &sceneId)
{
    // An offered copy is kept over the words typed beside it: those are saved or queued within
    // the autosave's pause, and only a crash before then would want their copy.
    if (!m_store || m_offered.contains(sceneId))
        return;
    std::optional<SceneText> text = m_snapshot(sceneId);
    if (!text)
        return;
    try {
        writeRecoveryCopy(*m_store, sceneId,
                          [operations = std::move(text->operations)] {
                              return QString::fromStdString(richtext::writeStoredDelta(operations.toDelta()));
                          },
                          std::move(text->place));
    } catch (const std::exception &error) {
        // The autosave still runs; only the second chance is missing.
        qWarning().noquote() << QStringLiteral("Could not keep a scene's recovery copy: ") + QString::fromUtf8(error.what());
    }
}

void SceneRecovery::discard(const Uuid &sceneId)
{
    m_pending.erase(sceneId);
    if (m_store && !m_offered.contains(sceneId))
        removeRecoveryCopy(*m_store, sceneId);
}

void SceneRecovery::answered(const Uuid &sceneId)
{
    m_offered.erase(sceneId);
}

std::optional<RecoveryCopy> SceneRecovery::offerFor(const Uuid &sceneId, const std::function<QString()> &loaded)
{
    if (!m_store)
        return std::nullopt;
    const std::optional<RecoveryCopy> copy = readRecoveryCopy(*m_store, sceneId);
    if (!copy || copy->writtenBy == QCoreApplication::applicationPid())
        return std::nullopt;   // another editor of this run is typing there
    if (copy->content == loaded()) {
        removeRecoveryCopy(*m_store, sceneId);
        return std::nullopt;
    }
    m_offered.insert(sceneId);
    return copy;
}

} // namespace brevadine::app
