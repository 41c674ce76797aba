// tests/dialogs/rename_dialogs_test.cpp: the renames of books, drafts, chapters, scenes and parts,
// one table of members against the local server, and those of plots, notes, mind maps and
// research boards.
#include "app/dialogs/rename_dialogs.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_actions.h"
#include "app/state/project_actions.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/case_row_printer.h"

namespace brevadine::app::testing {
namespace {

using testing_support::PrintTo;

// One member: how to open it on an item of the fixture's tree, and the name the server holds.
struct Member
{
    // Ends up in the test's name and in the screenshot's file name, so it must be unique and hold
    // only letters, digits and underscores.
    const char *name;
    // The book's dialog asks for a title, the others for a name.
    const char *emptyMessage;
    // Only the start of the notice is compared, because the cause of the failure follows it.
    const char *errorPrefix;
    // Takes the whole tree, so that each row can pick the id of its own item; the last argument is
    // the name the dialog starts with.
    std::function<QCoro::Task<BrevadineDialog::Result>(ProviderContainer &, QWidget *, const Project &, QString)> show;
    // Works on whatever tree it is given; the tests use it on the server's, on the one the app
    // shows and on the cached one.
    std::function<QString(const Project &)> current;
};

// The reference points into the given tree, so the tree must outlive it. The rows below only use
// it within one expression and copy the name out.
const Draft &firstDraft(const Project &tree) { return tree.books->front().drafts->front(); }
const Chapter &firstChapter(const Project &tree) { return firstDraft(tree).chapters->front(); }

// Each row runs through all the TEST_P cases below, so a new member needs only a new row. The
// chapter and scene rows need a first chapter, and the scene row needs a scene in it.
const Member kMembers[] = {
    {"book", "Please enter a title", "Error renaming book: ",
     [](ProviderContainer &c, QWidget *w, const Project &t, QString n) { return RenameBookDialog::show(c, w, t.books->front().id, n); },
     [](const Project &t) { return t.books->front().title; }},
    {"draft", "Please enter a name", "Error renaming draft: ",
     [](ProviderContainer &c, QWidget *w, const Project &t, QString n) { return RenameDraftDialog::show(c, w, firstDraft(t).id, n); },
     [](const Project &t) { return firstDraft(t).name; }},
    {"chapter", "Please enter a name", "Error renaming chapter: ",
     [](ProviderContainer &c, QWidget *w, const Project &t, QString n) { return RenameChapterDialog::show(c, w, firstChapter(t).id, n); },
     [](const Project &t) { return firstChapter(t).title; }},
    {"scene", "Please enter a name", "Error renaming scene: ",
     [](ProviderContainer &c, QWidget *w, const Project &t, QString n) {
         return RenameSceneDialog::show(c, w, firstChapter(t).scenes->front().id, n);
     },
     [](const Project &t) { return firstChapter(t).scenes->front().title; }},
};

class RenameDialogs : public DialogFixture, public ::testing::WithParamInterface<Member>
{
protected:
    // The base SetUp may skip or fail the test, and then there is nothing to add a chapter to,
    // hence the early return.
    void SetUp() override
    {
        DialogFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Opening")}));
    }
    // Reads the tree first and opens the dialog with the name found in it, so the server must
    // still be running at this point.
    DialogOutcome openOnTree()
    {
        const Project tree = *serverTree();
        return open(GetParam().show(*container, &window, tree, GetParam().current(tree)));
    }
    QString serverName() { return GetParam().current(*serverTree()); }
};

TEST_P(RenameDialogs, ShowTheNameAndWriteItTrimmed)
{
    const QString before = serverName();
    const DialogOutcome outcome = openOnTree();
    EXPECT_EQ(field("nameField")->text(), before);
    EXPECT_EQ(QApplication::focusWidget(), field("nameField"));
    // A current name of "Opening" would be typed as "  OPENING " and has to be stored as
    // "OPENING".
    typeInto(field("nameField"), QStringLiteral("  ") + before.toUpper() + QStringLiteral(" "));   // case alone renames
    screenshot(QStringLiteral("rename_%1_dialog").arg(QString::fromLatin1(GetParam().name)));
    pressEnter(field("nameField"));
    // These dialogs have three answers: true for a rename that was written or queued, false for a
    // name that did not change, and nothing for Cancel.
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(serverName(), before.toUpper());
}

TEST_P(RenameDialogs, AnUnchangedNameWritesNothingAndABlankOneIsRefused)
{
    const QString before = serverName();
    const DialogOutcome outcome = openOnTree();
    // The tab shows that blanks of other kinds are trimmed too.
    typeInto(field("nameField"), QStringLiteral(" \t "));
    click(button(QStringLiteral("Rename")));
    EXPECT_EQ(messages(), QStringList{QString::fromLatin1(GetParam().emptyMessage)});
    EXPECT_FALSE(outcome->done);
    // The blanks around the old name show that the comparison is made after trimming.
    typeInto(field("nameField"), QStringLiteral("  ") + before + QStringLiteral("  "));
    stopServer();   // nothing may be sent: a call would fail and keep the dialog open
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(false));
}

TEST_P(RenameDialogs, AFailureIsToldAndTheTreeKeepsTheOldName)
{
    const QString before = serverName();
    const DialogOutcome outcome = openOnTree();
    // Stopped only now, because openOnTree() reads the tree from the server.
    stopServer();
    typeInto(field("nameField"), QStringLiteral("Never Stored"));
    pressEnter(field("nameField"));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QString::fromLatin1(GetParam().errorPrefix))) << notice().toStdString();
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("Never Stored"));
    // With the server down, the tree has to come from the container, which is also where a name
    // shown too early would still be seen.
    const std::optional<Project> shown = finish(futureOf(*container, initialLoadProvider));
    EXPECT_EQ(GetParam().current(*shown), before);   // the view is rolled back to what is stored
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_P(RenameDialogs, CancelWhileBusyClosesWithNoneAndTheRenameGoesOn)
{
    const DialogOutcome outcome = openOnTree();
    typeInto(field("nameField"), QStringLiteral("Renamed Anyway"));
    pressEnter(field("nameField"));
    // Cancel stays usable while the rename is written, unlike in the part and planning dialogs
    // below.
    EXPECT_TRUE(button(QStringLiteral("Cancel"))->isEnabled());
    click(button(QStringLiteral("Cancel")));
    // Nothing is answered although the write goes on, so the caller must not take this to mean
    // that the old name stands.
    EXPECT_EQ(resultOf(outcome), std::nullopt);
    // The write ends after the dialog has closed, so the server is asked until the new name is
    // there.
    EXPECT_TRUE(spinUntil([&] { return serverName() == u"Renamed Anyway"; }));
    EXPECT_EQ(notice(), QString());
}

TEST_P(RenameDialogs, OfflineTheRenameIsQueuedAndCached)
{
    // Only the app is told it is offline. The server keeps running, so openOnTree() can still read
    // the tree from it.
    setOnline(false);
    const DialogOutcome outcome = openOnTree();
    typeInto(field("nameField"), QStringLiteral("Queued Name"));
    pressEnter(field("nameField"));
    // A queued rename answers the same as one written online.
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(queue().pending.size(), 1u);
    // The cache has the new name at once, with the write still waiting in the queue.
    EXPECT_EQ(GetParam().current(cachedTree()), QStringLiteral("Queued Name"));
}

// Names each case after its row, so that a failure ends in "/chapter" and not in "/2".
INSTANTIATE_TEST_SUITE_P(Members, RenameDialogs, ::testing::ValuesIn(kMembers),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the part: two fields, always writes, keeps the subtitle

class RenamePart : public DialogFixture
{
protected:
    // createPart takes only a title, so the subtitle is added by a second call straight to the
    // server. The container does not see that call, which is why the tree is loaded again
    // afterwards.
    RenamePart()
    {
        finish(ProjectActions::createPart(*container, draftId, QStringLiteral("Part One")));
        const BookPart made = serverDraft().parts->front();
        finish(author->client->bookPart.renamePart(made.id, made.title, QStringLiteral("The Gathering")));
        finish(futureOf(*container, initialLoadProvider));   // the tree cached with the subtitle
        // Read again, because the copy made above dates from before the subtitle.
        part = serverDraft().parts->front();
    }
    // The dialog is given the title and subtitle to start from, so part must match what is stored.
    DialogOutcome openOnPart() { return open(RenamePartDialog::show(*container, &window, part.id, part.title, part.subtitle)); }
    BookPart serverPart() { return serverDraft().parts->front(); }
    BookPart part;
};

TEST_F(RenamePart, ANewTitleKeepsTheSubtitleOnline)
{
    const DialogOutcome outcome = openOnPart();
    EXPECT_EQ(field("subtitleField")->text(), QStringLiteral("The Gathering"));
    typeInto(field("titleField"), QStringLiteral(" Part I "));
    screenshot(QStringLiteral("rename_part_dialog"));
    pressEnter(field("titleField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(serverPart().title, QStringLiteral("Part I"));
    // A part's title and subtitle are written in one call, so renaming the title must send the old
    // subtitle along or it would be lost.
    EXPECT_EQ(serverPart().subtitle, std::optional(QStringLiteral("The Gathering")));
}

TEST_F(RenamePart, ANewTitleKeepsTheSubtitleInTheOfflineCache)
{
    setOnline(false);
    const DialogOutcome outcome = openOnPart();
    typeInto(field("titleField"), QStringLiteral("Part I"));
    pressEnter(field("subtitleField"));   // Enter in either field saves
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    // Read from the cache, which has to show both fields before anything has been sent.
    const BookPart cached = cachedTree().books->front().drafts->front().parts->front();
    EXPECT_EQ(cached.title, QStringLiteral("Part I"));
    EXPECT_EQ(cached.subtitle, std::optional(QStringLiteral("The Gathering")));
}

TEST_F(RenamePart, AClearedSubtitleIsClearedInTheOfflineCacheToo)
{
    setOnline(false);
    const DialogOutcome outcome = openOnPart();
    // Blanks alone mean no subtitle, and the cache must hold it as unset, not as an empty text.
    typeInto(field("subtitleField"), QStringLiteral("  "));
    click(button(QStringLiteral("Save")));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_FALSE(cachedTree().books->front().drafts->front().parts->front().subtitle);
}

TEST_F(RenamePart, BlankTitlesAreRefusedAndSavingUnchangedStillWrites)
{
    const DialogOutcome outcome = openOnPart();
    typeInto(field("titleField"), QStringLiteral("   "));
    pressEnter(field("titleField"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Enter a title")});
    // The title is put back to the stored one, so nothing differs any more. The renames above
    // would send nothing in this case.
    typeInto(field("titleField"), part.title);
    stopServer();   // the write is seen by its failure
    click(button(QStringLiteral("Save")));
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    EXPECT_TRUE(field("subtitleField")->isEnabled());   // the fields stay editable while it saves
    pressEnter(field("subtitleField"));                 // but a second Enter starts no second write
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error renaming part: "))) << notice().toStdString();
    click(button(QStringLiteral("Cancel")));
    // Cancel answers false here, where the tree renames above answer nothing.
    EXPECT_EQ(resultOf(outcome), std::optional(false));
}

// ---- the planning items: named in the caller's record, Cancel answers false

template<typename Record>
struct PlanningMember;
// Each specialization supplies the same five members, which the typed tests below use without
// knowing the record. The general template is only declared, so a record type without a
// specialization does not compile.
template<>
struct PlanningMember<Note>
{
    static constexpr const char *name = "note";
    static constexpr const char *errorPrefix = "Error renaming note: ";
    // Takes the record by reference, because the dialog puts the new name into it; the record must
    // live as long as the dialog runs.
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &c, QWidget *w, Note &note) { return RenameNoteDialog::show(c, w, note); }
    static QCoro::Task<RecordList<Note>> onServer(Client &c, Uuid projectId) { return c.note.getNotesForProject(projectId); }
    static QCoro::Task<Note> create(ProviderContainer &c, Note note) { return NoteActions::createNote(c, std::move(note)); }
};
template<>
struct PlanningMember<MindMap>
{
    static constexpr const char *name = "mind_map";
    static constexpr const char *errorPrefix = "Error renaming mind map: ";
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &c, QWidget *w, MindMap &map) { return RenameMindMapDialog::show(c, w, map); }
    static QCoro::Task<RecordList<MindMap>> onServer(Client &c, Uuid projectId) { return c.mindMap.getMindMapsForProject(projectId); }
    static QCoro::Task<MindMap> create(ProviderContainer &c, MindMap map) { return MindMapActions::createMindMap(c, std::move(map)); }
};
template<>
struct PlanningMember<ResearchBoard>
{
    static constexpr const char *name = "research_board";
    // The notice says only "board", while the name above, used for the screenshot file, is the
    // longer one.
    static constexpr const char *errorPrefix = "Error renaming board: ";
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &c, QWidget *w, ResearchBoard &board)
    {
        return RenameResearchBoardDialog::show(c, w, board);
    }
    static QCoro::Task<RecordList<ResearchBoard>> onServer(Client &c, Uuid projectId)
    {
        return c.researchBoard.getResearchBoardsForProject(projectId);
    }
    static QCoro::Task<ResearchBoard> create(ProviderContainer &c, ResearchBoard board)
    {
        return ResearchBoardActions::createResearchBoard(c, std::move(board));
    }
};
template<>
struct PlanningMember<PlanningFolder>
{
    static constexpr const char *name = "planning_folder";
    static constexpr const char *errorPrefix = "Error renaming folder: ";
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &c, QWidget *w, PlanningFolder &folder)
    {
        return RenamePlanningFolderDialog::show(c, w, folder);
    }
    static QCoro::Task<RecordList<PlanningFolder>> onServer(Client &c, Uuid projectId)
    {
        return c.planningFolder.getFoldersForProject(projectId);
    }
    static QCoro::Task<PlanningFolder> create(ProviderContainer &c, PlanningFolder folder)
    {
        // The shared fixture fills in just the project and the name, so the folder's category is
        // set here before it is created.
        folder.category = PlanningCategory::mindMap;
        return PlanningFolderActions::createFolder(c, std::move(folder));
    }
};

// One fixture for all the record types; inside it, Member means PlanningMember<Record> and hides
// the struct of that name above.
template<typename Record>
class RenamePlanningItem : public DialogFixture
{
protected:
    using Member = PlanningMember<Record>;
    RenamePlanningItem() : projectId(serverTree()->id)
    {
        Record made;
        made.projectId = projectId;
        made.name = QStringLiteral("Ideas");
        // Keeps the record that create returned, not the one filled in here, since the rename
        // works on the stored item.
        record = finish(Member::create(*container, made));
    }
    // Takes the first record, which is enough because the fixture creates just one.
    QString serverName() { return finish(Member::onServer(*author->client, projectId)).front().name; }

    Uuid projectId;
    Record record;   // the caller's own record, which the dialog names
};

using PlanningKinds = ::testing::Types<Note, MindMap, ResearchBoard, PlanningFolder>;
// Runs every TYPED_TEST below once for each type in the list.
TYPED_TEST_SUITE(RenamePlanningItem, PlanningKinds);

TYPED_TEST(RenamePlanningItem, TheCallersRecordAndTheServerTakeTheTrimmedName)
{
    // The base class depends on the type parameter, so its members are only found through this->
    // and TestFixture::.
    const DialogOutcome outcome = this->open(TestFixture::Member::show(*this->container, &this->window, this->record));
    EXPECT_EQ(this->field("nameField")->text(), QStringLiteral("Ideas"));
    this->typeInto(this->field("nameField"), QStringLiteral("  Loose Threads "));
    this->screenshot(QStringLiteral("rename_%1_dialog").arg(QString::fromLatin1(TestFixture::Member::name)));
    this->pressEnter(this->field("nameField"));
    EXPECT_EQ(this->resultOf(outcome), std::optional(true));
    // The caller sees the new name in its own record without reading it again.
    EXPECT_EQ(this->record.name, QStringLiteral("Loose Threads"));
    EXPECT_EQ(this->serverName(), QStringLiteral("Loose Threads"));
}

TYPED_TEST(RenamePlanningItem, AFailureNamesTheRecordBackAndCancelAnswersFalse)
{
    const DialogOutcome outcome = this->open(TestFixture::Member::show(*this->container, &this->window, this->record));
    // The dialog is already open; from here on, the rename it sends must fail.
    this->stopServer();
    this->typeInto(this->field("nameField"), QStringLiteral("Never Stored"));
    this->pressEnter(this->field("nameField"));
    EXPECT_FALSE(this->button(QStringLiteral("Cancel"))->isEnabled());   // one write, waited for
    ASSERT_TRUE(spinUntil([&] { return !this->dialog()->isBusy(); }));
    EXPECT_TRUE(this->notice().startsWith(QString::fromLatin1(TestFixture::Member::errorPrefix))) << this->notice().toStdString();
    // The record must carry the old name again after the failure, while the field keeps the typed
    // one for another try.
    EXPECT_EQ(this->record.name, QStringLiteral("Ideas"));
    EXPECT_EQ(this->field("nameField")->text(), QStringLiteral("Never Stored"));
    this->click(this->button(QStringLiteral("Cancel")));
    // Cancel answers false for these items, so it looks the same to the caller as an unchanged
    // name.
    EXPECT_EQ(this->resultOf(outcome), std::optional(false));
}

TYPED_TEST(RenamePlanningItem, AnUnchangedNameWritesNothing)
{
    const DialogOutcome outcome = this->open(TestFixture::Member::show(*this->container, &this->window, this->record));
    this->typeInto(this->field("nameField"), QStringLiteral(" Ideas "));
    this->stopServer();   // a call would fail and keep the dialog open
    this->pressEnter(this->field("nameField"));
    EXPECT_EQ(this->resultOf(outcome), std::optional(false));
}

// The dialog names a note read before another device saved new words in it: the rename, made
// online or queued offline, puts the name on the note as the server holds it, never the older words.
class RenameNote : public RenamePlanningItem<Note> {};

TEST_F(RenameNote, ANoteReadBeforeAnotherDevicesSaveIsRenamedWithTheNewerWords)
{
    const QString desk = QStringLiteral("Written on the desk.");
    // Both rounds work on the same note, so the offline round starts from the name the online
    // round gave it.
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        // Plays the other device: it reads and saves through the author's client, and the test's
        // record is not told of the new words.
        Note there = finish(author->client->note.getNotesForProject(projectId)).front();
        // The second round gets a longer text, so that words left over from the first would be
        // noticed.
        there.content = desk + (offline ? QStringLiteral(" Again.") : QString());
        finish(author->client->note.updateNote(there));
        // The other device's save is done before this, so the offline round really renames a note
        // whose words changed behind the app's back.
        setOnline(!offline);
        const QString name = offline ? QStringLiteral("Queued Threads") : QStringLiteral("Loose Threads");
        const DialogOutcome outcome = open(RenameNoteDialog::show(*container, &window, record));
        typeInto(field("nameField"), name);
        pressEnter(field("nameField"));
        EXPECT_EQ(resultOf(outcome), std::optional(true));
        if (offline) {
            setOnline(true);
            // Sends the queue and waits for it, so that the checks below see the replayed rename.
            finish(writeQueue().flush());
            ASSERT_TRUE(replayEnded());
            // The text after << is only evaluated when the check fails, and then lastError holds a
            // value.
            EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
        }
        const RecordList<Note> stored = finish(author->client->note.getNotesForProject(projectId));
        ASSERT_EQ(stored.size(), 1u) << "a rename makes no copy";
        EXPECT_EQ(stored.front().name, name);
        EXPECT_EQ(stored.front().content, there.content) << "the rename wrote older words over the desk's";
    }
}

class RenamePlanningFolder : public RenamePlanningItem<PlanningFolder> {};

TEST_F(RenamePlanningFolder, OfflineTheRenameIsQueuedOnceAndBlankNamesAreRefused)
{
    const DialogOutcome outcome = open(RenamePlanningFolderDialog::show(*container, &window, record));
    EXPECT_EQ(button(QStringLiteral("Rename"))->text(), QStringLiteral("Rename"));
    typeInto(field("nameField"), QStringLiteral("   "));
    pressEnter(field("nameField"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    setOnline(false);
    typeInto(field("nameField"), QStringLiteral(" Act One "));
    QLineEdit *name = field("nameField");
    // Turns null if the field is destroyed with the dialog, so the test can tell whether a second
    // Enter is still possible.
    const QPointer<QLineEdit> held(name);
    pressEnter(name);
    if (held)   // still shown while the write is queued: a second Enter writes nothing more
        pressEnter(name);
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(record.name, QStringLiteral("Act One"));
    // One entry, even if Enter was pressed twice.
    ASSERT_EQ(queue().pending.size(), 1u);
    EXPECT_EQ(queue().pending.back().type, OpType::updatePlanningFolder);
    // The payload holds the folder as JSON text inside JSON, so the string is taken out first and
    // then parsed on its own.
    const PlanningFolder queued = PlanningFolder::fromJson(common::parseJson(queue().pending.back().payload.at("folderJson").get<std::string>()));
    EXPECT_EQ(queued.name, QStringLiteral("Act One"));
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    // The name reaches the server through the replay; until then it was only in the record and the
    // queue.
    EXPECT_EQ(serverName(), QStringLiteral("Act One"));
}

class RenamePlot : public DialogFixture {};

TEST_F(RenamePlot, ItIsSavedAsARenamedCopyAndTheGivenOneIsLeftAlone)
{
    const Uuid projectId = serverTree()->id;
    // Const, so the new name cannot be put into it as it is with the planning items above.
    const Plot plot = finish(PlotActions::createPlot(*container, NewPlotRequest{.projectId = projectId, .name = QStringLiteral("Heist")}));
    const DialogOutcome outcome = open(RenamePlotDialog::show(*container, &window, plot, projectId));
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("Heist"));
    typeInto(field("nameField"), QStringLiteral("The Long Con"));
    screenshot(QStringLiteral("rename_plot_dialog"));
    click(button(QStringLiteral("Rename")));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    // The caller keeps the old name and has to read the plot again to see the new one, which is on
    // the server.
    EXPECT_EQ(plot.name, QStringLiteral("Heist"));
    EXPECT_EQ(finish(author->client->plot.getPlotsForProject(projectId)).front().name, QStringLiteral("The Long Con"));
}

} // namespace
} // namespace brevadine::app::testing
