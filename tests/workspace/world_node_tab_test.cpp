// tests/workspace/world_node_tab_test.cpp: a world entry's tab driven as an author would,
// offscreen, against the local server: opened from the tree, its name, a template field, a tag and
// its notes edited and saved after the delay, text typed during a save written next; closing the
// tab writes what waits, also while a save runs; offline the save is queued and replays; the
// templates are made, cloned, edited and deleted through the manager, a used one refused; and
// the world dialogs create and rename on the server. Pictures of each step go to build/screenshots/.
#include "app/dialogs/world_node_dialogs.h"
#include "app/state/live_reload.h"
#include "app/state/navigation_state.h"
#include "app/state/world_actions.h"
#include "app/world/world_node_editor.h"
#include "app/world/world_node_tag_editor.h"
#include "app/world/world_node_templates.h"
#include "richtext/controller/rich_controller.h"
#include "tests/support/app_palette_scope.h"
#include "tests/support/text_contrast_check.h"
#include "tests/workspace/planning_tab_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class WorldNodeTab : public PlanningTabFixture
{
protected:
    WorldNodeTab()
    {
        WorldNodeTemplate looks{.projectId = projectId, .name = u"Looks"_s, .type = WorldNodeType::character};
        looks.fields = RecordList<WorldNodeTemplateField>{
            WorldNodeTemplateField{.name = u"eye_colour"_s, .label = u"Eye Colour"_s, .fieldType = u"text"_s},
            WorldNodeTemplateField{.name = u"alive"_s, .label = u"Alive"_s, .fieldType = u"checkbox"_s}};
        looksTemplate = finish(author->client->world.saveTemplate(looks));
        mara = finish(author->client->world.createNode(WorldNode{.projectId = projectId, .name = u"Mara"_s, .type = WorldNodeType::character}));
    }

    QString tabId() const { return WorkspaceTab(WorkspaceTabKind::worldNode, mara.id.toString(), u"Mara"_s).id(); }
    WorldNodeEditor *editor() { return editorIn<WorldNodeEditor>(tabId()); }
    WorldNode stored(const Uuid &id)
    {
        for (const WorldNode &each : finish(author->client->world.getAllNodes(projectId)))
            if (each.id == id)
                return each;
        ADD_FAILURE() << "no entry on the server";
        return {};
    }
    QString storedNotes(const Uuid &id) { return stored(id).notes.value_or(QString()); }
    void openMara()
    {
        openFromTree(WSSection::world, {u"Mara"_s});
        ASSERT_TRUE(spinUntil([&] { return editor() && editor()->isLoaded() && editor()->templatePicker()->count() > 1; }));
    }

    WorldNodeTemplate looksTemplate;
    WorldNode mara;
};

TEST_F(WorldNodeTab, AnEntryIsEditedAndSavedAfterTheDelayAndTextTypedDuringASaveLandsNext)
{
    useAutoSaveDelay(1);
    showWorkspace();
    openMara();
    WorldNodeEditor *shown = editor();
    // The type's only template is chosen without that being an edit.
    EXPECT_EQ(shown->templatePicker()->currentText(), u"Looks"_s);
    EXPECT_FALSE(shown->saveButton()->isEnabled());
    EXPECT_EQ(shown->findChild<QLabel *>(u"noMentions"_s)->text(), u"Not yet detected in any scene."_s);
    screenshotWindow(u"world_entry_opened"_s);

    typeInto(shown->nameInput(), u"Mara Vell"_s);
    EXPECT_TRUE(shown->saveButton()->isEnabled());
    typeInto(shown->findChild<QLineEdit *>(u"field_eye_colour"_s), u"green"_s);
    shown->findChild<QCheckBox *>(u"field_alive"_s)->click();
    QLineEdit *tag = shown->tagEditor()->input();
    typeInto(tag, u"  hero  "_s);
    pressEnter(tag);
    QTest::keyClicks(tag, u"exile,"_s);   // the comma ends a tag too
    EXPECT_EQ(shown->tagEditor()->tags(), (QStringList{u"hero"_s, u"exile"_s}));
    EXPECT_TRUE(tag->text().isEmpty());
    typeIntoRich(shown->notesEditor(), u"Born in the north."_s);
    screenshotWindow(u"world_entry_edited"_s);

    // After the delay the server has every edit, the template's id with them.
    ASSERT_TRUE(spinUntil([&] { return storedNotes(mara.id).contains(u"Born in the north."_s); }));
    const WorldNode saved = stored(mara.id);
    EXPECT_EQ(saved.name, u"Mara Vell"_s);
    EXPECT_EQ(saved.templateId, looksTemplate.id);
    ASSERT_TRUE(saved.extraFields);
    EXPECT_EQ(saved.extraFields->value(u"eye_colour"_s), u"green"_s);
    EXPECT_EQ(saved.extraFields->value(u"alive"_s), u"true"_s);
    EXPECT_EQ(saved.tags, (std::vector<QString>{u"hero"_s, u"exile"_s}));
    ASSERT_TRUE(spinUntil([&] { return !shown->hasUnsavedChanges(); }));
    EXPECT_EQ(controller->tab(tabId())->title(), u"Mara Vell"_s);
    EXPECT_FALSE(container->read(worldBuildingGuardProvider));

    // A click that moves the caret is no edit. Then, with a long delay, text typed while Save's
    // write is on its way keeps the entry dirty, and the next save writes it.
    useAutoSaveDelay(60);
    ASSERT_EQ(editor(), shown);
    ASSERT_TRUE(shown->notesEditor()->isVisible());
    typeIntoRich(shown->notesEditor(), QString());
    QTest::keyClick(&shown->notesEditor()->rawEditor(), Qt::Key_End);
    QApplication::processEvents();
    EXPECT_FALSE(shown->isDirty());
    QTest::keyClicks(&shown->notesEditor()->rawEditor(), u" Twice"_s);
    ASSERT_TRUE(spinUntil([&] { return shown->isDirty(); }));   // the document tells its change after the key
    ASSERT_TRUE(shown->saveButton()->isEnabled());
    click(shown->saveButton());
    ASSERT_TRUE(shown->isSaving());
    QTest::keyClicks(&shown->notesEditor()->rawEditor(), u" exiled"_s);
    ASSERT_TRUE(spinUntil([&] { return !shown->isSaving(); }));
    EXPECT_FALSE(storedNotes(mara.id).contains(u"exiled"_s));   // that save held the words before
    EXPECT_TRUE(shown->isDirty());
    EXPECT_TRUE(container->read(worldBuildingGuardProvider));
    EXPECT_TRUE(shown->saveButton()->isEnabled());
    click(shown->saveButton());
    ASSERT_TRUE(spinUntil([&] { return storedNotes(mara.id).contains(u"Twice exiled"_s); }));
    ASSERT_TRUE(spinUntil([&] { return !shown->hasUnsavedChanges(); }));
    EXPECT_FALSE(container->read(worldBuildingGuardProvider));
}

// A name cleared to nothing or to spaces is not stored: the notes typed beside it are, under the
// stored name, which the field shows again once left; the tab and the tree keep it.
TEST_F(WorldNodeTab, ABlankNameIsNeverStoredAndTheFieldShowsTheStoredOneAgain)
{
    useAutoSaveDelay(1);
    showWorkspace();
    openMara();
    WorldNodeEditor *shown = editor();
    for (const QString &blank : {QString(), u"   "_s}) {
        QLineEdit *name = shown->nameInput();
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, blank);
        const QString words = blank.isEmpty() ? u"Keeps the ferry."_s : u"Hates the cold. "_s;
        typeIntoRich(shown->notesEditor(), words);
        EXPECT_EQ(name->text(), u"Mara"_s) << "the field left blank still shows no name";
        ASSERT_TRUE(spinUntil([&] { return storedNotes(mara.id).contains(words.trimmed()); }));
        ASSERT_TRUE(spinUntil([&] { return !shown->hasUnsavedChanges(); }));
        EXPECT_EQ(stored(mara.id).name, u"Mara"_s);
        EXPECT_EQ(controller->tab(tabId())->title(), u"Mara"_s);
    }
    screenshotWindow(u"world_entry_blank_name_kept"_s);
}

TEST_F(WorldNodeTab, ClosingTheTabWritesWhatWaitsAlsoWhileASaveRuns)
{
    useAutoSaveDelay(60);
    showWorkspace();
    openMara();
    typeIntoRich(editor()->notesEditor(), u"Kept on close."_s);
    controller->closeTab(tabId());
    ASSERT_TRUE(spinUntil([&] { return storedNotes(mara.id).contains(u"Kept on close."_s); }));
    EXPECT_FALSE(container->read(worldBuildingGuardProvider));   // the closed editor left the guard once its flush landed

    openMara();
    WorldNodeEditor *shown = editor();
    typeIntoRich(shown->notesEditor(), u"First. "_s);
    click(shown->saveButton());
    ASSERT_TRUE(shown->isSaving());
    QTest::keyClicks(&shown->notesEditor()->rawEditor(), u"Second."_s);
    controller->closeTab(tabId());   // the save in flight holds only the first words
    ASSERT_TRUE(spinUntil([&] { return storedNotes(mara.id).contains(u"First. Second."_s); }));
    EXPECT_TRUE(spinUntil([&] { return !container->read(worldBuildingGuardProvider); }));
}

// Another device deletes the entry while its page here holds words not yet saved: Save finds it
// gone and keeps the page in a new entry of its name, which the tab then goes on saving into;
// the author is told where the words are.
TEST_F(WorldNodeTab, APageSavedAfterAnotherDeviceDeletedTheEntryIsKeptInANewEntry)
{
    useAutoSaveDelay(60);
    showWorkspace();
    openMara();
    WorldNodeEditor *shown = editor();
    typeIntoRich(shown->notesEditor(), u"Typed as the desk deleted her."_s);
    ASSERT_TRUE(finish(author->client->world.deleteNode(mara.id)));
    click(shown->saveButton());
    const auto keptEntry = [&]() -> std::optional<WorldNode> {
        for (const WorldNode &each : finish(author->client->world.getAllNodes(projectId)))
            if (each.notes.value_or(QString()).contains(u"Typed as the desk deleted her."_s))
                return each;
        return std::nullopt;
    };
    ASSERT_TRUE(spinUntil([&] { return keptEntry().has_value(); })) << "the page typed here is nowhere";
    EXPECT_EQ(keptEntry()->name, u"Mara"_s);
    EXPECT_NE(keptEntry()->id, mara.id);
    const auto told = [&] {
        const std::optional<LiveReloadEvent> &last = liveReloadProvider.notifier(*container).state().lastEvent;
        return last && last->tabId == tabId() ? last->text : QString();
    };
    ASSERT_TRUE(spinUntil([&] { return told().contains(u"“Mara” was deleted on another device"_s); })) << told().toStdString();

    // Words typed on go into the new entry, not into a second copy.
    ASSERT_TRUE(spinUntil([&] { return editor() && !editor()->hasUnsavedChanges(); }));
    QTest::keyClicks(&editor()->notesEditor()->rawEditor(), u" More."_s);
    click(editor()->saveButton());
    ASSERT_TRUE(spinUntil([&] { return keptEntry() && keptEntry()->notes->contains(u"More."_s); }));
    EXPECT_EQ(finish(author->client->world.getAllNodes(projectId)).size(), 1u) << "kept more than once";
}

// A tab kept for an entry another device deleted (restored at the next start, say) says the entry
// is gone instead of loading for ever.
TEST_F(WorldNodeTab, ATabOfAnEntryNoLongerThereSaysSo)
{
    showWorkspace();
    WorldNodeEditor gone(*container, nullptr, Uuid::random(), u"worldNode:gone"_s);
    gone.resize(600, 400);
    gone.show();
    ASSERT_TRUE(spinUntil([&] {
        const auto *missing = gone.findChild<QLabel *>(u"entryMissing"_s);
        return missing && missing->isVisible();
    })) << "the tab shows its loading ring for ever";
    EXPECT_EQ(gone.findChild<QLabel *>(u"entryMissing"_s)->text(), u"World node not found"_s);
}

// The author deletes the entry on this device while its page holds words not saved yet: Save
// afterwards brings no entry back.
TEST_F(WorldNodeTab, AnEntryDeletedHereStaysDeletedWhateverItsPageStillSaves)
{
    useAutoSaveDelay(60);
    showWorkspace();
    openMara();
    WorldNodeEditor *shown = editor();
    typeIntoRich(shown->notesEditor(), u"Not wanted after all."_s);
    ASSERT_TRUE(finish(WorldBuilderActions::deleteNode(*container, mara)));
    click(shown->saveButton());
    finish(shown->savesLanded());
    EXPECT_TRUE(finish(author->client->world.getAllNodes(projectId)).empty()) << "the deleted entry came back";
}

TEST_F(WorldNodeTab, OfflineTheSaveIsQueuedAndReplays)
{
    useAutoSaveDelay(1);
    showWorkspace();
    openMara();
    setOnline(false);
    typeIntoRich(editor()->notesEditor(), u"Written offline."_s);
    ASSERT_TRUE(spinUntil([&] { return !editor()->hasUnsavedChanges(); }));
    ASSERT_FALSE(queue().pending.empty());
    EXPECT_EQ(queue().pending.back().payload.at("id"), mara.id.toString().toStdString());
    EXPECT_FALSE(storedNotes(mara.id).contains(u"Written offline."_s));
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_TRUE(queue().pending.empty());
    EXPECT_TRUE(storedNotes(mara.id).contains(u"Written offline."_s));
}

// The load of one editor and the save of another never clear a third's place in the guard;
// "Save" saves every dirty editor, "Discard" brings each back to what is stored.
TEST_F(WorldNodeTab, TheGuardKnowsEveryDirtyEditor)
{
    useAutoSaveDelay(60);
    const WorldNode rook = finish(author->client->world.createNode(WorldNode{.projectId = projectId, .name = u"Rook"_s, .type = WorldNodeType::location}));
    showWorkspace();
    openMara();
    WorldNodeEditor *first = editor();
    typeInto(first->nameInput(), u"Mara Two"_s);
    openFromTree(WSSection::world, {u"Rook"_s});
    const QString rookTab = WorkspaceTab(WorkspaceTabKind::worldNode, rook.id.toString(), u"Rook"_s).id();
    ASSERT_TRUE(spinUntil([&] { return editorIn<WorldNodeEditor>(rookTab) && editorIn<WorldNodeEditor>(rookTab)->isLoaded(); }));
    EXPECT_TRUE(container->read(worldBuildingGuardProvider));   // the second's load left the first's edits guarded
    WorldNodeEditor *second = editorIn<WorldNodeEditor>(rookTab);
    typeInto(second->nameInput(), u"Rook Keep"_s);

    finish(worldBuildingGuardProvider.notifier(*container).saveAndClear());
    EXPECT_EQ(stored(mara.id).name, u"Mara Two"_s);
    EXPECT_EQ(stored(rook.id).name, u"Rook Keep"_s);
    EXPECT_FALSE(container->read(worldBuildingGuardProvider));

    typeInto(second->nameInput(), u"Rook Ruin"_s);
    worldBuildingGuardProvider.notifier(*container).discardAndClear();
    // The editor reads the entry anew: its fields are gone until the stored entry is back.
    ASSERT_TRUE(spinUntil([&] { return second->nameInput() && second->nameInput()->text() == u"Rook Keep"_s; }));
    EXPECT_FALSE(second->hasUnsavedChanges());
    EXPECT_FALSE(container->read(worldBuildingGuardProvider));
    EXPECT_EQ(stored(rook.id).name, u"Rook Keep"_s);
}

TEST_F(WorldNodeTab, TemplatesAreMadeClonedEditedAndDeletedAndAUsedOneIsRefused)
{
    showWorkspace();
    openMara();
    click(editor()->manageTemplatesButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() && !static_cast<WorldNodeTemplateManager *>(dialog())->isLoading(); }));
    auto *manager = static_cast<WorldNodeTemplateManager *>(dialog());
    QStringList texts;
    for (QLabel *each : manager->findChildren<QLabel *>())
        texts << each->text();
    EXPECT_TRUE(texts.contains(u"Character Templates"_s)) << texts.join(u'|').toStdString();
    ASSERT_EQ(manager->shownTemplates().size(), 1u);
    screenshot(u"world_templates_manager"_s);

    // A new template: the name is required, fields get names no other field has.
    click(button(u"Add Template"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"templateEditorDialog"_s; }));
    auto *editorDialog = static_cast<TemplateEditorDialog *>(dialog());
    EXPECT_EQ(editorDialog->selectedType(), WorldNodeType::character);
    click(button(u"Save"_s));
    EXPECT_EQ(messages(), QStringList{u"Required"_s});
    typeInto(field("templateNameEdit"), u"Voice"_s);
    for (int n = 0; n < 3; ++n)
        click(dialog()->findChild<QPushButton *>(u"addField"_s));
    editorDialog->removeField(1);
    click(dialog()->findChild<QPushButton *>(u"addField"_s));
    QStringList names;
    for (const WorldNodeTemplateField &each : editorDialog->fields())
        names << each.name;
    EXPECT_EQ(names, (QStringList{u"field_0"_s, u"field_2"_s, u"field_3"_s}));
    QApplication::processEvents();   // new cards show once the layout has placed them
    QList<QLineEdit *> internal;
    for (QLineEdit *each : dialog()->findChildren<QLineEdit *>(u"fieldName"_s))
        if (each->isVisible())
            internal << each;
    ASSERT_EQ(internal.size(), 3);
    typeInto(internal.front(), u"Speech Accent"_s);
    EXPECT_EQ(internal.front()->text(), u"Speech Accent"_s);
    EXPECT_EQ(editorDialog->fields().front().name, u"speech_accent"_s);
    screenshot(u"world_templates_editor"_s);
    click(button(u"Save"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() == manager && manager->shownTemplates().size() == 2; }));

    // Cloned: "Copy of " and the same fields; then that copy is edited.
    const auto rowNamed = [&](const QString &name) -> QWidget * {
        for (QWidget *row : manager->findChildren<QWidget *>(u"templateRow"_s))
            if (row->isVisible() && row->property("templateName").toString() == name)
                return row;
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return rowNamed(u"Voice"_s) != nullptr; }));   // rows show once laid out
    click(rowNamed(u"Voice"_s)->findChild<QToolButton *>(u"cloneTemplate"_s));
    ASSERT_TRUE(spinUntil([&] { return rowNamed(u"Copy of Voice"_s) != nullptr; }));
    click(rowNamed(u"Copy of Voice"_s)->findChild<QToolButton *>(u"editTemplate"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"templateEditorDialog"_s; }));
    EXPECT_EQ(static_cast<TemplateEditorDialog *>(dialog())->fields().size(), 3u);
    typeInto(field("templateNameEdit"), u"Tone"_s);
    click(button(u"Save"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() == manager && rowNamed(u"Tone"_s) != nullptr; }));

    // Deleted after the question; "Looks", which Mara uses once saved, is refused.
    click(rowNamed(u"Tone"_s)->findChild<QToolButton *>(u"deleteTemplate"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog() != manager; }));
    screenshot(u"world_templates_delete"_s);
    click(button(u"Delete"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() == manager && !rowNamed(u"Tone"_s) && manager->shownTemplates().size() == 2; }));
    WorldNode used = mara;
    used.templateId = looksTemplate.id;
    finish(WorldBuilderActions::updateNode(*container, used));
    click(rowNamed(u"Looks"_s)->findChild<QToolButton *>(u"deleteTemplate"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog() != manager; }));
    click(button(u"Delete"_s));
    ASSERT_TRUE(spinUntil([&] { return notice() == u"Cannot delete template. It might be in use."_s; }));
    EXPECT_EQ(manager->shownTemplates().size(), 2u);
    screenshot(u"world_templates_refused"_s);

    // "Show all types" lists a location's template too, without a fetch.
    WorldNodeTemplate place{.projectId = projectId, .name = u"Place"_s, .type = WorldNodeType::location};
    finish(author->client->world.saveTemplate(place));
    click(button(u"Close"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return editor()->templates().size() == 2; }));   // read again after the manager closed
    click(editor()->manageTemplatesButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() && !static_cast<WorldNodeTemplateManager *>(dialog())->isLoading(); }));
    manager = static_cast<WorldNodeTemplateManager *>(dialog());
    EXPECT_EQ(manager->shownTemplates().size(), 2u);
    manager->showAllTypes()->click();
    EXPECT_EQ(manager->shownTemplates().size(), 3u);
    manager->showAllTypes()->click();
    EXPECT_EQ(manager->shownTemplates().size(), 2u);
    click(button(u"Close"_s));
}

TEST_F(WorldNodeTab, TheWorldDialogsCreateAndRenameOnTheServer)
{
    showWorkspace();
    // "New Node": the hint and icon follow the type; Enter creates.
    auto made = open(NewWorldNodeDialog::show(*container, &window, WorldNodeType::character));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(field("nameField")->placeholderText(), u"e.g., Character"_s);
    auto *types = field<QComboBox>("typeField");
    EXPECT_EQ(types->count(), 22);
    types->setCurrentIndex(types->findText(u"Location"_s));
    EXPECT_EQ(field("nameField")->placeholderText(), u"e.g., Location"_s);
    pressEnter(field("nameField"));
    EXPECT_EQ(messages(), QStringList{u"Please enter a name"_s});
    typeInto(field("nameField"), u"  Harbour  "_s);
    screenshot(u"world_dialog_new_node"_s);
    pressEnter(field("nameField"));
    const std::optional<WorldNodeName> named = resultOf(made);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name, u"Harbour"_s);
    EXPECT_EQ(named->type, WorldNodeType::location);
    const WorldNode harbour = finish(WorldBuilderActions::createNode(
        *container, WorldNode{.projectId = projectId, .name = named->name, .type = named->type}));   // as the tree's flow does
    EXPECT_EQ(stored(harbour.id).type, WorldNodeType::location);

    // A folder is made with the name asked for, and renamed on the server.
    auto folderAsked = open(NewWorldFolderDialog::show(*container, &window));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(field("nameField")->placeholderText(), u"e.g., Main Characters"_s);
    typeInto(field("nameField"), u" Cast "_s);
    screenshot(u"world_dialog_new_folder"_s);
    pressEnter(field("nameField"));
    ASSERT_EQ(resultOf(folderAsked), std::optional(u"Cast"_s));
    const WorldNode folder = finish(WorldBuilderActions::createNode(
        *container, WorldNode{.projectId = projectId, .name = u"Cast"_s, .type = WorldNodeType::folder}));

    auto unchanged = open(RenameWorldFolderDialog::show(*container, &window, folder));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), u"  Cast "_s);
    click(button(u"Rename"_s));
    EXPECT_FALSE(resultOf(unchanged));
    auto renamed = open(RenameWorldFolderDialog::show(*container, &window, folder));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), u"Crew"_s);
    screenshot(u"world_dialog_rename_folder"_s);
    pressEnter(field("nameField"));
    EXPECT_TRUE(resultOf(renamed));
    EXPECT_EQ(stored(folder.id).name, u"Crew"_s);
}

// The tag control on its own: it reports lists and never changes the one it was given.
TEST(WorldNodeTagEditorRules, ReportsTrimmedNewTagsAndRemovals)
{
    std::vector<QStringList> reported;
    WorldNodeTagEditor tags({u"Magic"_s}, [&](const QStringList &list) { reported.push_back(list); }, QColor(0x6366F1));
    tags.addTag(u"   "_s);
    tags.addTag(u"Magic"_s);
    tags.addTag(u"magic"_s);   // case counts
    tags.addTag(u" a, b "_s);  // Enter keeps commas
    tags.removeTag(u"Magic"_s);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], (QStringList{u"Magic"_s, u"magic"_s}));
    EXPECT_EQ(reported[1], (QStringList{u"Magic"_s, u"a, b"_s}));
    EXPECT_EQ(reported[2], QStringList{});
    EXPECT_EQ(tags.tags(), QStringList{u"Magic"_s});
}

TEST(WorldNodeTemplateNames, InternalNamesAreLowerCasedAndNewOnesNeverRepeat)
{
    EXPECT_EQ(internalFieldName(u"Eye Colour"_s), u"eye_colour"_s);
    EXPECT_EQ(internalFieldName(u"A  B"_s), u"a__b"_s);
    std::vector<WorldNodeTemplateField> fields;
    EXPECT_EQ(newFieldName(fields), u"field_0"_s);
    fields.push_back(WorldNodeTemplateField{.name = u"field_1"_s});
    EXPECT_EQ(newFieldName(fields), u"field_2"_s);
    fields.push_back(WorldNodeTemplateField{.name = u"field_2"_s});
    EXPECT_EQ(newFieldName(fields), u"field_3"_s);
}

// In each built-in palette, over a window of 1280 by 800 and of 800 by 600: Create Template's "Add
// Field" reads on the dialog, and six fields make the form scroll rather than squeeze each card below its rows.
class TemplateEditorLook : public PlanningTabFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(TemplateEditorLook, ItsTextsReadAndManyFieldsScrollInsteadOfSqueezing)
{
    const AppPaletteScope themed(*container, BrevadinePalette::byId(QString::fromStdString(GetParam())));
    window.resize(1280, 800);
    auto editing = open(TemplateEditorDialog::show(*container, &window, projectId, std::nullopt, WorldNodeType::character));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"templateEditorDialog"_s; }));
    auto *add = dialog()->findChild<QPushButton *>(u"addField"_s);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(unreadableTexts(*dialog(), {add->objectName()}), QStringList());
    for (int n = 0; n < 6; ++n)
        click(add);
    QList<QFrame *> cards;
    ASSERT_TRUE(spinUntil([&] {
        cards.clear();
        for (QFrame *each : dialog()->findChildren<QFrame *>(u"fieldCard"_s))
            if (each->isVisible())
                cards << each;
        return cards.size() == 6;
    }));
    // Then in a window of 800 by 600, where the dialog has less height still.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        QApplication::processEvents();
        QApplication::processEvents();
        for (qsizetype n = 0; n < cards.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_GE(cards[n]->height(), cards[n]->minimumSizeHint().height()) << "the card is squeezed";
            for (QWidget *row : cards[n]->findChildren<QWidget *>())
                if ((qobject_cast<QLineEdit *>(row) || qobject_cast<QComboBox *>(row)) && row->isVisible())
                    EXPECT_GE(row->height(), row->sizeHint().height()) << row->metaObject()->className() << " " << row->objectName().toStdString();
            for (qsizetype m = n + 1; m < cards.size(); ++m)
                EXPECT_FALSE(cards[n]->geometry().intersects(cards[m]->geometry())) << n << " and " << m;
        }
        EXPECT_EQ(unreadableTexts(*dialog(), {add->objectName()}), QStringList());
        screenshot(u"contrast-"_s + QString::fromStdString(GetParam()) + u"-create-template"_s +
                   (size.width() == 1280 ? QString() : u"-%1x%2"_s.arg(size.width()).arg(size.height())));
    }
    click(button(u"Cancel"_s));
    EXPECT_EQ(resultOf(editing), std::nullopt) << "Cancel gives no result";
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, TemplateEditorLook, ::testing::ValuesIn(builtInPaletteIdList()),
                         [](const auto &info) { return info.param; });

} // namespace
} // namespace brevadine::app::testing
