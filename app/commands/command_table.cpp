// app/commands/command_table.cpp: one row per command, in the order the bar lists them; the
// code, the bar and the tests read the same rows.
#include "app/commands/command_table.h"

#include "app/commands/command_actions.h"
#include "app/export/docx_export_dialog.h"
#include "app/export/epub_export_dialog.h"
#include "app/export/pdf_export_dialog.h"
#include "app/export/project_export_dialog.h"
#include "app/import/docx_import_dialog.h"
#include "app/import/markdown_import_dialog.h"
#include "app/import/scrivener_import_dialog.h"

#include <QCoreApplication>

#include <array>

namespace brevadine::app {
namespace {

using Icon = CommandIcon;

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

// The screen behind the command comes with a later part of the application; until then the
// command says so.
CommandRun notYet(const QString &title)
{
    return [title](QWidget *host, ProviderContainer &) { CommandActions::notAvailableYet(host, title); };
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
    Icon icon;
};
constexpr std::array kWorldNodeTypeCommands{
    WorldNodeTypeRow{protocol::WorldNodeType::character, "Character", Icon::Person},
    WorldNodeTypeRow{protocol::WorldNodeType::location, "Location", Icon::LocationOn},
    WorldNodeTypeRow{protocol::WorldNodeType::species, "Species", Icon::Category},
    WorldNodeTypeRow{protocol::WorldNodeType::culture, "Culture", Icon::TheaterComedy},
    WorldNodeTypeRow{protocol::WorldNodeType::religion, "Religion", Icon::Church},
    WorldNodeTypeRow{protocol::WorldNodeType::government, "Government", Icon::AccountBalance}};

std::vector<CommandRow> buildCommands()
{
    using B = PowerBarBadge;
    std::vector<CommandRow> rows;
    const auto add = [&rows](QString title, QString subtitle, Icon icon, B badge, CommandRun run) -> CommandRow & {
        CommandRow row;
        row.title = std::move(title);
        row.subtitle = std::move(subtitle);
        row.icon = icon;
        row.badge = badge;
        row.run = std::move(run);
        rows.push_back(std::move(row));
        return rows.back();
    };
    add(tr("New Project"), tr("Create a new writing project"), Icon::CreateNewFolder, B::create, starts(&CommandActions::newProject));
    add(tr("New Task"), tr("Create a task for the current project"), Icon::AddTask, B::create, starts(&CommandActions::newTask));
    add(tr("New Picture Book"), tr("Create an illustrated picture book"), Icon::AutoStories, B::create,
        starts(&CommandActions::newPictureBook));
    add(tr("New Comic Book"), tr("Create a comic book document"), Icon::ViewQuilt, B::create, starts(&CommandActions::newComicBook));
    add(tr("New Screenplay"), tr("Create a screenplay document"), Icon::Theaters, B::create, starts(&CommandActions::newScreenplay));
    add(tr("New Book"), tr("Create a new book in the current project"), Icon::MenuBook, B::create, starts(&CommandActions::newBook));
    add(tr("New Draft"), tr("Add a draft to the current book"), Icon::Layers, B::create, starts(&CommandActions::newDraft));
    add(tr("New Chapter"), tr("Add a chapter to the current draft"), Icon::MenuBook, B::create, starts(&CommandActions::newChapter));
    add(tr("New Part"), tr("Add a part/volume to the current draft"), Icon::Bookmarks, B::create, starts(&CommandActions::newPart));
    add(tr("New Scene"), tr("Add a scene to the current chapter"), Icon::Description, B::create, starts(&CommandActions::newScene));
    add(tr("New Mind Map"), tr("Create a new mind map for brainstorming"), Icon::AccountTree, B::create,
        starts(&CommandActions::newMindMap));
    add(tr("New Timeline"), tr("Create a new story timeline"), Icon::HistoryEdu, B::create, starts(&CommandActions::newTimeline));
    add(tr("New Research Board"), tr("Create a new research board"), Icon::DashboardCustomize, B::create,
        starts(&CommandActions::newResearchBoard));
    add(tr("New Plot"), tr("Create a new plot structure"), Icon::Timeline, B::create, starts(&CommandActions::newPlot));
    add(tr("New Note"), tr("Create a new planning note"), Icon::StickyNote, B::create, starts(&CommandActions::newNote));
    add(tr("New Vezad Ivazide Node"), tr("Create a new world builder node of any type"), Icon::Public, B::create,
        newWorldNode(protocol::WorldNodeType::character));
    for (const WorldNodeTypeRow &type : kWorldNodeTypeCommands) {
        const QString name = tr(type.displayName);
        add(tr("New ") + name, tr("Create a new ") + name.toLower() + tr(" in the world builder"), type.icon, B::create,
            newWorldNode(type.type));
    }
    add(tr("Import Markdown"), tr("Import Markdown files into a project"), Icon::Description, B::open, opens(&MarkdownImportDialog::show));
    add(tr("Import DOCX"), tr("Import a Microsoft Word document"), Icon::Article, B::open, opens(&DocxImportDialog::show));
    add(tr("Import Scrivener"), tr("Import a Scrivener project"), Icon::FolderZip, B::open, opens(&ScrivenerImportDialog::show));
    add(tr("Export EPUB"), tr("Export a manuscript for e-readers"), Icon::MenuBook, B::open, opens(&EpubExportDialog::show));
    add(tr("Export PDF"), tr("Export a print-ready PDF"), Icon::PictureAsPdf, B::open, opens(&PdfExportDialog::show));
    add(tr("Export DOCX"), tr("Export a Microsoft Word document"), Icon::Article, B::open, opens(&DocxExportDialog::show));
    add(tr("Export Project"), tr("Export the current project as a ZIP"), Icon::FolderZip, B::open, exportProject());
    add(tr("Go to Dashboard"), tr("Navigate to the Dashboard"), Icon::Home, B::goTo, section(BrevadineSection::dashboard));
    add(tr("Go to Projects"), tr("Navigate to the Projects section"), Icon::Eco, B::goTo, section(BrevadineSection::projects));
    add(tr("Go to Workspace"), tr("Navigate to the Workspace"), Icon::Workspaces, B::goTo, section(BrevadineSection::workspace));
    add(tr("Go to Tasks"), tr("Navigate to the Tasks section"), Icon::Checklist, B::goTo, section(BrevadineSection::tasks));
    add(tr("Go to Collaboration"), tr("Navigate to the Collaboration section"), Icon::Handshake, B::goTo,
        section(BrevadineSection::collaboration));
    add(tr("Go to Social"), tr("Navigate to the Social section"), Icon::Hub, B::goTo, section(BrevadineSection::social));
    add(tr("Go to Authors"), tr("Browse authors in the Social section"), Icon::People, B::goTo, socialTab(SocialSubSection::authors));
    add(tr("Go to Discussions"), tr("Open community discussions"), Icon::Forum, B::goTo, socialTab(SocialSubSection::discussions));
    add(tr("Go to My Blog"), tr("Open your Social blog"), Icon::RssFeed, B::goTo, socialTab(SocialSubSection::myBlog));
    add(tr("Go to Activity Log"), tr("Review recent writing activity"), Icon::History, B::goTo, section(BrevadineSection::activityLog));
    add(tr("Go to Quests"), tr("Open your quests and rewards"), Icon::EmojiEvents, B::goTo, section(BrevadineSection::quests))
        .requiresQuests = true;
    add(tr("Go to Moderator Queue"), tr("Review social moderation items"), Icon::AdminPanelSettings, B::goTo,
        socialTab(SocialSubSection::moderation))
        .requiresModerator = true;
    add(tr("Go to Settings"), tr("Navigate to Settings"), Icon::Settings, B::goTo, section(BrevadineSection::settings));
    add(tr("Go to Tools"), tr("Navigate to the Tools section"), Icon::Handyman, B::goTo, section(BrevadineSection::tools))
        .requiresAi = true;
    add(tr("Go to Import / Export"), tr("Navigate to Import / Export"), Icon::ImportExport, B::goTo,
        section(BrevadineSection::importExport));
    add(tr("Open Help"), tr("Open Brevadine documentation"), Icon::Help, B::open, notYet(tr("Open Help")));
    return rows;
}

std::vector<ContentType> buildContentTypes()
{
    using K = WorkspaceTabKind;
    // Each kind's icon is the icon of the command that creates it; a project shares Go to Projects'.
    return {
        {QStringLiteral("book"), tr("Book"), Icon::MenuBook, K::book},
        {QStringLiteral("chapter"), tr("Chapter"), Icon::MenuBook, K::chapter},
        {QStringLiteral("scene"), tr("Scene"), Icon::Description, K::scene},
        {QStringLiteral("worldNode"), tr("Vezad Ivazide"), Icon::Public, K::worldNode},
        {QStringLiteral("plot"), tr("Plot"), Icon::Timeline, K::plot},
        {QStringLiteral("researchBoard"), tr("Research Board"), Icon::DashboardCustomize, K::researchBoard},
        {QStringLiteral("mindMap"), tr("Mind Map"), Icon::AccountTree, K::mindMap},
        {QStringLiteral("timeline"), tr("Timeline"), Icon::HistoryEdu, K::timeline},
        {QStringLiteral("note"), tr("Note"), Icon::StickyNote, K::note},
        {QStringLiteral("pictureBook"), tr("Picture Book"), Icon::AutoStories, K::pictureBook},
        {QStringLiteral("comicBook"), tr("Comic Book"), Icon::ViewQuilt, K::comicBook},
        {QStringLiteral("screenplayDocument"), tr("Screenplay"), Icon::Theaters, K::screenplayDocument},
        {QStringLiteral("project"), tr("Project"), Icon::Eco, std::nullopt},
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
    static const ContentType other{QString(), tr("Content"), CommandIcon::Search, std::nullopt};
    for (const ContentType &type : types)
        if (type.resultType == resultType)
            return type;
    return other;
}

} // namespace brevadine::app
