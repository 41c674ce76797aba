// app/state/scenes_held.h: the scenes (and the comic and picture books) whose words the open
// editors hold and the server has not got: those whose refused save waits on the author's answer
// to a conflict, and those with edits not saved yet. The top bar reads both so that it never says
// "Auto-saved" over them.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QHash>

namespace brevadine::app {

// Each scene with the number of open editors that hold it so: a scene tab and a chapter tab can
// both hold it.
using HeldScenes = QHash<protocol::Uuid, int>;

class ScenesHeld final : public Notifier<HeldScenes>
{
public:
    HeldScenes build() override { return {}; }
    void add(const protocol::Uuid &sceneId);
    void remove(const protocol::Uuid &sceneId);   // one editor's; the scene goes with its last
};
extern const NotifierProvider<ScenesHeld> sceneConflictsWaitingProvider;
extern const NotifierProvider<ScenesHeld> unsavedScenesProvider;
// The scenes whose recovery copy an open editor offers to the author: it is offered there only,
// so that the words cannot be taken twice.
extern const NotifierProvider<ScenesHeld> recoveryOffersShownProvider;

// One studio's hold on its book in the two sets above, given back when the studio goes.
class StudioDocumentHold
{
public:
    StudioDocumentHold(ProviderContainer &container, protocol::Uuid documentId);
    ~StudioDocumentHold();
    StudioDocumentHold(const StudioDocumentHold &) = delete;
    StudioDocumentHold &operator=(const StudioDocumentHold &) = delete;
    void publish(bool unsaved, bool conflict);   // cheap when nothing changed: called at every refresh
private:
    ProviderContainer &m_container;
    protocol::Uuid m_documentId;
    bool m_unsaved = false;
    bool m_conflict = false;
};

} // namespace brevadine::app
