// app/writing_panels/toolbar_preferences.h: what every writing toolbar remembers: the tool, whether
// its panel is open and whether the rail is collapsed. The run keeps the last values in memory, so a
// toolbar made anew shows the author's layout in its first frame; the preference store keeps them
// across runs and answers later.
#pragma once

#include "app/providers/providers.h"
#include "app/state/preference_store.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace brevadine::app {

inline const QString kToolbarRailCollapsedKey = QStringLiteral("toolbar_rail_collapsed");
inline const QString kToolbarActiveToolKey = QStringLiteral("toolbar_active_tool");
inline const QString kToolbarPanelOpenKey = QStringLiteral("toolbar_panel_open");

// The last values of this run, empty at its start.
struct ToolbarMemory
{
    std::optional<bool> railCollapsed;
    std::optional<qint64> activeToolIndex;
    std::optional<bool> panelOpen;
};

// One per container: every writing toolbar of the run shares it.
extern const Provider<std::shared_ptr<ToolbarMemory>> toolbarMemoryProvider;

struct StoredToolbarLayout
{
    bool railCollapsed = false;
    std::optional<qint64> activeToolIndex;   // none: the tool stays as it is
    bool panelOpen = true;
};

// Absent values read as the default rail, no tool and an open panel; a failing store throws.
QCoro::Task<StoredToolbarLayout> readToolbarLayout(std::shared_ptr<PreferenceStore> store, bool defaultRailCollapsed);
// Fills an empty run memory from the store, before a restored tab makes the first toolbar: its
// first frame then shows the stored layout instead of sliding the panel in over the restored
// text. Only what is stored is taken, but an absent panel value counts as open, as above; a
// memory this run has already filled stays. A failing store leaves the memory empty.
QCoro::Task<> recallToolbarLayout(std::shared_ptr<PreferenceStore> store, std::shared_ptr<ToolbarMemory> memory);
// Failures are swallowed: a lost write leaves the last layout stored.
QCoro::Task<> writeToolbarLayout(std::shared_ptr<PreferenceStore> store, bool railCollapsed, qint64 activeToolIndex, bool panelOpen);

} // namespace brevadine::app
