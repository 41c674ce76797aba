// app/state/navigation_state.h: the small app-wide containers through which views share view
// toggles and ask other views to navigate. A view never switches the main section itself: it
// sets a request, and the shell clears it and switches. All local to the device; the session
// reset leaves them alone.
#pragma once

#include "app/providers/providers.h"
#include "app/state/sections.h"
#include "common/lifetime_guard.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brevadine::app {

// A truth value that starts at its default, takes the stored one when the store answers, and
// flips at once on toggle; the write follows with the value current then.
class StoredToggleNotifier : public Notifier<bool>
{
public:
    StoredToggleNotifier(QString key, bool initial) : m_key(std::move(key)), m_initial(initial) {}
    bool build() override;
    void toggle();
private:
    QCoro::Task<> restore();
    QCoro::Task<> store();
    QString m_key;
    bool m_initial;
    common::LifetimeGuard m_alive;
};

class ShowSceneNamesNotifier final : public StoredToggleNotifier
{
public:
    ShowSceneNamesNotifier() : StoredToggleNotifier(QStringLiteral("show_scene_names"), true) {}
};

class TreeCollapsedNotifier final : public StoredToggleNotifier
{
public:
    TreeCollapsedNotifier() : StoredToggleNotifier(QStringLiteral("tree_collapsed"), false) {}
};

class DistractionFreeModeNotifier final : public Notifier<bool>
{
public:
    bool build() override { return false; }
    bool toggle();   // the new value
    void disable() { setState(false); }
};

// The unsaved changes of the world-node editors: true while any holds some. Each dirty editor
// leaves its save and its discard under a key of its own (its saves), so a load or save of one
// editor never clears another's.
class WorldBuildingGuardNotifier final : public Notifier<bool>
{
public:
    using SaveAction = std::function<QCoro::Task<>()>;
    using DiscardAction = std::function<void()>;
    bool build() override { return false; }
    void markDirty(const void *owner, SaveAction save, DiscardAction discard = {});
    void markClean(const void *owner);
    // Awaits every held save in turn, then clears the owners whose save left them clean.
    QCoro::Task<> saveAndClear();
    // Runs every held discard (the editors drop their edits) and clears.
    void discardAndClear();
    [[nodiscard]] bool holds(const void *owner) const;

private:
    struct Held
    {
        const void *owner;
        SaveAction save;
        DiscardAction discard;
    };
    void publish();
    std::vector<Held> m_held;
};

template<typename T>
class ValueNotifier : public Notifier<T>
{
public:
    T build() override { return T{}; }
    void set(T value) { this->setState(std::move(value)); }
};

class RequestedSectionNotifier final : public ValueNotifier<std::optional<BrevadineSection>>
{
public:
    void clear() { set(std::nullopt); }
};

class SocialSubSectionNotifier final : public ValueNotifier<SocialSubSection> {};

class RequestedWorldNodeNotifier final : public ValueNotifier<std::optional<protocol::Uuid>>
{
public:
    void clear() { set(std::nullopt); }
};

class ActiveSharedCollaborationNotifier final : public ValueNotifier<std::optional<protocol::BookCollaborator>>
{
public:
    void reset() { set(std::nullopt); }
};

struct AiEditorRequest
{
    std::optional<protocol::Uuid> sceneId;
    QString sceneTitle;
    QString text;
};

class AiEditorRequestNotifier final : public ValueNotifier<std::optional<AiEditorRequest>> {};

extern const NotifierProvider<ShowSceneNamesNotifier> showSceneNamesProvider;
extern const NotifierProvider<TreeCollapsedNotifier> treeCollapsedProvider;
extern const NotifierProvider<DistractionFreeModeNotifier> distractionFreeModeProvider;
extern const NotifierProvider<WorldBuildingGuardNotifier> worldBuildingGuardProvider;
extern const NotifierProvider<RequestedSectionNotifier> requestedSectionProvider;
extern const NotifierProvider<SocialSubSectionNotifier> socialSubSectionProvider;
extern const NotifierProvider<RequestedWorldNodeNotifier> requestedWorldNodeProvider;
extern const NotifierProvider<ActiveSharedCollaborationNotifier> activeSharedCollaborationProvider;
extern const NotifierProvider<AiEditorRequestNotifier> aiEditorRequestProvider;

class PreferenceStore;

// The open and closed state of tree views, per tree and scope, as a JSON array of texts under
// "tree_expansion_" + tree + "_" + scope.
class TreeExpansionService
{
public:
    static QCoro::Task<> save(PreferenceStore &store, QString treeId, QString scopeId, std::set<QString> ids);
    // Empty when nothing is stored; throws the decoding error when the text is no array of texts.
    static QCoro::Task<std::set<QString>> load(PreferenceStore &store, QString treeId, QString scopeId);
private:
    static QString key(const QString &treeId, const QString &scopeId);
};

} // namespace brevadine::app
