// app/state/scene_bases.h: per scene, the server's last-updated stamp of the text this device
// writes over. A save names it, and the server refuses a save based on an older copy than its
// own: two devices never write over each other's words unseen. The stamps are kept on the
// device beside the cached text, so that a save made after an offline restart is checked
// against the copy the editor shows, not taken for a change made elsewhere nor let through.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace brevadine::app {

class CacheStore;

class SceneBases
{
public:
    // Without a store the stamps live as long as the object (views tested alone).
    explicit SceneBases(std::shared_ptr<CacheStore> store = nullptr);

    // The stamp read from the server just before the scene text it sent; a save landing between
    // the two reads makes the stamp older than the text, which asks once too often, never too late.
    void noteRead(const protocol::Uuid &sceneId, std::optional<QString> stamp);
    // The editor shows the text last read: what it saves is based on that read's stamp.
    void adoptRead(const protocol::Uuid &sceneId);
    // This device's own save (online, or its queued save replayed) made the stamp.
    void set(const protocol::Uuid &sceneId, QString stamp);
    // None when no read of the server's text was adopted; protocol::noTextYetStamp() when the
    // text shown was read while the server held none.
    [[nodiscard]] std::optional<QString> of(const protocol::Uuid &sceneId) const;
    // Whether the server's text last read is the one the shown text is based on; none when that
    // cannot be told (nothing based on a stamp yet, or no read since).
    [[nodiscard]] std::optional<bool> lastReadIsBase(const protocol::Uuid &sceneId) const;

private:
    // What a scene's file holds; read once per scene, before its first use.
    struct Stamps
    {
        bool readNoted = false;              // a read not adopted yet
        std::optional<QString> read;         // its stamp; none when the server had no text
        std::optional<QString> based;
    };
    Stamps &stampsOf(const protocol::Uuid &sceneId) const;
    void store(const protocol::Uuid &sceneId, const Stamps &stamps) const;

    std::shared_ptr<CacheStore> m_store;
    mutable QHash<protocol::Uuid, Stamps> m_stamps;
};

extern const Provider<std::shared_ptr<SceneBases>> sceneBasesProvider;

} // namespace brevadine::app
