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

// The world-node editor's unsaved changes, and its save action.
class WorldBuildingGuardNotifier final : public Notifier<bool>
{
public:
    using SaveAction = std::function<QCoro::Task<>()>;
    bool build() override { return false; }
    void markDirty(SaveAction save);
    void markClean();
    // Awaits the held save action, then clears; a failed save keeps the guard and the action.
    QCoro::Task<> saveAndClear();
private:
    SaveAction m_save;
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
