// app/state/scene_bases.h: per scene, the server's last-updated stamp of the text this device
// writes over. A save names it, and the server refuses a save based on an older copy than its
// own: two devices never write over each other's words unseen.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace brevadine::app {

class SceneBases
{
public:
    // The stamp read from the server just before the scene text it sent; a save landing between
    // the two reads makes the stamp older than the text, which asks once too often, never too late.
    void noteRead(const protocol::Uuid &sceneId, std::optional<QString> stamp);
    // The editor shows the text last read: what it saves is based on that read's stamp.
    void adoptRead(const protocol::Uuid &sceneId);
    // This device's own save (online, or its queued save replayed) made the stamp.
    void set(const protocol::Uuid &sceneId, QString stamp);
    [[nodiscard]] std::optional<QString> of(const protocol::Uuid &sceneId) const;

private:
    QHash<protocol::Uuid, std::optional<QString>> m_read;
    QHash<protocol::Uuid, QString> m_based;
};

extern const Provider<std::shared_ptr<SceneBases>> sceneBasesProvider;

} // namespace brevadine::app
