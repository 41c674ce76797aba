// tests/manuscript/tags_world_panels_test.cpp: the writing toolbar's scene tags and world entries
// beside a real editor, against the local server and its access checks, driven from the keyboard:
// tags created, linked from the project's list and unlinked, blank names and refused ones kept in
// the field; the entries the editor found in the scene listed as cards, and the entry a request
// names highlighted and scrolled to. Both panels leave pictures.
#include "app/components/manuscript/scene_scan_timers.h"
#include "app/components/snack_bar.h"
#include "app/state/app_context.h"
#include "app/state/world_state.h"
#include "app/writing_panels/panel_chips.h"
#include "app/writing_panels/tags_panel.h"
#include "app/writing_panels/world_nodes_panel.h"
#include "tests/manuscript/writing_panel_host.h"
#include "tests/support/qt_printers.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// Sorted, so tests do not depend on the order of the chips. Expected lists must therefore be
// written in sorted order.
QStringList chipTexts(const QList<PanelChip *> &chips)
{
    QStringList texts;
    for (const PanelChip *chip : chips)
        texts << chip->text();
    texts.sort();
    return texts;
}

// Collects the message labels by object name. Visibility is asked relative to the panel, so a
// hidden message is left out even if the panel's own window is not on screen.
QStringList messages(const QWidget &panel)
{
    QStringList shown;
    for (const QLabel *label : panel.findChildren<QLabel *>(u"panelMessage"_s))
        if (label->isVisibleTo(&panel))
            shown << label->text();
    return shown;
}

// ---- scene tags

class TagsOnServer : public WritingPanelHost
{
protected:
    // Asks the server itself, so a chip the panel shows without a saved link would be noticed.
    QStringList serverTags(const Uuid &scene)
    {
        QStringList names;
        for (const SceneTag &tag : finish(author->client->sceneTags.getTagsForScene(scene)))
            names << tag.name;
        names.sort();
        return names;
    }
    // Waits for the panel to show these linked and other tags.
    static bool shows(const TagsPanel &panel, const QStringList &linked, const QStringList &others)
    {
        // Both lists must match in the same try, so a state where a tag has left one list but not
        // yet reached the other is waited out.
        return spinUntil([&] { return chipTexts(panel.linkedChips()) == linked && chipTexts(panel.projectChips()) == others; });
    }
};

TEST_F(TagsOnServer, TagsAreCreatedLinkedAndUnlinkedFromTheKeyboard)
{
    const Uuid projectId = cachedTree().id;
    // Created in the project before the panel opens and linked to no scene, so it must appear
    // among the other tags.
    finish(author->client->sceneTags.createTag(SceneTag{.projectId = projectId, .name = u"Calm"_s, .createdAt = Timestamp::now()}));
    openHost(scenes[0]);
    TagsPanel *panel = openTool<TagsPanel>(WritingTool::tags);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(shows(*panel, {}, {u"Calm"_s}));
    EXPECT_TRUE(messages(*panel).contains(u"No tags linked to this scene."_s));

    // Blank names create nothing and stay in the field, by Enter or by the add button.
    typeInto(panel->nameField(), u"   "_s);
    QTest::keyClick(panel->nameField(), Qt::Key_Return);
    press(panel->addButton());
    // Gives a wrongly sent request time to arrive; without it the check for no tags could pass too
    // early.
    protocol::testing::settle();
    EXPECT_EQ(panel->nameField()->text(), u"   "_s);
    EXPECT_EQ(serverTags(scenes[0]), QStringList());

    panel->nameField()->clear();
    typeInto(panel->nameField(), u"Storm"_s);
    QTest::keyClick(panel->nameField(), Qt::Key_Return);
    // The new tag is created and linked in one go: it appears under the scene, not among the
    // project's other tags.
    ASSERT_TRUE(shows(*panel, {u"Storm"_s}, {u"Calm"_s}));
    // The field is cleared only after success; the offline test below shows the other outcome.
    EXPECT_EQ(panel->nameField()->text(), QString());
    EXPECT_EQ(serverTags(scenes[0]), QStringList{u"Storm"_s});

    // A tap on a project tag links it; the delete mark unlinks it again.
    press(panel->projectChips().front());
    ASSERT_TRUE(shows(*panel, {u"Calm"_s, u"Storm"_s}, {}));
    // The two lists are read again apart; the message follows the second.
    EXPECT_TRUE(spinUntil([&] { return messages(*panel).contains(u"No other project tags available."_s); }));
    screenshot(u"tags_panel"_s);
    // The chips' order is not assumed, so the right one of the two is picked by its text.
    PanelChip *storm = panel->linkedChips()[0]->text() == u"Storm"_s ? panel->linkedChips()[0] : panel->linkedChips()[1];
    press(storm->removeButton());
    // Unlinking keeps the tag in the project: it moves back to the other list.
    ASSERT_TRUE(shows(*panel, {u"Calm"_s}, {u"Storm"_s}));
    EXPECT_EQ(serverTags(scenes[0]), QStringList{u"Calm"_s});

    // A name typed for one scene is kept, and created for the scene shown next.
    typeInto(panel->nameField(), u"Night"_s);
    showScene(scenes[1]);
    ASSERT_TRUE(shows(*panel, {}, {u"Calm"_s, u"Storm"_s}));
    EXPECT_EQ(panel->nameField()->text(), u"Night"_s);
    // The keypad's Enter, while the presses above use Return: the field must take both.
    QTest::keyClick(panel->nameField(), Qt::Key_Enter);
    ASSERT_TRUE(shows(*panel, {u"Night"_s}, {u"Calm"_s, u"Storm"_s}));
    EXPECT_EQ(serverTags(scenes[1]), QStringList{u"Night"_s});
}

TEST_F(TagsOnServer, ANameTheServerDoesNotTakeStaysInTheFieldWithTheError)
{
    openHost(scenes[0]);
    TagsPanel *panel = openTool<TagsPanel>(WritingTool::tags);
    ASSERT_NE(panel, nullptr);
    // The empty lists are awaited while still online, so the later error can only come from
    // creating the tag.
    ASSERT_TRUE(shows(*panel, {}, {}));
    setOnline(false);
    typeInto(panel->nameField(), u"Dawn"_s);
    QTest::keyClick(panel->nameField(), Qt::Key_Return);
    // Waits for the error to be shown; the typed name is checked after it, once the attempt is
    // over.
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(panel) != nullptr; }));
    EXPECT_TRUE(SnackBar::current(panel)->text().startsWith(u"Error: "_s)) << SnackBar::current(panel)->text().toStdString();
    EXPECT_EQ(panel->nameField()->text(), u"Dawn"_s);
    // Back online before the server is asked whether anything was created after all.
    setOnline(true);
    EXPECT_EQ(serverTags(scenes[0]), QStringList());
}

TEST_F(TagsOnServer, WithoutASceneOnlyThePromptShows)
{
    openHost(std::nullopt);
    WritingToolbarInputs inputs = toolbar->inputs();
    // Opening the whole chapter may still give the toolbar a scene, so the scene is taken out of a
    // copy of its inputs and the copy is set back.
    inputs.sceneId.reset();
    toolbar->setInputs(inputs);
    TagsPanel *panel = openTool<TagsPanel>(WritingTool::tags);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(messages(*panel), QStringList{u"Select a scene to manage tags"_s});
    // With no scene a name could not be linked to anything, so the field is hidden as well.
    EXPECT_FALSE(panel->nameField()->isVisibleTo(panel));
}

// ---- world entries

struct NotesCase
{
    const char *name;
    QString notes;
    // The text expected on the card.
    QString shown;
};

void PrintTo(const NotesCase &row, std::ostream *out)
{
    *out << row.name;
}

class WorldCardNotes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(WorldCardNotes, RichTextReadsAsItsWordsAndAnythingElseAsItIs)
{
    EXPECT_EQ(worldNodeCardNotes(GetParam().notes), GetParam().shown);
}

// Rich text loses its formatting and final break: three inserts join to "Tall and quiet." Text
// that merely looks like JSON stays as typed. That includes "[1, 2]", a valid list without
// operations, for which the scene parser's tests expect an empty document instead.
INSTANTIATE_TEST_SUITE_P(Notes, WorldCardNotes, ::testing::Values(
    NotesCase{"plain", u"Tall and quiet."_s, u"Tall and quiet."_s},
    NotesCase{"rich_text", uR"([{"insert":"Tall "},{"insert":"and","attributes":{"b":true}},{"insert":" quiet.\n"}])"_s, u"Tall and quiet."_s},
    NotesCase{"an_object", uR"({"insert":"x"})"_s, uR"({"insert":"x"})"_s},
    NotesCase{"broken_list", u"[not json"_s, u"[not json"_s},
    NotesCase{"a_list_of_no_operations", u"[1, 2]"_s, u"[1, 2]"_s}),
    [](const auto &info) { return std::string(info.param.name); });

class WorldOnServer : public WritingPanelHost
{
protected:
    // Makes the test's project the current one in the author's profile before any panel opens.
    WorldOnServer()
    {
        projectId = cachedTree().id;
        AuthorProfile profile = author->profile;
        profile.currentProjectId = projectId;
        appContext(*container).authorProfile = profile;
    }
    // Applies the adjustment before the node is sent and returns the server's answer, whose id the
    // tests use to find the card.
    WorldNode addNode(const QString &name, WorldNodeType type, const std::function<void(WorldNode &)> &adjust = {})
    {
        WorldNode node;
        node.projectId = projectId;
        node.name = name;
        node.type = type;
        if (adjust)
            adjust(node);
        return finish(author->client->world.createNode(node));
    }
    // The editor's scan after the author's pause, and the list it refreshes.
    void scan()
    {
        // The project's entries must be loaded first, since the scan looks for their names. A
        // failed assertion here leaves only this helper, not the test that calls it.
        ASSERT_TRUE(spinUntil([&] { return container->read(worldNodesProvider(projectId)).hasData(); }));
        protocol::testing::settle();
        // Moves the editor's clock past the quiet time instead of really waiting. The settle
        // before it lets pending work finish, the one after it lets the results reach the panel.
        editorClock.advance(SceneScanTimers::kQuietTime);
        protocol::testing::settle();
    }
    // Finds the card by node id, as the cards' order is not promised. It returns null when the
    // entry has no card.
    static WorldNodeCard *cardOf(const WorldNodesPanel &panel, const Uuid &id)
    {
        for (WorldNodeCard *card : panel.cards())
            if (card->nodeId() == id)
                return card;
        return nullptr;
    }
    static QStringList textsIn(const QWidget &card, const QString &name)
    {
        QStringList texts;
        for (const QLabel *label : card.findChildren<QLabel *>(name))
            texts << label->text();
        return texts;
    }

    Uuid projectId;
};

TEST_F(WorldOnServer, MentionedEntriesShowAsCardsAndTheOneAskedForIsHighlightedAndScrolledTo)
{
    // Three fields, so the card can show two filled ones in the template's order and leave out the
    // empty one between them.
    WorldNodeTemplate made{.projectId = projectId, .name = u"People"_s, .type = WorldNodeType::character};
    made.fields = {WorldNodeTemplateField{.name = u"age"_s, .label = u"Age"_s, .fieldType = u"text"_s},
                   WorldNodeTemplateField{.name = u"home"_s, .label = u"Home"_s, .fieldType = u"text"_s},
                   WorldNodeTemplateField{.name = u"eyes"_s, .label = u"Eyes"_s, .fieldType = u"text"_s}};
    // Saved first, because the node below refers to the template by the id of the saved one.
    const WorldNodeTemplate people = finish(author->client->world.saveTemplate(made));
    const WorldNode mira = addNode(u"Mira"_s, WorldNodeType::character, [&](WorldNode &node) {
        node.notes = uR"([{"insert":"Keeps the "},{"insert":"lighthouse","attributes":{"i":true}},{"insert":".\n"}])"_s;
        // Five tags, of which the card is expected to show only the first three.
        node.tags = std::vector<QString>{u"keeper"_s, u"night"_s, u"sea"_s, u"salt"_s, u"lamp"_s};
        node.templateId = people.id;
        node.extraFields = StringMap{{u"age"_s, u"41"_s}, {u"home"_s, QString()}, {u"eyes"_s, u"grey"_s}};
    });
    const WorldNode brace = addNode(u"Brace"_s, WorldNodeType::location, [](WorldNode &node) { node.notes = uR"({"raw": true})"_s; });
    // Collects the ids in order of mention: Mira, Brace and eight plants, ten in all. That is
    // enough cards to make the list scroll, and the last one is the farthest to reach.
    std::vector<Uuid> mentioned{mira.id, brace.id};
    QString words;
    for (const QString &name : {u"Ash"_s, u"Birch"_s, u"Cedar"_s, u"Daisy"_s, u"Elm"_s, u"Fern"_s, u"Gorse"_s, u"Heath"_s}) {
        mentioned.push_back(addNode(name, WorldNodeType::flora).id);
        words += u" "_s + name + u" grew."_s;
    }
    addNode(u"Quill"_s, WorldNodeType::magic);   // never mentioned

    openHost(scenes[0]);
    WorldNodesPanel *panel = openTool<WorldNodesPanel>(WritingTool::world);
    ASSERT_NE(panel, nullptr);
    // Awaited before typing, so the cards that follow are known to come from the new text and the
    // scan.
    ASSERT_TRUE(spinUntil([&] { return messages(*panel) == QStringList{u"No world building nodes detected in this scene."_s}; }));

    // Starts with a space so that "Mira" does not run into the text already there.
    type(editor->state(), scenes[0], u" Mira walked to Brace."_s + words);
    scan();
    // Ten cards and no more: Quill is in the project but not in the text.
    ASSERT_TRUE(spinUntil([&] { return panel->cards().size() == qsizetype(mentioned.size()); }));
    WorldNodeCard *miraCard = cardOf(*panel, mira.id);
    ASSERT_NE(miraCard, nullptr);
    EXPECT_EQ(textsIn(*miraCard, u"worldNodeName"_s), QStringList{u"Mira"_s});
    EXPECT_EQ(textsIn(*miraCard, u"worldNodeNotes"_s), QStringList{u"Keeps the lighthouse."_s});
    EXPECT_EQ(textsIn(*miraCard, u"worldNodeTag"_s), (QStringList{u"keeper"_s, u"night"_s, u"sea"_s}));
    // The fields follow the project's templates, which the list does not carry.
    ASSERT_TRUE(spinUntil([&] { return cardOf(*panel, mira.id) && !textsIn(*cardOf(*panel, mira.id), u"worldNodeField"_s).isEmpty(); }));
    // Fetched again, since the cards may have been rebuilt when the templates arrived.
    miraCard = cardOf(*panel, mira.id);
    const QStringList fields = textsIn(*miraCard, u"worldNodeField"_s);
    ASSERT_EQ(fields.size(), 2) << "the empty home has no line";
    EXPECT_TRUE(fields[0].contains(u"Age: "_s) && fields[0].contains(u"41"_s));
    EXPECT_TRUE(fields[1].contains(u"Eyes: "_s) && fields[1].contains(u"grey"_s));
    // An object is not rich text, so the card shows it exactly as stored.
    EXPECT_EQ(textsIn(*cardOf(*panel, brace.id), u"worldNodeNotes"_s), QStringList{uR"({"raw": true})"_s});
    EXPECT_TRUE(std::ranges::none_of(panel->cards(), &WorldNodeCard::isHighlighted));

    // The request for the last entry highlights it and brings it into view.
    QScrollBar *bar = panel->scrollArea()->verticalScrollBar();
    // Without a scroll range the checks below would have nothing to test, so this stops the test
    // rather than letting it go on.
    ASSERT_GT(bar->maximum(), 0) << "the list must scroll for this test";
    EXPECT_EQ(bar->value(), 0);
    worldNodeRequest.set(mentioned.back());
    EXPECT_EQ(toolbar->activeTool(), WritingTool::world);
    ASSERT_TRUE(spinUntil([&] { return cardOf(*panel, mentioned.back())->isHighlighted(); }));
    // Waits for the scrolling to end as well; a position read on the way could miss the card.
    ASSERT_TRUE(spinUntil([&] { return bar->value() > 0 && !panel->isScrolling(); }));
    const WorldNodeCard *last = cardOf(*panel, mentioned.back());
    // The visible part in the coordinates of the scrolled content: at bar value 300 with a
    // viewport 400 high it covers 300 to 699. The card's whole rectangle must lie inside.
    const QRect seen(QPoint(0, bar->value()), panel->scrollArea()->viewport()->size());
    EXPECT_TRUE(seen.contains(last->geometry())) << "the highlighted card is in view";
    EXPECT_EQ(std::ranges::count_if(panel->cards(), &WorldNodeCard::isHighlighted), 1);
    screenshot(u"world_panel"_s);

    // Asking for the same entry again moves nothing; an entry the scene does not mention marks none.
    bar->setValue(0);
    worldNodeRequest.set(mentioned.back());
    protocol::testing::settle();
    EXPECT_EQ(bar->value(), 0);
    // A random id that belongs to no entry. It must also clear the earlier highlight, not just add
    // none.
    const Uuid quietId = Uuid::random();
    worldNodeRequest.set(quietId);
    protocol::testing::settle();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(std::ranges::none_of(panel->cards(), &WorldNodeCard::isHighlighted));
}

TEST_F(WorldOnServer, WithoutASceneOnlyThePromptShows)
{
    openHost(std::nullopt);
    // The same route to a toolbar without a scene as in the tags test: the scene is removed from a
    // copy of the inputs.
    WritingToolbarInputs inputs = toolbar->inputs();
    inputs.sceneId.reset();
    toolbar->setInputs(inputs);
    WorldNodesPanel *panel = openTool<WorldNodesPanel>(WritingTool::world);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(messages(*panel), QStringList{u"Select a scene to view linked world nodes"_s});
}

} // namespace
} // namespace brevadine::app::testing
