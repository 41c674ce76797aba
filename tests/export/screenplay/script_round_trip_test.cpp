// tests/export/screenplay/script_round_trip_test.cpp: a script's transitions and its whole title
// page written to Fountain and to FDX and read back by the same format; the written lines as
// another Fountain reader takes them.
#include "export/screenplay/fdx_codec.h"
#include "export/screenplay/fountain_codec.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::screenplay {
namespace {

using Type = ScriptElementType;

struct ReadBack
{
    ScreenplayTitlePageData titlePage;
    ScriptDocument script;
};

struct Format
{
    const char *name;
    ReadBack (*roundTrip)(const ScriptDocument &, const ScreenplayTitlePageData &);
    // Fountain has no key for the revision; FDX keeps it.
    bool keepsRevision;
};

void PrintTo(const Format &format, std::ostream *out)
{
    *out << format.name;
}

const Format kFormats[] = {
    {"fountain",
     [](const ScriptDocument &script, const ScreenplayTitlePageData &page) {
         const QString text = FountainCodec::encode(script, page);
         return ReadBack{FountainCodec::titlePageOf(text), FountainCodec::decode(text)};
     },
     false},
    {"fdx",
     [](const ScriptDocument &script, const ScreenplayTitlePageData &page) {
         const QByteArray xml = FdxCodec::encodeWithWarnings(script, page).xml.toUtf8();
         return ReadBack{FdxCodec::titlePageOf(xml), FdxCodec::decodeWithReview(xml).document};
     },
     true},
};

ScreenplayTitlePageData fullTitlePage()
{
    return ScreenplayTitlePageData{.title = QStringLiteral("The Flood"),
                                   .credit = QStringLiteral("Written by\nAda Lane & Tom Bell"),
                                   .contact = QStringLiteral("Lane Agency\n12 Harbour Road\nada@example.org"),
                                   .draftDate = QStringLiteral("3 March 2026"),
                                   .revisionLabel = QStringLiteral("Blue revision")};
}

ScriptDocument transitions()
{
    return ScriptDocument{ScriptFormatProfile::screen,
                          {ScriptBlock{QStringLiteral("h"), Type::sceneHeading, QStringLiteral("EXT. FARM ROAD - DAY"), {}},
                           ScriptBlock{QStringLiteral("t1"), Type::transition, QStringLiteral("CUT TO:"), {}},
                           ScriptBlock{QStringLiteral("a"), Type::action, QStringLiteral("Rain."), {}},
                           ScriptBlock{QStringLiteral("t2"), Type::transition, QStringLiteral("FADE OUT."), {}},
                           ScriptBlock{QStringLiteral("t3"), Type::transition, QStringLiteral("SMASH CUT"), {}}}};
}

class ScriptRoundTrip : public ::testing::TestWithParam<Format> {};

TEST_P(ScriptRoundTrip, KeepsTheTransitionsAsTypedAndTheWholeTitlePage)
{
    const ReadBack read = GetParam().roundTrip(transitions(), fullTitlePage());
    ScreenplayTitlePageData expected = fullTitlePage();
    if (!GetParam().keepsRevision)
        expected.revisionLabel.reset();
    EXPECT_EQ(read.titlePage.toJson(), expected.toJson());
    // The title page is no part of the script: the blocks are the author's, in order.
    ASSERT_EQ(read.script.blocks.size(), transitions().blocks.size());
    for (qsizetype i = 0; i < read.script.blocks.size(); ++i) {
        EXPECT_EQ(read.script.blocks[i].type, transitions().blocks[i].type) << i;
        EXPECT_EQ(read.script.blocks[i].text, transitions().blocks[i].text) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ScriptRoundTrip, ::testing::ValuesIn(kFormats), [](const auto &info) { return std::string(info.param.name); });

// What another reader sees: a transition that ends in "TO:" on a line of its own, once; any other
// forced with ">"; the title page's keys, a value of several lines indented below its key.
TEST(FountainTransitions, AreWrittenOnceAndForcedUnlessTheyEndInTo)
{
    const QString text = FountainCodec::encode(transitions(), fullTitlePage());
    const QStringList lines = text.split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("CUT TO:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("> FADE OUT.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("> SMASH CUT")));
    EXPECT_FALSE(text.contains(QStringLiteral("TO: TO:")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Title: The Flood\nCredit:\n    Written by\n    Ada Lane & Tom Bell\nDraft date: 3 March 2026\n"
                                               "Contact:\n    Lane Agency\n    12 Harbour Road\n    ada@example.org\n\n")))
        << text.toStdString();
}

// Other programs write the title page as aligned paragraphs without our types; a file with no
// title is named by the caller's title.
TEST(FdxTitlePage, ReadsAnotherProgramsPageByAlignmentAndTakesATitleWhenItHasNone)
{
    const QByteArray xml = R"(<FinalDraft DocumentType="Script"><Content><Paragraph Type="Action"><Text>Rain.</Text></Paragraph></Content>
<TitlePage><Content>
  <Paragraph Alignment="Center"><Text>THE FLOOD</Text></Paragraph>
  <Paragraph Alignment="Center"><Text/></Paragraph>
  <Paragraph Alignment="Center"><Text>Written by</Text></Paragraph>
  <Paragraph Alignment="Center"><Text>Ada Lane</Text></Paragraph>
  <Paragraph Alignment="Left"><Text>ada@example.org</Text></Paragraph>
  <Paragraph Alignment="Right"><Text>Draft 2</Text></Paragraph>
</Content></TitlePage></FinalDraft>)";
    const ScreenplayTitlePageData page = FdxCodec::titlePageOf(xml);
    EXPECT_EQ(page.title, QStringLiteral("THE FLOOD"));
    EXPECT_EQ(page.credit, QStringLiteral("Written by\nAda Lane"));
    EXPECT_EQ(page.contact, QStringLiteral("ada@example.org"));
    EXPECT_EQ(page.draftDate, QStringLiteral("Draft 2"));
    const ScriptDocument script = FdxCodec::decodeWithReview(xml).document;
    ASSERT_EQ(script.blocks.size(), 1);   // the page's paragraphs are not at the script's end
    EXPECT_EQ(script.blocks[0].text, QStringLiteral("Rain."));
    EXPECT_EQ(FdxCodec::titledAs(QString::fromUtf8(xml), QStringLiteral("Other")), QString::fromUtf8(xml));

    const QString untitled = FdxCodec::titledAs(QStringLiteral("<FinalDraft><Content><Paragraph Type=\"Action\"><Text>Rain.</Text></Paragraph></Content></FinalDraft>"),
                                                QStringLiteral("Lighthouse & Co"));
    EXPECT_EQ(FdxCodec::titlePageOf(untitled.toUtf8()).title, QStringLiteral("Lighthouse & Co"));
    EXPECT_EQ(FdxCodec::decodeWithReview(untitled.toUtf8()).document.blocks.size(), 1);
}

} // namespace
} // namespace brevadine::screenplay
