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

const char *const kPictureBookScript = "[PAGE 2]\nThe fox woke.\n// a lantern in the snow\nFox: Who is there?\n"
                                       "Line one of many words that keeps on going past forty-two.\nA.\nB.";

TEST(PictureBookAccept, SpreadsMatchTheGoldenFile)
{
    const protocol::PictureBookDocument document = pictureBook();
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
    for (int number : {2, 4})
        pages.append(ProposalPage{.number = number, .kind = QStringLiteral("picture-book")});
    const auto spreads = StoryAssistAccept::pictureBookSpreads(document, pages);
    ASSERT_EQ(spreads.size(), 2u);
    for (qsizetype s = 0; s < 2; ++s) {
        EXPECT_EQ(spreads[s].sortOrder, s);
        EXPECT_EQ(spreads[s].documentId, document.id);
        EXPECT_EQ(spreads[s].layout, QStringLiteral("single"));
        ASSERT_EQ(spreads[s].pages->size(), 1u);
        EXPECT_EQ(spreads[s].pages->front().sortOrder, 0);
        EXPECT_EQ(spreads[s].pages->front().spreadId, spreads[s].id);
        EXPECT_EQ(spreads[s].pages->front().backgroundColor, QStringLiteral("#FFF8E7"));
    }
    EXPECT_NE(spreads[0].id, spreads[1].id);
    EXPECT_TRUE(StoryAssistAccept::pictureBookSpreads(document, {}).empty());
}

TEST(PictureBookAccept, AnElementWithoutDeltaGetsAnEmptyTextAndFramesAreClamped)
{
    ProposalPage page{.number = 1, .kind = QStringLiteral("picture-book")};
    page.elements.append(ProposalElement{.id = QStringLiteral("txt-1-0"), .kind = QStringLiteral("text"), .frame = NormalizedRect(0.995, -1, 3, 0.5)});
    page.elements.append(ProposalElement{.id = QStringLiteral("x"), .kind = QStringLiteral("sticker"), .frame = NormalizedRect(0, 0, 1, 1)});
    const auto spreads = StoryAssistAccept::pictureBookSpreads(pictureBook(), {page});
    const auto &elements = *spreads.front().pages->front().elements;
    EXPECT_EQ(elements[0].geometryJson, QStringLiteral("{\"x\":0.0,\"y\":0.0,\"width\":1.0,\"height\":0.5,\"rotationDegrees\":0.0}"));
    EXPECT_EQ(elements[0].payloadJson,
              QStringLiteral("{\"delta\":\"[{\\\"insert\\\":\\\"\\\"}]\",\"style\":{\"fontSize\":22},\"color\":\"#000000\",\"alignment\":\"left\"}"));
    EXPECT_EQ(elements[1].type, QStringLiteral("text"));   // any kind but "image" is text
}

TEST(SourceReferences, AreWrittenWithWhatIsPresentAndDroppedByThePayloadDecoder)
{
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
        EXPECT_TRUE(element.payloadJson.endsWith(u'}') && element.payloadJson.indexOf(QStringLiteral("\"sourceRef\":{")) > 0);
        QJsonObject withoutRef = stored;
        withoutRef.remove(QStringLiteral("sourceRef"));
        EXPECT_EQ(exporter::decodeElementPayload(element.payloadJson), withoutRef);
    }
}

} // namespace
} // namespace brevadine::app
