// tests/workspace/screenplay_panels_test.cpp: the screenplay panels' rules on small scripts: the
// beats a script gives (spans, titles, statuses, tags, pages from one pagination) and the board
// that shows them, the season board's cards, the title page's stored form, the export dialog's
// preflight and buttons with a server that fails, the imported titles and suggested file names,
// and the review panel's snapshot payload and times.
#include "app/providers/provider_container.h"
#include "app/screenplay/screenplay_beat_board.h"
#include "app/screenplay/screenplay_export_dialog.h"
#include "app/screenplay/screenplay_imports.h"
#include "app/screenplay/screenplay_review_panel.h"
#include "app/screenplay/season_board.h"
#include "common/json_text.h"
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/screenplay_title_page.h"
#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;
using screenplay::ScriptBlock;
using screenplay::ScriptDocument;
using screenplay::ScriptElementType;
using screenplay::ScriptMetadata;

// Checks the screenplay panels piece by piece without a running server: plain functions are called
// on input built in memory, and widgets are driven through their own accessors and menus. The
// block and script helpers make the scripts for the beat and board tests, while tables of named
// rows feed the parameterised ones. The export dialog tests share a fixture whose exporter throws
// and whose saver only records. Results are compared with literal texts and numbers or with a
// second derivation made afresh, so a changed wording, colour or page rule shows up here.
ScriptBlock block(const QString &id, ScriptElementType type, const QString &text, common::Json metadata = common::Json::object())
{
    // Metadata left out by the caller is an empty JSON object, not a JSON null.
    return ScriptBlock{id, type, text, ScriptMetadata(std::move(metadata))};
}

ScriptDocument script(QList<ScriptBlock> blocks)
{
    // The profile is the same for each script made here, so the page counts in the beat tests all
    // come from one layout.
    return ScriptDocument{screenplay::ScriptFormatProfile::screen, std::move(blocks)};
}

TEST(ScreenplayBeats, SpansStartAtEverySceneStartAndLeaveOutWhatComesBefore)
{
    // Three of these five blocks open a beat, each by a different type: h1 as a sceneHeading, h2
    // as a scene, h3 as an act. The action x falls into h2's span, and the action a stands before
    // the first start.
    const ScriptDocument document = script({
        block(u"a"_s, ScriptElementType::action, u"Before anything."_s, {{"beatTag", "lost"}}),
        block(u"h1"_s, ScriptElementType::sceneHeading, u"  INT. HALL - DAY  "_s),
        block(u"h2"_s, ScriptElementType::scene, u"   "_s, {{"summary", "  Quiet.  "}}),
        block(u"x"_s, ScriptElementType::action, u"Dust."_s, {{"status", "final"}}),
        block(u"h3"_s, ScriptElementType::act, u"ACT TWO"_s),
    });
    const QList<ScreenplayBeat> beats = buildScreenplayBeats(document);
    // Asserted rather than expected, because the lines below index beats 0 to 2 and would read
    // past the end of a shorter list.
    ASSERT_EQ(beats.size(), 3);
    EXPECT_EQ(beats[0].blockId, u"h1"_s);
    EXPECT_EQ(beats[0].title, u"INT. HALL - DAY"_s);
    EXPECT_EQ(beats[0].beatTag, std::nullopt);   // the action before it belongs to no beat
    // The text of h2 is three spaces, which is blank once trimmed, so the beat gets the substitute
    // title. Its summary loses the padding in the same way.
    EXPECT_EQ(beats[1].title, u"(untitled beat)"_s);
    EXPECT_EQ(beats[1].summary, std::optional(u"Quiet."_s));
    EXPECT_EQ(beats[1].status, ScreenplayBeatStatus::outline);   // metadata of a block other than the heading is not read
    EXPECT_EQ(beats[2].title, u"ACT TWO"_s);
    // A beat never counts less than one page, not even h3, whose span is its heading alone.
    for (const ScreenplayBeat &beat : beats)
        EXPECT_EQ(beat.pageCount, 1);
    // With no scene start there are no beats at all, rather than one beat that holds the whole
    // script.
    EXPECT_TRUE(buildScreenplayBeats(script({block(u"a"_s, ScriptElementType::action, u"No heading."_s)})).isEmpty());
}

// One row of the status table. The value is raw JSON, so that a row can hold a number or a null as
// well as a text.
struct StatusCase
{
    // Becomes part of the test's name, so it has to be unique within the table and made of
    // letters, digits and underscores.
    const char *name;
    common::Json value;
    ScreenplayBeatStatus expected;
};

class ScreenplayBeatStatusText : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ScreenplayBeatStatusText, ReadsOnlyTheExactTexts)
{
    // The value goes in as heading metadata, so the row runs the whole way from JSON to beat and
    // not just the text reader. The one heading also guarantees that front() below has a beat to
    // return.
    const ScriptDocument document = script({block(u"h"_s, ScriptElementType::sceneHeading, u"INT. A"_s, {{"status", GetParam().value}})});
    EXPECT_EQ(buildScreenplayBeats(document).front().status, GetParam().expected);
}

// Matching is exact: "Final" differs by a capital and " draft" by a space, so both fall back to
// outline, as do an unknown word, a number and a null. Two texts, "final" and "finalised", lead to
// the same status.
INSTANTIATE_TEST_SUITE_P(Values, ScreenplayBeatStatusText,
                         ::testing::Values(StatusCase{"draft", "draft", ScreenplayBeatStatus::draft},
                                         StatusCase{"revised", "revised", ScreenplayBeatStatus::revised},
                                         StatusCase{"final", "final", ScreenplayBeatStatus::finalised},
                                         StatusCase{"finalised", "finalised", ScreenplayBeatStatus::finalised},
                                         StatusCase{"capital_final", "Final", ScreenplayBeatStatus::outline},
                                         StatusCase{"padded_draft", " draft", ScreenplayBeatStatus::outline},
                                         StatusCase{"done", "done", ScreenplayBeatStatus::outline},
                                         StatusCase{"number", 3, ScreenplayBeatStatus::outline},
                                         StatusCase{"null", nullptr, ScreenplayBeatStatus::outline}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScreenplayBeats, TheWorkspaceWritesTheStatusTextsThatReadBack)
{
    // Each status goes out to its stored text and back, so one whose text the reader does not know
    // is caught here instead of quietly turning into outline.
    for (const ScreenplayBeatStatus status : kScreenplayBeatStatuses)
        EXPECT_EQ(beatStatusFromText(beatStatusStoredText(status)), status) << textForm(status).toStdString();
    // Both "final" and "finalised" read back as this status, so the round trip above would pass
    // with either. This line fixes which of the two is written.
    EXPECT_EQ(beatStatusStoredText(ScreenplayBeatStatus::finalised), u"final"_s);
}

TEST(ScreenplayBeats, FiltersAndTagsTreatBlankTagsAsNone)
{
    // Beat 1 has a tag of spaces and nothing else, and beat 3 has a tag but neither status nor
    // summary. Beat 5's tag is a number, which comes back as the text "7".
    const ScriptDocument document = script({
        block(u"1"_s, ScriptElementType::sceneHeading, u"ONE"_s, {{"beatTag", "  "}}),
        block(u"2"_s, ScriptElementType::sceneHeading, u"TWO"_s, {{"beatTag", "midpoint"}, {"status", "draft"}}),
        block(u"3"_s, ScriptElementType::sceneHeading, u"THREE"_s, {{"beatTag", "Climax"}}),
        block(u"4"_s, ScriptElementType::sceneHeading, u"FOUR"_s, {{"beatTag", "midpoint"}, {"summary", "x"}}),
        block(u"5"_s, ScriptElementType::sceneHeading, u"FIVE"_s, {{"beatTag", 7}}),
    });
    const QList<ScreenplayBeat> beats = buildScreenplayBeats(document);
    // In numbers, 7 is 0x37, C is 0x43 and m is 0x6D, which gives this order. The blank tag of
    // beat 1 is not listed.
    EXPECT_EQ(beatTags(beats), (QStringList{u"7"_s, u"Climax"_s, u"midpoint"_s}));   // by character code, each once
    // Gives the ids in the order the filter returns them, so the comparisons below check the order
    // as well as the choice.
    const auto ids = [&](const ScreenplayBeatFilter &filter) {
        QStringList out;
        for (const ScreenplayBeat &beat : filterScreenplayBeats(beats, filter))
            out << beat.blockId;
        return out;
    };
    // Beats 2 to 5 each carry a tag, and for beats 3 and 5 that is all they carry, so a tag alone
    // is enough to count as planned.
    EXPECT_EQ(ids({.unplannedOnly = true}), QStringList{u"1"_s});
    EXPECT_EQ(ids({.tag = u"midpoint"_s}), (QStringList{u"2"_s, u"4"_s}));
    // The tag filter compares capitals too: "Midpoint" finds neither of the two beats tagged
    // "midpoint".
    EXPECT_EQ(ids({.tag = u"Midpoint"_s}), QStringList());
    // Conditions add up: beats 2 and 4 have the tag, but beat 4 has no status and so stays an
    // outline.
    EXPECT_EQ(ids({.status = ScreenplayBeatStatus::draft, .tag = u"midpoint"_s}), QStringList{u"2"_s});
}

// Each scene is paginated on its own: one that the script's page break cuts in two but that
// fills less than a page is one page long; a scene longer than a page counts its own pages.
TEST(ScreenplayBeats, EachSceneIsPaginatedOnItsOwn)
{
    // Makes a heading and the given number of short actions. The action ids begin with the scene's
    // id, as in "across-3", and the page search below finds the scene's blocks by that prefix.
    const auto scene = [](const QString &id, int actions) {
        QList<ScriptBlock> blocks{block(id, ScriptElementType::sceneHeading, u"EXT. FIELD - DAY"_s)};
        for (int n = 0; n < actions; ++n)
            blocks.push_back(block(id + u"-%1"_s.arg(n), ScriptElementType::action, u"Wheat bends under the wind."_s));
        return blocks;
    };
    // The scenes have 21, 11 and 61 blocks. The second must straddle the first page break of the
    // whole script and the third must need more than a page by itself; both conditions are
    // asserted below rather than taken for granted.
    const QList<ScriptBlock> first = scene(u"first"_s, 20);
    const QList<ScriptBlock> across = scene(u"across"_s, 10);
    const QList<ScriptBlock> longest = scene(u"longest"_s, 60);
    const ScriptDocument document = script(first + across + longest);

    // In the whole script the middle scene starts on the first page and ends on the second.
    QSet<int> pagesOfAcross;
    const QList<screenplay::PageFragment> pages = screenplay::ScreenplayPaginator::paginate(document);
    for (int page = 0; page < pages.size(); ++page)
        for (const ScriptBlock &placed : pages[page].blocks)
            if (placed.id.startsWith(u"across"))
                pagesOfAcross.insert(page);
    // Guards the setup. If a change of layout moved this scene wholly onto one page, the count of
    // 1 expected for it further down would no longer prove anything.
    ASSERT_EQ(pagesOfAcross, (QSet<int>{0, 1}));

    const QList<ScreenplayBeat> beats = buildScreenplayBeats(document);
    ASSERT_EQ(beats.size(), 3);
    EXPECT_EQ(beats[0].pageCount, 1);
    // The scene touches pages 0 and 1 of the whole script, so a count taken from those pages would
    // be 2. Paginated alone, its 11 blocks fit on one.
    EXPECT_EQ(beats[1].pageCount, 1);
    // The expected number comes from paginating the same blocks alone, so the test is not tied to
    // a fixed number of lines per page. Requiring at least 2 keeps the comparison from passing on
    // a trivial 1.
    const int longestAlone = int(screenplay::ScreenplayPaginator::paginate(script(longest)).size());
    ASSERT_GE(longestAlone, 2);
    EXPECT_EQ(beats[2].pageCount, longestAlone);
}

// The page counts kept between derivations agree with a derivation afresh after each edit: a
// scene grown past a page and shrunk again, a heading untyped and typed again, a block moved
// from one scene into another.
TEST(ScreenplayBeats, KeptPageCountsFollowEveryEditAsADerivationAfreshWould)
{
    // Each scene is a heading and 12 actions, 13 blocks in all. The headings therefore stand at 0,
    // 13 and 26, and the second scene's actions at 14 to 25, which the edits below address by
    // number.
    QList<ScriptBlock> blocks;
    for (const QString &id : {u"a"_s, u"b"_s, u"c"_s}) {
        blocks.push_back(block(id, ScriptElementType::sceneHeading, u"INT. HALL - NIGHT"_s));
        for (int n = 0; n < 12; ++n)
            blocks.push_back(block(id + QString::number(n), ScriptElementType::action, u"Footsteps on the stairs."_s));
    }
    ScriptDocument document = script(blocks);
    // Carries page counts from one derivation to the next, so it has to live across all the steps.
    // Made anew for each step, it would have nothing stale to betray.
    ScreenplayScenePages kept;
    const auto agrees = [&](const char *step) {
        // Adds the step's name to a failure message, since the same comparison runs for all the
        // steps.
        SCOPED_TRACE(step);
        EXPECT_EQ(buildScreenplayBeats(document, &kept), buildScreenplayBeats(document));
    };
    agrees("first");
    // Swaps one block in a copy of the list and makes a new document from it. The number of blocks
    // stays 39, so the indices used by later steps keep their meaning.
    const auto edit = [&](qsizetype at, ScriptBlock changed) {
        QList<ScriptBlock> next = document.blocks;
        next[at] = std::move(changed);
        document = document.copyWithBlocks(next);
    };
    QString longText;
    for (int n = 0; n < 60; ++n)
        longText += u"The stairs creak under every step she takes. "_s;
    edit(14, block(u"b1"_s, ScriptElementType::action, longText));   // the second scene past a page
    agrees("grown");
    // Shows that the long action really overflowed. Without it, "grown" and "shrunk" could both
    // agree on a single page and the change of count would go untested.
    ASSERT_GE(buildScreenplayBeats(document)[1].pageCount, 2);
    edit(14, block(u"b1"_s, ScriptElementType::action, u"Footsteps."_s));
    agrees("shrunk");
    // The id and the text stay the same and only the type changes. The second scene's 13 blocks
    // then fall to the first, which grows to 26 while the script drops to two beats.
    edit(13, block(u"b"_s, ScriptElementType::action, u"INT. HALL - NIGHT"_s));   // the heading no more
    agrees("untyped");
    edit(13, block(u"b"_s, ScriptElementType::sceneHeading, u"INT. HALL - NIGHT"_s));
    agrees("typed again");
    QList<ScriptBlock> moved = document.blocks;
    // Index 2 is the action "a1", after the heading and "a0". Two scenes change length in one
    // step, though no block's own content does.
    moved.move(2, moved.size() - 1);   // an action of the first scene to the end of the last
    document = document.copyWithBlocks(moved);
    agrees("moved");
}

// A new fixture is built for each test, so no provider state passes from one test to the next.
class WidgetTest : public ::testing::Test
{
protected:
    ProviderContainer container;
};

TEST_F(WidgetTest, TheBeatBoardKeepsAllFourColumnsAndHighlightsOnlyTheFocusedHeading)
{
    // The first scene is a draft and the second has no status, so without a filter they stand in
    // the Draft and Outline columns.
    const ScriptDocument document = script({
        block(u"h1"_s, ScriptElementType::sceneHeading, u"ONE"_s, {{"status", "draft"}}),
        block(u"a"_s, ScriptElementType::action, u"Inside one."_s),
        block(u"h2"_s, ScriptElementType::sceneHeading, u"TWO"_s),
    });
    ScreenplayBeatBoard board({});
    board.setDocument(document, u"a"_s);
    ASSERT_EQ(board.columns().size(), 4);
    EXPECT_FALSE(board.card(u"h1"_s)->property("selected").toBool());   // a block of the scene, not its heading
    board.setDocument(document, u"h1"_s);
    EXPECT_TRUE(board.card(u"h1"_s)->property("selected").toBool());
    EXPECT_FALSE(board.card(u"h2"_s)->property("selected").toBool());

    // Menu entries are picked by position, so a new entry ahead of them would make this press a
    // different one.
    board.statusMenu()->menu()->actions()[2]->trigger();   // "Draft"
    QStringList headings;
    for (const BeatColumn *column : board.columns())
        headings << column->heading();
    // Headings count what the filter lets through: the second scene, an outline, drops out of the
    // first column, yet the empty columns keep their places.
    EXPECT_EQ(headings, (QStringList{u"Outline · 0"_s, u"Draft · 1"_s, u"Revised · 0"_s, u"Final · 0"_s}));
    EXPECT_EQ(board.countText(), u"1 scene"_s);
    board.statusMenu()->menu()->actions()[0]->trigger();   // "All statuses"
    EXPECT_EQ(board.countText(), u"2 scenes"_s);

    // A tag that no beat carries any more keeps the board empty until "All tags".
    emit board.tagMenu()->menu()->aboutToShow();
    // The signal is emitted by hand, so whatever the board does when the menu opens runs without a
    // popup on screen. Neither heading here has a tag to list.
    EXPECT_EQ(board.tagMenu()->menu()->actions().size(), 1);   // "All tags" only
    board.setDocument(script({block(u"x"_s, ScriptElementType::action, u"No scenes."_s)}), std::nullopt);
    EXPECT_NE(board.findChild<QLabel *>(u"beatBoardEmpty"_s), nullptr);
}

TEST_F(WidgetTest, TheSeasonBoardShowsWhatIsThereAndColoursTheStatusAsStored)
{
    SeasonBoard board({});
    board.setEpisodes({}, std::nullopt);
    EXPECT_NE(board.findChild<QLabel *>(u"seasonBoardEmpty"_s), nullptr);

    // The pilot's logline and notes are only spaces and it has no document, while the second
    // episode has a real logline and 42 pages.
    protocol::ScreenplayEpisode pilot{.code = u"101"_s, .title = u"Pilot"_s, .logline = u"   "_s, .status = u"Locked"_s,
                                      .storyNotes = u" "_s};
    protocol::ScreenplayEpisode second{.code = u"102"_s, .title = u"Second"_s, .logline = u"She returns."_s, .status = u"locked"_s};
    second.document = protocol::ScreenplayDocument{.pageCount = 42};
    board.setEpisodes({pilot, second}, second.id);
    // The blank logline is left out instead of leaving an empty line, and a missing document
    // counts as 0 pages.
    EXPECT_EQ(board.card(u"101"_s)->shownTexts(), (QStringList{u"101"_s, u"Pilot"_s, u"0 pp"_s, u"Locked"_s}));
    EXPECT_EQ(board.card(u"102"_s)->shownTexts(), (QStringList{u"102"_s, u"Second"_s, u"42 pp"_s, u"She returns."_s, u"locked"_s}));
    EXPECT_TRUE(board.card(u"102"_s)->isCurrent());
    // The colour is looked up by the text exactly as stored, so "Locked" and "locked" differ.
    // Folding the case before the lookup would break this pair.
    EXPECT_EQ(StatusChip::colorOf(u"Locked"_s), 0xFF9698B4);
    EXPECT_EQ(StatusChip::colorOf(u"locked"_s), 0xFF5C8A64);
    EXPECT_EQ(StatusChip::colorOf(u"rewriting"_s), 0xFFB88A3B);
}

// The stored text is optional, so that a field with no value at all can be tried beside one that
// holds an empty text. Both read as an empty title page.
struct TitlePageCase
{
    const char *name;
    std::optional<QString> stored;
    screenplay::ScreenplayTitlePageData expected;
};

class TitlePageReading : public ::testing::TestWithParam<TitlePageCase> {};

TEST_P(TitlePageReading, NeverFailsAndKeepsWhatIsStored)
{
    // Whole records are compared, so a field filled by mistake fails a row just as a lost one
    // does.
    EXPECT_EQ(screenplay::ScreenplayTitlePageData::fromJson(GetParam().stored), GetParam().expected);
}

// A null field is passed over and the others are kept, but a field of the wrong type empties the
// whole record: a draftDate of 3 takes the good title with it. Text that is not a JSON object, or
// is cut short, gives an empty record too. Reading does not trim, as " Blue " shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, TitlePageReading,
    ::testing::Values(TitlePageCase{"null_field", u"{\"title\":\"Night Shift\",\"credit\":null}"_s, {.title = u"Night Shift"_s}},
                    TitlePageCase{"number_spoils_all", u"{\"title\":\"Night Shift\",\"draftDate\":3}"_s, {}},
                    TitlePageCase{"array", u"[]"_s, {}}, TitlePageCase{"empty", u""_s, {}}, TitlePageCase{"cut", u"{"_s, {}},
                    TitlePageCase{"absent", std::nullopt, {}},
                    TitlePageCase{"spaces_kept", u"{\"revisionLabel\":\" Blue \"}"_s, {.revisionLabel = u" Blue "_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TitlePageWriting, KeepsKeyOrderAndLeavesBlanksOut)
{
    // Trimming happens on writing: " Night Shift " loses its outer spaces, and a credit of three
    // spaces is dropped along with its key.
    const screenplay::ScreenplayTitlePageData data{.title = u" Night Shift "_s, .credit = u"   "_s, .draftDate = u"May"_s,
                                                   .revisionLabel = u"Pink"_s};
    EXPECT_EQ(data.toJson(), u"{\"title\":\"Night Shift\",\"draftDate\":\"May\",\"revisionLabel\":\"Pink\"}"_s);
    // When each field is blank the result is an empty string rather than an empty JSON object,
    // which lets a caller recognise that there is nothing to store.
    EXPECT_EQ((screenplay::ScreenplayTitlePageData{.title = u""_s, .credit = u" "_s}).toJson(), QString());
}

// One row of the title table. The kind matters as well as the name, because the default title
// differs from kind to kind.
struct TitleCase
{
    const char *name;
    ScriptImportKind kind;
    QString fileName;
    QString expected;
};

class ImportedTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ImportedTitle, IsTheNameWithoutItsExtensionOrTheDefault)
{
    EXPECT_EQ(importedScriptTitle(GetParam().kind, GetParam().fileName), GetParam().expected);
}

// Only the last extension is taken off, whatever its capitals: "notes.txt.md" leaves "notes.txt".
// If the rest is blank, as the two spaces before ".md" are, the kind's default is used. Otherwise
// the rest is kept as it stands, spaces included, so " Pilot .fountain" gives " Pilot ".
INSTANTIATE_TEST_SUITE_P(
    Names, ImportedTitle,
    ::testing::Values(TitleCase{"capitals", ScriptImportKind::fountain, u"Pilot.FOUNTAIN"_s, u"Pilot"_s},
                    TitleCase{"txt", ScriptImportKind::fountain, u"draft.txt"_s, u"draft"_s},
                    TitleCase{"only_extension", ScriptImportKind::docx, u".docx"_s, u"Imported Word Script"_s},
                    TitleCase{"inner_extension", ScriptImportKind::markdown, u"notes.txt.md"_s, u"notes.txt"_s},
                    TitleCase{"markdown", ScriptImportKind::markdown, u"Act One.markdown"_s, u"Act One"_s},
                    TitleCase{"blank", ScriptImportKind::markdown, u"  .md"_s, u"Imported Markdown Script"_s},
                    TitleCase{"kept_untrimmed", ScriptImportKind::fountain, u" Pilot .fountain"_s, u" Pilot "_s}),
    [](const auto &info) { return std::string(info.param.name); });

// One row of the file name table. The format doubles as the extension, so "markdown" gives
// ".markdown" and not ".md".
struct FileNameCase
{
    const char *name;
    std::optional<QString> title;
    QString format;
    QString expected;
};

class ExportFileName : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ExportFileName, StaysInItsFolderAndIsNeverEmpty)
{
    EXPECT_EQ(screenplayExportFileName(GetParam().title, GetParam().format), GetParam().expected);
}

// The title "../A/B\C" loses two dots and three separators and becomes "ABC". The reserved row
// drops its punctuation and then the spaces left at the end, giving "Who Me Yes". From ".."
// nothing remains, so the name falls back to "screenplay", as it does with no title.
INSTANTIATE_TEST_SUITE_P(
    Titles, ExportFileName,
    ::testing::Values(FileNameCase{"plain", u"Night Shift"_s, u"fdx"_s, u"Night Shift.fdx"_s},
                    FileNameCase{"no_title", std::nullopt, u"markdown"_s, u"screenplay.markdown"_s},
                    FileNameCase{"separators", u"../A/B\\C"_s, u"pdf"_s, u"ABC.pdf"_s},
                    FileNameCase{"reserved", u"Who? <Me>: \"Yes\" | *"_s, u"docx"_s, u"Who Me Yes.docx"_s},
                    FileNameCase{"dots", u".."_s, u"fountain"_s, u"screenplay.fountain"_s},
                    FileNameCase{"control", u"\tTab\n"_s, u"fdx"_s, u"Tab.fdx"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// A server whose script export fails, and a saver that records what it was given.
class FailingExporter : public ScreenplayExporter
{
public:
    QCoro::Task<QString> exportDocument(protocol::Uuid, QString format) override
    {
        // Noted before the throw, so a test can see that the exporter was asked, and for which
        // format, even though the call fails.
        asked << format;
        throw std::runtime_error("The export service is down");
        // Never reached, but it is what makes the function a coroutine. The exception is therefore
        // held by the task and thrown where that is awaited, not at the call itself.
        co_return QString();
    }
    QStringList asked;
};

// Builds a stored document from type names and texts. Types are plain strings here, so a test can
// use one that a given export format has no place for.
protocol::ScreenplayDocument storedDocument(std::initializer_list<std::pair<const char *, const char *>> blocks,
                                            std::optional<QString> titlePage = std::nullopt)
{
    protocol::ScreenplayDocument document{.title = u"Night Shift"_s, .titlePageJson = std::move(titlePage)};
    protocol::RecordList<protocol::ScreenplayBlock> list;
    // The order is the list's size before the block is added, so the blocks are numbered 0, 1, 2
    // and so on.
    for (const auto &[type, text] : blocks)
        list.push_back(protocol::ScreenplayBlock{.sortOrder = qint64(list.size()), .elementType = QString::fromLatin1(type),
                                                 .text = QString::fromUtf8(text)});
    document.blocks = list;
    return document;
}

// Opens the dialog over a plain window that is also its parent. The window is a member of this
// class and is destroyed before the base's container, which the dialog was handed at construction.
class ExportDialog : public WidgetTest
{
protected:
    ScreenplayExportDialog *open(protocol::ScreenplayDocument document)
    {
        window.resize(900, 700);
        window.show();
        auto *dialog = new ScreenplayExportDialog(container, protocol::Uuid::random(), exporter, std::move(document),
                                                  [this](QWidget *, QString content, QString format) -> QCoro::Task<bool> {
                                                      // Takes the place of the file question: content and
                                                      // format are kept in memory, and nothing reaches the
                                                      // disk.
                                                      saved.emplace_back(content, format);
                                                      co_return true;
                                                  },
                                                  &window);
        // The result is not waited for, so open returns while the dialog is still up and the test
        // can press its buttons.
        dialog->run();
        return dialog;
    }
    QWidget window;
    std::shared_ptr<FailingExporter> exporter = std::make_shared<FailingExporter>();
    std::vector<std::pair<QString, QString>> saved;
};

TEST_F(ExportDialog, FinalDraftWarningsHoldTheExportUntilConfirmedForThatFormatOnly)
{
    // The lyric is the block that raises the warning, as Final Draft has no element for it. The
    // heading alone would not.
    ScreenplayExportDialog *dialog = open(storedDocument({{"sceneHeading", "INT. BAR"}, {"songLyric", "La la"}}));
    EXPECT_EQ(dialog->format(), u"fdx"_s);
    EXPECT_FALSE(dialog->overrideButton()->isHidden());
    EXPECT_FALSE(dialog->exportButton()->isEnabled());
    dialog->overrideButton()->click();
    EXPECT_TRUE(dialog->exportButton()->isEnabled());
    EXPECT_FALSE(dialog->overrideButton()->isHidden());   // it stays after it is pressed
    // Fountain raises no such warning here, so the same script can be exported at once and there
    // is nothing to confirm.
    dialog->chooseFormat(u"fountain"_s);
    EXPECT_TRUE(dialog->overrideButton()->isHidden());
    EXPECT_TRUE(dialog->exportButton()->isEnabled());
    dialog->chooseFormat(u"fdx"_s);
    EXPECT_FALSE(dialog->exportButton()->isEnabled());   // the confirmation went with the format change
}

TEST_F(ExportDialog, ThePreflightCountsPagesChecksAndTheTitlePage)
{
    // A title page whose only title is blank counts as not configured, and a script without blocks
    // is still estimated at one page.
    ScreenplayExportDialog *empty = open(storedDocument({}, u"{\"title\":\"  \"}"_s));
    EXPECT_EQ(empty->preflightLines(), (QStringList{u"Preflight · FDX · Estimated length: 1 page"_s, u"Title page not configured"_s,
                                                    u"Script checks passed"_s}));
    empty->closeWith(std::nullopt);
    ScreenplayExportDialog *one = open(storedDocument({{"dialogue", "Hello."}}, u"{\"title\":\"X\",\"revisionLabel\":\" Blue \"}"_s));
    one->chooseFormat(u"markdown"_s);
    const QStringList lines = one->preflightLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], u"Preflight · MARKDOWN · Estimated length: 1 page"_s);
    EXPECT_EQ(lines[1], u"Title page configured"_s);
    EXPECT_EQ(lines[2], u"Revision: Blue"_s);
    EXPECT_TRUE(lines[3].endsWith(u" script check to review"_s) || lines[3].endsWith(u" script checks to review"_s)) << lines[3].toStdString();
    // Two truths are compared: the line starts with "1 " exactly when it uses the singular. For 2
    // checks both sides are false, and for 12 the space after the 1 keeps the first side false.
    // The number itself is left open.
    EXPECT_EQ(lines[3].startsWith(u"1 "_s), lines[3].contains(u"check to"_s));   // the plural goes with the count
}

TEST_F(ExportDialog, AServerFailureOffersTryAgainAndAnotherFormatClearsIt)
{
    ScreenplayExportDialog *dialog = open(storedDocument({{"sceneHeading", "INT. BAR"}, {"action", "Rain."}}));
    dialog->chooseFormat(u"pdf"_s);
    dialog->exportButton()->click();
    // The failure arrives through a coroutine, so the event loop has to run before the retry
    // button can appear. Ten seconds is only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->retryButton()->isHidden(); }, 10'000));
    EXPECT_EQ(exporter->asked, QStringList{u"pdf"_s});
    EXPECT_TRUE(dialog->exportButton()->isHidden());
    EXPECT_TRUE(dialog->findChild<QLabel *>(u"exportError"_s)->text().startsWith(u"Export failed: "_s));
    EXPECT_TRUE(saved.empty());   // nothing written
    dialog->chooseFormat(u"fountain"_s);
    EXPECT_TRUE(dialog->retryButton()->isHidden());
    EXPECT_FALSE(dialog->exportButton()->isHidden());
    // The exporter fails for each format it is asked for, so a Fountain text that reaches the
    // saver cannot have come from it.
    dialog->exportButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saved.empty(); }, 10'000));
    EXPECT_EQ(saved.front().second, u"fountain"_s);
    EXPECT_TRUE(saved.front().first.contains(u"INT. BAR"_s));
}

TEST(ReviewPayload, IsTheStoredBlocksInCompactJson)
{
    EXPECT_EQ(ScreenplayReviewPanel::snapshotPayload({}), u"[]"_s);
    protocol::RecordList<protocol::ScreenplayBlock> blocks{
        protocol::ScreenplayBlock{.elementType = u"action"_s, .text = u"Rain \"hard\"."_s},
        protocol::ScreenplayBlock{.elementType = u"sceneHeading"_s, .text = u"INT. A"_s, .metadataJson = u"{\"beatTag\":\"x\"}"_s}};
    // The metadata is itself JSON text and goes in as a string, so its quotes are escaped once
    // more instead of becoming a nested object. A block without metadata gets a null, not a
    // missing key.
    EXPECT_EQ(ScreenplayReviewPanel::snapshotPayload(blocks),
              u"[{\"elementType\":\"action\",\"text\":\"Rain \\\"hard\\\".\",\"metadataJson\":null},"
              "{\"elementType\":\"sceneHeading\",\"text\":\"INT. A\",\"metadataJson\":\"{\\\"beatTag\\\":\\\"x\\\"}\"}]"_s);
    EXPECT_EQ(ScreenplayReviewPanel::prettyPayload(u"[{\"a\":1}]"_s), u"[\n  {\n    \"a\": 1\n  }\n]"_s);
    // Text that does not parse is shown unchanged, so a damaged payload can still be read.
    EXPECT_EQ(ScreenplayReviewPanel::prettyPayload(u"not json {"_s), u"not json {"_s);
}

TEST(ReviewTimes, ShowMillisecondsOrMicrosecondsInLocalTime)
{
    // Built in the machine's own time zone, so the expected text does not depend on where the test
    // runs.
    const QDateTime local(QDate(2025, 3, 14), QTime(9, 5, 7, 250), QTimeZone::systemTimeZone());
    const qint64 micros = local.toMSecsSinceEpoch() * 1000;
    EXPECT_EQ(ScreenplayReviewPanel::localTimeText(protocol::Timestamp::fromMicrosecondsSinceEpoch(micros)), u"2025-03-14 09:05:07.250"_s);
    // Six decimals appear only when there is something below the millisecond: 250 ms and 42
    // microseconds give .250042, while 250 ms alone gives .250.
    EXPECT_EQ(ScreenplayReviewPanel::localTimeText(protocol::Timestamp::fromMicrosecondsSinceEpoch(micros + 42)),
              u"2025-03-14 09:05:07.250042"_s);
}

} // namespace
} // namespace brevadine::app
