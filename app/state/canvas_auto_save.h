// app/state/canvas_auto_save.h: the on/off switches of automatic saving in the mind-map and
// research-board editors, kept in the device preferences. On until the stored value is read.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"

#include <QString>

namespace brevadine::app {

class CanvasAutoSaveNotifier : public Notifier<bool>
{
public:
    explicit CanvasAutoSaveNotifier(QString preferenceKey) : m_key(std::move(preferenceKey)) {}
    bool build() override;
    // Visible at once; completes when the preference is written.
    QCoro::Task<> setEnabled(bool enabled);

private:
    QCoro::Task<> loadFromPrefs(common::LifetimeToken alive);
    QString m_key;
};

class MindMapAutoSaveNotifier final : public CanvasAutoSaveNotifier
{
public:
    MindMapAutoSaveNotifier() : CanvasAutoSaveNotifier(QStringLiteral("mind_map_auto_save_enabled")) {}
};

class ResearchBoardAutoSaveNotifier final : public CanvasAutoSaveNotifier
{
public:
    ResearchBoardAutoSaveNotifier() : CanvasAutoSaveNotifier(QStringLiteral("research_board_auto_save_enabled")) {}
};

extern const NotifierProvider<MindMapAutoSaveNotifier> mindMapAutoSaveProvider;
extern const NotifierProvider<ResearchBoardAutoSaveNotifier> researchBoardAutoSaveProvider;

} // namespace brevadine::app
