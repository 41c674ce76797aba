// app/state/scenes_held.cpp
#include "app/state/scenes_held.h"

namespace brevadine::app {

// Works on a copy and hands it to setState(), so the state changes as a whole.
void ScenesHeld::add(const protocol::Uuid &sceneId)
{
    HeldScenes next = state();
    ++next[sceneId];
    setState(std::move(next));
}

void ScenesHeld::remove(const protocol::Uuid &sceneId)
{
    // A remove without a matching add changes nothing and sets no state.
    if (!state().contains(sceneId))
        return;
    HeldScenes next = state();
    if (--next[sceneId] <= 0)
        next.remove(sceneId);
    setState(std::move(next));
}

const NotifierProvider<ScenesHeld> sceneConflictsWaitingProvider(QStringLiteral("sceneConflictsWaitingProvider"));
const NotifierProvider<ScenesHeld> unsavedScenesProvider(QStringLiteral("unsavedScenesProvider"));
const NotifierProvider<ScenesHeld> recoveryOffersShownProvider(QStringLiteral("recoveryOffersShownProvider"));

StudioDocumentHold::StudioDocumentHold(ProviderContainer &container, protocol::Uuid documentId)
    : m_container(container), m_documentId(std::move(documentId))
{
}

// Gives back whatever this studio still holds; the container must therefore outlive this object,
// which keeps only a reference to it.
StudioDocumentHold::~StudioDocumentHold() { publish(false, false); }

void StudioDocumentHold::publish(bool unsaved, bool conflict)
{
    const auto follow = [this](const NotifierProvider<ScenesHeld> &set, bool &held, bool now) {
        // The flag remembers whether this studio is already counted. Without it, publish(true,
        // false) at two refreshes would count the book twice, and the single remove at the end
        // would leave it held.
        if (held == now)
            return;
        held = now;
        if (now)
            set.notifier(m_container).add(m_documentId);
        else
            set.notifier(m_container).remove(m_documentId);
    };
    follow(unsavedScenesProvider, m_unsaved, unsaved);
    follow(sceneConflictsWaitingProvider, m_conflict, conflict);
}

} // namespace brevadine::app
