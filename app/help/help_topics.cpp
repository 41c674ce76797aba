// app/help/help_topics.cpp: the topics as the screens are today; a section says only what its
// screen does.
#include "app/help/help_topics.h"

#include "app/platform/asset_paths.h"

#include <QCoreApplication>

#include <algorithm>

namespace brevadine::app {
namespace {

// Holds the application's help texts as data and looks topics up in them. buildTopics puts the
// topics together with small helpers for sections, steps and shortcut rows, which send the English
// text through tr. helpTopics builds the list on first use and keeps it; visibleHelpTopics hands
// out a filtered copy of it, and topicById a reference into it. The order in buildTopics is the
// order callers receive, and its first entry is also the answer for an unknown id.
QString tr(const char *text)
{
    // The context string and the English text together form the lookup key, so changing either one
    // makes existing translations miss. Qt then returns the English text itself, read as UTF-8.
    // The lookup uses the translators installed at the moment of the call.
    return QCoreApplication::translate("brevadine::app::HelpTopics", text);
}

// Makes a section that is shown whatever the AI setting. The title and body are translated here,
// but the steps are stored as they come, so they must already be translated, as steps() returns
// them.
HelpSection section(const char *title, const char *body, QStringList steps = {}, const char *screenshot = nullptr)
{
    // The values go in by position, so a change to the order of HelpSection's members has to be
    // followed here.
    HelpSection made{false, tr(title), tr(body), std::move(steps), std::nullopt};
    // A null pointer leaves the screenshot unset, which is different from an empty name. What is
    // stored is a bare file name such as tasks_board.png; helpScreenshotPath adds the folder.
    if (screenshot)
        made.screenshot = QString::fromLatin1(screenshot);
    return made;
}

// Builds an ordinary section and then marks it, so both kinds get the same translation and
// screenshot handling. Marked sections are dropped by visibleHelpTopics and by HelpTopicDialog
// while AI is off.
HelpSection aiSection(const char *title, const char *body, QStringList steps = {}, const char *screenshot = nullptr)
{
    HelpSection made = section(title, body, std::move(steps), screenshot);
    made.aiOnly = true;
    return made;
}

// Turns pairs of key text and description into rows in the given order. Only the description is
// translated; the key text stays the same in every language.
std::vector<HelpShortcut> shortcuts(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    std::vector<HelpShortcut> made;
    // Key texts contain characters such as ⌘, ↑ and … that Latin-1 does not have, so they are read
    // as UTF-8. fromLatin1, which serves for the ids, would turn each of their bytes into a
    // character of its own.
    for (const auto &[keys, description] : rows)
        made.push_back({QString::fromUtf8(keys), tr(description)});
    return made;
}

// These rows are text to read and bind no keys, so a shortcut that changes in the workspace has to
// be changed here by hand. Writing Ctrl / ⌘ in one text lets a single table serve every platform.
std::vector<HelpShortcut> workspaceShortcuts()
{
    // A doubled backslash in a key text is one backslash on screen.
    return shortcuts({
        {"Ctrl / ⌘ + Space", "Open the Command Palette from anywhere"},
        {"Ctrl / ⌘ + \\", "Show or hide the project tree"},
        {"Ctrl / ⌘ + Tab", "Cycle to the next tab"},
        {"Ctrl / ⌘ + Shift + Tab", "Cycle to the previous tab"},
        {"Ctrl / ⌘ + 1 … 9", "Jump to tab 1 through 9"},
        {"Ctrl / ⌘ + W", "Close the active tab"},
        {"Ctrl / ⌘ + F", "Search within the current manuscript"},
        {"Ctrl / ⌘ + Shift + F", "Toggle distraction-free mode"},
        {"Ctrl / ⌘ + Shift + T", "Open Track Changes (also Alt + T)"},
        {"Ctrl / ⌘ + Shift + C", "Open Comments (also Alt + C)"},
        {"Ctrl / ⌘ + Alt + \\", "Collapse or expand the writing-tools toolbar"},
        {"Ctrl / ⌘ + Alt + G", "Open Goals & Insights"},
        {"Ctrl / ⌘ + Alt + Q", "Open the Quest Tracker"},
        {"Ctrl / ⌘ + Alt + A", "Open Scene Tags"},
        {"Ctrl / ⌘ + Alt + W", "Open World Building"},
        {"Ctrl / ⌘ + Alt + L", "Open Timeline Events"},
        {"Ctrl / ⌘ + Alt + C", "Open Comments"},
        {"Ctrl / ⌘ + Alt + T", "Open Track Changes"},
        {"Ctrl / ⌘ + Alt + S", "Open Search"},
        {"Ctrl / ⌘ + Alt + K", "Open Spellcheck"},
        {"Ctrl / ⌘ + Alt + R", "Open Snapshots"},
        {"Ctrl / ⌘ + Alt + ,", "Open toolbar Settings"},
        {"Ctrl / ⌘ + Alt + I", "Open AI Assist"},
        {"Ctrl / ⌘ + Alt + H", "Open AI Chat"},
        {"Ctrl / ⌘ + Alt + D", "Open Read Aloud"},
        {"Ctrl / ⌘ + Alt + B", "Open Copy for Blog"},
        {"Ctrl / ⌘ + Alt + Y", "Open Style Check"},
        {"Esc", "Exit distraction-free mode"},
        {"↑ / ↓", "Move selection in the tree (when focused)"},
        {"Enter / Space", "Open the selected tree item"},
        {"F2", "Rename the selected tree item"},
        {"Delete", "Delete the selected tree item"},
    });
}

// One table serves several planning tools, so a description that belongs to particular tools names
// them: in front, as in "Mind map: rename a node", or in brackets behind, as for the zoom keys.
// Esc and Delete name none.
std::vector<HelpShortcut> planningShortcuts()
{
    return shortcuts({
        {"Tab", "Mind map: add a connected node"},
        {"Double-click", "Mind map: rename a node"},
        {"Enter", "Mind map: save the node you're editing"},
        {"Right-click", "Mind map: select a node's whole branch"},
        {"Ctrl / ⌘ + L", "Mind map: auto-arrange the layout"},
        {"Ctrl / ⌘ + =", "Zoom in (mind map, timeline, board)"},
        {"Ctrl / ⌘ + -", "Zoom out (mind map, timeline, board)"},
        {"Ctrl / ⌘ + 0", "Fit to view (mind map, timeline, board)"},
        {"Esc", "Deselect the current node or item"},
        {"Delete", "Delete the selected node or item"},
    });
}

// Translates each step on its own and keeps the order; no numbers are added, and the texts contain
// none. Inside section and aiSection the parameter of the same name hides this function, so there
// the word means the finished list.
QStringList steps(std::initializer_list<const char *> texts)
{
    QStringList made;
    for (const char *text : texts)
        made.append(tr(text));
    return made;
}

// Builds all topics anew on each call; helpTopics calls it once and keeps the result. A new topic
// needs an id of its own, because lookups by id stop at the first match, and its place here
// decides its place in the help list.
std::vector<HelpTopic> buildTopics()
{
    std::vector<HelpTopic> topics;
    // Appends a topic without sections or shortcuts and returns a reference to it inside the
    // vector. That reference holds only until the next call: push_back may move the elements to
    // new memory, and earlier references then dangle. Each block below therefore finishes its
    // topic before the next one is started.
    auto topic = [&topics](const char *id, const char *icon, const char *title, const char *summary) -> HelpTopic & {
        // The leading false keeps a topic visible without AI; tools changes that afterwards. The
        // id and the icon name are not translated, because code compares the one and picks a
        // picture by the other.
        topics.push_back({false, QString::fromLatin1(id), QString::fromLatin1(icon), tr(title), tr(summary), {}, {}});
        return topics.back();
    };

    // The first place has two uses: topicById returns this topic for an unknown id, and the
    // documentation dialog starts at index 0. As the topic is not marked aiOnly, it is first with
    // AI on or off.
    HelpTopic &dashboard = topic("dashboard", "dashboard", "Dashboard", "A read-only overview of your entire writing library at a glance.");
    // The assignment sets all sections at once, in the order they are listed. Neighbouring string
    // literals join with nothing between them, so a line broken between two words needs its space
    // inside one of the literals.
    dashboard.sections = {
        section("What the Dashboard shows",
                "The Dashboard gathers figures from every project you own: how many books, drafts, chapters and scenes "
                "they hold, their word totals, how far your tasks have come, recent discussion activity and your quest "
                "progress.\n\nThere is nothing to set up: the Dashboard only reads.",
                {}, "dashboard_overview.png"),
        section("Refreshing the numbers",
                "The figures are loaded when the Dashboard opens. To load them again after working elsewhere, reload "
                "your data.",
                steps({"Press the refresh button in the top bar, or choose Refresh in the narrow window's menu.",
                       "Return to the Dashboard: it shows the figures as they are now."})),
        section("Recent activity and the full log",
                "The recent-activity panel lists the last things you did. The full log keeps everything, with a search "
                "and a filter by area.",
                steps({"Press \"View all\" under the recent activity.", "Search the log or filter it by component.",
                       "Choose Dashboard in the navigation rail to come back."}),
                "dashboard_activity.png"),
        section("Your quest progress",
                "While quests are on, the quests panel shows your level banner with cards for your points and your active "
                "quests. The whole quest board, the leaderboard and your history are in the Quests section."),
    };

    HelpTopic &projects = topic("projects", "folder", "Projects", "Browse, search, create and manage your writing projects.");
    // The bullets and line breaks of the project types belong to one body text and so to one
    // translation key. Changing a single bullet changes the key of the whole passage.
    projects.sections = {
        section("The project library",
                "Every project you own is shown as a card with its title, type and books. Open a card to work on it in "
                "the Workspace.",
                {}, "projects_library.png"),
        section("Creating a project",
                "A project needs a title and a type:\n• Fiction: novels and stories, with chapters and scenes.\n"
                "• Screenplay: scripts for film and television.\n• Non-Fiction: essays, guides and other factual work.\n"
                "• Poetry: collections of poems.\n• Other: anything else.\n\nFiction and screenplay projects start with "
                "world-building folders. You can change the type later in the project's details.",
                steps({"Choose New Project.", "Type the project's title.", "Pick its type.",
                       "Press Create.", "The new project becomes your current project."}),
                "projects_new.png"),
        section("Finding a project",
                "The search field narrows the cards while you type, so a long library stays easy to go through."),
        section("Creating a book",
                "Books are added from a project's details, from the Workspace tree or from the command palette. Only a "
                "title is required.",
                steps({"Open the project.", "Choose New Book.", "Type the book's title.", "Press Create."}),
                "projects_new_book.png"),
        section("Editing a book's details",
                "A book's details hold its metadata and its cover. Deleting a book there removes it for good.",
                steps({"Open the book's details.", "Change its fields or upload a cover.", "Save."}),
                "projects_edit_book.png"),
    };

    // This topic and the two after it name no screenshots, so the screenshot of each of their
    // sections stays unset.
    HelpTopic &storybook = topic("storybook", "auto_stories", "Storybooks",
                                 "Build illustrated storybooks page by page, with reusable visual references and export previews.");
    storybook.sections = {
        section("Create a storybook project", "A storybook is a picture book: pages that pair short text with images.",
                steps({"Choose New Project.", "Pick the storybook (picture book) type.", "Give it a title and create it."})),
        section("Lay out pages and illustrations",
                "Each page holds text and image elements that you place and size. The illustration browser keeps the "
                "pictures of the book at hand."),
        section("Generate and review art", "Candidates are generated for a page; you approve one, ask for variants, and "
                                           "keep visual references so characters look the same throughout.",
                steps({"Select an image element.", "Generate candidates.", "Approve the one you want."})),
        section("Preview and export", "Preview the pages as a reader sees them and export the book as PDF or EPUB."),
    };

    // This id is written with a hyphen, while import_export and activity_log use an underscore.
    // The lookup compares exactly, so "comic_book" would not find this topic and would give the
    // dashboard.
    HelpTopic &comic = topic("comic-book", "view_quilt", "Comic Books",
                             "Compose comic pages with panels, lettering elements, reading order, and export previews.");
    comic.sections = {
        section("Create a comic book project", "A comic book is made of spreads, pages and panels.",
                steps({"Choose New Project.", "Pick the comic book type.", "Give it a title and create it."})),
        section("Build pages and panels",
                "The page rail lists the pages. Panel frames are drawn on a page and resized by their handles; panel "
                "templates lay out a page at once."),
        section("Add lettering and references",
                "The script line composer writes captions and balloons; the inspector sets their details; references "
                "keep characters and places consistent."),
        section("Preview and export", "The preview follows the reading order. Export as PDF, EPUB or a print-cover PDF."),
    };

    // The file formats are listed in this summary and again in the import and export section, so a
    // new format needs both texts changed.
    HelpTopic &screenplay = topic("screenplay", "movie", "Screenplays and series",
                                  "Write structured scripts, organize episodes, and exchange FDX, PDF, Fountain, Markdown, or DOCX files.");
    screenplay.sections = {
        section("Writing a script",
                "A script is a sequence of elements: scene headings, action, characters, dialogue and more. Enter starts "
                "the next element; Tab and Shift+Tab cycle the current element's kind. A setting shows or hides the "
                "element labels."),
        section("Series tools", "Episodes are grouped by season; the season board and the series bible keep a series together."),
        section("Beat board", "The beat board shows the scene headings in the columns Outline, Draft, Revised and Final."),
        section("Import and export",
                "Scripts come in from FDX, Fountain, Markdown and DOCX, and go out as FDX, PDF, Fountain, Markdown and "
                "DOCX. An export lists what the target format cannot hold."),
        section("Review and history", "Comments take replies and can be resolved. Snapshots are taken automatically and by name."),
        section("Creative progress", "Progress counts the words you wrote yourself against targets of the script's format."),
    };

    HelpTopic &workspace = topic("workspace", "edit_note", "Workspace",
                                 "Your main writing environment: project tree, tabbed splittable editor, and a context toolbar of writing tools.");
    // Seven sections, one of them made with aiSection: with AI off, visibleHelpTopics returns this
    // topic with six.
    workspace.sections = {
        section("The three panes", "On the left the project tree, in the middle the tabbed editor, on the right the "
                                   "context toolbar of the open item.",
                {}, "workspace_overview.png"),
        section("The tree: Books, World Building and Planning",
                "The tree has three sections: Books, World Building and Planning. Each collapses by its heading, and the "
                "dividers between them resize them.",
                {}, "workspace_tree.png"),
        section("Navigating the tree", "Items open in the editor; the keyboard moves through the tree as well.",
                steps({"Click an item, or select it with ↑ and ↓ and press Enter.", "The item opens in a tab.",
                       "Press Ctrl / ⌘ + \\ to hide or show the tree."})),
        section("Tabs and splitting",
                "Each open item has a tab. Drag a tab to an edge of the editor to split it; the keyboard moves between "
                "tabs and closes them.",
                {}, "workspace_split.png"),
        section("Writing tools (context toolbar)",
                "The manuscript's right-hand rail holds its tool panels: goals, quests, tags, world building, timeline "
                "events, comments, track changes, search, spelling, snapshots and more, each with its own shortcut.",
                {}, "workspace_tools.png"),
        aiSection("AI panels", "The same rail holds the AI Assist and AI Chat panels, which work on the scene you are writing."),
        section("Distraction-free writing", "Distraction-free mode hides everything but the page.",
                steps({"Press Ctrl / ⌘ + Shift + F.", "Press Esc to leave it."})),
    };
    // This has to come before the next call of topic(), while the workspace reference still holds.
    // Workspace and planning are the two topics with a shortcut table; the others keep the empty
    // one.
    workspace.shortcuts = workspaceShortcuts();

    HelpTopic &tasks = topic("tasks", "task_alt", "Tasks", "A Kanban board for tracking the work on a project.");
    tasks.sections = {
        section("The task board", "The board has three columns: To Do, In Progress and Completed. Drag a task to move it "
                                  "to another column.",
                {}, "tasks_board.png"),
        section("Creating and editing tasks", "Tasks belong to the current project.",
                steps({"Choose New Task.", "Give it a title and, if you like, a description and a due date.",
                       "Open a task to edit it later."})),
    };

    HelpTopic &planning = topic("planning", "account_tree", "Planning",
                                "Visual tools for structuring your story: mind maps, timelines, research boards, plot grids and notes.");
    // The mind map text speaks of "the keys below", which are the rows of planningShortcuts
    // assigned after this list. If that table goes, this sentence has to change too.
    planning.sections = {
        section("Mind maps", "Nodes sit on an infinite canvas and connect to each other. The keys below add, rename and "
                             "arrange nodes.",
                {}, "planning_mindmap.png"),
        section("Timelines",
                "A timeline runs on timestamps or on plain numbers. Events can be points or ranges, sit in lanes along "
                "the axis, and are edited in place; the view zooms in and out.",
                {}, "planning_timeline.png"),
        section("Research boards", "A research board is a freeform surface for notes, pictures and links, with the same "
                                   "zoom keys.",
                {}, "planning_research.png"),
        section("Plot grids and notes", "Plot grids lay out story lines against chapters; notes hold loose text. Planning "
                                        "folders nest inside each other."),
    };
    planning.shortcuts = planningShortcuts();

    HelpTopic &collaboration = topic("collaboration", "groups", "Collaboration", "Teams, shared books and team tasks.");
    // The steps come before the screenshot in section's parameters, so a section with a picture
    // but no steps passes {} in their place. The invitation section has steps and leaves the
    // screenshot out.
    collaboration.sections = {
        section("Teams and sharing", "The collaboration area holds your teams and their members, the books shared with you "
                                     "and by you, and the teams' projects and tasks.",
                {}, "collaboration_overview.png"),
        section("Inviting people to a team", "Invite by e-mail address or pen name. Someone without an account keeps the "
                                             "invitation until they sign up.",
                steps({"Open the team.", "Choose Invite.", "Enter an e-mail address or a pen name and send."})),
        section("Real-time team chat", "Each team has a chat button in the navigation rail; messages arrive live.",
                steps({"Press the team's chat button in the rail.", "Type a message and press Enter.",
                       "Close the chat window when you are done."}),
                "collaboration_chat.png"),
        section("Sharing a book", "Each book has its own collaborators, as Editor or Viewer.",
                steps({"Open the book's details.", "Choose Invite collaborator.", "Pick Editor or Viewer.", "Send the invitation."}),
                "collaboration_sharing.png"),
        section("Books shared with you", "Books others share with you wait for you to accept them.",
                steps({"Open Collaboration.", "Accept the shared book.", "Open it to read or edit it.",
                       "Leave it when you no longer need it."}),
                "collaboration_shared_with_me.png"),
    };

    HelpTopic &social = topic("social", "hub", "Social", "Connect with other authors, join discussions and publish a blog.");
    // Two kinds of posts appear here under different rules: discussion posts wait for approval,
    // blog posts do not. The wording, also in translations, has to keep them apart.
    social.sections = {
        section("Authors and discussions", "Browse other authors, mark favourites and take part in discussion threads.",
                {}, "social_authors.png"),
        section("Moderation: posts and comments are reviewed first",
                "New posts and comments wait for a moderator's approval before others see them.", {}, "social_moderation.png"),
        section("Setting up your blog", "A blog needs a title; a description is optional. Its slug forms the blog's address.",
                steps({"Open My Blog.", "Enter a title and, if you like, a description.", "Create the blog."}),
                "social_blog_setup.png"),
        section("Writing and publishing blog posts",
                "Posts open as editor tabs and start as drafts. The publish toggle makes a post public; blog posts are "
                "not moderated.",
                steps({"Choose New Post.", "Write it in its tab.", "Save it.", "Switch on Publish when it is ready."}),
                "social_blog_post.png"),
    };

    // The help is filtered by the AI setting alone, so this topic is listed even while quests are
    // switched off.
    HelpTopic &quests = topic("quests", "emoji_events", "Quests",
                              "Optional gamification: earn points and levels for your writing work.");
    quests.sections = {
        section("How quests work",
                "Writing activities such as adding chapters and scenes or writing words count towards daily, weekly and "
                "monthly quests. Each completed quest earns points, and points raise your level. The header of the "
                "Quests section shows your level and points.\n\nQuests can be switched off in Settings.",
                {}, "quests_overview.png"),
    };

    HelpTopic &tools = topic("tools", "handyman", "Tools", "Standalone AI-powered helpers for your writing.");
    // The mark is on the topic, so visibleHelpTopics(false) leaves it out as a whole and its
    // sections need no mark of their own. topicById does not filter: a HelpTopicDialog opened for
    // this id with AI off finds no marked section to remove and shows all three.
    tools.aiOnly = true;
    tools.sections = {
        section("AI Editor", "Paste text or pull it in from a scene, and have it rewritten.", {}, "tools_ai_editor.png"),
        section("Name Generator", "Generates names by type, genre and gender, as many as you ask for, and keeps a history.",
                steps({"Choose the name type, genre and gender.", "Set how many names you want and generate.",
                       "Save a name to world building."}),
                "tools_name_generator.png"),
        section("Cover Art Generator", "Generates cover art in a style and palette at the size you choose.",
                steps({"Pick a style and a palette.", "Pick the size.", "Choose the book.", "Generate and apply the cover."}),
                "tools_cover_generator.png"),
    };

    // The id and the icon name have the same text here but are independent: topicById matches the
    // first, and the second chooses a picture.
    HelpTopic &importExport = topic("import_export", "import_export", "Import & Export",
                                    "Bring work in from other apps and publish it out to standard formats.");
    importExport.sections = {
        section("Importing", "Scrivener projects, Markdown files and Word documents are imported into the active project; "
                             "you review what was found before anything is created.",
                steps({"Open Import / Export.", "Choose the kind of file and pick it.", "Review what was found and import."}),
                "import_export_import.png"),
        section("Scrivener import: how your binder is mapped",
                "Binder folders become chapters and their documents scenes; front matter stays front matter, and research "
                "goes to a research board.",
                steps({"Pick the Scrivener project.", "Check the mapping of the binder.", "Choose the book to import into.",
                       "Import."}),
                "import_export_scrivener.png"),
        section("Exporting", "A book is exported as EPUB, PDF or DOCX.", {}, "import_export_export.png"),
        section("Front matter and back matter pages", "The export dialogs list the matter pages to include.",
                steps({"Open an export dialog.", "Tick the front and back matter pages you want.", "Export."}),
                "import_export_matter.png"),
    };

    HelpTopic &profile = topic("profile", "person", "Profile", "Edit your author profile and choose how you are notified.");
    // Two sections name profile_notifications.png. That is allowed, as a section stores just the
    // file name.
    profile.sections = {
        section("Opening your profile", "The profile card opens the Edit Profile dialog, which has two tabs.",
                steps({"Press your profile card.", "Choose Edit Profile.", "Switch between its two tabs."}), "profile_edit.png"),
        section("Editing your details", "Your pen name, avatar, bio and website, and whether your profile is public.",
                steps({"Open Edit Profile.", "Change your details.", "Choose whether the profile is public.", "Save."}),
                "profile_edit_info.png"),
        section("Published works", "List the works you have published so readers can find them.",
                steps({"Open Edit Profile.", "Add a published work.", "Fill in its title and link.", "Save."}),
                "profile_works.png"),
        section("Notification settings", "Choose which notifications reach you in the app and by e-mail; each choice is "
                                         "saved at once.",
                {}, "profile_notifications.png"),
        section("Choosing a channel for each event", "Events come in three groups; each is set to Both, In-app, Email or Off.",
                steps({"Open the notification settings.", "Find the event group.", "Pick its channel."}),
                "profile_notifications.png"),
    };

    HelpTopic &settings = topic("settings", "settings", "Settings", "Personalise the app and manage your preferences.");
    // Six sections with AI on and five with it off, since the API key section is made with
    // aiSection. The number seventeen is plain prose and has to follow the scheme editor by hand.
    settings.sections = {
        section("Appearance and behaviour", "Choose the colour scheme, the accent colour and the auto-save delay, and switch "
                                            "quests on or off.",
                {}, "settings_overview.png"),
        section("Colour schemes", "The application comes with several built-in colour schemes.",
                steps({"Open Settings.", "Open the colour scheme picker.", "Pick a scheme: it applies at once."}),
                "settings_theme.png"),
        section("Creating a custom colour scheme", "The scheme editor sets each of the seventeen colours of a scheme.",
                steps({"Open the colour scheme picker.", "Choose to create a scheme.", "Set its colours.", "Save it with a name."}),
                "settings_theme_editor.png"),
        section("Sharing colour schemes", "A scheme made public appears in the shared gallery, where others save a copy.",
                steps({"Open your scheme.", "Make it public.", "Open the shared gallery.", "Save a copy of a scheme you like."}),
                "settings_shared_schemes.png"),
        aiSection("AI API keys", "Store your own provider keys, connect local models and choose which platform serves each tool.",
                  {}, "settings_api_keys.png"),
        section("Offline cache", "Settings shows how much the offline cache holds and clears it."),
    };

    // This topic stays in the list so that topicById can find it, while
    // DocumentationDialog::documentationTopics removes it by this exact id. Renaming the id here
    // alone would make the topic appear in that dialog.
    HelpTopic &activityLog = topic("activity_log", "history", "Activity Log", "An audit trail of actions across your account.");
    activityLog.sections = {
        section("Reviewing activity", "Every action is logged with its time. Filter the log by component or search it.",
                {}, "activity_log.png"),
    };
    // Sixteen topics in all; tools is the only one marked aiOnly, so fifteen remain with AI off.
    return topics;
}

} // namespace

// The static is initialised on the first call, and C++ guarantees that this happens once even when
// threads call at the same time. The texts keep the language of that moment, so translators have
// to be installed before the first call.
const std::vector<HelpTopic> &helpTopics()
{
    static const std::vector<HelpTopic> topics = buildTopics();   // constant data, built once
    return topics;
}

// Returns a list that belongs to the caller, who may change it, as documentationTopics does. With
// AI on it is a full copy; with AI off, marked topics are left out and marked sections are cut
// from the rest. The order stays the same.
std::vector<HelpTopic> visibleHelpTopics(bool aiEnabled)
{
    if (aiEnabled)
        return helpTopics();
    std::vector<HelpTopic> visible;
    for (const HelpTopic &topic : helpTopics()) {
        if (topic.aiOnly)
            continue;
        // The stored topics are const and shared, so sections are cut from a copy. The workspace
        // copy drops to six sections while the stored topic keeps its seven.
        HelpTopic copy = topic;
        std::erase_if(copy.sections, [](const HelpSection &section) { return section.aiOnly; });
        visible.push_back(std::move(copy));
    }
    return visible;
}

// Searches the unfiltered list, so it also finds topics that are hidden while AI is off. An
// unknown id is not reported: the caller gets the dashboard and can tell only by comparing ids.
// The reference points into the static list and needs no copy to stay valid while the program
// runs.
const HelpTopic &topicById(const QString &id)
{
    const std::vector<HelpTopic> &topics = helpTopics();
    const auto found = std::ranges::find(topics, id, &HelpTopic::id);
    // front() needs at least one entry, which buildTopics provides.
    return found == topics.end() ? topics.front() : *found;
}

// Takes the bare file name that a section stores: tasks_board.png is passed to assetPath as
// images/help/tasks_board.png. This function does not check that the file exists.
QString helpScreenshotPath(const QString &fileName)
{
    return assetPath(QStringLiteral("images/help/") + fileName);
}

} // namespace brevadine::app
