// app/commands/command_actions.h: what the command bar's commands do once the bar has closed.
// Each takes the window behind the bar (its dialogs and messages belong there; checked after
// every wait, as the window may close meanwhile) and that window's container, which outlives it.
#pragma once

#include "app/commands/command_targets.h"
#include "app/providers/provider_container.h"
#include "app/state/sections.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace brevadine::app {

class CommandActions
{
public:
    // A message at the bottom of the window for 4 seconds; nothing without a window.
    static void message(QWidget *host, const QString &text);

    // The author's current project as a tree; none while loading, after a failure or without one.
    [[nodiscard]] static std::optional<protocol::Project> currentProject(ProviderContainer &container);
    // The active workspace tab; none without one.
    [[nodiscard]] static std::optional<ActiveTabTarget> activeTab(ProviderContainer &container);

    static void goTo(ProviderContainer &container, BrevadineSection section);
    // The Social tab first, then the section.
    static void goToSocial(ProviderContainer &container, SocialSubSection tab);

    static QCoro::Task<> newProject(QPointer<QWidget> host, ProviderContainer &container);
    // "Create a project first." without a current project; the dialog writes the task itself.
    static QCoro::Task<> newTask(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newBook(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newDraft(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newChapter(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newPart(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newScene(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newPictureBook(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newComicBook(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newScreenplay(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newMindMap(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newResearchBoard(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newNote(QPointer<QWidget> host, ProviderContainer &container);
    // The dialog, the store, the Workspace and the new item's tab; "Error creating ..." on failure.
    static QCoro::Task<> newPlot(QPointer<QWidget> host, ProviderContainer &container);
    static QCoro::Task<> newTimeline(QPointer<QWidget> host, ProviderContainer &container);
    // Nothing without a current project; else the dialog with `type` preset, the store, the
    // Workspace and the entry's tab (none for a folder); "Error creating node: ..." on failure.
    static QCoro::Task<> newWorldNode(QPointer<QWidget> host, ProviderContainer &container, protocol::WorldNodeType type);
};

} // namespace brevadine::app
