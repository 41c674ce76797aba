// app/writing_panels/toolbar_preferences.cpp
#include "app/writing_panels/toolbar_preferences.h"

namespace brevadine::app {

// Carries the toolbar's layout between three keys of the preference store and the memory shared by
// the run's toolbars. The coroutines take their shared pointers by value, which keeps store and
// memory alive while they are suspended.
const Provider<std::shared_ptr<ToolbarMemory>> toolbarMemoryProvider(
    QStringLiteral("toolbarMemoryProvider"), [](Ref &) { return std::make_shared<ToolbarMemory>(); });

QCoro::Task<StoredToolbarLayout> readToolbarLayout(std::shared_ptr<PreferenceStore> store, bool defaultRailCollapsed)
{
    const std::optional<bool> rail = co_await store->readBool(kToolbarRailCollapsedKey);
    const std::optional<qint64> index = co_await store->readInt(kToolbarActiveToolKey);
    const std::optional<bool> panel = co_await store->readBool(kToolbarPanelOpenKey);
    StoredToolbarLayout layout;
    layout.railCollapsed = rail.value_or(defaultRailCollapsed);
    layout.activeToolIndex = index;
    layout.panelOpen = panel.value_or(true);
    co_return layout;
}

QCoro::Task<> recallToolbarLayout(std::shared_ptr<PreferenceStore> store, std::shared_ptr<ToolbarMemory> memory)
{
    // One filled field is enough to count the memory as filled.
    if (memory->railCollapsed || memory->activeToolIndex || memory->panelOpen)
        co_return;
    try {
        const std::optional<bool> rail = co_await store->readBool(kToolbarRailCollapsedKey);
        const std::optional<qint64> index = co_await store->readInt(kToolbarActiveToolKey);
        const std::optional<bool> panel = co_await store->readBool(kToolbarPanelOpenKey);
        // Tested again because control was given up at each await, and a toolbar may have filled
        // the memory since the first test.
        if (memory->railCollapsed || memory->activeToolIndex || memory->panelOpen)
            co_return;   // a toolbar of this run answered meanwhile
        // Assigned together with no await in between, so nobody sees a half-filled memory; a read
        // that throws earlier leaves it untouched.
        memory->railCollapsed = rail;
        memory->activeToolIndex = index;
        memory->panelOpen = panel.value_or(true);
    } catch (const std::exception &) {
        // the toolbar asks again itself
    }
}

QCoro::Task<> writeToolbarLayout(std::shared_ptr<PreferenceStore> store, bool railCollapsed, qint64 activeToolIndex, bool panelOpen)
{
    try {
        // Written one after another: an exception skips the writes behind it.
        co_await store->writeBool(kToolbarRailCollapsedKey, railCollapsed);
        co_await store->writeInt(kToolbarActiveToolKey, activeToolIndex);
        co_await store->writeBool(kToolbarPanelOpenKey, panelOpen);
    } catch (const std::exception &) {
        // not reported: the next change writes again
    }
}

} // namespace brevadine::app
