// app/state/sections.cpp
#include "app/state/sections.h"

namespace brevadine::app {
namespace {

// Rows are found by position, not by their section field; that field shows which enumerator a row
// belongs to.
struct SectionRow { BrevadineSection section; const char *name; const char *label; int pane; };
// Row n must describe the enumerator with value n. Quests has value 6, so it is the seventh row
// although its pane is 9. The panes 0 to 10 each occur once, matching kSectionPaneCount.
constexpr std::array<SectionRow, 11> kSectionRows{{
    {BrevadineSection::dashboard, "dashboard", "Dashboard", 0},
    {BrevadineSection::projects, "projects", "Projects", 1},
    {BrevadineSection::workspace, "workspace", "Workspace", 2},
    {BrevadineSection::tasks, "tasks", "Tasks", 3},
    {BrevadineSection::collaboration, "collaboration", "Collaboration", 4},
    {BrevadineSection::social, "social", "Social", 5},
    {BrevadineSection::quests, "quests", "Quests", 9},
    {BrevadineSection::tools, "tools", "Tools", 6},
    {BrevadineSection::importExport, "importExport", "Import / Export", 7},
    {BrevadineSection::settings, "settings", "Settings", 8},
    {BrevadineSection::activityLog, "activityLog", "", 10},
}};
// The index is not range-checked: a new enumerator needs its row at the same position, and the
// array size raised with it.
const SectionRow &row(BrevadineSection section) { return kSectionRows[static_cast<std::size_t>(section)]; }

struct TabRow { const char *name; const char *label; };
// Same order as SocialSubSection, with no enum field in the row to show it. The value 2,
// moderation, must find "Moderation" at index 2.
constexpr std::array<TabRow, 4> kTabRows{{
    {"authors", "Authors"}, {"discussions", "Discussions"}, {"moderation", "Moderation"}, {"myBlog", "My Blog"}}};

} // namespace

QString sectionName(BrevadineSection section) { return QString::fromLatin1(row(section).name); }
QString toString(BrevadineSection section) { return QStringLiteral("BrevadineSection.") + sectionName(section); }
QString sectionLabel(BrevadineSection section) { return QString::fromLatin1(row(section).label); }
int sectionPaneIndex(BrevadineSection section) { return row(section).pane; }

QString toString(SocialSubSection tab)
{
    return QStringLiteral("SocialSubSection.") + QString::fromLatin1(kTabRows[static_cast<std::size_t>(tab)].name);
}
QString socialSubSectionLabel(SocialSubSection tab)
{
    return QString::fromLatin1(kTabRows[static_cast<std::size_t>(tab)].label);
}

} // namespace brevadine::app
