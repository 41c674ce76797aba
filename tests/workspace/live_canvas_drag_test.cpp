// tests/workspace/live_canvas_drag_test.cpp: another device changes a mind map, a research board
// or a timeline while the author holds one of its items with the mouse, offscreen, against the
// local server: the tab's editor takes the new record where it is, so the held item goes on
// following the pointer and is dropped where the author lets go, the zoom stays and the other
// device's item shows; a held item the other device removes is let go. Pictures of each end go
// to build/screenshots/.
#include "app/mind_map/mind_map_content.h"
#include "app/research_board/research_board_content.h"
#include "app/state/live_reload.h"
#include "app/state/workspace_tabs.h"
#include "app/mind_map/mind_map_canvas.h"
#include "app/mind_map/mind_map_editor.h"
#include "app/mind_map/mind_map_widget.h"
#include "app/research_board/board_surface.h"
#include "app/research_board/research_board_canvas.h"
#include "app/research_board/research_board_editor.h"
#include "app/timeline/timeline_editor.h"
#include "app/timeline/timeline_widget.h"
#include "tests/workspace/planning_tab_fixture.h"

#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// The one name given to the map, the board and the timeline. The entry clicked in the tree and the
// tab's id are built from it as well, so all of them must agree.
constexpr auto kName = "Harbour";

// Counts in microseconds, 86'400'000'000 to the day, in 64 bits. dayOf(20) is
// 1'704'067'200'000'000 + 1'728'000'000'000 = 1'705'795'200'000'000, midnight UTC on 21 January
// 2024.
Timestamp dayOf(int n) { return Timestamp::fromMicrosecondsSinceEpoch(qint64(n) * 86'400'000'000 + 1'704'067'200'000'000); }   // from 2024-01-01

// What the run needs of one kind of canvas tab: its item made on the server with two items on
// it, "Lighthouse" and "Pier", the editor and its pan-and-zoom surface, and the other device's
// changes.
class CanvasKind
{
public:
    virtual ~CanvasKind() = default;
    [[nodiscard]] virtual QString category() const = 0;
    [[nodiscard]] virtual WorkspaceTabKind tabKind() const = 0;
    // Comes before everything else: it fills in projectId and id, which the changes and the server
    // checks below need.
    virtual Uuid make(server::testing::SignedInAuthor &author, const Uuid &projectId) = 0;
    // Null when the tab's content holds no editor of this kind. The other methods cast the widget
    // they get without a check, so they must be given the one found here.
    [[nodiscard]] virtual QWidget *editorIn(WorkspaceTabContent &content) const = 0;
    [[nodiscard]] virtual PanZoomLayer *surface(QWidget *editor) const = 0;
    // The zoom and where the view stands.
    [[nodiscard]] virtual std::pair<double, QPointF> view(QWidget *editor) const { return {surface(editor)->scale(), surface(editor)->offset()}; }
    // Where the item lies and where a press takes it, in canvas points; none while it is not shown.
    [[nodiscard]] virtual std::optional<QPointF> placeOf(QWidget *editor, const QString &title) const = 0;
    // Needs an item that is shown; ask placeOf() first, since the lookup's result is dereferenced
    // as it is.
    [[nodiscard]] virtual QPointF grip(QWidget *editor, const QString &title) const = 0;
    // Once shown, nothing of the editor's own is left to store.
    [[nodiscard]] virtual bool settled(QWidget *) const { return true; }
    // After the press: the item is taken up (a timeline event after its long press).
    [[nodiscard]] virtual bool taken(QWidget *) const { return true; }
    virtual void add(server::testing::SignedInAuthor &other, const QString &title) = 0;
    virtual void remove(server::testing::SignedInAuthor &other, const QString &title) = 0;
    // Just before the pointer lets go, and after: the item lies where it was let go.
    virtual void beforeRelease(QWidget *) {}
    // `expected` is worked out from the pointer's path in canvas points. The map and the board
    // compare with it; the timeline leaves it aside and compares dates.
    virtual void expectDropped(QWidget *editor, const QString &title, QPointF expected) = 0;
    // The server holds the drop of the author's device and the other device's item.
    [[nodiscard]] virtual bool serverHoldsBoth(server::testing::SignedInAuthor &author, QPointF dropped) = 0;

    // Both ids stay unset until make() has run.
    Uuid projectId;
    Uuid id;
};

// ---- mind map

class MindMapKind final : public CanvasKind
{
public:
    QString category() const override { return u"Mind Maps"_s; }
    WorkspaceTabKind tabKind() const override { return WorkspaceTabKind::mindMap; }
    Uuid make(server::testing::SignedInAuthor &author, const Uuid &project) override
    {
        projectId = project;
        MindMapContent content;
        // The two nodes stand 350 apart on one line, and the other device's node goes below them
        // at (2450, 2700).
        content.nodes = {MindMapNode{.id = u"lighthouse"_s, .text = u"Lighthouse"_s, .x = 2300, .y = 2450},
                         MindMapNode{.id = u"pier"_s, .text = u"Pier"_s, .x = 2650, .y = 2450}};
        MindMap map;
        map.projectId = projectId;
        map.name = QString::fromLatin1(kName);
        map.content = content.serialize();
        map.createdAt = Timestamp::now();
        id = finish(author.client->mindMap.createMindMap(map)).id;
        return id;
    }
    QWidget *editorIn(WorkspaceTabContent &content) const override { return content.findChild<MindMapEditor *>(); }
    PanZoomLayer *surface(QWidget *editor) const override { return widget(editor)->canvas(); }
    std::optional<QPointF> placeOf(QWidget *editor, const QString &title) const override
    {
        // Reads the content that the editor holds in memory, so it follows a drag or a live update
        // before anything is stored.
        const MindMapNode *node = nodeTitled(widget(editor)->content(), title);
        return node ? std::optional(QPointF(node->x, node->y)) : std::nullopt;
    }
    QPointF grip(QWidget *editor, const QString &title) const override
    {
        // The press goes to the middle of the node's measured box. The stored x and y alone do not
        // say how large the drawn node is.
        return widget(editor)->measure().boxOf(*nodeTitled(widget(editor)->content(), title)).center();
    }
    void add(server::testing::SignedInAuthor &other, const QString &title) override
    {
        change(other, [&](MindMapContent &content) { content.nodes.push_back(MindMapNode{.id = u"comet"_s, .text = title, .x = 2450, .y = 2700}); });
    }
    void remove(server::testing::SignedInAuthor &other, const QString &title) override
    {
        // Removal goes by the text and takes out every node that carries it; the test's titles are
        // distinct, so one goes.
        change(other, [&](MindMapContent &content) { std::erase_if(content.nodes, [&](const MindMapNode &node) { return node.text == title; }); });
    }
    void expectDropped(QWidget *editor, const QString &title, QPointF expected) override
    {
        ASSERT_TRUE(placeOf(editor, title));
        // QPointF compares its coordinates with a small tolerance, so the rounding left by
        // dividing by the zoom does not fail the test.
        EXPECT_EQ(*placeOf(editor, title), expected);
    }
    bool serverHoldsBoth(server::testing::SignedInAuthor &author, QPointF dropped) override
    {
        const MindMapContent stored = MindMapContent::deserialize(serverRecord(author).content.value_or(QString()));
        const MindMapNode *held = nodeTitled(stored, u"Lighthouse"_s);
        // Both halves must hold in one stored content. If one device's save had overwritten the
        // other's, either the moved place or the new node would be missing.
        return held && QPointF(held->x, held->y) == dropped && nodeTitled(stored, u"Comet"_s);
    }

private:
    static MindMapWidget *widget(QWidget *editor) { return static_cast<MindMapEditor *>(editor)->canvas(); }
    static const MindMapNode *nodeTitled(const MindMapContent &content, const QString &title)
    {
        const auto found = std::ranges::find(content.nodes, title, &MindMapNode::text);
        // The result points into the content that was passed in. It is good while that content
        // lives and its list of nodes is left alone.
        return found == content.nodes.end() ? nullptr : &*found;
    }
    MindMap serverRecord(server::testing::SignedInAuthor &device) const
    {
        for (const MindMap &each : finish(device.client->mindMap.getMindMapsForProject(projectId)))
            if (each.id == id)
                return each;
        return {};
    }
    void change(server::testing::SignedInAuthor &other, const std::function<void(MindMapContent &)> &edit)
    {
        // The whole content is replaced on the server, so the edit starts from what is stored
        // there at that moment. Starting from an older copy would undo what the author's device
        // has saved since.
        MindMap map = serverRecord(other);
        MindMapContent content = MindMapContent::deserialize(map.content.value_or(QString()));
        edit(content);
        map.content = content.serialize();
        map.updatedAt = Timestamp::now();
        finish(other.client->mindMap.updateMindMap(map));
    }
};

// ---- research board

class ResearchBoardKind final : public CanvasKind
{
public:
    QString category() const override { return u"Research Boards"_s; }
    WorkspaceTabKind tabKind() const override { return WorkspaceTabKind::researchBoard; }
    Uuid make(server::testing::SignedInAuthor &author, const Uuid &project) override
    {
        projectId = project;
        ResearchBoardContent content;
        // Each card is given by its corner, not its middle. The second one starts 400 to the
        // right, clear of the first card's stored width of 250.
        content.elements = {note(u"lighthouse"_s, u"Lighthouse"_s, QPointF(120, 140)), note(u"pier"_s, u"Pier"_s, QPointF(520, 140))};
        ResearchBoard board;
        board.projectId = projectId;
        board.name = QString::fromLatin1(kName);
        board.content = content.serialize();
        board.createdAt = Timestamp::now();
        id = finish(author.client->researchBoard.createResearchBoard(board)).id;
        return id;
    }
    QWidget *editorIn(WorkspaceTabContent &content) const override { return content.findChild<ResearchBoardEditor *>(); }
    PanZoomLayer *surface(QWidget *editor) const override { return canvas(editor)->surface(); }
    // The cards are measured after the first frame, and sizes that differ from the stored ones are stored.
    bool settled(QWidget *editor) const override
    {
        // Measuring is asked for on every poll, and the answer stays false while a changed size
        // waits to be saved. When it turns true, the board has no save of its own left that could
        // be mistaken for the drop.
        canvas(editor)->settleSizes();
        return !static_cast<ResearchBoardEditor *>(editor)->hasUnsavedChanges();
    }
    std::optional<QPointF> placeOf(QWidget *editor, const QString &title) const override
    {
        const CanvasElement *card = cardTitled(canvas(editor)->content(), title);
        return card ? std::optional(QPointF(card->x, card->y)) : std::nullopt;
    }
    QPointF grip(QWidget *editor, const QString &title) const override
    {
        // Taken from the card as it is drawn, because its height may differ from the stored one.
        return canvas(editor)->cardOutline(*cardTitled(canvas(editor)->content(), title)).center();
    }
    void add(server::testing::SignedInAuthor &other, const QString &title) override
    {
        change(other, [&](ResearchBoardContent &content) { content.elements.push_back(note(u"comet"_s, title, QPointF(320, 420))); });
    }
    void remove(server::testing::SignedInAuthor &other, const QString &title) override
    {
        change(other, [&](ResearchBoardContent &content) {
            std::erase_if(content.elements, [&](const CanvasElement &each) { return each.content == title; });
        });
    }
    void expectDropped(QWidget *editor, const QString &title, QPointF expected) override
    {
        ASSERT_TRUE(placeOf(editor, title));
        EXPECT_EQ(*placeOf(editor, title), expected);
    }
    bool serverHoldsBoth(server::testing::SignedInAuthor &author, QPointF dropped) override
    {
        const ResearchBoardContent stored = ResearchBoardContent::deserialize(serverRecord(author).content.value_or(QString()));
        const CanvasElement *held = cardTitled(stored, u"Lighthouse"_s);
        return held && QPointF(held->x, held->y) == dropped && cardTitled(stored, u"Comet"_s);
    }

private:
    static CanvasElement note(const QString &id, const QString &text, QPointF at)
    {
        // The size is a stored starting value; the canvas measures the card itself and may replace
        // it, which is what settled() waits for.
        return CanvasElement{.id = id, .type = ElementType::text, .x = at.x(), .y = at.y(), .width = 250, .height = 100, .content = text};
    }
    static ResearchBoardCanvas *canvas(QWidget *editor) { return static_cast<ResearchBoardEditor *>(editor)->canvas(); }
    static const CanvasElement *cardTitled(const ResearchBoardContent &content, const QString &title)
    {
        // The card's text serves as its title, so the search compares the content field.
        const auto found = std::ranges::find(content.elements, title, &CanvasElement::content);
        return found == content.elements.end() ? nullptr : &*found;
    }
    ResearchBoard serverRecord(server::testing::SignedInAuthor &device) const
    {
        for (const ResearchBoard &each : finish(device.client->researchBoard.getResearchBoardsForProject(projectId)))
            if (each.id == id)
                return each;
        return {};
    }
    void change(server::testing::SignedInAuthor &other, const std::function<void(ResearchBoardContent &)> &edit)
    {
        // Reads the board afresh and writes it back whole, with the same reason as for the mind
        // map: cards moved and stored in the meantime must stay in it.
        ResearchBoard board = serverRecord(other);
        ResearchBoardContent content = ResearchBoardContent::deserialize(board.content.value_or(QString()));
        edit(content);
        board.content = content.serialize();
        board.updatedAt = Timestamp::now();
        finish(other.client->researchBoard.updateResearchBoard(board));
    }
};

// ---- timeline: an event is taken up by a long press and moved along the axis

class TimelineKind final : public CanvasKind
{
public:
    QString category() const override { return u"Timelines"_s; }
    WorkspaceTabKind tabKind() const override { return WorkspaceTabKind::timeline; }
    Uuid make(server::testing::SignedInAuthor &author, const Uuid &project) override
    {
        projectId = project;
        Timeline timeline;
        timeline.projectId = projectId;
        timeline.name = QString::fromLatin1(kName);
        // The axis runs from day 0 to day 100 and so takes in the events at days 20 and 60 as well
        // as the other device's at day 80.
        timeline.startTimestamp = dayOf(0);
        timeline.endTimestamp = dayOf(100);
        timeline.createdAt = dayOf(0);
        // Must be set before the events are added, since addEvent() puts each one into the
        // timeline with this id.
        id = finish(author.client->timeline.createTimeline(timeline)).id;
        addEvent(author, u"Lighthouse"_s, 20);
        addEvent(author, u"Pier"_s, 60);
        return id;
    }
    QWidget *editorIn(WorkspaceTabContent &content) const override { return content.findChild<TimelineEditor *>(); }
    PanZoomLayer *surface(QWidget *editor) const override { return widget(editor)->viewport(); }
    // The zoom is the widget's own figure here and not the surface's scale as for the other kinds.
    // The comparison of the view before and after needs the number that the zoom buttons change.
    std::pair<double, QPointF> view(QWidget *editor) const override { return {widget(editor)->viewScale(), surface(editor)->offset()}; }
    std::optional<QPointF> placeOf(QWidget *editor, const QString &title) const override
    {
        // An event stores a date and no position, so its place is the corner of the marker in the
        // current layout; none while there is no layout or no such event in it.
        const TimelineResolvedEvent *event = resolved(editor, title);
        return event ? std::optional(event->markerRect.topLeft()) : std::nullopt;
    }
    QPointF grip(QWidget *editor, const QString &title) const override { return resolved(editor, title)->markerRect.center(); }
    // True from the moment the long press has taken the event up. Pointer moves sent earlier would
    // not yet be a drag of this event.
    bool taken(QWidget *editor) const override { return widget(editor)->draggingEvent().has_value(); }
    void add(server::testing::SignedInAuthor &other, const QString &title) override { addEvent(other, title, 80); }
    void remove(server::testing::SignedInAuthor &other, const QString &title) override
    {
        // The event's id was given by the server and is looked up there by title. The event must
        // exist, as the result is not checked.
        finish(other.client->timeline.deleteTimelineEvent(serverEvent(other, title)->id));
    }
    void beforeRelease(QWidget *editor) override
    {
        ASSERT_TRUE(widget(editor)->dragPreview());
        // Keeps the date the preview shows under the pointer. It has to be read before the
        // release, which ends the drag and with it the preview.
        m_letGoAt = widget(editor)->dragPreview()->start().instant();
    }
    // The event moves where the pointer was let go: its start follows the axis under it.
    void expectDropped(QWidget *editor, const QString &title, QPointF) override
    {
        ASSERT_TRUE(m_letGoAt);
        // Waits for the layout to show the event at the remembered date, since the move need not
        // be visible the moment the button is let go.
        EXPECT_TRUE(spinUntil([&] {
            const TimelineResolvedEvent *event = resolved(editor, title);
            return event && event->event.startTimestamp == m_letGoAt;
        })) << "the event was not moved where it was let go";
    }
    bool serverHoldsBoth(server::testing::SignedInAuthor &author, QPointF) override
    {
        const std::optional<TimelineEvent> held = serverEvent(author, u"Lighthouse"_s);
        return held && held->startTimestamp == m_letGoAt && serverEvent(author, u"Comet"_s);
    }

private:
    static TimelineWidget *widget(QWidget *editor) { return static_cast<TimelineEditor *>(editor)->view(); }
    static const TimelineResolvedEvent *resolved(QWidget *editor, const QString &title)
    {
        // The layout is asked for just when the painter has one; the polls begin before the first
        // layout exists.
        if (!widget(editor)->painter().layout)
            return nullptr;   // not laid out yet
        // The event returned belongs to the layout, so the pointer is for immediate use and is
        // looked up again after events have run.
        for (const TimelineResolvedLane &lane : widget(editor)->layout().lanes())
            for (const TimelineResolvedEvent &each : lane.events)
                if (each.event.title == title)
                    return &each;
        return nullptr;
    }
    void addEvent(server::testing::SignedInAuthor &device, const QString &title, int day)
    {
        TimelineEvent event;
        event.timelineId = id;
        event.title = title;
        event.startTimestamp = dayOf(day);
        event.createdAt = dayOf(0);
        // The record goes in with two empty lists: the events of this test have nothing attached
        // to them.
        finish(device.client->timeline.createTimelineEvent(event, {}, {}));
    }
    std::optional<TimelineEvent> serverEvent(server::testing::SignedInAuthor &device, const QString &title) const
    {
        // Events are read as part of their timeline, so the project's timelines are fetched and
        // the right one is picked by its id. A timeline sent without events counts as having none.
        for (const Timeline &each : finish(device.client->timeline.getTimelinesForProject(projectId)))
            if (each.id == id)
                for (const TimelineEvent &event : each.events.value_or(RecordList<TimelineEvent>()))
                    if (event.title == title)
                        return event;
        return std::nullopt;
    }
    // Empty until beforeRelease() has run, and expectDropped() asserts that it is set before it
    // compares anything.
    std::optional<Timestamp> m_letGoAt;
};

// Holds a maker and not a finished object, because a kind keeps the ids and the drop of one test
// and must be new for the next.
struct CanvasCase
{
    const char *name;
    std::function<std::unique_ptr<CanvasKind>()> make;
};

// Plays the author's mouse on the canvas of one kind while a second session changes the same item
// on the server.
class LiveCanvasDrag : public PlanningTabFixture, public ::testing::WithParamInterface<CanvasCase>
{
protected:
    LiveCanvasDrag() : kind(GetParam().make()) {}

    // Built from the same three parts as the application's own tab, so it finds the content of the
    // tab that the tree opened.
    QString tabId() const { return WorkspaceTab(kind->tabKind(), kind->id.toString(), QString::fromLatin1(kName)).id(); }
    // Looks the editor up anew every time and gives null when it is hidden or gone. Comparing the
    // result with an earlier pointer shows whether the tab still has the same editor.
    QWidget *editor() const
    {
        WorkspaceTabContent *content = area ? area->content(tabId()) : nullptr;
        QWidget *found = content ? kind->editorIn(*content) : nullptr;
        return found && found->isVisible() ? found : nullptr;
    }
    // Counts how often this tab was told to reload, from 0 for a tab without an entry. The test
    // compares two readings, so the absolute number does not matter.
    int reloads() const { return container->read(tabReloadNonceProvider).value(tabId(), 0); }
    // An update that comes within seconds of this device's own save of the item is taken for its
    // echo: the other device changes it only once that window has passed.
    void waitOutOwnSaves()
    {
        // The longer limit is needed because the window lasts for seconds and starts again with a
        // further save.
        ASSERT_TRUE(spinUntil([&] { return !liveReloadProvider.notifier(*container).isSavedBySelf(kind->id); }, std::chrono::seconds(30)));
    }

    // The event goes straight to the surface, past the window's own search for the widget under
    // the point. As in Qt's own events, a move names no button of its own and reports the held one
    // in `buttons`; a release passes none as still held.
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        PanZoomLayer *surface = kind->surface(editor());
        QMouseEvent event(type, at, surface->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(surface, &event);
    }
    // Advances the caller's point by 10 pixels a step, so a later call goes on where this one
    // stopped. Several small moves also look more like a drag than one jump.
    void moveBy(QPointF &pointer, int steps)
    {
        for (int step = 0; step < steps; ++step)
            send(QEvent::MouseMove, pointer += QPointF(10, 0), Qt::LeftButton);
    }

    std::unique_ptr<CanvasKind> kind;
};

TEST_P(LiveCanvasDrag, AnItemHeldThroughALiveUpdateIsDroppedWhereLetGoAndTheViewStays)
{
    // The author's edits are stored one second after they are made, which keeps the waits for the
    // server short.
    useAutoSaveDelay(1);
    kind->make(*author, projectId);
    showWorkspace();
    // An update sent before the subscription stands would not be delivered, and the wait for the
    // reload further down would then fail for the wrong reason.
    ASSERT_TRUE(spinUntil([&] { return liveReloadProvider.notifier(*container).connection().subscribed(); }));
    openFromTree(WSSection::planning, {kind->category(), QString::fromLatin1(kName)});
    // The press needs real coordinates, so the surface must have a size and the second item must
    // be placed, not just the editor exist.
    ASSERT_TRUE(spinUntil([&] { return editor() && kind->surface(editor())->width() > 0 && kind->placeOf(editor(), u"Pier"_s); }));
    // A QPointer turns null when its object is deleted. An editor or canvas that was replaced by
    // the live update is noticed in this way, even if the new one looks the same.
    const QPointer<QWidget> shown = editor();
    const QPointer<PanZoomLayer> surface = kind->surface(shown);
    QToolButton *zoomOut = nullptr;
    // More than one button may carry this name; the visible one is taken.
    for (QToolButton *each : shown->findChildren<QToolButton *>(u"zoomOutButton"_s))
        if (each->isVisible())
            zoomOut = each;
    ASSERT_NE(zoomOut, nullptr);
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return kind->settled(shown); }));
    // Taken after the zoom and after the editor has settled. The view must equal this pair at the
    // drop and again at the end.
    const std::pair<double, QPointF> zoomed = kind->view(shown);
    // A view that differs from 1.0 makes a reset visible: an editor that came back at that scale
    // would not match `zoomed`.
    ASSERT_LT(zoomed.first, 1.0);
    // The surface's own scale, which turns pointer pixels into canvas points; for a timeline this
    // need not be the zoom in `zoomed`.
    const double scale = surface->scale();

    const std::unique_ptr<server::testing::SignedInAuthor> otherDevice = logIn(author->email);   // its own session
    const QPointF start = *kind->placeOf(shown, u"Lighthouse"_s);
    const QPointF pier = *kind->placeOf(shown, u"Pier"_s);
    // Canvas points become widget pixels under the current zoom and offset, as mouse events are
    // given in pixels of the surface.
    QPointF pointer = surface->toWidget(kind->grip(shown, u"Lighthouse"_s));
    send(QEvent::MouseButtonPress, pointer, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return kind->taken(shown); }));
    moveBy(pointer, 3);
    waitOutOwnSaves();   // a board stores its measured cards once opened
    // Read after the drag has begun and right before the other device's change, so a higher count
    // afterwards means that the update arrived while the item was held.
    const int before = reloads();
    kind->add(*otherDevice, u"Comet"_s);
    // Both are asked for: the new item shows that the content came in, the higher count that it
    // came by a live reload.
    ASSERT_TRUE(spinUntil([&] { return editor() && kind->placeOf(editor(), u"Comet"_s) && reloads() > before; })) << "the live update never came";
    EXPECT_EQ(editor(), shown.data()) << "the editor was made again";
    ASSERT_TRUE(surface) << "the canvas was made again";
    // The same press goes on with three more moves. They reach the held item just if the update
    // left the drag alive.
    moveBy(pointer, 3);
    screenshotWindow(u"live_canvas_drag_%1_held"_s.arg(QString::fromLatin1(GetParam().name)));
    // Called with the button still down, as the timeline's preview is gone after the release.
    kind->beforeRelease(shown);
    send(QEvent::MouseButtonRelease, pointer, Qt::NoButton);
    screenshotWindow(u"live_canvas_drag_%1_dropped"_s.arg(QString::fromLatin1(GetParam().name)));
    ASSERT_EQ(editor(), shown.data());
    EXPECT_EQ(kind->view(shown), zoomed) << "the view moved";
    // Three moves before the update and three after make 60 pixels, and dividing by the scale
    // gives canvas points. At a scale of 0.8, say, that is 75, so a node from x = 2300 must lie at
    // 2375. A drag that had started over at the update would end up short of it.
    const QPointF dropped = start + QPointF(60 / scale, 0);
    kind->expectDropped(shown, u"Lighthouse"_s, dropped);
    EXPECT_EQ(kind->placeOf(shown, u"Pier"_s), pier);
    EXPECT_TRUE(kind->placeOf(shown, u"Comet"_s));
    // Waits for the author's own save to come through, and then both devices' changes must be in
    // the stored item together.
    EXPECT_TRUE(spinUntil([&] { return kind->serverHoldsBoth(*author, dropped); })) << "the drop or the other device's item was lost";

    // The held item removed on the other device: the press lets go, the rest stay put.
    const QPointF held = *kind->placeOf(shown, u"Lighthouse"_s);
    // The place to press is worked out again, since the pointer still stands where the first item
    // was dropped.
    pointer = surface->toWidget(kind->grip(shown, u"Pier"_s));
    send(QEvent::MouseButtonPress, pointer, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return kind->taken(shown); }));
    moveBy(pointer, 2);
    waitOutOwnSaves();   // the drop was stored
    kind->remove(*otherDevice, u"Pier"_s);
    // The moves below are sent once the editor has lost the item, so they arrive for a press whose
    // item no longer exists.
    ASSERT_TRUE(spinUntil([&] { return editor() && !kind->placeOf(editor(), u"Pier"_s); }));
    // These moves and the release must have no effect: the other items and the view are compared
    // with their earlier places right after, which also shows that the press did not turn into
    // moving the canvas.
    moveBy(pointer, 4);
    send(QEvent::MouseButtonRelease, pointer, Qt::NoButton);
    ASSERT_EQ(editor(), shown.data());
    EXPECT_EQ(kind->placeOf(shown, u"Lighthouse"_s), held);
    EXPECT_TRUE(kind->placeOf(shown, u"Comet"_s));
    EXPECT_EQ(kind->view(shown), zoomed);
}

// The case's name ends the test's name and is also put into the names of the pictures, so the
// three kinds do not overwrite each other's files.
INSTANTIATE_TEST_SUITE_P(Editors, LiveCanvasDrag,
                         ::testing::Values(CanvasCase{"mind_map", [] { return std::make_unique<MindMapKind>(); }},
                                           CanvasCase{"research_board", [] { return std::make_unique<ResearchBoardKind>(); }},
                                           CanvasCase{"timeline", [] { return std::make_unique<TimelineKind>(); }}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
