// tests/story_assist/story_assist_accept_test.cpp: accepted pages as spreads: sort orders, the
// geometry, style and payload JSON against golden files, and the source references that the
// payloads keep and the fixed-layout writers drop.
#include "app/story_assist/layout_suggestion_engine.h"
#include "app/story_assist/story_assist_accept.h"
#include "export/fixed_layout/element_payload.h"
#include "tests/story_assist/accepted_spreads.h"
#include "tests/support/qt_printers.h"

#include <QJsonDocument>

namespace brevadine::app {
namespace {

using namespace brevadine::app::testing;

// Checks what accepted proposal pages turn into, first for picture books and then for comics. A
// script is parsed into beats, the suggestion engine lays them out, and the accept step turns the
// pages into spreads that hold pages, elements and, for comics, panels. The results are compared
// with golden files or checked field by field, including ids that link to parents, orders counted
// from zero and the JSON stored as text. Some payloads are also passed through the export decoder,
// to show what it leaves out.
protocol::PictureBookDocument pictureBook()
{
    protocol::PictureBookDocument document;
    document.title = QStringLiteral("The Lantern Fox");
    document.trimWidthPt = 1000;
    document.trimHeightPt = 1000;
    document.safeMarginPt = 50;
    document.defaultBackground = QStringLiteral("#FFF8E7");
    return document;
}

// The costs in lines are 1, 1, 1 and 2, as the long line has 58 characters. That fills page one
// with five, and the two short lines at the end go to page two. Shortening the long line to 42
// characters or fewer would move a beat and change the golden output.
const char *const kPictureBookScript = "[PAGE 2]\nThe fox woke.\n// a lantern in the snow\nFox: Who is there?\n"
                                       "Line one of many words that keeps on going past forty-two.\nA.\nB.";

TEST(PictureBookAccept, SpreadsMatchTheGoldenFile)
{
    const protocol::PictureBookDocument document = pictureBook();
    // The page size has to come from the same document that is passed to the accept step, so that
    // the layout is made for the trim the spreads belong to.
    const LayoutProposal proposal = LayoutSuggestionEngine::suggestForPictureBook(
        StoryBeatParser::parseFreeformText(QString::fromUtf8(kPictureBookScript)), {document.trimWidthPt, document.trimHeightPt, document.safeMarginPt});
    ASSERT_EQ(proposal.pages.size(), 2);
    const auto spreads = StoryAssistAccept::pictureBookSpreads(document, proposal.pages);
    expectGolden(normalisedText(spreads), "picture_book_spreads.json");
}

TEST(PictureBookAccept, EachAcceptedPageIsASpreadOfItsOwnNumberedFromZero)
{
    const protocol::PictureBookDocument document = pictureBook();
    QList<ProposalPage> pages;
    // The page numbers start above one and leave a gap on purpose: the sort orders below must come
    // from the position in the accepted list, not from these numbers.
    for (int number : {2, 4})
        pages.append(ProposalPage{.number = number, .kind = QStringLiteral("picture-book")});
    const auto spreads = StoryAssistAccept::pictureBookSpreads(document, pages);
    ASSERT_EQ(spreads.size(), 2u);
    for (qsizetype s = 0; s < 2; ++s) {
        EXPECT_EQ(spreads[s].sortOrder, s);
        EXPECT_EQ(spreads[s].documentId, document.id);
        EXPECT_EQ(spreads[s].layout, QStringLiteral("single"));
        // The assertion ends the test here if the page is missing, before front() is called on an
        // empty list.
        ASSERT_EQ(spreads[s].pages->size(), 1u);
        EXPECT_EQ(spreads[s].pages->front().sortOrder, 0);
        EXPECT_EQ(spreads[s].pages->front().spreadId, spreads[s].id);
        // The proposal page names no background, so the document's default is used.
        EXPECT_EQ(spreads[s].pages->front().backgroundColor, QStringLiteral("#FFF8E7"));
    }
    EXPECT_NE(spreads[0].id, spreads[1].id);
    EXPECT_TRUE(StoryAssistAccept::pictureBookSpreads(document, {}).empty());
}

TEST(PictureBookAccept, AnElementWithoutDeltaGetsAnEmptyTextAndFramesAreClamped)
{
    ProposalPage page{.number = 1, .kind = QStringLiteral("picture-book")};
    // This frame breaks the page on both axes. The width of 3 is cut to 1, which leaves 0 as the
    // only x that fits, and the y of -1 is raised to 0 while the height of 0.5 is kept.
    page.elements.append(ProposalElement{.id = QStringLiteral("txt-1-0"), .kind = QStringLiteral("text"), .frame = NormalizedRect(0.995, -1, 3, 0.5)});
    page.elements.append(ProposalElement{.id = QStringLiteral("x"), .kind = QStringLiteral("sticker"), .frame = NormalizedRect(0, 0, 1, 1)});
    const auto spreads = StoryAssistAccept::pictureBookSpreads(pictureBook(), {page});
    const auto &elements = *spreads.front().pages->front().elements;
    EXPECT_EQ(elements[0].geometryJson, QStringLiteral("{\"x\":0.0,\"y\":0.0,\"width\":1.0,\"height\":0.5,\"rotationDegrees\":0.0}"));
    // The delta is itself JSON text stored as a string inside the payload, hence the double
    // escaping. An element without a source reference gets no sourceRef key.
    EXPECT_EQ(elements[0].payloadJson,
              QStringLiteral("{\"delta\":\"[{\\\"insert\\\":\\\"\\\"}]\",\"style\":{\"fontSize\":22},\"color\":\"#000000\",\"alignment\":\"left\"}"));
    EXPECT_EQ(elements[1].type, QStringLiteral("text"));   // any kind but "image" is text
}

TEST(SourceReferences, AreWrittenWithWhatIsPresentAndDroppedByThePayloadDecoder)
{
    // An absent page or panel is left out rather than written as null, and a panel can appear
    // without a page, as the next check shows.
    EXPECT_EQ(common::writeJson(StoryAssistAccept::sourceRefJson({QStringLiteral("narration"), QStringLiteral("Snow."), {}, {}})),
              "{\"beatKind\":\"narration\",\"body\":\"Snow.\"}");
    EXPECT_EQ(common::writeJson(StoryAssistAccept::sourceRefJson({QStringLiteral("dialogue"), QStringLiteral("Hi"), {}, 3})),
              "{\"beatKind\":\"dialogue\",\"body\":\"Hi\",\"panel\":3}");

    const protocol::PictureBookDocument document = pictureBook();
    const LayoutProposal proposal = LayoutSuggestionEngine::suggestForPictureBook(
        StoryBeatParser::parseFreeformText(QString::fromUtf8(kPictureBookScript)), {1000, 1000, 50});
    const auto spreads = StoryAssistAccept::pictureBookSpreads(document, proposal.pages);
    for (const auto &element : *spreads.front().pages->front().elements) {
        const QJsonObject stored = QJsonDocument::fromJson(element.payloadJson.toUtf8()).object();
        ASSERT_TRUE(stored.contains(QStringLiteral("sourceRef"))) << element.payloadJson.toStdString();
        // The reference must not be the first key, and the text must still close as one object
        // after it has been added.
        EXPECT_TRUE(element.payloadJson.endsWith(u'}') && element.payloadJson.indexOf(QStringLiteral("\"sourceRef\":{")) > 0);
        QJsonObject withoutRef = stored;
        withoutRef.remove(QStringLiteral("sourceRef"));
        // Comparing with the stored object minus that one key shows that the decoder drops the
        // reference and nothing else.
        EXPECT_EQ(exporter::decodeElementPayload(element.payloadJson), withoutRef);
    }
}

} // namespace
} // namespace brevadine::app

namespace brevadine::app {
namespace {

using namespace brevadine::app::testing;

// The trim of 480 by 729 is repeated in the page size that comicProposal passes to the engine, so
// the two have to be changed together.
protocol::ComicBookDocument comicBook()
{
    protocol::ComicBookDocument document;
    document.title = QStringLiteral("Night Watch");
    document.trimWidthPt = 480;
    document.trimHeightPt = 729;
    document.defaultBackground = QStringLiteral("#F4F4F4");
    return document;
}

LayoutProposal comicProposal(const char *script)
{
    return LayoutSuggestionEngine::suggestForComic(StoryBeatParser::parseFreeformText(QString::fromUtf8(script)), {480, 729, 18},
                                                   QStringLiteral("leftToRight"));
}

TEST(ComicAccept, SpreadsMatchTheGoldenFile)
{
    // The second page marker has no panel marker after it, so the golden file also covers a page
    // whose script names no panel.
    const LayoutProposal proposal =
        comicProposal("[PAGE 1]\n[PANEL 1]\n// rooftops\nHero: Look out!\nThe city sleeps.\n[PANEL 2]\nVillain: Too late.\n[PAGE 2]\nSilence.");
    expectGolden(normalisedText(StoryAssistAccept::comicSpreads(comicBook(), proposal.pages)), "comic_spreads.json");
}

TEST(ComicAccept, ElementsAreNumberedAcrossThePageAndPointAtTheirOwnPanel)
{
    // There is no page marker, so both panels land on one page. Each gives one artwork followed by
    // its two balloons, six elements in total.
    const LayoutProposal proposal = comicProposal("[PANEL 1]\nA: 1\nA: 2\n[PANEL 2]\nB: 3\nB: 4");
    const auto spreads = StoryAssistAccept::comicSpreads(comicBook(), proposal.pages);
    const protocol::ComicBookPage &page = spreads.front().pages->front();
    ASSERT_EQ(page.panels->size(), 2u);
    ASSERT_EQ(page.elements->size(), 6u);
    for (qsizetype k = 0; k < 6; ++k) {
        const protocol::ComicElement &element = (*page.elements)[k];
        EXPECT_EQ(element.sortOrder, k);
        EXPECT_EQ(element.readingOrder, k);
        EXPECT_EQ(element.pageId, page.id);
        // With three elements to a panel, k / 3 gives the panel and a remainder of 0 marks the
        // artwork: k = 4 is a balloon in the second panel.
        EXPECT_EQ(element.panelId, (*page.panels)[k / 3].id);
        EXPECT_EQ(element.type, k % 3 ? QStringLiteral("balloon") : QStringLiteral("artwork"));
    }
    for (qsizetype j = 0; j < 2; ++j) {
        EXPECT_EQ((*page.panels)[j].sortOrder, j);
        EXPECT_EQ((*page.panels)[j].readingOrder, j);
        // Elements are listed on the page only and refer to their panel by id, which lets their
        // order run on from one panel to the next.
        EXPECT_FALSE((*page.panels)[j].elements.has_value());
    }
    EXPECT_EQ((*page.panels)[0].styleJson, QStringLiteral("{\"borderColor\":\"#000000\",\"borderWidth\":2,\"cornerRadius\":0,\"gutter\":8,"
                                                          "\"clipContent\":true,\"backgroundColor\":\"#FFFFFF\"}"));
}

TEST(ComicAccept, ABalloonIsStoredInItsPanelsFractionsWithItsTailAtTheBottomMiddle)
{
    // Page-relative slot (0.0864, 0.0864, 0.8272, 0.2757) inside the single panel (0.03, 0.03, 0.94, 0.94).
    const LayoutProposal proposal = comicProposal("Hero: Run!");
    const auto spreads = StoryAssistAccept::comicSpreads(comicBook(), proposal.pages);
    const protocol::ComicElement &balloon = (*spreads.front().pages->front().elements)[1];
    const common::Json geometry = common::parseJson(balloon.geometryJson.toStdString());
    // The page-relative slot has the panel's origin subtracted and is divided by the panel's size:
    // (0.0864 - 0.03) / 0.94 = 0.06 and 0.8272 / 0.94 = 0.88. The division can leave rounding
    // errors, so the numbers are parsed and compared with a tolerance instead of as text.
    EXPECT_NEAR(geometry["x"].get<double>(), 0.06, 1e-12);
    EXPECT_NEAR(geometry["y"].get<double>(), 0.06, 1e-12);
    EXPECT_NEAR(geometry["width"].get<double>(), 0.88, 1e-12);
    EXPECT_NEAR(geometry["height"].get<double>(), 0.88 / 3, 1e-12);
    // The script has no markers, so the reference holds neither page nor panel.
    EXPECT_EQ(balloon.payloadJson, QStringLiteral("{\"shape\":\"speech\",\"text\":\"Run!\",\"tail\":{\"x\":0.5,\"y\":1.0},\"style\":{\"fontSize\":13},"
                                                  "\"speaker\":\"Hero\",\"sourceRef\":{\"beatKind\":\"dialogue\",\"body\":\"Run!\"}}"));
    const protocol::ComicElement &artwork = (*spreads.front().pages->front().elements)[0];
    // The artwork has an empty asset id and a crop that spans the whole picture.
    EXPECT_EQ(artwork.payloadJson, QStringLiteral("{\"assetId\":\"\",\"crop\":{\"x\":0.0,\"y\":0.0,\"width\":1.0,\"height\":1.0}}"));
    // A QJsonObject returns Undefined for a key it does not hold, so this shows that the reference
    // is gone, while the next check shows that the speaker stays.
    EXPECT_EQ(exporter::decodeElementPayload(balloon.payloadJson).value(QStringLiteral("sourceRef")), QJsonValue::Undefined);
    EXPECT_EQ(exporter::decodeElementPayload(balloon.payloadJson).value(QStringLiteral("speaker")).toString(), QStringLiteral("Hero"));
}

TEST(ComicAccept, NoPagesGiveNoSpreads)
{
    EXPECT_TRUE(StoryAssistAccept::comicSpreads(comicBook(), {}).empty());
}

} // namespace
} // namespace brevadine::app
