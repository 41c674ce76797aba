// app/state/sections.h: the main sections of the window and the Social screen's tabs.
#pragma once

#include <QString>

#include <array>

namespace brevadine::app {

// Declaration order is the order of the rail's and the drawer's items.
enum class BrevadineSection { dashboard, projects, workspace, tasks, collaboration, social, quests, tools, importExport,
                              settings, activityLog };

inline constexpr std::array kBrevadineSections{
    BrevadineSection::dashboard, BrevadineSection::projects, BrevadineSection::workspace, BrevadineSection::tasks,
    BrevadineSection::collaboration, BrevadineSection::social, BrevadineSection::quests, BrevadineSection::tools,
    BrevadineSection::importExport, BrevadineSection::settings, BrevadineSection::activityLog};

[[nodiscard]] QString sectionName(BrevadineSection section);     // "importExport"
[[nodiscard]] QString toString(BrevadineSection section);        // "BrevadineSection.importExport"
// The rail's and the drawer's label; empty for activityLog, which has no item.
[[nodiscard]] QString sectionLabel(BrevadineSection section);
// The content pane that shows the section: quests, tools, import and export, and settings sit
// in another order than the sections.
[[nodiscard]] int sectionPaneIndex(BrevadineSection section);
inline constexpr int kSectionPaneCount = 11;

enum class SocialSubSection { authors, discussions, moderation, myBlog };

[[nodiscard]] QString toString(SocialSubSection tab);            // "SocialSubSection.myBlog"
[[nodiscard]] QString socialSubSectionLabel(SocialSubSection tab);

} // namespace brevadine::app
