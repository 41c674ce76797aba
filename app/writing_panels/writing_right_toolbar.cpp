// app/writing_panels/writing_right_toolbar.cpp
#include "app/writing_panels/writing_right_toolbar.h"

#include "app/spell_check/rich_spell_checker.h"
#include "app/state/feature_flags.h"
#include "app/state/quest_state.h"
#include "app/state/scene_annotations.h"
#include "app/writing_panels/collapse_toggle.h"
#include "app/writing_panels/rail_button.h"
#include "app/writing_panels/tool_panel.h"
#include "app/writing_panels/width_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Holds the toolbar's state (active tool, open panel, collapsed rail, two counts) and draws it in
// rebuild, where clicks, requests, feature switches and changed counts end up. Steps that need
// other widgets or editors settled are put off with afterFrame. The layout starts from the run's
// memory or the defaults, is then replaced by the stored one, and goes back through savePrefs. The
// two counts follow the live editor behind the reference, so their subscriptions are compared with
// that object and moved when it changes. The panel box can be lent to a host widget and is then
// placed by hand.
constexpr QRgb kSpellBadge = 0xFFD32F2F;
constexpr double kRailFoot = 12;

// After the current frame, while the toolbar lives.
template<typename F>
void afterFrame(QObject *context, F step)
{
    // With context as the receiver, Qt drops the call if that object is destroyed first; this is
    // why the steps below can capture this without a guard of their own.
    QTimer::singleShot(0, context, std::move(step));
}

} // namespace

bool sameEditorRef(const DocumentEditorRef *a, const DocumentEditorRef *b)
{
    if (a == b)
        return true;
    // Two nulls have matched above; a null on one side alone gives false before anything is
    // dereferenced.
    return a && b && a->isSameAs(*b);
}

WritingRightToolbar::WritingRightToolbar(ProviderContainer &container, WritingToolbarInputs inputs, bool mobile, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(std::move(inputs)), m_look(ToolbarLook::read(container)),
      m_memory(container.read(toolbarMemoryProvider)), m_toggle(new ToolbarCollapseToggle(m_look, mobile, this)),
      m_panelBox(new WidthBox(this)), m_railBox(new WidthBox(this))
{
    setObjectName(QStringLiteral("writingRightToolbar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_toggle);
    row->addWidget(m_panelBox);
    row->addWidget(m_railBox);
    m_panelBox->setObjectName(QStringLiteral("toolPanelBox"));
    m_panelBox->setOpenWidth(m_look.px(kPanelWidth));
    m_panelBox->installEventFilter(this);
    m_railBox->setObjectName(QStringLiteral("toolRailBox"));
    m_railBox->setOpenWidth(m_look.px(kRailWidth));

    auto *rail = new ToolRailColumn(m_look, nullptr);
    rail->setObjectName(QStringLiteral("toolRail"));
    auto *railColumn = new QVBoxLayout(rail);
    railColumn->setContentsMargins(0, 0, 0, m_look.px(kRailFoot));
    railColumn->setSpacing(0);
    auto *scroll = new QScrollArea(rail);
    scroll->setObjectName(QStringLiteral("toolRailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // the wheel scrolls; the rail has no room for a bar
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *buttons = new QWidget(scroll);
    auto *buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, m_look.px(6), 0, 0);
    buttonColumn->setSpacing(0);
    for (int index = 0; index < kWritingToolCount; ++index) {
        const WritingTool tool = *writingToolAt(index);
        auto *button = new RailButton(tool, m_look, tool == WritingTool::settings ? rail : buttons);
        connect(button, &QAbstractButton::clicked, this, [this, tool] { toggleTool(tool); });
        // The map must be full before watchComments and rebuild run: they look buttons up with
        // operator[], which would insert a null pointer for a missing tool, and use the result at
        // once.
        m_buttons[tool] = button;
        if (tool != WritingTool::settings)
            buttonColumn->addWidget(button);
    }
    buttonColumn->addStretch(1);
    scroll->setWidget(buttons);
    railColumn->addWidget(scroll, 1);
    railColumn->addWidget(m_buttons[WritingTool::settings]);   // pinned at the rail's foot
    m_railBox->setContent(rail);
    connect(m_toggle, &QAbstractButton::clicked, this, &WritingRightToolbar::toggleCollapsed);

    // The run's last layout first, so a toolbar made anew does not flash its defaults.
    m_railCollapsed = m_memory->railCollapsed.value_or(m_inputs.defaultRailCollapsed);
    m_panelOpen = m_memory->panelOpen.value_or(m_inputs.defaultPanelOpen);
    m_activeTool = resolvePersistedTool(m_memory->activeToolIndex);

    // Only the buttons behind a switch follow it.
    m_questsWatch = container.listen(questsEnabledProvider, [this](const bool *, const bool &) { rebuild(); });
    m_aiWatch = container.listen(aiEnabledProvider, [this](const bool *, const bool &) { rebuild(); });
    listenToRequests();
    watchComments();
    rebuild();
    // The manuscript editor exists only once it has been built.
    afterFrame(this, [this] {
        subscribeToTrackChanges();
        subscribeToSpellChecker();
    });
    // Asked without waiting: the first frame shows the start values whatever the store's speed.
    afterFrame(this, [this] { readStoredLayout(); });
}

WritingRightToolbar::~WritingRightToolbar()
{
    // As the host's child the box would not be deleted with this widget's children. If the host
    // went first, it took the box with it and the QPointer is null, so nothing is deleted twice.
    if (m_overlayHost)
        delete m_panelBox;   // lent to the host while laid over it
    // QObject would cut these connections too, but not before this class's members are gone; done
    // here, no signal reaches a half destroyed toolbar.
    for (const QMetaObject::Connection &connection : m_requestConnections)
        disconnect(connection);
    disconnect(m_revisionConnection);
    disconnect(m_spellSourceConnection);
    // The checker's listener is a plain callback that captures this, not a Qt connection, so
    // nothing else would remove it.
    dropSpellChecker();
}

void WritingRightToolbar::setInputs(WritingToolbarInputs inputs)
{
    // The comparisons are made before std::exchange, because afterwards m_inputs holds the new
    // values and inputs has been moved from.
    const bool sameRequests = inputs.openTrackChangesRequest == m_inputs.openTrackChangesRequest &&
                              inputs.openCommentsRequest == m_inputs.openCommentsRequest &&
                              inputs.openSearchRequest == m_inputs.openSearchRequest &&
                              inputs.openToolRequest == m_inputs.openToolRequest &&
                              inputs.toggleToolbarRequest == m_inputs.toggleToolbarRequest &&
                              inputs.openWorldNodeRequest == m_inputs.openWorldNodeRequest;
    // An equal reference may stand for another editor by now (one that registered late, or a
    // tab's view rebuilt by a reload): the counts follow the editor, not the reference.
    DocumentEditorState *behind = inputs.editorRef ? inputs.editorRef->currentState() : nullptr;
    const bool sameTarget = inputs.sceneId == m_inputs.sceneId && sameEditorRef(inputs.editorRef.get(), m_inputs.editorRef.get()) &&
                            behind == m_revisionSource.data() && behind == m_spellSource.data();
    const WritingToolbarInputs previous = std::exchange(m_inputs, std::move(inputs));
    // What the toolbar started with stays what it started with.
    m_inputs.initialTool = previous.initialTool;
    m_inputs.defaultPanelOpen = previous.defaultPanelOpen;
    m_inputs.defaultRailCollapsed = previous.defaultRailCollapsed;
    if (!sameRequests)
        listenToRequests();
    // Compared with the scene being watched, so a rebuild of the placing view with the same scene
    // keeps the comment watch and its badge.
    if (m_inputs.sceneId != m_commentsScene)
        watchComments();
    rebuild();
    // A new scene in the same editor comes here as well: tracked changes are counted per scene,
    // and subscribeToTrackChanges recounts even when the editor is unchanged.
    if (!sameTarget)
        afterFrame(this, [this] {
            subscribeToTrackChanges();
            subscribeToSpellChecker();
        });
}

void WritingRightToolbar::listenToRequests()
{
    // The member is emptied before the new connections are added. A request left connected twice
    // would run openTool twice: the first run opens the tool, the second finds it on screen and
    // closes it.
    for (const QMetaObject::Connection &connection : std::exchange(m_requestConnections, {}))
        disconnect(connection);
    const auto opens = [this](RequestCounter *request, WritingTool tool) {
        if (request)
            m_requestConnections.push_back(connect(request, &RequestCounter::changed, this, [this, tool] { openTool(tool); }));
    };
    opens(m_inputs.openTrackChangesRequest, WritingTool::trackChanges);
    opens(m_inputs.openCommentsRequest, WritingTool::comments);
    opens(m_inputs.openSearchRequest, WritingTool::search);
    // The lambda can hold the raw pointer because it runs on this request's own signal, when the
    // request exists.
    if (OpenToolRequest *request = m_inputs.openToolRequest)
        m_requestConnections.push_back(connect(request, &OpenToolRequest::changed, this, [this, request] {
            if (const std::optional<OpenToolRecord> &record = request->value())
                openTool(record->tool);
        }));
    if (RequestCounter *request = m_inputs.toggleToolbarRequest)
        m_requestConnections.push_back(connect(request, &RequestCounter::changed, this, &WritingRightToolbar::toggleCollapsed));
    if (WorldNodeRequest *request = m_inputs.openWorldNodeRequest)
        m_requestConnections.push_back(connect(request, &WorldNodeRequest::changed, this, &WritingRightToolbar::onWorldNodeRequest));
}

void WritingRightToolbar::readStoredLayout()
{
    const QPointer<WritingRightToolbar> self(this);
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    const std::shared_ptr<ToolbarMemory> memory = m_memory;
    const bool defaultRail = m_inputs.defaultRailCollapsed;
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine's frame, while captures would vanish with the temporary lambda once the
    // coroutine suspends.
    [](QPointer<WritingRightToolbar> self, std::shared_ptr<PreferenceStore> store, std::shared_ptr<ToolbarMemory> memory,
       bool defaultRail) -> QCoro::Task<> {
        try {
            const StoredToolbarLayout stored = co_await readToolbarLayout(store, defaultRail);
            // The toolbar may be destroyed during the wait, so the guard is tested before any
            // member is touched; a late answer then changes neither the toolbar nor the run's
            // memory.
            if (!self)
                co_return;
            // The run's memory takes the stored values too, so the next toolbar made in this run
            // starts with them.
            memory->railCollapsed = stored.railCollapsed;
            memory->activeToolIndex = stored.activeToolIndex;
            memory->panelOpen = stored.panelOpen;
            self->m_railCollapsed = stored.railCollapsed;
            // Without a stored index the tool picked at the start stays; resolving an empty index
            // would put the initial tool in its place.
            if (stored.activeToolIndex)
                self->m_activeTool = self->resolvePersistedTool(stored.activeToolIndex);
            self->m_panelOpen = stored.panelOpen;
            self->rebuild();
        } catch (const std::exception &) {
            // a failing store leaves the start values
        }
    }(self, store, memory, defaultRail);
}

// No index, an index that names no tool and a tool whose switch is off all lead to the initial
// tool. Memory and store keep their old index until the next savePrefs.
WritingTool WritingRightToolbar::resolvePersistedTool(std::optional<qint64> index) const
{
    const std::optional<WritingTool> tool = index ? writingToolAt(*index) : std::nullopt;
    if (!tool || !switchIsOn(*tool))
        return m_inputs.initialTool;
    return *tool;
}

bool WritingRightToolbar::switchIsOn(WritingTool tool) const
{
    switch (writingToolSwitch(tool)) {
    case ToolSwitch::quests: return m_container.read(questsEnabledProvider);
    case ToolSwitch::ai: return m_container.read(aiEnabledProvider);
    case ToolSwitch::none: return true;
    }
    return true;
}

void WritingRightToolbar::savePrefs()
{
    const qint64 index = writingToolIndex(m_activeTool);
    // The memory is set before the store write, which is not waited for, so a toolbar made right
    // afterwards starts from these values.
    m_memory->railCollapsed = m_railCollapsed;
    m_memory->activeToolIndex = index;
    m_memory->panelOpen = m_panelOpen;
    writeToolbarLayout(m_container.read(preferenceStoreProvider), m_railCollapsed, index, m_panelOpen);   // not awaited
}

void WritingRightToolbar::toggleTool(WritingTool tool)
{
    // A click on the tool already shown leaves the panel open, whereas openTool closes it in that
    // case. The layout is saved either way.
    if (m_activeTool != tool || !m_panelOpen) {
        m_activeTool = tool;
        m_panelOpen = true;
        rebuild();
    }
    savePrefs();
}

void WritingRightToolbar::openTool(WritingTool tool)
{
    if (!switchIsOn(tool))
        return;   // a switched-off tool's request is ignored
    // The switch is tested at once, but the choice between opening and closing uses the state at
    // the time the step runs. Two requests for one tool in the same frame therefore act in turn:
    // the second closes what the first opened.
    afterFrame(this, [this, tool] {
        if (tool == WritingTool::trackChanges)
            subscribeToTrackChanges();
        // The rail counts as well: with search active and open behind a collapsed rail, a search
        // request expands the toolbar instead of closing the panel.
        if (m_activeTool == tool && m_panelOpen && !m_railCollapsed) {
            m_panelOpen = false;   // asked for what is on screen: it closes
        } else {
            m_activeTool = tool;
            m_panelOpen = true;
            m_railCollapsed = false;   // a request also expands the toolbar
        }
        rebuild();
        savePrefs();
    });
}

void WritingRightToolbar::toggleCollapsed()
{
    // m_panelOpen is not touched, so expanding again brings back the panel if it was open.
    m_railCollapsed = !m_railCollapsed;
    rebuild();
    savePrefs();
}

void WritingRightToolbar::closePanel()
{
    m_panelOpen = false;
    rebuild();
    savePrefs();
}

void WritingRightToolbar::onWorldNodeRequest()
{
    // Without a request object or a node in it nothing happens, and an earlier focus node stays.
    const std::optional<protocol::Uuid> nodeId = m_inputs.openWorldNodeRequest ? m_inputs.openWorldNodeRequest->value() : std::nullopt;
    if (!nodeId)
        return;
    afterFrame(this, [this, nodeId] {
        // No switch decides, and a collapsed toolbar stays collapsed.
        m_activeTool = WritingTool::world;
        m_panelOpen = true;
        // Kept until another node request replaces it; rebuild passes it to the panel each time,
        // whichever tool is active.
        m_focusWorldNodeId = nodeId;
        rebuild();
        savePrefs();
    });
}

void WritingRightToolbar::setPanelOverlay(QWidget *host)
{
    if (host == m_overlayHost)
        return;
    auto *row = static_cast<QHBoxLayout *>(layout());
    // The old host is left first, so a move from one host to another goes through the row.
    // Inserting at the rail's index restores the order strip, panel, rail.
    if (m_overlayHost) {
        m_overlayHost->removeEventFilter(this);
        m_panelBox->setParent(this);
        row->insertWidget(row->indexOf(m_railBox), m_panelBox);
    }
    // Set before placeOverlaidPanel is called, which returns at once when there is no host.
    m_overlayHost = host;
    if (host) {
        row->removeWidget(m_panelBox);
        m_panelBox->setParent(host);
        host->installEventFilter(this);   // the toolbar moves within the host when the host resizes
        placeOverlaidPanel();
    }
    // setParent hides a widget, so the box has to be shown again. Over a host it is shown only if
    // the toolbar itself is visible; otherwise showEvent does it later.
    m_panelBox->setVisible(!host || isVisible());
}

void WritingRightToolbar::placeOverlaidPanel()
{
    if (!m_overlayHost)
        return;
    // mapTo needs the host to be an ancestor of this toolbar.
    const QPoint at = mapTo(m_overlayHost, QPoint(0, 0));
    // The box keeps its own width and ends where the toolbar begins: with the toolbar at x 900 and
    // a box 300 wide, it starts at 600. Its height is the toolbar's.
    m_panelBox->setGeometry(at.x() - m_panelBox->width(), at.y(), m_panelBox->width(), height());
    m_panelBox->raise();
}

bool WritingRightToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // The box animates its width: its right edge stays at the toolbar.
    const bool boxResized = watched == m_panelBox && event->type() == QEvent::Resize;
    const bool hostChanged = watched == m_overlayHost && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest);
    // Placing can change the box's height and so bring one more resize event; the placement after
    // that finds the same geometry, and the exchange ends.
    if (boxResized || hostChanged)
        QTimer::singleShot(0, this, [this] { placeOverlaidPanel(); });   // once the host's layout has placed the toolbar
    // The events are only watched: the base result lets them go on to the box and the host.
    return QWidget::eventFilter(watched, event);
}

void WritingRightToolbar::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeOverlaidPanel();
}

void WritingRightToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlaidPanel();
}

void WritingRightToolbar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The box is the host's child here, so Qt does not show or hide it along with the toolbar;
    // this handler and hideEvent do.
    if (m_overlayHost) {
        m_panelBox->show();
        placeOverlaidPanel();
    }
}

void WritingRightToolbar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_overlayHost)
        m_panelBox->hide();
}

RailButton *WritingRightToolbar::railButton(WritingTool tool) const
{
    // at() throws for a tool without a button, and unlike operator[] it works on a const map.
    return m_buttons.at(tool);
}

ToolPanel *WritingRightToolbar::toolPanel() const
{
    // rebuild puts either a ToolPanel or null into the box, and the cast relies on that.
    return static_cast<ToolPanel *>(m_panelBox->content());
}

void WritingRightToolbar::rebuild()
{
    for (const auto &[tool, button] : m_buttons) {
        button->setVisible(switchIsOn(tool));
        // The active tool is remembered while the panel is closed, but no button is marked then.
        button->setActive(tool == m_activeTool && m_panelOpen);
    }
    m_buttons[WritingTool::trackChanges]->setBadge(m_trackChangesCount);
    m_buttons[WritingTool::spellcheck]->setBadge(m_spellErrorCount, QColor::fromRgba(kSpellBadge));
    if (m_panelOpen) {
        auto *panel = toolPanel();
        // The panel is made on opening and reused while it stays open; showTool gives it the
        // present tool and inputs at each rebuild.
        if (!panel) {
            panel = new ToolPanel(m_container, m_look);
            connect(panel, &ToolPanel::closeRequested, this, &WritingRightToolbar::closePanel);
            m_panelBox->setContent(panel);
        }
        const ToolPanelInputs all{.sceneId = m_inputs.sceneId, .chapter = m_inputs.chapter, .editorRef = m_inputs.editorRef,
                                  .focusWorldNodeId = m_focusWorldNodeId, .readOnly = m_inputs.readOnly};
        panel->showTool(m_activeTool, all);
    } else {
        m_panelBox->setContent(nullptr);   // closing drops the panel and its state; collapsing keeps it
    }
    m_panelBox->setOpen(m_panelOpen && !m_railCollapsed);
    m_railBox->setOpen(!m_railCollapsed);
    m_toggle->setCollapsed(m_railCollapsed);
    // Sent last, so slots see the finished state. It is sent even when nothing changed: a slot
    // that calls setInputs unconditionally would loop.
    Q_EMIT layoutChanged();
}

void WritingRightToolbar::watchComments()
{
    m_commentsScene = m_inputs.sceneId;
    m_commentsWatch = Subscription();
    // The lambda below keeps this pointer, which holds because the buttons are made once in the
    // constructor. The badge is cleared first, so the former scene's number does not stand while
    // the new comments load.
    RailButton *button = m_buttons[WritingTool::comments];
    button->setBadge(0);
    if (!m_commentsScene)
        return;   // without a scene the button is plain
    m_commentsWatch = m_container.listen(
        sceneCommentsProvider(*m_commentsScene),
        [button](const auto *, const AsyncValue<protocol::RecordList<protocol::SceneComment>> &comments) {
            // Every comment and reply counts; loading or failed: no badge.
            button->setBadge(comments.hasData() ? int(comments.valueOrNull()->size()) : 0);
        },
        true);
}

DocumentEditorState *WritingRightToolbar::currentEditor() const
{
    // Null without a reference or without an editor behind it; the count steps treat both as zero.
    return m_inputs.editorRef ? m_inputs.editorRef->currentState() : nullptr;
}

void WritingRightToolbar::subscribeToTrackChanges()
{
    DocumentEditorState *editor = currentEditor();
    // The QPointer turns null when its editor is destroyed, so a new editor at the same address is
    // still seen as different.
    if (editor != m_revisionSource.data()) {
        disconnect(m_revisionConnection);
        m_revisionSource = editor;
        if (editor)
            m_revisionConnection = connect(editor, &DocumentEditorState::trackedChangesRevisionChanged, this,
                                           &WritingRightToolbar::updateTrackChangesCount);
    }
    updateTrackChangesCount();
}

void WritingRightToolbar::updateTrackChangesCount()
{
    // The editor and scene are looked up when the step runs, not when the signal came. Several
    // signals in one frame queue several steps, but those that find the count unchanged do not
    // rebuild.
    afterFrame(this, [this] {
        DocumentEditorState *editor = currentEditor();
        const int count =
            editor && m_inputs.sceneId ? int(editor->changeTracking().getTrackedChanges(m_inputs.sceneId->toQUuid()).size()) : 0;
        if (count == m_trackChangesCount)
            return;
        m_trackChangesCount = count;
        rebuild();
    });
}

void WritingRightToolbar::subscribeToSpellChecker()
{
    // The editor's `changed` tells, among the rest, of a new focused scene and so of its checker.
    DocumentEditorState *editor = currentEditor();
    // No editor before and none now can still leave work: if the followed editor was destroyed,
    // m_spellSource is null while m_spellChecker still holds the old address, and checker and
    // count must be reset.
    if (editor == m_spellSource.data() && (editor || !m_spellChecker))
        return;
    disconnect(m_spellSourceConnection);
    m_spellSource = editor;
    if (editor)
        m_spellSourceConnection = connect(editor, &DocumentEditorState::changed, this, &WritingRightToolbar::onActiveSpellCheckerChanged);
    onActiveSpellCheckerChanged();
}

void WritingRightToolbar::onActiveSpellCheckerChanged()
{
    RichSpellChecker *checker = m_spellSource ? m_spellSource->activeSpellChecker() : nullptr;
    // The owner is compared too, since a new editor's checker could lie at the address of a freed
    // one and pass for it.
    if (checker == m_spellChecker && m_spellCheckerOwner == m_spellSource)
        return;
    // Must come before the new values are set: it removes the listener using the old checker,
    // owner and id.
    dropSpellChecker();
    m_spellChecker = checker;
    m_spellCheckerOwner = m_spellSource;
    if (checker)
        m_spellListener = checker->addListener([this] { updateSpellErrorCount(); });
    updateSpellErrorCount();
}

void WritingRightToolbar::dropSpellChecker()
{
    // A checker lives as long as its editor: with the editor gone there is nobody to leave.
    if (m_spellChecker && m_spellCheckerOwner)
        m_spellChecker->removeListener(m_spellListener);
    // These three describe one subscription and are cleared together.
    m_spellChecker = nullptr;
    m_spellCheckerOwner = nullptr;
    m_spellListener = 0;
}

void WritingRightToolbar::updateSpellErrorCount()
{
    afterFrame(this, [this] {
        // The editor may go between queueing and running. The raw checker pointer would not show
        // that, but the owner's QPointer does, and the count becomes 0.
        const int count = m_spellChecker && m_spellCheckerOwner ? int(m_spellChecker->misspelled().size()) : 0;
        if (count == m_spellErrorCount)
            return;
        m_spellErrorCount = count;
        rebuild();
    });
}

} // namespace brevadine::app
