// tests/manuscript/world_node_hover_test.cpp: the world-node hover card. Its placement, fields,
// notes, the mark under the pointer and the delayed close as tables; then the manuscript's surface
// offscreen against the local server, the pointer resting on a mention as an author's would: the
// card opens beside it, steps through the nodes a shared word names, stays while the pointer moves
// onto it, closes a second after it has left, opens a node, and opens above a mention near the
// bottom edge. The card leaves its picture in build/screenshots/.
#include "app/components/manuscript/document_editor.h"
#include "app/components/manuscript/world_node_hover.h"
#include "app/components/manuscript/world_node_hover_card.h"
#include "app/components/manuscript/world_node_hover_cards.h"
#include "app/components/manuscript/world_node_links_visibility.h"
#include "app/state/app_context.h"
#include "app/state/world_state.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using std::chrono::milliseconds;
using namespace Qt::StringLiterals;

// ---- placement

struct PlacementCase
{
    // Becomes the last part of the generated test's name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char *name;
    QSizeF overlay;
    QRectF anchor;
    double width;
    double maxHeight;
    // Sets `left` and one of `top` or `bottom`, and the other stays at its default. `bottom`
    // counts up from the layer's bottom edge, so 96 in a layer 800 high puts the card's lower edge
    // at 704.
    WorldNodeHoverPlacement expected;
};
class HoverCardPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(HoverCardPlacement, OpensBesideTheMentionWithinTheLayer)
{
    // The row's own width and height go into the placement call, not the results of the two size
    // functions, so a wrong size fails its own check without shifting the position.
    const PlacementCase &row = GetParam();
    EXPECT_EQ(worldNodeHoverCardWidth(row.overlay), row.width);
    EXPECT_EQ(worldNodeHoverCardMaxHeight(row.overlay), row.maxHeight);
    EXPECT_EQ(positionWorldNodeHoverCard(row.overlay, row.anchor, row.maxHeight, row.width), row.expected);
}

// The width is the layer's less 24, at most 300; the height is the layer's less 24, held between
// 180 and 520. Below a mention the top is 100 + 20 - 4 = 116, and 116 + 520 still fits in 800. At
// 700 it would not fit, so the card goes above with bottom 800 - 700 - 4 = 96. The left edge moves
// in to keep a margin of 12: 1000 - 300 - 12 = 688. In the last row 200 - 196 - 4 gives 0, which
// the margin raises to 12.
INSTANTIATE_TEST_SUITE_P(Layers, HoverCardPlacement, ::testing::Values(
    PlacementCase{"below", {1000, 800}, {200, 100, 2, 20}, 300, 520, {.left = 200, .top = 116}},
    PlacementCase{"near_the_bottom_above", {1000, 800}, {200, 700, 2, 20}, 300, 520, {.left = 200, .bottom = 96}},
    PlacementCase{"near_the_right_edge", {1000, 800}, {900, 100, 2, 20}, 300, 520, {.left = 688, .top = 116}},
    PlacementCase{"narrow_layer", {300, 400}, {150, 40, 2, 20}, 276, 376, {.left = 12, .bottom = 356}},
    PlacementCase{"tall_layer", {300, 1000}, {150, 40, 2, 20}, 276, 520, {.left = 12, .top = 56}},
    PlacementCase{"left_margin", {1000, 800}, {3, 100, 2, 20}, 300, 520, {.left = 12, .top = 116}},
    PlacementCase{"short_layer_keeps_the_margin", {500, 150}, {40, 20, 2, 20}, 300, 180, {.left = 40, .bottom = 126}},
    PlacementCase{"above_no_closer_than_the_margin", {500, 200}, {40, 196, 2, 20}, 300, 180, {.left = 40, .bottom = 12}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- content

WorldNode nodeWithFields(std::optional<Uuid> templateId, protocol::StringMap fields)
{
    WorldNode node;
    node.name = u"Wind Rider"_s;
    node.templateId = templateId;
    node.extraFields = std::move(fields);
    return node;
}

// Each tuple is name, label and type in that order. All three are strings, so a swapped pair
// compiles and shows up only as a failed comparison.
WorldNodeTemplate templateWith(const Uuid &id, std::vector<std::tuple<QString, QString, QString>> fields)
{
    WorldNodeTemplate made;
    made.id = id;
    for (const auto &[name, label, type] : fields) {
        WorldNodeTemplateField field;
        field.name = name;
        field.label = label;
        field.fieldType = type;
        made.fields.push_back(field);
    }
    return made;
}

// Template fields come first, in the template's order and under their labels, then what the node
// holds beyond them under its own key. A ticked checkbox reads "Yes" in whatever case it was
// stored, and an unticked one is left out, as are blank values. So of six stored fields three
// remain: `flies` is false, `home` is only blanks and `scar` is empty.
TEST(HoverCardContent, FieldsFollowTheTemplateThenTheNodesOwn)
{
    // Shared by the first and the last template, while the middle one has another id. "Age" or
    // "Years" in the result would mean that the wrong template was taken.
    const Uuid templateId = Uuid::random();
    const std::vector<WorldNodeTemplate> templates{
        templateWith(templateId, {{u"age"_s, u"Age"_s, u"number"_s}}),   // an older copy: the last one counts
        templateWith(Uuid::random(), {{u"age"_s, u"Years"_s, u"number"_s}}),
        templateWith(templateId, {{u"alive"_s, u"Alive"_s, u"checkbox"_s}, {u"flies"_s, u"Flies"_s, u"checkbox"_s},
                                  {u"age"_s, u"Age in years"_s, u"number"_s}, {u"home"_s, u"Home"_s, u"text"_s}})};
    const WorldNode node = nodeWithFields(templateId, {{u"home"_s, u"  "_s}, {u"mood"_s, u" calm "_s}, {u"age"_s, u" 31"_s},
                                                       {u"alive"_s, u"TRUE"_s}, {u"flies"_s, u"false"_s}, {u"scar"_s, u""_s}});
    const std::vector<std::pair<QString, QString>> expected{
        {u"Alive"_s, u"Yes"_s}, {u"Age in years"_s, u"31"_s}, {u"mood"_s, u"calm"_s}};
    EXPECT_EQ(populatedFields(node, templates), expected);
    EXPECT_TRUE(populatedFields(nodeWithFields(templateId, {}), templates).empty());
    // Without its template every field shows under its own name.
    const std::vector<std::pair<QString, QString>> own{{u"alive"_s, u"TRUE"_s}, {u"flies"_s, u"false"_s}};
    // With no template nothing says that these are checkboxes, so "TRUE" is not turned into "Yes"
    // and "false" is not dropped.
    EXPECT_EQ(populatedFields(nodeWithFields(std::nullopt, {{u"alive"_s, u"TRUE"_s}, {u"flies"_s, u"false"_s}}), templates), own);
}

// Covers both stored forms: a list of inserts, whose formatting and closing breaks are dropped,
// and bare text, which is trimmed. Absent and blank notes both give an empty text, and Qt compares
// a null and an empty QString as equal.
TEST(HoverCardContent, NotesReadAsPlainTextWhateverTheirAge)
{
    EXPECT_EQ(notesText(std::nullopt), QString());
    EXPECT_EQ(notesText(u"  \n"_s), QString());
    EXPECT_EQ(notesText(uR"([{"insert":"Rides "},{"insert":"north","attributes":{"bold":true}},{"insert":"\n\n"}])"_s),
              u"Rides north"_s);
    EXPECT_EQ(notesText(u" written before rich text "_s), u"written before rich text"_s);
}

TEST(HoverCardContent, TheMarkUnderThePointerIsFoundFromEitherSide)
{
    // Both runs must carry this same id, since two runs count as one mention only when their mark
    // values are equal.
    const QString id = Uuid::random().toString();
    const richtext::Document document = richtext::Document::fromJson(common::parseJson(
        (uR"([{"insert":"See "},{"insert":"Wind","attributes":{"worldNode":")"_s + id
         + uR"(","bold":true}},{"insert":"er","attributes":{"worldNode":")"_s + id + uR"("}},{"insert":" go.\n"}])"_s)
            .toStdString()));
    // The offset is where the whole mention starts, not the run that was hit. "See " fills 0 to 3,
    // "Wind" 4 to 7 and "er" 8 to 9, so a hit on "er" still reports 4.
    const WorldNodeMark mark{id, 4};
    EXPECT_EQ(worldNodeMarkAt(document, 4), mark);
    EXPECT_EQ(worldNodeMarkAt(document, 9), mark);    // a run of one value whatever its formatting
    // The character at 10 is the blank, which has no mark, so the answer comes from the character
    // before it. At 11 both neighbours are unmarked and nothing is found.
    EXPECT_EQ(worldNodeMarkAt(document, 10), mark);   // just past the last letter
    EXPECT_EQ(worldNodeMarkAt(document, 3), std::nullopt);
    EXPECT_EQ(worldNodeMarkAt(document, 11), std::nullopt);
    EXPECT_EQ(worldNodeMarkAt(document, 500), std::nullopt);   // past the end: the last character
}

// The manual clock makes the limit exact: the close is still due after 999 ms and has come after
// 1000. It also shows that a close fires once and that a cancelled one never does.
TEST(HoverCardContent, TheCloseComesOneSecondAfterItIsScheduled)
{
    protocol::testing::ManualClock clock;
    int closes = 0;
    HoverDismissalController dismissal(clock, [&] { ++closes; });
    dismissal.schedule();
    clock.advance(milliseconds(600));
    // Without the restart the close would come at 1000 ms from the first call. The next step
    // reaches 1599 ms from that call, so a count of 0 there proves that the first deadline is
    // gone.
    dismissal.schedule();   // starts the second again
    clock.advance(milliseconds(999));
    EXPECT_EQ(closes, 0);
    clock.advance(milliseconds(1));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dismissal.isScheduled());
    dismissal.schedule();
    dismissal.cancel();
    clock.advance(milliseconds(2000));
    EXPECT_EQ(closes, 1);
}

// ---- on the manuscript's surface

class WorldNodeHoverCardView : public ChapterOnServer
{
protected:
    // Prepares the server and the profile before any editor exists, so each test has to call
    // `openView` itself.
    WorldNodeHoverCardView()
    {
        projectId = cachedTree().id;
        // The profile is copied and only its current project changed, which keeps the author's
        // other values in the app context.
        AuthorProfile profile = author->profile;
        profile.currentProjectId = projectId;
        appContext(*container).authorProfile = profile;
        // "Wind" in the second scene names all three, the longer names first.
        rider = addNode(u"Wind Rider"_s, WorldNodeType::character, [](WorldNode &node) {
            node.extraFields = protocol::StringMap{{u"age"_s, u"31"_s}, {u"steed"_s, u"a grey mare"_s}};
            node.notes = uR"([{"insert":"Carries word between the valley towns.\n"}])"_s;
            node.tags = std::vector<QString>{u"messenger"_s, u"north"_s};
        });
        addNode(u"North Wind"_s, WorldNodeType::culture);
        addNode(u"Wind"_s, WorldNodeType::time);
    }
    // `fill` runs after the plain fields are set, so it can add to them or replace them. The
    // result is what `createNode` answers, not the local `node`, and `rider.id` is taken from it.
    WorldNode addNode(const QString &name, WorldNodeType type, const std::function<void(WorldNode &)> &fill = {})
    {
        WorldNode node;
        node.projectId = projectId;
        node.name = name;
        node.type = type;
        if (fill)
            fill(node);
        return finish(author->client->world.createNode(node));
    }
    // The order matters: the window is exposed, the scenes are loaded and the world nodes have
    // arrived before the clock moves, because marking the mentions needs both texts and names. It
    // returns void as the ASSERT macros require.
    void openView(QSize size = {1100, 900})
    {
        // The spelling check answers at once with no ranges, so these tests do not depend on a
        // dictionary. `editorClock` moves only when a test advances it, which makes the one-second
        // close exact.
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        // Opening a node is only recorded here; the tests read the ids from `opened`.
        DocumentEditorInputs inputs{.chapter = chapter,
                                    .tabId = u"chapter-tab"_s,
                                    .onOpenWorldNode = [this](const Uuid &id) { opened.push_back(id); }};
        view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs));
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(allLoaded(view->state()));
        ASSERT_TRUE(spinUntil([&] { return container->read(worldNodesProvider(projectId)).hasData(); }));
        protocol::testing::settle();
        // The scan for mentions waits for a quiet time on this clock. Without the advance no word
        // would be marked and no card could open.
        editorClock.advance(SceneScanTimers::kQuietTime);   // the scenes' mentions are marked
        protocol::testing::settle();
    }
    richtext::RichRawEditor &raw(const Uuid &sceneId) { return view->sceneEditor(sceneId)->rawEditor(); }
    // Where the character at the offset shows, in the scene editor's viewport.
    QPoint pointAt(const Uuid &sceneId, qsizetype offset)
    {
        // The caret's rectangle stands on the boundary before the character, so the point is moved
        // one pixel to the right to land on the character itself. `fromEditor` then turns editor
        // coordinates into those of the viewport, where mouse events are delivered.
        richtext::RichRawEditor &editor = raw(sceneId);
        const QRectF caret = editor.renderEditor().getLocalRectForCaret(richtext::TextPosition{offset});
        return editor.fromEditor(caret.center() + QPointF(1, 0)).toPoint();
    }
    // Sends the move straight to the viewport, with no button held so that it reads as hovering
    // and not as a drag. Events posted in answer are processed before it returns, so a test can
    // look at the card at once.
    void moveTo(const Uuid &sceneId, QPoint point)
    {
        QWidget *viewport = raw(sceneId).viewport();
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QApplication::processEvents();
    }
    static void leave(QWidget *widget)
    {
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(widget, &left);
    }
    // Null while no card is open. Ask again after each step instead of keeping the pointer, unless
    // the test is about the same card staying.
    WorldNodeHoverCard *card() const { return view->hoverCards().card(); }
    // Gives an empty text when there is no card, no such label or a hidden label, so a missing
    // part fails the comparison instead of crashing the test.
    QString cardText(const char *name) const
    {
        const QLabel *label = card() ? card()->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return label && label->isVisibleTo(card()) ? label->text() : QString();
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // Creates the folder itself with any missing parents; saving would fail without it.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(view->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    Uuid projectId;
    WorldNode rider;
    std::vector<Uuid> opened;
    // Declared last so that it is destroyed first: its callback writes to `opened`, and its
    // services point into the base fixture.
    std::unique_ptr<DocumentEditor> view;
};

TEST_F(WorldNodeHoverCardView, RestingOnAMentionOpensItsCardUntilThePointerHasLeftBoth)
{
    // The tallest card is 520 high, and the position check below holds only when the card opens
    // under the words.
    openView({1100, 1300});   // room below the mention for the tallest card
    moveTo(scenes[1], pointAt(scenes[1], 1));   // on "Wind"
    ASSERT_NE(card(), nullptr);
    ASSERT_TRUE(card()->isVisible());
    EXPECT_EQ(cardText("worldNodeMatchCounter"), u"1 of 3 matches"_s);
    EXPECT_EQ(cardText("worldNodeName"), u"Wind Rider"_s);
    EXPECT_EQ(cardText("worldNodeType"), u"Character"_s);
    EXPECT_EQ(cardText("worldNodeNotes"), u"Carries word between the valley towns."_s);
    // One label for each stored field of the rider, age and steed.
    EXPECT_EQ(card()->findChildren<QLabel *>(u"worldNodeField"_s).size(), 2);
    // The layer is far wider than the card, so the width stands at its upper limit.
    EXPECT_EQ(card()->width(), 300);
    // The card opens below the words and overlaps them by 4 pixels.
    const QPoint wordMiddle = view->mapFromGlobal(raw(scenes[1]).viewport()->mapToGlobal(pointAt(scenes[1], 0)));
    // The card's top lies 4 pixels above the bottom of the words, so it is below their middle but
    // less than 30 pixels away. The loose bounds allow for different font heights.
    EXPECT_LT(card()->y(), wordMiddle.y() + 30);
    EXPECT_GT(card()->y(), wordMiddle.y());
    screenshot(u"world_node_hover_card"_s);

    // Previous from the first shows the last; the same mark keeps the card as it is.
    WorldNodeHoverCard *shown = card();
    card()->findChild<QToolButton *>(u"previousMatch"_s)->click();
    EXPECT_EQ(cardText("worldNodeMatchCounter"), u"3 of 3 matches"_s);
    EXPECT_EQ(cardText("worldNodeName"), u"Wind"_s);
    EXPECT_EQ(cardText("worldNodeType"), u"Time"_s);
    // "Wind" covers offsets 0 to 3, so 4 is the blank after it and still counts as the mention.
    // The pointer comparison shows that the card was not rebuilt, which would also lose the chosen
    // match.
    moveTo(scenes[1], pointAt(scenes[1], 4));   // just past its last letter
    EXPECT_EQ(card(), shown);

    // Onto the card: it stays; off it, it closes a second later.
    leave(raw(scenes[1]).viewport());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(card(), &enter);
    editorClock.advance(milliseconds(1500));
    // Asserted, not just expected, because the next line sends an event to the card and needs it
    // to exist.
    ASSERT_EQ(card(), shown);
    leave(card());
    editorClock.advance(milliseconds(999));
    EXPECT_EQ(card(), shown);
    editorClock.advance(milliseconds(1));
    EXPECT_EQ(card(), nullptr);

    // Unmarked words close a card at once; links hidden by the setting open none.
    moveTo(scenes[0], pointAt(scenes[0], 1));
    EXPECT_EQ(card(), nullptr);
    moveTo(scenes[1], pointAt(scenes[1], 1));
    ASSERT_NE(card(), nullptr);
    // The clock does not move between the two checks, so this close cannot come from the
    // one-second delay.
    moveTo(scenes[1], pointAt(scenes[1], 7));   // "came"
    EXPECT_EQ(card(), nullptr);
    // Waited for, so that the setting holds before the pointer returns to a word that opened a
    // card above.
    finish(worldNodeLinksVisibilityProvider.notifier(*container).setVisibility(WorldNodeLinksVisibility::Off));
    moveTo(scenes[1], pointAt(scenes[1], 1));
    EXPECT_EQ(card(), nullptr);
}

// The button and a click on the mention both end in `onOpenWorldNode`, so `opened` grows by one
// for each. The button acts on the match being shown, the click on the first match, and here both
// are the rider.
TEST_F(WorldNodeHoverCardView, TheOpenButtonOpensTheShownNodeAndAClickOpensTheFirst)
{
    openView();
    moveTo(scenes[1], pointAt(scenes[1], 1));
    ASSERT_NE(card(), nullptr);
    QToolButton *open = card()->findChild<QToolButton *>(u"openWorldNode"_s);
    EXPECT_EQ(open->text(), u"Open in Vezad Ivazide"_s);
    open->click();
    EXPECT_EQ(opened, std::vector<Uuid>{rider.id});
    // The card is out of use as soon as the button has been clicked, before any event is
    // processed.
    EXPECT_EQ(card(), nullptr);
    QApplication::processEvents();   // the card goes once its click has returned

    const QPoint at = pointAt(scenes[1], 2);
    QTest::mouseClick(raw(scenes[1]).viewport(), Qt::LeftButton, {}, at);
    // The click is answered later, so the test waits for the second entry; the first came from the
    // button.
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened.back(), rider.id);
}

// Calls `show` directly with a chosen anchor, so the result does not depend on where the layout
// puts the words.
TEST_F(WorldNodeHoverCardView, AMentionNearTheBottomEdgeOpensItsCardAboveIt)
{
    openView({700, 420});
    // The mark supplies the value that `show` takes; hovering would have read it from the document
    // in the same way.
    const std::optional<WorldNodeMark> mark = worldNodeMarkAt(view->state().controllerFor(scenes[1]).document(), 0);
    ASSERT_TRUE(mark);
    // The anchor is given in global coordinates. It lies at 380 in a view 420 high, so a card
    // below would start at 400 and have 20 pixels left, far too few.
    const QRect anchor(view->mapToGlobal(QPoint(80, 380)), QSize(2, 24));
    view->hoverCards().show(mark->value, anchor);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->y() + card()->height(), 380 + 4);   // its bottom edge 4 pixels below the mention's top
    // Left edges line up, since 80 + 300 stays well inside the 700 wide view.
    EXPECT_EQ(card()->x(), 80);
    screenshot(u"world_node_hover_card_above"_s);
}

} // namespace
} // namespace brevadine::app::testing
