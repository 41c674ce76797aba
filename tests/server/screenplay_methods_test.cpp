// tests/server/screenplay_methods_test.cpp: the screenplay endpoint through the real client: a
// block save checks the revision token it is sent against the blocks the server holds and
// refuses a stale one without changing anything; seasons and episodes keep their order and take
// their scripts with them; the bible keeps one entry per kind and name; another author is
// refused everywhere.
#include "export/screenplay/fdx_codec.h"
#include "export/screenplay/fountain_codec.h"
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/stored_script.h"
#include "protocol/client/call_errors.h"
#include "protocol/screenplay_revision_token.h"
#include "tests/server/author_fixtures.h"
#include "tests/support/file_checks.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// Talks to a running server through two signed-in clients: ann, who owns the project, and bob, who
// plays the stranger. Each test creates its own documents, seasons or entries in that project and
// goes on with the ids and blocks the answers bring back, so the calls inside a test depend on
// their order. Calls meant to succeed are unwrapped with finish; calls meant to fail go through
// failureOf, which yields the exception of the named type. After a change a test often reads the
// record again, so that what the server stored is checked and not just what it answered.
class ScreenplayMethods : public AnnsProjectFixture
{
protected:
    ScreenplayMethods() : AnnsProjectFixture(QStringLiteral("Series")) {}

    // Every block gets the same sortOrder of 9 on purpose: it is wrong for any list built here, so
    // a correct number in an answer can only have come from the server. The order of the texts is
    // the order of the script.
    static RecordList<ScreenplayBlock> blocks(const Uuid &documentId, std::initializer_list<const char *> texts)
    {
        RecordList<ScreenplayBlock> list;
        for (const char *text : texts)
            list.push_back(ScreenplayBlock{.documentId = documentId, .sortOrder = 9, .elementType = "action",
                                           .text = QString::fromUtf8(text), .createdAt = Timestamp::now()});
        return list;
    }
    // Reads document.blocks without a check, so it is only for answers that carry their blocks.
    // Comparing the texts as one vector checks count, content and order together.
    static std::vector<QString> textsOf(const ScreenplayDocument &document)
    {
        std::vector<QString> texts;
        for (const ScreenplayBlock &each : *document.blocks)
            texts.push_back(each.text);
        return texts;
    }
    EndpointScreenplay &script() { return ann->client->screenplay; }
};

TEST_F(ScreenplayMethods, AStaleTokenIsRefusedAndChangesNothing)
{
    const ScreenplayDocument created = finish(script().createDocument(project.id, QStringLiteral("Pilot"), Timestamp::now()));
    // A new document answers with an empty list, not with no list at all. The assertion stops the
    // test here because the next line dereferences the field.
    ASSERT_TRUE(created.blocks);
    EXPECT_TRUE(created.blocks->empty());

    // No token: no check. The blocks are numbered by their place.
    const ScreenplayDocument first = finish(script().saveBlocks(created.id, blocks(created.id, {"One.", "Two."}), Timestamp::now(), std::nullopt));
    EXPECT_EQ(textsOf(first), (std::vector<QString>{"One.", "Two."}));
    // Both blocks were sent with 9. The second stands at place 1, counted from 0, so 1 shows that
    // the number sent was replaced.
    EXPECT_EQ(first.blocks->back().sortOrder, 1);
    // Computed on this side from the blocks the save returned, with the function the protocol
    // shares. It has to come out as the server computes it for the blocks it holds, or the next
    // save would be refused although nobody else had written.
    const QString held = screenplayRevisionToken(*first.blocks);

    // The token of the blocks held: saved.
    const ScreenplayDocument second = finish(script().saveBlocks(created.id, blocks(created.id, {"One.", "Two!"}), Timestamp::now(), held));
    // This save makes the token stale: held still describes "One.", "Two.", while the server now
    // holds "One.", "Two!". The same variable can therefore serve as the outdated token below.
    EXPECT_EQ(textsOf(second), (std::vector<QString>{"One.", "Two!"}));

    // The token of the blocks before: refused, as the conflict status, and nothing changes.
    const std::optional<ServerCallException> refused =
        failureOf<ServerCallException>(script().saveBlocks(created.id, blocks(created.id, {"Mine."}), Timestamp::now(), held));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 409);
    EXPECT_TRUE(refused->message().contains(QStringLiteral("changed elsewhere"))) << refused->message().toStdString();
    // Asked of the server anew, since the refusal itself carries no blocks. Had the blocks been
    // replaced before the token was compared, the script would now read "Mine.".
    EXPECT_EQ(textsOf(finish(script().getDocument(created.id))), (std::vector<QString>{"One.", "Two!"}));

    // The title page is saved apart from the blocks: the call takes no token and must leave the
    // texts as the last accepted save left them.
    const ScreenplayDocument titled = finish(script().updateTitlePage(created.id, QStringLiteral(R"({"title":"Pilot"})"), Timestamp::now()));
    EXPECT_EQ(titled.titlePageJson, QStringLiteral(R"({"title":"Pilot"})"));
    EXPECT_EQ(textsOf(titled), (std::vector<QString>{"One.", "Two!"}));
    // No text is no title page.
    EXPECT_FALSE(finish(script().updateTitlePage(created.id, std::nullopt, Timestamp::now())).titlePageJson);
    EXPECT_FALSE(finish(script().getDocument(created.id)).titlePageJson);

    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->screenplay.getDocument(created.id)));
    // Bob sends no token, so the token check cannot be what stops him; the refusal has to come
    // from who he is.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(
        bob->client->screenplay.saveBlocks(created.id, blocks(created.id, {"Bob's."}), Timestamp::now(), std::nullopt)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->screenplay.createDocument(project.id, QStringLiteral("B"), Timestamp::now())));
    // An id that belongs to nobody gives "not found", unlike Bob's calls for a document that
    // exists. The two cases have exception types of their own, and a caller can tell them apart.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(script().getDocument(Uuid::random())));
}

// The pages a saved script fills are kept on the document and are the script's progress units.
TEST_F(ScreenplayMethods, ASaveCountsTheScriptsPages)
{
    const ScreenplayDocument created = finish(script().createDocument(project.id, QStringLiteral("Pilot"), Timestamp::now()));
    // 28 one-line blocks and the blank lines between them fill a page; the 29th opens another.
    const RecordList<ScreenplayBlock> twoPages(std::vector(29, blocks(created.id, {"She waits."}).front()));
    // By lines: 28 blocks and the 27 blanks between them make 55. The 29th needs a blank and its
    // own line, 57 in all, and so goes to page 2. The list is 29 copies of one block, so only its
    // length decides the count.
    EXPECT_EQ(finish(script().saveBlocks(created.id, twoPages, Timestamp::now(), std::nullopt)).pageCount, 2);
    EXPECT_EQ(finish(script().getDocument(created.id)).pageCount, 2);
    // Read through another endpoint right after the save, with no step between that asks for a new
    // count. The progress must already agree with the script just stored.
    const CreativeProgressSnapshot progress =
        finish(ann->client->creativeProgress.getCreativeProgress(CreativeDocumentType::screenplay, created.id));
    EXPECT_EQ(progress.unitCount, 2);
    // 29 blocks of two words each, "She waits.", make 58.
    EXPECT_EQ(progress.wordCount, 58);
}

// The server's stored count and the editor's estimate come from one rule: scripts read from a
// Fountain file, with split speeches, headings kept with their action and an over-long block.
TEST_F(ScreenplayMethods, TheStoredPageCountIsTheEditorsEstimate)
{
    // MARA with text directly beneath is a character and her speech in Fountain; a blank line ends
    // the speech. The 140 lines that follow therefore belong to one speech, too long for a page,
    // which has to be split.
    QString longSpeech = QStringLiteral("INT. HALL - NIGHT\n\nMARA\n");
    for (int line = 0; line < 140; ++line)
        longSpeech += QStringLiteral("Every word of this speech goes on, line after line, to the end.\n");
    longSpeech += QStringLiteral("\nShe stops.\n\n");
    // Eighty short scenes, each a heading and one line of action, bring headings to many different
    // heights on the page, among them the foot, where a heading may not stay without its action.
    for (int line = 0; line < 80; ++line)
        longSpeech += QStringLiteral("EXT. ROAD %1\n\nRain.\n\n").arg(line);
    // The leading dot forces a scene heading in Fountain; without it THE VOID, which starts with
    // neither INT nor EXT, would not be read as one. The 900 words after it form a single
    // paragraph of 4500 characters without a line break.
    QString overlong = QStringLiteral(".THE VOID\n\n");
    for (int word = 0; word < 900; ++word)
        overlong += QStringLiteral("dark ");
    for (const QString &fountain : {longSpeech, overlong}) {
        const screenplay::ScriptDocument read = screenplay::FountainCodec::decode(fountain);
        const ScreenplayDocument created = finish(script().createDocument(project.id, QStringLiteral("Pages"), Timestamp::now()));
        // The decoded script is turned into stored blocks only for the save. The untouched read
        // stays as the editor's side of the comparison below.
        const RecordList<ScreenplayBlock> stored = screenplay::storedBlocks(read, created.id, Timestamp::now());
        const ScreenplayDocument saved = finish(script().saveBlocks(created.id, stored, Timestamp::now(), std::nullopt));
        // Two counters that both said 1 would agree without having broken a single page, so the
        // script must be longer than that.
        EXPECT_GT(saved.pageCount, 1);
        EXPECT_EQ(saved.pageCount, screenplay::ScreenplayPaginator::pageCount(read));
        // The third count starts from what the server gives back. It would differ if storing lost
        // something the layout depends on, such as an element's type or part of its text.
        EXPECT_EQ(screenplay::ScreenplayPaginator::pageCount(screenplay::scriptFromStored(finish(script().getDocument(created.id)))),
                  saved.pageCount);
    }
}

// A Final Draft file with paragraphs of its own styles: the author's choices, keyed by the ids
// the device's reader gave them, type those paragraphs in the stored script.
TEST_F(ScreenplayMethods, ImportsAFinalDraftFileWithTheAuthorsChoices)
{
    // The raw string starts right at the XML declaration, because XML allows nothing before it,
    // not even a line break. General and Cast List are the two types left for the author to
    // settle. The Action paragraph has the same Number as the Cast List one, yet must keep its own
    // type when the other is made dialogue.
    const QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<FinalDraft DocumentType="Script" Template="No" Version="1.0">
  <TitlePage><Content><Paragraph Type="Title"><Text>The Flood</Text></Paragraph></Content></TitlePage>
  <Content>
    <Paragraph Type="Scene Heading"><Text>EXT. FARM ROAD - DAY</Text></Paragraph>
    <Paragraph Type="General"><Text>Rain, and more rain.</Text></Paragraph>
    <Paragraph Type="Character"><Text>MARA</Text></Paragraph>
    <Paragraph Type="Cast List" Number="9"><Text>We go now.</Text></Paragraph>
    <Paragraph Type="Action" Number="9"><Text>They go.</Text></Paragraph>
  </Content>
</FinalDraft>)");
    const screenplay::FdxImportReview review = screenplay::FdxCodec::decodeWithReview(xml.toUtf8());
    // Two exactly, since both are indexed below. They come in the order of the file: 0 is the
    // General paragraph, 1 the Cast List one.
    ASSERT_EQ(review.unresolved.size(), 2);
    StringMap choices;
    choices.insert(review.unresolved[0].id, QStringLiteral("action"));
    choices.insert(review.unresolved[1].id, QStringLiteral("dialogue"));
    // The server receives the whole text and reads it for itself. The choices fit only if its
    // reader gives the paragraphs the same ids as the reader on this side did, so ids must depend
    // on nothing but the file.
    const ScreenplayDocument imported = finish(script().importFdx(project.id, xml, choices, Timestamp::now()));
    // Named by its title page, which it keeps as its own.
    EXPECT_EQ(imported.title, QStringLiteral("The Flood"));
    EXPECT_EQ(screenplay::ScreenplayTitlePageData::fromJson(imported.titlePageJson).title, QStringLiteral("The Flood"));
    EXPECT_EQ(imported.profile, QStringLiteral("screen"));
    ASSERT_TRUE(imported.blocks);
    std::vector<QString> shape;
    // Type and text are joined into one string, so that a mismatch prints both and a wrong type
    // cannot hide behind the right text.
    for (const ScreenplayBlock &each : *imported.blocks)
        shape.push_back(each.elementType + u'|' + each.text);
    EXPECT_EQ(shape, (std::vector<QString>{"sceneHeading|EXT. FARM ROAD - DAY", "action|Rain, and more rain.",
                                           "character|MARA", "dialogue|We go now.", "action|They go."}));
    EXPECT_EQ(textsOf(finish(script().getDocument(imported.id))).size(), 5u);
    EXPECT_EQ(imported.pageCount, 1);

    // Gives "imported" when no refusal came, so a file wrongly accepted fails the comparisons
    // below with a readable value instead of a dereference of nothing.
    const auto refusal = [&](const QString &text, const StringMap &resolutions) {
        const std::optional<ServerCallException> failure =
            failureOf<ServerCallException>(script().importFdx(project.id, text, resolutions, Timestamp::now()));
        return failure ? QString::number(failure->statusCode()) + u' ' + failure->message() : QStringLiteral("imported");
    };
    // The client puts the status's words before the server's reason.
    EXPECT_TRUE(refusal(QStringLiteral("<FinalDraft><Content>"), {})
                    .startsWith(QStringLiteral("400 Bad request: Could not read this FDX file: not well-formed XML")));
    // This text is well-formed XML, so the declaration alone must be the reason for the refusal,
    // and the message has to say so.
    EXPECT_TRUE(refusal(QStringLiteral(R"(<!DOCTYPE a [<!ENTITY e "x">]><FinalDraft/>)"), {})
                    .startsWith(QStringLiteral("400 Bad request: Could not read this FDX file: a document type declaration is not allowed")));
    // Compared whole, as no parser detail follows the reason. The second paragraph is left without
    // a choice here, and still the unknown type is what gets reported.
    EXPECT_EQ(refusal(xml, {{review.unresolved[0].id, QStringLiteral("montage")}}),
              QStringLiteral("400 Bad request: Could not read this FDX file: no element type is called montage"));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->screenplay.importFdx(project.id, xml, choices, Timestamp::now())));
}

// The stored script as FDX (which reads back with its blocks) and as a PDF of the title page and
// exactly the pages the estimate counts.
TEST_F(ScreenplayMethods, ExportsTheStoredScriptAsFdxAndPdf)
{
    QString fountain = QStringLiteral("Title: The Flood\n\n");
    // Sixty scenes with heading, action, character, parenthetical, speech and transition take the
    // export through many element types and well past five pages.
    for (int scene = 0; scene < 60; ++scene)
        fountain += QStringLiteral("EXT. FARM ROAD - DAY %1\n\nThe rain has not stopped for three days.\n\nMARA\n(quietly)\nWe cannot wait for the water.\n\nCUT TO:\n\n").arg(scene);
    const screenplay::ScriptDocument written = screenplay::FountainCodec::decode(fountain);
    const ScreenplayDocument created = finish(script().createDocument(project.id, QStringLiteral("The Flood"), Timestamp::now()));
    const ScreenplayDocument saved =
        finish(script().saveBlocks(created.id, screenplay::storedBlocks(written, created.id, Timestamp::now()), Timestamp::now(), std::nullopt));

    // Lives until the end of the test, so the files are still there when the outside tools open
    // them by path.
    QTemporaryDir folder;
    // The local QFile is closed when the lambda returns, which flushes it, so a tool started with
    // the returned path finds all the bytes. The size is compared to catch a partial write.
    const auto save = [&](const QString &name, const QByteArray &bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    };
    const QString fdx = finish(script().exportScript(created.id, QStringLiteral("fdx")));
    // Only a result with text in it counts as a failure; no result and an empty one both let the
    // test go on.
    if (const auto failure = brevadine::file_checks::toolFails(QStringLiteral("xmllint"), {QStringLiteral("--noout"), save(QStringLiteral("s.fdx"), fdx.toUtf8())});
        failure && !failure->isEmpty())
        ADD_FAILURE() << failure->toStdString();
    const screenplay::FdxImportReview back = screenplay::FdxCodec::decodeWithReview(fdx.toUtf8());
    ASSERT_EQ(back.document.blocks.size(), written.blocks.size());   // the title page on its own page
    EXPECT_EQ(back.document.blocks[0].text, written.blocks[0].text);
    EXPECT_EQ(screenplay::FdxCodec::titlePageOf(fdx.toUtf8()).title, QStringLiteral("The Flood"));
    // The last line of the Fountain text is CUT TO:, so the type as well as the text must survive
    // the way through FDX.
    EXPECT_EQ(back.document.blocks.last().type, screenplay::ScriptElementType::transition);

    // exportScript answers with text for both formats. FDX is text already, while the PDF's bytes
    // come as base64 and have to be decoded before they are looked at.
    const QByteArray pdf = QByteArray::fromBase64(finish(script().exportScript(created.id, QStringLiteral("pdf"))).toLatin1());
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const QString path = save(QStringLiteral("s.pdf"), pdf);
    if (const auto failure = brevadine::file_checks::toolFails(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}); failure && !failure->isEmpty())
        ADD_FAILURE() << failure->toStdString();
    QString info;
    // One page more than pageCount, which leaves out the title page: a script of 20 pages must
    // give 21 here. The line break in the pattern keeps 21 from matching a longer number such as
    // 210.
    if (brevadine::file_checks::toolFails(QStringLiteral("pdfinfo"), {path}, &info))
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(saved.pageCount + 1)))) << info.toStdString();
    EXPECT_GT(saved.pageCount, 5);

    const std::optional<ServerCallException> unknown = failureOf<ServerCallException>(script().exportScript(created.id, QStringLiteral("docx")));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->statusCode(), 400);
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->screenplay.exportScript(created.id, QStringLiteral("fdx"))));
}

TEST_F(ScreenplayMethods, SeasonsAndEpisodesKeepTheirOrderAndTheirScripts)
{
    const ScreenplaySeason one = finish(script().createSeason(project.id, QStringLiteral("One"), 0, Timestamp::now()));
    const ScreenplaySeason two = finish(script().createSeason(project.id, QStringLiteral("Two"), 1, Timestamp::now()));
    const ScreenplayDocument pilot = finish(script().createEpisodeDocument(one.id, QStringLiteral("101"), QStringLiteral("Pilot"), 0, Timestamp::now()));
    // Creating an episode answers with its script, not with the episode, so the episode's id is
    // taken from the document. It is dereferenced further down, hence the assertion.
    ASSERT_TRUE(pilot.episodeId);
    EXPECT_EQ(pilot.projectId, project.id);
    finish(script().createEpisodeDocument(one.id, QStringLiteral("102"), QStringLiteral("Second"), 1, Timestamp::now()));
    const ScreenplayDocument third = finish(script().createEpisodeDocument(one.id, QStringLiteral("103"), QStringLiteral("Third"), 2, Timestamp::now()));

    // An episode's script answers with its episode, so the caller knows the season.
    const ScreenplayDocument saved = finish(script().saveBlocks(pilot.id, blocks(pilot.id, {"Cold open."}), Timestamp::now(), std::nullopt));
    ASSERT_TRUE(saved.episode);
    EXPECT_EQ(saved.episode->seasonId, one.id);

    // The third episode goes from place 2 to place 0 and the others move down by one, so 101, 102,
    // 103 becomes 103, 101, 102, as the board shows below.
    const ScreenplayEpisode moved = finish(script().moveEpisode(*third.episodeId, 0, Timestamp::now()));
    EXPECT_EQ(moved.sortOrder, 0);
    std::vector<QString> codes;
    for (const ScreenplayEpisode &episode : finish(script().getSeasonBoard(one.id))) {
        codes.push_back(episode.code);
        EXPECT_TRUE(episode.document);
    }
    EXPECT_EQ(codes, (std::vector<QString>{"103", "101", "102"}));

    const ScreenplayEpisode edited = finish(script().updateEpisode(*pilot.episodeId, QStringLiteral("101"), QStringLiteral("Pilot"),
                                                                   QStringLiteral("locked"), QStringLiteral("A start."), {}, {}, Timestamp::now()));
    EXPECT_EQ(edited.status, QStringLiteral("locked"));
    EXPECT_EQ(edited.logline, QStringLiteral("A start."));

    // Season Two goes from place 1 to 0, which leaves One at the back, still with its three
    // episodes.
    finish(script().moveSeason(two.id, 0, Timestamp::now()));
    RecordList<ScreenplaySeason> seasons = finish(script().listSeasons(project.id));
    ASSERT_EQ(seasons.size(), 2u);
    EXPECT_EQ(seasons.front().name, QStringLiteral("Two"));
    EXPECT_EQ(seasons.back().episodes->size(), 3u);

    // Deleting the episode takes its script; deleting the season its other episodes.
    finish(script().deleteEpisode(*pilot.episodeId));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(script().getDocument(pilot.id)));
    finish(script().deleteSeason(one.id));
    // Nothing deleted this script or its episode by id; it can only have gone with the season.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(script().getDocument(third.id)));
    seasons = finish(script().listSeasons(project.id));
    ASSERT_EQ(seasons.size(), 1u);
    EXPECT_EQ(seasons.front().name, QStringLiteral("Two"));

    // A name of nothing but spaces counts as no name.
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(script().createSeason(project.id, QStringLiteral("  "), 2, Timestamp::now())));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->screenplay.listSeasons(project.id)));
    // Season Two still exists at this point, so these refusals are about its owner and not about a
    // missing record. The calls name only the season, and the server has to find from it whose
    // project it is.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->screenplay.updateSeason(two.id, QStringLiteral("Bob"), Timestamp::now())));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->screenplay.deleteSeason(two.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(
        bob->client->screenplay.createEpisodeDocument(two.id, QStringLiteral("201"), {}, 0, Timestamp::now())));
}

TEST_F(ScreenplayMethods, TheBibleKeepsOneEntryPerKindAndName)
{
    finish(script().upsertBibleEntry(project.id, QStringLiteral("character"), QStringLiteral("Ann"), QStringLiteral("A pilot."), Timestamp::now()));
    finish(script().upsertBibleEntry(project.id, QStringLiteral("location"), QStringLiteral("Ann"), QStringLiteral("A town."), Timestamp::now()));
    // Same kind, and the same name once the spaces around it are dropped, so this replaces the
    // body of the first entry instead of adding one. The location called Ann is a different entry,
    // because the kind is part of the key.
    const ScreenplayBibleEntry again =
        finish(script().upsertBibleEntry(project.id, QStringLiteral("character"), QStringLiteral(" Ann "), QStringLiteral("A captain."), Timestamp::now()));
    EXPECT_TRUE(again.updatedAt);
    const RecordList<ScreenplayBibleEntry> entries = finish(script().listBibleEntries(project.id));
    // Three calls leave two entries: the character with its second body in front, the location
    // behind it.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.front().body, QStringLiteral("A captain."));
    EXPECT_EQ(entries.back().kind, QStringLiteral("location"));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->screenplay.listBibleEntries(project.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(
        bob->client->screenplay.upsertBibleEntry(project.id, QStringLiteral("rule"), QStringLiteral("R"), {}, Timestamp::now())));
}

} // namespace
} // namespace brevadine::server::testing
