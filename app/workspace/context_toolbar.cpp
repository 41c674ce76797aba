// app/workspace/context_toolbar.cpp
#include "app/workspace/context_toolbar.h"

#include "app/state/project_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/ui_scale.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_requests.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Uuid;

namespace {

// Keeps the column beside the workspace in step with the active tab. ContextToolbar::follow runs
// on the controller's signals and switches a stacked layout between an icon rail and a host for
// the writing toolbar. The host is made at the first scene or chapter tab, reused while such tabs
// follow one another, and dropped when another kind, or no tab, becomes active. It gathers the
// toolbar's inputs afresh whenever the tab, the loaded project or the focused scene changes. A
// chapter's editor is looked up later, from the event loop, because it may not be registered when
// its tab becomes active.
constexpr int kContextRailWidth = 58;
constexpr int kContextRailIconSize = 22;
constexpr QRgb kContextRailIconColour = 0xFF7C8199;   // muted grey-blue
// The first look is not counted: a miss with m_retries at 0 to 4 asks for another, and a miss at 5
// gives up, so an editor that never comes is asked for six times.
constexpr int kFocusRetries = 5;

enum class RailIcon { unselectedTab, globe, lightbulb };

// A visitor returns true to end the whole walk, and the result tells whether one did. Missing
// lists count as empty. value_or yields temporary lists, so a visitor must copy what it wants to
// keep and not store the chapter's address.
template<typename F>
bool forEachChapter(const protocol::Project &project, F visit)
{
    for (const protocol::Book &book : project.books.value_or(protocol::RecordList<protocol::Book>{}))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>{}))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>{}))
                if (visit(chapter))
                    return true;
    return false;
}

const char *railIconName(RailIcon icon)
{
    switch (icon) {
    case RailIcon::unselectedTab: return "tab_unselected";
    case RailIcon::globe: return "public";
    case RailIcon::lightbulb: return "lightbulb_outline";
    }
    return "tab_unselected";
}

} // namespace

// The result is a copy of the first match and stays valid after the project is reloaded; it is
// empty when no chapter lists the scene.
std::optional<protocol::Chapter> chapterOfScene(const protocol::Project &project, const Uuid &sceneId)
{
    std::optional<protocol::Chapter> found;
    forEachChapter(project, [&](const protocol::Chapter &chapter) {
        for (const protocol::Scene &scene : chapter.scenes.value_or(protocol::RecordList<protocol::Scene>{}))
            if (scene.id.toString() == sceneId.toString()) {
                found = chapter;
                return true;
            }
        return false;
    });
    return found;
}

// Compares ids as text, like the scene lookup, but does not look into the scenes, so a chapter
// without any is found too.
std::optional<protocol::Chapter> findChapterById(const protocol::Project &project, const Uuid &chapterId)
{
    std::optional<protocol::Chapter> found;
    forEachChapter(project, [&](const protocol::Chapter &chapter) {
        if (chapter.id.toString() != chapterId.toString())
            return false;
        found = chapter;
        return true;
    });
    return found;
}

// ---- the rail

class ContextRail : public QWidget
{
public:
    ContextRail(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_icon(new QLabel(this))
    {
        setObjectName(QStringLiteral("contextRail"));
        // Scale and background are read once, with no listener, so the rail keeps the values it
        // was built with.
        const double scale = uiScaleFactor(container.read(uiScaleProvider));
        // Rounded to the nearest pixel, halves upwards: at a scale of 1.25 the icon is 27.5, so
        // 28, and the rail below 72.5, so 73.
        m_size = int(std::lround(kContextRailIconSize * scale));
        m_background = QColor::fromRgba(container.read(brevadineColorsProvider).interfaceBlue);
        setFixedWidth(int(std::lround(kContextRailWidth * scale)));
        m_icon->setObjectName(QStringLiteral("contextRailIcon"));
        m_icon->setAlignment(Qt::AlignCenter);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, int(std::lround(16 * scale)), 0, 0);
        column->addWidget(m_icon, 0, Qt::AlignHCenter | Qt::AlignTop);
        column->addStretch(1);
    }
    void present(RailIcon icon, const QString &message)
    {
        // The pixmap is rendered for the widget's pixel ratio at the time of this call.
        m_icon->setPixmap(common::Icon(railIconName(icon), QColor::fromRgba(kContextRailIconColour), m_size).pixmap(devicePixelRatioF()));
        // An empty message stands for no active tab, and hint() then returns this fallback text.
        m_icon->setToolTip(message.isEmpty() ? tr("No content open") : message);
    }
    [[nodiscard]] QString hint() const { return m_icon->toolTip(); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_background); }

private:
    QLabel *m_icon;
    QColor m_background;
    int m_size = kContextRailIconSize;
};

// ---- the writing toolbar of scene and chapter tabs

class ManuscriptToolbarHost : public QWidget
{
public:
    ManuscriptToolbarHost(ProviderContainer &container, WorkspaceController &controller, WorkspaceRequests &requests, bool mobile,
                          WorkspaceTab tab, QWidget *parent)
        : QWidget(parent), m_container(container), m_controller(controller), m_requests(requests), m_mobile(mobile),
          m_tab(std::move(tab))
    {
        setObjectName(QStringLiteral("manuscriptToolbarHost"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // A reloaded project tree may move the scene to another chapter, or drop it.
        m_projectWatch = container.listen(initialLoadProvider, [this](const auto *, const auto &) { rebuild(); });
        // Makes the toolbar before the constructor ends, so view() is set at once;
        // ContextToolbar::follow relies on that to pass on the panel overlay.
        rebuild();
        syncAfterFrame();
    }
    ~ManuscriptToolbarHost() override { unsubscribe(); }   // the notifier is the editor's, never ours to end

    [[nodiscard]] WritingRightToolbar *view() const { return m_view; }
    [[nodiscard]] bool looksForEditor() const { return m_lookupDue; }

    void setTab(const WorkspaceTab &tab)
    {
        // follow also runs on layout changes with the same tab active; those must not restart the
        // search for the editor.
        if (tab.id() == m_tab.id())
            return;
        m_tab = tab;
        // Each new tab gets the full number of retries, whatever the last one used up.
        m_retries = 0;
        rebuild();
        // Until the timer fires, the previous editor is still watched. A change there only
        // rebuilds from m_tab, which is already the new tab.
        syncAfterFrame();
    }

private:
    void syncAfterFrame()
    {
        m_lookupDue = true;
        // The callback carries no tab and works on m_tab as it is when it fires, so after a quick
        // switch it serves the newest one. Passing this as context cancels the call if the host is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            m_lookupDue = false;
            syncFocusSubscription();
        });
    }

    // A chapter editor may register a few frames after its tab came: it is looked for up to
    // five times, one frame apart.
    void syncFocusSubscription()
    {
        DocumentEditorState *wanted = nullptr;
        // A scene tab leaves wanted null, which ends any watch left from a chapter, as its scene
        // comes from the tab itself.
        if (m_tab.kind() == WorkspaceTabKind::chapter) {
            wanted = m_controller.editorStateFor(m_tab.id());
            if (!wanted && m_retries < kFocusRetries) {
                ++m_retries;
                syncAfterFrame();
                return;
            }
            m_retries = 0;
        }
        if (wanted == m_focusSource)
            return;
        // Must come before the assignment below, since it also clears m_focusSource.
        unsubscribe();
        m_focusSource = wanted;
        if (wanted) {
            // Remembered before connecting, so that the first change signal is not taken for a
            // move to another scene.
            m_focusedScene = wanted->focusedSceneId();
            // The state tells of many changes at once; only another focused scene matters here.
            m_focusWatch = connect(wanted, &DocumentEditorState::changed, this, [this] {
                if (m_focusSource && m_focusSource->focusedSceneId() != m_focusedScene) {
                    m_focusedScene = m_focusSource->focusedSceneId();
                    rebuild();
                }
            });
        }
        // Needed even if no scene changed focus since: the inputs made before the editor was found
        // had no focused scene to go by.
        rebuild();
    }

    void unsubscribe()
    {
        // Disconnecting an empty or already ended connection does nothing, so this may be called
        // at any time. m_focusedScene keeps its old value until the next editor overwrites it.
        disconnect(m_focusWatch);
        m_focusSource = nullptr;
    }

    // Always the same toolbar, whatever the tab: its tool and panel stay while manuscript tabs
    // follow one another, and it gets the new chapter and scene as new inputs.
    [[nodiscard]] WritingToolbarInputs inputs() const
    {
        WritingToolbarInputs made{.initialTool = WritingTool::goals, .defaultPanelOpen = false, .defaultRailCollapsed = m_mobile};
        // Addresses are handed over, not copies, so these request objects have to outlive whatever
        // keeps the inputs.
        made.openTrackChangesRequest = &m_requests.openTrackChanges();
        made.openCommentsRequest = &m_requests.openComments();
        made.openSearchRequest = &m_requests.openSearch();
        made.openToolRequest = &m_requests.openTool();
        made.toggleToolbarRequest = &m_requests.toggleToolbar();
        made.editorRef = std::make_shared<WorkspaceEditorRef>(m_controller.editorRefFor(m_tab.id()));
        const AsyncValue<std::optional<protocol::Project>> &loaded = m_container.read(initialLoadProvider);
        // A value that comes with an error counts as no tree. The early returns here and below
        // still leave the requests and the editor reference set.
        if (!loaded.hasValue() || loaded.hasError() || !loaded.value())
            return made;   // no tree yet: neither scene nor chapter
        const protocol::Project &project = *loaded.value();
        // Checked before parsing: a target that is not a UUID yields neither scene nor chapter.
        if (!Uuid::isValidText(m_tab.targetId()))
            return made;
        const Uuid target = Uuid::parse(m_tab.targetId());
        if (m_tab.kind() == WorkspaceTabKind::scene) {
            // Set even when the tree does not hold the scene; only the chapter is then empty.
            made.sceneId = target;
            made.chapter = chapterOfScene(project, target);
            return made;
        }
        made.chapter = findChapterById(project, target);
        if (DocumentEditorState *editor = m_controller.editorStateFor(m_tab.id()))
            made.sceneId = editor->focusedSceneId();
        // The focused scene goes first, the chapter's first scene is the fallback. With scenes A
        // and B, the toolbar gets A while no editor is registered, and B once an editor reports B
        // as focused.
        if (!made.sceneId && made.chapter && made.chapter->scenes && !made.chapter->scenes->empty())
            made.sceneId = made.chapter->scenes->front().id;
        return made;
    }

    void rebuild()
    {
        // The toolbar is made once and then only given new inputs. If it has been destroyed,
        // m_view is null and a new one is made.
        if (m_view) {
            m_view->setInputs(inputs());
            return;
        }
        m_view = new WritingRightToolbar(m_container, inputs(), m_mobile, this);
        layout()->addWidget(m_view);
    }

    ProviderContainer &m_container;
    WorkspaceController &m_controller;
    WorkspaceRequests &m_requests;
    bool m_mobile;
    WorkspaceTab m_tab;
    QPointer<WritingRightToolbar> m_view;
    QPointer<DocumentEditorState> m_focusSource;
    // Used only to notice a change of focus; inputs() asks the editor itself.
    std::optional<Uuid> m_focusedScene;
    QMetaObject::Connection m_focusWatch;
    int m_retries = 0;
    bool m_lookupDue = false;   // a look for the chapter's editor waits for the next frame
    // Declared last and so destroyed first, before the other members its callback reaches through
    // rebuild().
    Subscription m_projectWatch;
};

// ---- the column

ContextToolbar::ContextToolbar(ProviderContainer &container, WorkspaceController &controller, WorkspaceRequests &requests, bool mobile,
                               QWidget *parent)
    : QWidget(parent), m_container(container), m_controller(controller), m_requests(requests), m_mobile(mobile),
      m_stack(new QStackedLayout(this)), m_rail(new ContextRail(container, this))
{
    setObjectName(QStringLiteral("contextToolbar"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_rail);
    // Both signals lead to follow, which reads the controller's current state and takes nothing
    // from the signal, so repeated calls do no harm.
    connect(&controller, &WorkspaceController::stateChanged, this, &ContextToolbar::follow);
    connect(&controller, &WorkspaceController::layoutChanged, this, &ContextToolbar::follow);
    // A tab may be active already, and no signal would announce it.
    follow();
}

ContextToolbar::~ContextToolbar() = default;

WritingRightToolbar *ContextToolbar::writingToolbar() const
{
    // Null while the rail shows, so callers have to check.
    return m_manuscript ? m_manuscript->view() : nullptr;
}

bool ContextToolbar::looksForChapterEditor() const
{
    return m_manuscript && m_manuscript->looksForEditor();
}

void ContextToolbar::setPanelOverlay(QWidget *host)
{
    // Kept for a toolbar made later as well. As a QPointer it turns null if the host widget is
    // destroyed first.
    m_panelOverlay = host;
    if (WritingRightToolbar *toolbar = writingToolbar())
        toolbar->setPanelOverlay(host);
}

bool ContextToolbar::showsRail() const
{
    return m_stack->currentWidget() == m_rail;
}

QString ContextToolbar::railHint() const
{
    return m_rail->hint();
}

void ContextToolbar::follow()
{
    const std::optional<QString> &activeId = m_controller.state().activeTabId;
    const std::optional<WorkspaceTab> active = activeId ? m_controller.tab(*activeId) : std::nullopt;
    if (active && (active->kind() == WorkspaceTabKind::scene || active->kind() == WorkspaceTabKind::chapter)) {
        if (m_manuscript) {
            m_manuscript->setTab(*active);
        } else {
            m_manuscript = new ManuscriptToolbarHost(m_container, m_controller, m_requests, m_mobile, *active, this);
            m_stack->addWidget(m_manuscript);
            if (WritingRightToolbar *toolbar = writingToolbar())
                toolbar->setPanelOverlay(m_panelOverlay);
        }
        m_stack->setCurrentWidget(m_manuscript);
        return;
    }
    // Another kind ends the writing toolbar: the next manuscript tab starts it afresh.
    if (m_manuscript) {
        // deleteLater waits for the event loop, so the host is taken out of the stack and hidden
        // now. Clearing m_manuscript at once makes writingToolbar() return null and the next
        // manuscript tab build a new host.
        m_stack->removeWidget(m_manuscript);
        m_manuscript->hide();
        m_manuscript->deleteLater();
        m_manuscript = nullptr;
    }
    if (!active)
        m_rail->present(RailIcon::unselectedTab, QString());
    else if (active->kind() == WorkspaceTabKind::worldNode)
        m_rail->present(RailIcon::globe, tr("World node fields, tags and notes are edited in the main panel."));
    else
        m_rail->present(RailIcon::lightbulb, tr("Planning tools are in the main panel."));
    m_stack->setCurrentWidget(m_rail);
}

} // namespace brevadine::app
