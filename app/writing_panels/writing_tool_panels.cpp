// app/writing_panels/writing_tool_panels.cpp
#include "app/writing_panels/writing_tool_panels.h"

#include "app/components/manuscript/revisions_panel.h"
#include "app/writing_panels/ai_assist_panel.h"
#include "app/writing_panels/ai_chat_panel.h"
#include "app/writing_panels/blog_export_panel.h"
#include "app/writing_panels/comments_panel.h"
#include "app/writing_panels/goals_panel.h"
#include "app/writing_panels/quest_tracker_panel.h"
#include "app/writing_panels/read_aloud_panel.h"
#include "app/writing_panels/search_panel.h"
#include "app/writing_panels/settings_panel.h"
#include "app/writing_panels/spellcheck_panel.h"
#include "app/writing_panels/style_panel.h"
#include "app/writing_panels/tags_panel.h"
#include "app/writing_panels/timeline_panel.h"
#include "app/writing_panels/track_changes_panel.h"
#include "app/writing_panels/world_nodes_panel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Decides what each writing tool may see and builds its panel. needsOf() turns a tool into a set
// of these bits, panelInputsFor() copies just the matching inputs, and WritingToolPanels::panel()
// hands that narrowed set to the panel it creates and returns with its key. Snapshots are the one
// tool checked for missing inputs here; without them a one-line message panel takes their place.
// The values are powers of two so that they can be combined with |.
enum Need { kScene = 1, kChapter = 2, kEditor = 4, kWorldFocus = 8 };

// The search gets kScene | kEditor, 1 | 4 = 5. The switch has no default, so a compiler that warns
// about unhandled enumerators can point at a tool added without its needs.
int needsOf(WritingTool tool)
{
    switch (tool) {
    case WritingTool::goals: return kChapter;
    case WritingTool::questTracker:
    case WritingTool::settings: return 0;
    case WritingTool::tags:
    case WritingTool::timeline: return kScene;
    case WritingTool::world: return kScene | kWorldFocus;
    case WritingTool::comments:
    case WritingTool::trackChanges:
    case WritingTool::revisions:
    case WritingTool::aiAssist:
    case WritingTool::aiChat:   // the editor's text goes into a local model's prompt
    case WritingTool::search: return kScene | kEditor;
    case WritingTool::spellcheck:
    case WritingTool::readAloud:
    case WritingTool::blogExport:
    case WritingTool::style: return kEditor;
    }
    return 0;
}

constexpr double kPadding = 20;

// The scene's snapshots; keyed by the scene, so a new scene gets a new panel.
class RevisionsToolPanel : public WritingToolPanel
{
public:
    RevisionsToolPanel(ProviderContainer &container, const ToolPanelInputs &inputs, QWidget *parent) : WritingToolPanel(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new RevisionsPanel(container, inputs.sceneId, inputs.editorRef, this));
    }
    // Passes nothing on: the inner panel is given its scene and editor reference at construction
    // only.
    void setInputs(const ToolPanelInputs &) override {}
};

// Looks at the scene and the editor alone; a missing chapter or focused world node does not count
// as lacking. For the snapshots both must be there: a scene with a null editorRef gives false.
bool hasWhatItNeeds(WritingTool tool, const ToolPanelInputs &given)
{
    const int needs = needsOf(tool);
    return (!(needs & kScene) || given.sceneId) && (!(needs & kEditor) || given.editorRef);
}

} // namespace

// A tool that does not list an input gets it empty even when it is at hand: the spellcheck needs
// only kEditor, so its sceneId is empty while a scene is open.
ToolPanelInputs panelInputsFor(WritingTool tool, const ToolPanelInputs &all)
{
    const int needs = needsOf(tool);
    ToolPanelInputs given;
    if (needs & kScene)
        given.sceneId = all.sceneId;
    if (needs & kChapter)
        given.chapter = all.chapter;
    if (needs & kEditor)
        given.editorRef = all.editorRef;
    if (needs & kWorldFocus)
        given.focusWorldNodeId = all.focusWorldNodeId;
    // Copied whatever the needs are, so every tool given these inputs learns that the book is
    // read-only.
    given.readOnly = all.readOnly;
    return given;
}

MissingSceneToolPanel::MissingSceneToolPanel(WritingTool tool, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_tool(tool), m_inputs(inputs), m_line(new QLabel(this))
{
    setObjectName(QStringLiteral("missingSceneToolPanel"));
    auto *column = new QVBoxLayout(this);
    const int padding = look.px(kPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    m_line->setWordWrap(true);
    // HexArgb writes the alpha into the colour's name; the default form would drop it and paint a
    // translucent ink opaque.
    m_line->setStyleSheet(QStringLiteral("color: %1;").arg(ToolbarLook::color(look.colors.softInk).name(QColor::HexArgb)));
    column->addWidget(m_line);
    // Takes up the spare height, so the line stays at the top.
    column->addStretch(1);
    m_line->setText(message());
}

void MissingSceneToolPanel::setInputs(const ToolPanelInputs &inputs)
{
    // Stored first, because message() reads m_inputs.
    m_inputs = inputs;
    m_line->setText(message());
}

QString MissingSceneToolPanel::message() const
{
    // The panels' own line when what they work on is missing.
    const bool noScene = (needsOf(m_tool) & kScene) && !m_inputs.sceneId;
    // Only a missing scene brings this line. Snapshots with a scene but no editor get the general
    // one, "Open a scene to use Snapshots."
    if (noScene && m_tool == WritingTool::revisions)
        return tr("Select a scene to manage snapshots.");   // the snapshots panel's own line
    return tr("Open a scene to use %1.").arg(writingToolLabel(m_tool));
}

// Each call builds a new panel, even for a key returned before, so keeping one for reuse is up to
// the caller. The parent, when given, owns the view.
BuiltToolPanel WritingToolPanels::panel(ProviderContainer &container, WritingTool tool, const ToolPanelInputs &all, const ToolbarLook &look,
                                        QWidget *parent)
{
    const ToolPanelInputs given = panelInputsFor(tool, all);
    // Made from all, not from given: the style check is keyed by scene but does not list the scene
    // among its needs, so given would yield "style_null" for every scene.
    const QString key = writingToolPanelKey(tool, all.sceneId);
    // Has to come before the switch, which has no case for the snapshots and would send them to
    // the message panel.
    if (tool == WritingTool::revisions && hasWhatItNeeds(tool, given))
        return BuiltToolPanel{.key = key, .view = new RevisionsToolPanel(container, given, parent)};
    // These say themselves what they lack, and show their own line without a scene or an editor.
    switch (tool) {
    case WritingTool::goals: return BuiltToolPanel{.key = key, .view = new GoalsPanel(container, look, given, parent)};
    case WritingTool::questTracker: return BuiltToolPanel{.key = key, .view = new QuestTrackerPanel(container, look, parent)};
    case WritingTool::settings: return BuiltToolPanel{.key = key, .view = new SettingsPanel(container, look, parent)};
    case WritingTool::timeline: return BuiltToolPanel{.key = key, .view = new TimelinePanel(container, look, given, parent)};
    case WritingTool::tags: return BuiltToolPanel{.key = key, .view = new TagsPanel(container, look, given, parent)};
    case WritingTool::world: return BuiltToolPanel{.key = key, .view = new WorldNodesPanel(container, look, given, parent)};
    case WritingTool::search: return BuiltToolPanel{.key = key, .view = new SearchPanel(container, look, given, parent)};
    case WritingTool::spellcheck: return BuiltToolPanel{.key = key, .view = new SpellcheckPanel(container, look, given, parent)};
    case WritingTool::comments: return BuiltToolPanel{.key = key, .view = new CommentsPanel(container, look, given, parent)};
    case WritingTool::trackChanges: return BuiltToolPanel{.key = key, .view = new TrackChangesPanel(look, given, parent)};
    case WritingTool::blogExport: return BuiltToolPanel{.key = key, .view = new BlogExportPanel(container, look, given, parent)};
    case WritingTool::aiAssist: return BuiltToolPanel{.key = key, .view = new AiAssistPanel(container, look, given, parent)};
    case WritingTool::aiChat: return BuiltToolPanel{.key = key, .view = new AiChatPanel(container, look, given, parent)};
    case WritingTool::style: return BuiltToolPanel{.key = key, .view = new StylePanel(look, given, parent)};
    case WritingTool::readAloud: return BuiltToolPanel{.key = key, .view = new ReadAloudPanel(container, look, given, parent)};
    // Of the enumerators only the snapshots get here. A new tool without a case would also land
    // here and show the message panel, with no warning from the compiler because of this default.
    default: break;
    }
    // Snapshots without what they need: the line that says what is missing.
    return BuiltToolPanel{.key = key, .view = new MissingSceneToolPanel(tool, look, given, parent)};
}

} // namespace brevadine::app
