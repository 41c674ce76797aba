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

QString tr(const char *text)
{
    return QCoreApplication::translate("brevadine::app::CommandTable", text);
}

// An action that starts its task and leaves it running: the bar does not wait for it.
template<typename Action>
CommandRun starts(Action action)
{
    return [action](QWidget *host, ProviderContainer &container) { action(QPointer<QWidget>(host), container); };
}

// A dialog that does its whole job itself; the bar neither waits for it nor reads its result.
template<typename Show>
CommandRun opens(Show show)
{
    return [show](QWidget *host, ProviderContainer &container) {
        if (host)
            show(container, host);
    };
}

CommandRun section(BrevadineSection section)
{
    return [section](QWidget *, ProviderContainer &container) { CommandActions::goTo(container, section); };
}

CommandRun socialTab(SocialSubSection tab)
{
    return [tab](QWidget *, ProviderContainer &container) { CommandActions::goToSocial(container, tab); };
}

// The project export opens with the current project, or without one and says so.
CommandRun exportProject()
{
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

struct WorldNodeTypeRow
{
    protocol::WorldNodeType type;
    const char *displayName;
    const char *icon;   // a Material icon name
};
constexpr std::array kWorldNodeTypeCommands{
    WorldNodeTypeRow{protocol::WorldNodeType::character, "Character", "person"},
    WorldNodeTypeRow{protocol::WorldNodeType::location, "Location", "location_on"},
    WorldNodeTypeRow{protocol::WorldNodeType::species, "Species", "category"},
    WorldNodeTypeRow{protocol::WorldNodeType::culture, "Culture", "theater_comedy"},
    WorldNodeTypeRow{protocol::WorldNodeType::religion, "Religion", "church"},
    WorldNodeTypeRow{protocol::WorldNodeType::government, "Government", "account_balance"}};

std::vector<CommandRow> buildCommands()
{
    using B = PowerBarBadge;
    std::vector<CommandRow> rows;
    const auto add = [&rows](QString title, QString subtitle, const char *icon, B badge, CommandRun run) -> CommandRow & {
        CommandRow row;
        row.title = std::move(title);
        row.subtitle = std::move(subtitle);
        row.icon = icon;
        row.badge = badge;
        row.run = std::move(run);
        rows.push_back(std::move(row));
        return rows.back();
    };
    add(tr("New Project"), tr("Create a new writing project"), "create_new_folder", B::create, starts(&CommandActions::newProject));
    add(tr("New Task"), tr("Create a task for the current project"), "add_task", B::create, starts(&CommandActions::newTask));
    add(tr("New Picture Book"), tr("Create an illustrated picture book"), "auto_stories", B::create,
        starts(&CommandActions::newPictureBook));
    add(tr("New Comic Book"), tr("Create a comic book document"), "view_quilt", B::create, starts(&CommandActions::newComicBook));
    add(tr("New Screenplay"), tr("Create a screenplay document"), "theaters", B::create, starts(&CommandActions::newScreenplay));
    add(tr("New Book"), tr("Create a new book in the current project"), "menu_book", B::create, starts(&CommandActions::newBook));
    add(tr("New Draft"), tr("Add a draft to the current book"), "layers", B::create, starts(&CommandActions::newDraft));
    add(tr("New Chapter"), tr("Add a chapter to the current draft"), "menu_book", B::create, starts(&CommandActions::newChapter));
    add(tr("New Part"), tr("Add a part/volume to the current draft"), "bookmarks", B::create, starts(&CommandActions::newPart));
    add(tr("New Scene"), tr("Add a scene to the current chapter"), "description", B::create, starts(&CommandActions::newScene));
    add(tr("New Mind Map"), tr("Create a new mind map for brainstorming"), "account_tree", B::create,
        starts(&CommandActions::newMindMap));
    add(tr("New Timeline"), tr("Create a new story timeline"), "history_edu", B::create, starts(&CommandActions::newTimeline));
    add(tr("New Research Board"), tr("Create a new research board"), "dashboard_customize", B::create,
        starts(&CommandActions::newResearchBoard));
    add(tr("New Plot"), tr("Create a new plot structure"), "timeline", B::create, starts(&CommandActions::newPlot));
    add(tr("New Note"), tr("Create a new planning note"), "sticky_note_2", B::create, starts(&CommandActions::newNote));
    add(tr("New Vezad Ivazide Node"), tr("Create a new world builder node of any type"), "public", B::create,
        newWorldNode(protocol::WorldNodeType::character));
    for (const WorldNodeTypeRow &type : kWorldNodeTypeCommands) {
        const QString name = tr(type.displayName);
        add(tr("New ") + name, tr("Create a new ") + name.toLower() + tr(" in the world builder"), type.icon, B::create,
            newWorldNode(type.type));
    }
    add(tr("Import Markdown"), tr("Import Markdown files into a project"), "description", B::open, opens(&MarkdownImportDialog::show));
    add(tr("Import DOCX"), tr("Import a Microsoft Word document"), "article", B::open, opens(&DocxImportDialog::show));
    add(tr("Import Scrivener"), tr("Import a Scrivener project"), "folder_zip", B::open, opens(&ScrivenerImportDialog::show));
    add(tr("Export EPUB"), tr("Export a manuscript for e-readers"), "menu_book", B::open, opens(&EpubExportDialog::show));
    add(tr("Export PDF"), tr("Export a print-ready PDF"), "picture_as_pdf", B::open, opens(&PdfExportDialog::show));
    add(tr("Export DOCX"), tr("Export a Microsoft Word document"), "article", B::open, opens(&DocxExportDialog::show));
    add(tr("Export Project"), tr("Export the current project as a ZIP"), "folder_zip", B::open, exportProject());
    add(tr("Go to Dashboard"), tr("Navigate to the Dashboard"), "home", B::goTo, section(BrevadineSection::dashboard));
    add(tr("Go to Projects"), tr("Navigate to the Projects section"), "eco", B::goTo, section(BrevadineSection::projects));
    add(tr("Go to Workspace"), tr("Navigate to the Workspace"), "workspaces", B::goTo, section(BrevadineSection::workspace));
    add(tr("Go to Tasks"), tr("Navigate to the Tasks section"), "checklist", B::goTo, section(BrevadineSection::tasks));
    add(tr("Go to Collaboration"), tr("Navigate to the Collaboration section"), "handshake", B::goTo,
        section(BrevadineSection::collaboration));
    add(tr("Go to Social"), tr("Navigate to the Social section"), "hub", B::goTo, section(BrevadineSection::social));
    add(tr("Go to Authors"), tr("Browse authors in the Social section"), "people", B::goTo, socialTab(SocialSubSection::authors));
    add(tr("Go to Discussions"), tr("Open community discussions"), "forum", B::goTo, socialTab(SocialSubSection::discussions));
    add(tr("Go to My Blog"), tr("Open your Social blog"), "rss_feed", B::goTo, socialTab(SocialSubSection::myBlog));
    add(tr("Go to Activity Log"), tr("Review recent writing activity"), "history", B::goTo, section(BrevadineSection::activityLog));
    add(tr("Go to Quests"), tr("Open your quests and rewards"), "emoji_events", B::goTo, section(BrevadineSection::quests))
        .requiresQuests = true;
    add(tr("Go to Moderator Queue"), tr("Review social moderation items"), "admin_panel_settings", B::goTo,
        socialTab(SocialSubSection::moderation))
        .requiresModerator = true;
    add(tr("Go to Settings"), tr("Navigate to Settings"), "settings", B::goTo, section(BrevadineSection::settings));
    add(tr("Go to Tools"), tr("Navigate to the Tools section"), "handyman", B::goTo, section(BrevadineSection::tools))
        .requiresAi = true;
    add(tr("Go to Import / Export"), tr("Navigate to Import / Export"), "import_export", B::goTo,
        section(BrevadineSection::importExport));
    add(tr("Open Help"), tr("Open Brevadine documentation"), "help", B::open, opens(showDocumentation));
    return rows;
}

std::vector<ContentType> buildContentTypes()
{
    using K = WorkspaceTabKind;
    // Each kind's icon is the icon of the command that creates it; a project shares Go to Projects'.
    return {
        {QStringLiteral("book"), tr("Book"), "menu_book", K::book},
        {QStringLiteral("chapter"), tr("Chapter"), "menu_book", K::chapter},
        {QStringLiteral("scene"), tr("Scene"), "description", K::scene},
        {QStringLiteral("worldNode"), tr("Vezad Ivazide"), "public", K::worldNode},
        {QStringLiteral("plot"), tr("Plot"), "timeline", K::plot},
        {QStringLiteral("researchBoard"), tr("Research Board"), "dashboard_customize", K::researchBoard},
        {QStringLiteral("mindMap"), tr("Mind Map"), "account_tree", K::mindMap},
        {QStringLiteral("timeline"), tr("Timeline"), "history_edu", K::timeline},
        {QStringLiteral("note"), tr("Note"), "sticky_note_2", K::note},
        {QStringLiteral("pictureBook"), tr("Picture Book"), "auto_stories", K::pictureBook},
        {QStringLiteral("comicBook"), tr("Comic Book"), "view_quilt", K::comicBook},
        {QStringLiteral("screenplayDocument"), tr("Screenplay"), "theaters", K::screenplayDocument},
        {QStringLiteral("project"), tr("Project"), "eco", std::nullopt},
    };
}

} // namespace

QString badgeText(PowerBarBadge badge)
{
    switch (badge) {
    case PowerBarBadge::create: return QStringLiteral("CREATE");
    case PowerBarBadge::open: return QStringLiteral("OPEN");
    case PowerBarBadge::goTo: return QStringLiteral("GO TO");
    }
    return {};
}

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
    static const std::vector<CommandRow> rows = buildCommands();
    return rows;
}

const ContentType &contentTypeFor(const QString &resultType)
{
    static const std::vector<ContentType> types = buildContentTypes();
    static const ContentType other{QString(), tr("Content"), "search", std::nullopt};
    for (const ContentType &type : types)
        if (type.resultType == resultType)
            return type;
    return other;
}

} // namespace brevadine::app
