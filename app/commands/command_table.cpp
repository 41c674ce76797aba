// app/commands/command_table.cpp: one row per command, in the order the bar lists them; the
// code, the bar and the tests read the same rows.
#include "app/commands/command_table.h"

#include "app/commands/command_actions.h"
#include "app/export/docx_export_dialog.h"
#include "app/export/epub_export_dialog.h"
#include "app/export/pdf_export_dialog.h"
#include "app/help/documentation_dialog.h"
#include "app/export/project_export_dialog.h"
#include "app/import/docx_import_dialog.h"
#include "app/import/markdown_import_dialog.h"
#include "app/import/scrivener_import_dialog.h"

#include <QCoreApplication>

#include <array>

namespace brevadine::app {
namespace {

// Builds the two fixed tables behind the command bar: its commands with their actions, and the
// search-hit types with their icons and tab kinds. Small factories (starts, opens, section,
// socialTab and others) wrap calls of differing shapes into one CommandRun signature, so a row can
// be run without knowing what it does. buildCommands appends the rows in display order and marks
// the few that depend on a switch; the filtering itself happens elsewhere. Both tables are
// function-local statics, built and translated at first use and unchanged afterwards, so
// references and pointers to their entries stay valid.
QString commandTableTr(const char *text)
{
    // The context string is part of the lookup key: if it or the text differs from the translation
    // file's entry, Qt hands back the text as written here.
    return QCoreApplication::translate("brevadine::app::CommandTable", text);
}

// An action that starts its task and leaves it running: the bar does not wait for it.
template<typename Action>
CommandRun starts(Action action)
{
    // The host is wrapped in a QPointer because the task may outlast the window; a destroyed
    // window then reads as null instead of dangling. What the action returns is dropped.
    return [action](QWidget *host, ProviderContainer &container) { action(QPointer<QWidget>(host), container); };
}

// A dialog that does its whole job itself; the bar neither waits for it nor reads its result.
template<typename Show>
CommandRun opens(Show show)
{
    // The host can be null here, since the bar passes on whatever is left of its window after
    // closing; in that case no dialog opens.
    return [show](QWidget *host, ProviderContainer &container) {
        if (host)
            show(container, host);
    };
}

CommandRun section(BrevadineSection section)
{
    // The host parameter stays unnamed because navigation works through the container alone. The
    // section is captured by value, as the factory's argument is long gone when the row runs.
    return [section](QWidget *, ProviderContainer &container) { CommandActions::goTo(container, section); };
}

CommandRun socialTab(SocialSubSection tab)
{
    return [tab](QWidget *, ProviderContainer &container) { CommandActions::goToSocial(container, tab); };
}

// The project export opens with the current project, or without one and says so.
CommandRun exportProject()
{
    // The current project is read when the row runs, not when the table is built, so one row
    // serves whichever project is current then. It needs its own factory because this dialog takes
    // a third argument, which opens() does not pass.
    return [](QWidget *host, ProviderContainer &container) {
        if (host)
            ProjectExportDialog::show(container, host, CommandActions::currentProject(container));
    };
}

// A world entry of the given type, preset in its dialog.
CommandRun newWorldNode(protocol::WorldNodeType type)
{
    return [type](QWidget *host, ProviderContainer &container) { CommandActions::newWorldNode(QPointer<QWidget>(host), container, type); };
}

// Plain char pointers let the array below be constexpr; the name is translated later, in
// buildCommands.
struct WorldNodeTypeRow
{
    protocol::WorldNodeType type;
    const char *displayName;
    const char *icon;   // a Material icon name
};
// The order here is the order in the bar, and one more entry yields one more command without
// touching buildCommands.
constexpr std::array kWorldNodeTypeCommands{
    WorldNodeTypeRow{protocol::WorldNodeType::character, "Character", "person"},
    WorldNodeTypeRow{protocol::WorldNodeType::location, "Location", "location_on"},
    WorldNodeTypeRow{protocol::WorldNodeType::species, "Species", "category"},
    WorldNodeTypeRow{protocol::WorldNodeType::culture, "Culture", "theater_comedy"},
    WorldNodeTypeRow{protocol::WorldNodeType::religion, "Religion", "church"},
    WorldNodeTypeRow{protocol::WorldNodeType::government, "Government", "account_balance"}};

// The order of the add calls is what the user sees. With an empty field the bar selects the first
// row, so Enter right after opening runs New Project.
std::vector<CommandRow> buildCommands()
{
    using B = PowerBarBadge;
    std::vector<CommandRow> rows;
    // Returns the row just stored so that a requires flag can be set on it in the same statement.
    // The reference must not be kept: the next push_back may move the rows to new memory.
    const auto add = [&rows](QString title, QString subtitle, const char *icon, B badge, CommandRun run) -> CommandRow & {
        // The three requires flags start out false, so a row that sets none of them is offered to
        // everyone.
        CommandRow row;
        row.title = std::move(title);
        row.subtitle = std::move(subtitle);
        row.icon = icon;
        row.badge = badge;
        row.run = std::move(run);
        rows.push_back(std::move(row));
        return rows.back();
    };
    add(commandTableTr("New Project"), commandTableTr("Create a new writing project"), "create_new_folder", B::create, starts(&CommandActions::newProject));
    add(commandTableTr("New Task"), commandTableTr("Create a task for the current project"), "add_task", B::create, starts(&CommandActions::newTask));
    add(commandTableTr("New Picture Book"), commandTableTr("Create an illustrated picture book"), "auto_stories", B::create,
        starts(&CommandActions::newPictureBook));
    add(commandTableTr("New Comic Book"), commandTableTr("Create a comic book document"), "view_quilt", B::create, starts(&CommandActions::newComicBook));
    add(commandTableTr("New Screenplay"), commandTableTr("Create a screenplay document"), "theaters", B::create, starts(&CommandActions::newScreenplay));
    add(commandTableTr("New Book"), commandTableTr("Create a new book in the current project"), "menu_book", B::create, starts(&CommandActions::newBook));
    add(commandTableTr("New Draft"), commandTableTr("Add a draft to the current book"), "layers", B::create, starts(&CommandActions::newDraft));
    add(commandTableTr("New Chapter"), commandTableTr("Add a chapter to the current draft"), "menu_book", B::create, starts(&CommandActions::newChapter));
    add(commandTableTr("New Part"), commandTableTr("Add a part/volume to the current draft"), "bookmarks", B::create, starts(&CommandActions::newPart));
    add(commandTableTr("New Scene"), commandTableTr("Add a scene to the current chapter"), "description", B::create, starts(&CommandActions::newScene));
    add(commandTableTr("New Mind Map"), commandTableTr("Create a new mind map for brainstorming"), "account_tree", B::create,
        starts(&CommandActions::newMindMap));
    add(commandTableTr("New Timeline"), commandTableTr("Create a new story timeline"), "history_edu", B::create, starts(&CommandActions::newTimeline));
    add(commandTableTr("New Research Board"), commandTableTr("Create a new research board"), "dashboard_customize", B::create,
        starts(&CommandActions::newResearchBoard));
    add(commandTableTr("New Plot"), commandTableTr("Create a new plot structure"), "timeline", B::create, starts(&CommandActions::newPlot));
    add(commandTableTr("New Note"), commandTableTr("Create a new planning note"), "sticky_note_2", B::create, starts(&CommandActions::newNote));
    // Starts with the character type, the same action as the New Character row below; the two
    // differ in texts and icon.
    add(commandTableTr("New Vezad Ivazide Node"), commandTableTr("Create a new world builder node of any type"), "public", B::create,
        newWorldNode(protocol::WorldNodeType::character));
    // For the location row this gives the title "New Location", the subtitle "Create a new
    // location in the world builder" and the icon location_on, before translation.
    for (const WorldNodeTypeRow &type : kWorldNodeTypeCommands) {
        const QString name = commandTableTr(type.displayName);
        // Each fragment is looked up by itself, and the space at its edge belongs to the key as
        // well as to the joined sentence; dropping it would lose the translation and run the words
        // together.
        add(commandTableTr("New ") + name, commandTableTr("Create a new ") + name.toLower() + commandTableTr(" in the world builder"), type.icon, B::create,
            newWorldNode(type.type));
    }
    // Functions given to opens() must accept the container first and the host second, the reverse
    // of a CommandRun's own order.
    add(commandTableTr("Import Markdown"), commandTableTr("Import Markdown files into a project"), "description", B::open, opens(&MarkdownImportDialog::show));
    add(commandTableTr("Import DOCX"), commandTableTr("Import a Microsoft Word document"), "article", B::open, opens(&DocxImportDialog::show));
    add(commandTableTr("Import Scrivener"), commandTableTr("Import a Scrivener project"), "folder_zip", B::open, opens(&ScrivenerImportDialog::show));
    add(commandTableTr("Export EPUB"), commandTableTr("Export a manuscript for e-readers"), "menu_book", B::open, opens(&EpubExportDialog::show));
    add(commandTableTr("Export PDF"), commandTableTr("Export a print-ready PDF"), "picture_as_pdf", B::open, opens(&PdfExportDialog::show));
    add(commandTableTr("Export DOCX"), commandTableTr("Export a Microsoft Word document"), "article", B::open, opens(&DocxExportDialog::show));
    add(commandTableTr("Export Project"), commandTableTr("Export the current project as a ZIP"), "folder_zip", B::open, exportProject());
    add(commandTableTr("Go to Dashboard"), commandTableTr("Navigate to the Dashboard"), "home", B::goTo, section(BrevadineSection::dashboard));
    add(commandTableTr("Go to Projects"), commandTableTr("Navigate to the Projects section"), "eco", B::goTo, section(BrevadineSection::projects));
    add(commandTableTr("Go to Workspace"), commandTableTr("Navigate to the Workspace"), "workspaces", B::goTo, section(BrevadineSection::workspace));
    add(commandTableTr("Go to Tasks"), commandTableTr("Navigate to the Tasks section"), "checklist", B::goTo, section(BrevadineSection::tasks));
    add(commandTableTr("Go to Collaboration"), commandTableTr("Navigate to the Collaboration section"), "handshake", B::goTo,
        section(BrevadineSection::collaboration));
    add(commandTableTr("Go to Social"), commandTableTr("Navigate to the Social section"), "hub", B::goTo, section(BrevadineSection::social));
    // Leads to one tab inside the Social section, whereas the row above opens the section without
    // naming a tab.
    add(commandTableTr("Go to Authors"), commandTableTr("Browse authors in the Social section"), "people", B::goTo, socialTab(SocialSubSection::authors));
    add(commandTableTr("Go to Discussions"), commandTableTr("Open community discussions"), "forum", B::goTo, socialTab(SocialSubSection::discussions));
    add(commandTableTr("Go to My Blog"), commandTableTr("Open your Social blog"), "rss_feed", B::goTo, socialTab(SocialSubSection::myBlog));
    add(commandTableTr("Go to Activity Log"), commandTableTr("Review recent writing activity"), "history", B::goTo, section(BrevadineSection::activityLog));
    // The flag is set through the reference add returns. availableCommands leaves the row out
    // while quests are switched off, whatever the query.
    add(commandTableTr("Go to Quests"), commandTableTr("Open your quests and rewards"), "emoji_events", B::goTo, section(BrevadineSection::quests))
        .requiresQuests = true;
    add(commandTableTr("Go to Moderator Queue"), commandTableTr("Review social moderation items"), "admin_panel_settings", B::goTo,
        socialTab(SocialSubSection::moderation))
        .requiresModerator = true;
    add(commandTableTr("Go to Settings"), commandTableTr("Navigate to Settings"), "settings", B::goTo, section(BrevadineSection::settings));
    add(commandTableTr("Go to Tools"), commandTableTr("Navigate to the Tools section"), "handyman", B::goTo, section(BrevadineSection::tools))
        .requiresAi = true;
    add(commandTableTr("Go to Import / Export"), commandTableTr("Navigate to Import / Export"), "import_export", B::goTo,
        section(BrevadineSection::importExport));
    add(commandTableTr("Open Help"), commandTableTr("Open Brevadine documentation"), "help", B::open, opens(showDocumentation));
    return rows;
}

// The first column is matched against the hit's type letter for letter, so "worldnode" would miss
// the "worldNode" row and end as plain content. The project row has no tab kind: the bar handles
// that type separately by going to the Projects section.
std::vector<ContentType> buildContentTypes()
{
    using K = WorkspaceTabKind;
    // Each kind's icon is the icon of the command that creates it; a project shares Go to Projects'.
    return {
        {QStringLiteral("book"), commandTableTr("Book"), "menu_book", K::book},
        {QStringLiteral("chapter"), commandTableTr("Chapter"), "menu_book", K::chapter},
        {QStringLiteral("scene"), commandTableTr("Scene"), "description", K::scene},
        {QStringLiteral("worldNode"), commandTableTr("Vezad Ivazide"), "public", K::worldNode},
        {QStringLiteral("plot"), commandTableTr("Plot"), "timeline", K::plot},
        {QStringLiteral("researchBoard"), commandTableTr("Research Board"), "dashboard_customize", K::researchBoard},
        {QStringLiteral("mindMap"), commandTableTr("Mind Map"), "account_tree", K::mindMap},
        {QStringLiteral("timeline"), commandTableTr("Timeline"), "history_edu", K::timeline},
        {QStringLiteral("note"), commandTableTr("Note"), "sticky_note_2", K::note},
        {QStringLiteral("pictureBook"), commandTableTr("Picture Book"), "auto_stories", K::pictureBook},
        {QStringLiteral("comicBook"), commandTableTr("Comic Book"), "view_quilt", K::comicBook},
        {QStringLiteral("screenplayDocument"), commandTableTr("Screenplay"), "theaters", K::screenplayDocument},
        {QStringLiteral("project"), commandTableTr("Project"), "eco", std::nullopt},
    };
}

} // namespace

// These labels bypass commandTableTr and so read the same in every language.
QString badgeText(PowerBarBadge badge)
{
    switch (badge) {
    case PowerBarBadge::create: return QStringLiteral("CREATE");
    case PowerBarBadge::open: return QStringLiteral("OPEN");
    case PowerBarBadge::goTo: return QStringLiteral("GO TO");
    }
    // Reached only by a value outside the three enumerators. With no default case in the switch, a
    // compiler that warns about unhandled enumerators can point at a newly added badge.
    return {};
}

// Create and open have fixed opaque colours; goTo takes the theme's info colour and so changes
// with the colours passed in.
QColor badgeColor(PowerBarBadge badge, const BrevadineColors &colors)
{
    switch (badge) {
    case PowerBarBadge::create: return QColor::fromRgba(0xFF5C8A64);
    case PowerBarBadge::open: return QColor::fromRgba(0xFF6366F1);
    case PowerBarBadge::goTo: return QColor::fromRgba(colors.info);
    }
    return {};
}

const std::vector<CommandRow> &commandTable()
{
    // Initialised once, even if several threads arrive together. The texts are translated at that
    // moment, so a translator installed later does not change them. The rows are const and never
    // move, which commandResult and availableCommands rely on when they keep pointers to them.
    static const std::vector<CommandRow> rows = buildCommands();
    return rows;
}

const ContentType &contentTypeFor(const QString &resultType)
{
    // A linear search over a short list, returning a reference into the static table or to the
    // static fallback, so the result outlives the call either way.
    static const std::vector<ContentType> types = buildContentTypes();
    // The fallback has no tab kind, so a hit of an unknown type is still listed, but choosing it
    // opens no tab.
    static const ContentType other{QString(), commandTableTr("Content"), "search", std::nullopt};
    for (const ContentType &type : types)
        if (type.resultType == resultType)
            return type;
    return other;
}

} // namespace brevadine::app
