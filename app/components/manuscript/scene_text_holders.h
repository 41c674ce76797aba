// app/components/manuscript/scene_text_holders.h: which open editor of this device holds the
// newest text of each scene. A scene can show in two editors at once (its own tab and its
// chapter's), each with a document of its own, while the device keeps one base per scene: two
// copies typed into apart would be saved over each other unseen. So the editor that takes the
// keyboard in a scene first takes the newest text from the one that has it, and with it any
// unsaved words: at most one editor of the device holds them.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace brevadine::app {

class DocumentEditorState;

class SceneTextHolders : public QObject
{
    Q_OBJECT
public:
    // `holder`'s text of the scene changed (an edit, or a text read from the server) and is the
    // newest now: the version it holds.
    quint64 changed(const protocol::Uuid &sceneId, DocumentEditorState *holder);
    struct Newest
    {
        DocumentEditorState *holder = nullptr;
        quint64 version = 0;
    };
    // None while no open editor holds the scene's newest text.
    [[nodiscard]] std::optional<Newest> newest(const protocol::Uuid &sceneId) const;
    // A scene made offline got its server id.
    void renamed(const protocol::Uuid &from, const protocol::Uuid &to);

    // The saves of a scene on their way to the server, from any of its editors: one at a time, so
    // that each goes on the base the one before it made, never beside it on the same one.
    [[nodiscard]] int savesOnTheirWay(const protocol::Uuid &sceneId) const { return m_savesOnTheirWay.value(sceneId); }
    void saveSent(const protocol::Uuid &sceneId) { ++m_savesOnTheirWay[sceneId]; }
    void saveEnded(const protocol::Uuid &sceneId);

Q_SIGNALS:
    void aSaveEnded();

private:
    struct Entry
    {
        QPointer<DocumentEditorState> holder;
        quint64 version = 0;
    };
    QHash<protocol::Uuid, Entry> m_newest;
    QHash<protocol::Uuid, int> m_savesOnTheirWay;
    quint64 m_lastVersion = 0;
};

extern const Provider<std::shared_ptr<SceneTextHolders>> sceneTextHoldersProvider;

} // namespace brevadine::app
