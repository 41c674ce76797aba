// richtext/toolbar/config/toolbar_presets.h: the toolbars of the application's rich-text fields,
// one row each, so that every field with the same toolbar shows the same buttons.
#pragma once

#include "richtext/toolbar/config/toolbar_options.h"

#include <array>
#include <string_view>

namespace brevadine::richtext {

enum class ToolbarPreset { Manuscript, PlanningNote, CustomPage, BlogPost, WorldBuilding, TaskCreation, SupportTicket };

// The manuscript toolbar's ink: its icons, selected icons and labels.
struct ToolbarInk
{
    QColor softInk;
    QColor inkBlack;
};

struct ToolbarPresetRow
{
    ToolbarPreset preset;
    std::string_view name;   // "manuscript", "planning_note"...
};
inline constexpr std::array kToolbarPresets{
    ToolbarPresetRow{ToolbarPreset::Manuscript, "manuscript"}, ToolbarPresetRow{ToolbarPreset::PlanningNote, "planning_note"},
    ToolbarPresetRow{ToolbarPreset::CustomPage, "custom_page"}, ToolbarPresetRow{ToolbarPreset::BlogPost, "blog_post"},
    ToolbarPresetRow{ToolbarPreset::WorldBuilding, "world_building"}, ToolbarPresetRow{ToolbarPreset::TaskCreation, "task_creation"},
    ToolbarPresetRow{ToolbarPreset::SupportTicket, "support_ticket"},
};

// The configuration of a preset. The manuscript's footnote button does what onFootnote does (the
// manuscript editor's insertion for the focused scene); the planning note's row takes
// canvasColor behind it.
[[nodiscard]] RichSimpleToolbarConfig toolbarConfig(ToolbarPreset preset, const ToolbarInk &ink, const QColor &canvasColor,
                                                    std::function<void()> onFootnote = {});

// A preset whose icons take the ink's colours (soft, and black on a wash when selected) rather than
// the palette's: for a light field inside the dark shell.
[[nodiscard]] RichSimpleToolbarConfig inkedToolbar(ToolbarPreset preset, const ToolbarInk &ink, const QColor &canvasColor);

} // namespace brevadine::richtext
