// tests/export/screenplay/script_files_test.cpp: the FDX and Word script codecs: round trips
// by element type and profile, the paragraph ids and attributes FDX keeps, the warnings of the
// writer, Word styles read back, and files that are no script (malformed, nested too deep, with
// a document type, not a ZIP, a ZIP bomb, not UTF-8) refused with their reason. The files we
// write pass xmllint, and LibreOffice opens our Word file with its six styles, where installed.
#include "export/screenplay/docx_screenplay_codec.h"
#include "export/screenplay/fdx_codec.h"
#include "export/zip/zip_writer.h"
#include "tests/export/zip_reading.h"
#include "tests/support/file_checks.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>

namespace brevadine::screenplay {
namespace {

using Type = ScriptElementType;
using Profile = ScriptFormatProfile;

ScriptBlock fileBlock(const QString &id, Type type, const QString &text)
{
    return ScriptBlock{id, type, text, {}};
}

// Casts 0 up to the count to the enum, so the types must be numbered without gaps. The ids run
// from b0, and each text carries an ampersand and angle brackets so that a codec which fails to
// escape them is caught.
ScriptDocument everyType(Profile profile)
{
    ScriptDocument document{profile, {}};
    for (int i = 0; i < kScriptElementTypeCount; ++i)
        document.blocks.push_back(fileBlock(QStringLiteral("b%1").arg(i), Type(i), QStringLiteral("Text of ") + elementTypeName(Type(i)) + QStringLiteral(" & <more>")));
    return document;
}

// Has three outcomes: no value when the tool is not there to run, an empty string when it accepts
// the XML, otherwise the reason. Callers therefore report a failure only for a value that is not
// empty.
std::optional<QString> xmllintFails(const QByteArray &xml)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("part.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return QStringLiteral("could not write ") + path;
    // Closing flushes the buffer, without which the tool could read a short file. The folder is
    // deleted on return, after the tool has finished.
    file.close();
    return brevadine::file_checks::toolFails(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
}

// Every type FDX has a paragraph for in the profile comes back with its type and text; the
// others come back as unresolved action, and were warned of when written.
TEST(FdxCodec, RoundTripsEveryTypeOfEachProfile)
{
    for (const Profile profile : {Profile::screen, Profile::stage}) {
        const ScriptDocument written = everyType(profile);
        // The ampersand in the title checks escaping on the title page, which the blocks' texts do
        // not reach.
        const FdxExportResult result = FdxCodec::encodeWithWarnings(written, ScreenplayTitlePageData{.title = QStringLiteral("Pilot & Co")});
        if (const auto failure = xmllintFails(result.xml.toUtf8()); failure && !failure->isEmpty())
            ADD_FAILURE() << failure->toStdString();
        const FdxImportReview read = FdxCodec::decodeWithReview(result.xml.toUtf8());
        // The title page stays on the title page: no block of the script.
        EXPECT_EQ(FdxCodec::titlePageOf(result.xml.toUtf8()).title, QStringLiteral("Pilot & Co"));
        // The loop below indexes both lists with one counter, so a difference in size has to end
        // the test here.
        ASSERT_EQ(read.document.blocks.size(), written.blocks.size());
        // Blocks the reader could not resolve, by id. Ids survive the round trip, so they can be
        // matched to the blocks written.
        QSet<QString> unresolvedIds;
        for (const FdxUnresolvedParagraph &paragraph : read.unresolved)
            unresolvedIds.insert(paragraph.id);
        int generals = 0;
        for (qsizetype i = 0; i < written.blocks.size(); ++i) {
            const ScriptBlock &before = written.blocks[i];
            const ScriptBlock &after = read.document.blocks[i];
            EXPECT_EQ(after.id, before.id);
            EXPECT_EQ(after.text, before.text);
            // An unresolved block has lost its type, so only the style name kept in its metadata
            // is compared. A stage scene is resolved but reads back as a scene heading, so its
            // type is left out too.
            const bool general = unresolvedIds.contains(before.id);
            generals += general;
            if (general)
                EXPECT_EQ(after.metadata.text("fdxStyle"), QStringLiteral("General")) << elementTypeName(before.type).toStdString();
            else if (!(profile == Profile::stage && before.type == Type::scene))   // written as "Scene Heading"
                EXPECT_EQ(after.type, before.type) << elementTypeName(before.type).toStdString();
        }
        // Pins how many of the twelve types have no paragraph of their own. For the stage profile
        // that is 5, and the song, which has one but is still warned of, makes 6 warnings.
        EXPECT_EQ(generals, profile == Profile::screen ? 4 : 5);
        EXPECT_EQ(result.warnings.size(), profile == Profile::screen ? 4 : 6);   // the stage's Song warns too
        // A stage play's act, stage direction or song makes the file read back as one.
        EXPECT_EQ(read.document.profile, profile);
    }
}

TEST(FdxCodec, WarnsOfWhatFinalDraftCannotHold)
{
    // The same song block is written under both profiles: as General text in a screenplay, as a
    // Song paragraph in a stage play. Each warns, with a different message.
    const ScriptDocument screen{Profile::screen, {fileBlock("s", Type::songLyric, QStringLiteral("La"))}};
    EXPECT_EQ(FdxCodec::encodeWithWarnings(screen, {}).warnings,
              (QList<FdxExportWarning>{{QStringLiteral("songLyric has no direct Final Draft paragraph in the screen profile and is exported as General text.")}}));
    const ScriptDocument stage{Profile::stage, {fileBlock("s", Type::songLyric, QStringLiteral("La"))}};
    const FdxExportResult song = FdxCodec::encodeWithWarnings(stage, {});
    ASSERT_EQ(song.warnings.size(), 1);
    EXPECT_TRUE(song.warnings[0].message.startsWith(QStringLiteral("song/lyric formatting cannot be represented losslessly")));
    // The block's id is what the file holds as the paragraph's Number.
    EXPECT_TRUE(song.xml.contains(QStringLiteral("<Paragraph Type=\"Song\" Number=\"s\">")));
    // An empty script without title data still gets both sections, the content as an element that
    // closes itself.
    const FdxExportResult empty = FdxCodec::encodeWithWarnings(ScriptDocument{}, {});
    EXPECT_TRUE(empty.xml.contains(QStringLiteral("<TitlePage>")));
    EXPECT_TRUE(empty.xml.contains(QStringLiteral("<Content />")));
    EXPECT_TRUE(empty.xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FinalDraft DocumentType=\"Script\" Template=\"No\" Version=\"1.0\">\n  <TitlePage>")));
}

// Small numbers are told apart as numbers, the rest as texts: a leading zero, a number past that
// bound and their repeats are each given once like any other id.
TEST(FdxCodec, IdsOfEveryFormAreGivenOnce)
{
    // "07" and "7" are equal as numbers but must stay two ids. 4194303 and 4194304 are neighbours,
    // each given twice, so repeats are caught on both sides of the step between them.
    QByteArray xml = "<FinalDraft><Content>";
    for (const char *number : {"07", "7", "0", "0", "1", "12345678", "12345678", "4194304", "4194304", "4194303", "4194303"})
        xml += QByteArray("<Paragraph Type=\"Action\" Number=\"") + number + "\"><Text>a</Text></Paragraph>";
    // The one paragraph without a number is counted as 1, which is taken by then, and so becomes
    // "1-2".
    xml += "<Paragraph Type=\"Action\"><Text>counted</Text></Paragraph></Content></FinalDraft>";
    QStringList ids;
    for (const ScriptBlock &each : FdxCodec::decodeWithReview(xml).document.blocks)
        ids << each.id;
    EXPECT_EQ(ids, (QStringList{"07", "7", "0", "0-2", "1", "12345678", "12345678-2", "4194304", "4194304-2", "4194303", "4194303-2", "1-2"}));
}

TEST(FdxCodec, ReadsIdsTypesAttributesAndTextAsTheFileHasThem)
{
    // Mixes paragraphs with and without a Number. Only those without one advance the count, so the
    // character inside DualDialogue gets 2 although it is the fourth paragraph. "Counted." then
    // takes 3 before the file's own 3 is met, which becomes "3-2".
    const QByteArray xml = R"(<?xml version="1.0"?>
<FinalDraft><Content>
  <Paragraph><Text>No type.</Text></Paragraph>
  <Paragraph Type="General" Number="7"><Text>General.</Text></Paragraph>
  <Paragraph Type="Dialogue" Alignment="Center" Number="x"><Text>Split </Text><Text><Style>over</Style></Text><Text> three</Text></Paragraph>
  <DualDialogue><Paragraph Type="Character"><Text>ANNA</Text></Paragraph></DualDialogue>
  <Paragraph Type="Action" Number="7"><Text>Seven again.</Text></Paragraph>
  <Paragraph Type="Action"><Text>Counted.</Text></Paragraph>
  <Paragraph Type="Action" Number="3"><Text>Three.</Text></Paragraph>
</Content></FinalDraft>)";
    const FdxImportReview read = FdxCodec::decodeWithReview(xml);
    QStringList ids;
    for (const ScriptBlock &each : read.document.blocks)
        ids << each.id;
    // Counted ids and "Number" ids share one space: each is given once.
    EXPECT_EQ(ids, (QStringList{"1", "7", "x", "2", "7-2", "3", "3-2"}));
    // A missing type reads as plain action with nothing noted, unlike General, which also reads
    // back but is reported as unresolved and keeps its style name.
    EXPECT_EQ(read.document.blocks[0].type, Type::action);
    EXPECT_TRUE(read.document.blocks[0].metadata.isEmpty());
    EXPECT_EQ(read.document.blocks[1].metadata.text("fdxStyle"), QStringLiteral("General"));
    EXPECT_EQ(read.unresolved, (QList<FdxUnresolvedParagraph>{{QStringLiteral("General"), QStringLiteral("General."), QStringLiteral("7")}}));
    // Three Text elements, one with its run inside a Style, join with no separator; the blanks
    // come from the file.
    EXPECT_EQ(read.document.blocks[2].text, QStringLiteral("Split over three"));
    // Only Alignment is kept as an attribute: Type and Number have already become the block's type
    // and id.
    EXPECT_EQ(read.document.blocks[2].metadata, ScriptMetadata(common::parseJson(R"({"fdxAttributes":{"Alignment":"Center"}})")));
    // A paragraph nested in DualDialogue is read in its place like any other.
    EXPECT_EQ(read.document.blocks[3].type, Type::character);
    EXPECT_EQ(read.document.profile, Profile::screen);
    // An attribute read is written back; "Type" and "Number" among them are not.
    const ScriptBlock kept = read.document.blocks[2].copyWith(
        {.metadata = ScriptMetadata(common::parseJson(R"({"fdxAttributes":{"Alignment":"Center","Type":"Action","Number":"9"}})"))});
    // The kept attributes also claim to be an Action numbered 9, but the block's own type and id
    // win. Were both written, the element would hold an attribute twice and no longer be
    // well-formed.
    const QString written = FdxCodec::encodeWithWarnings(ScriptDocument{Profile::screen, {kept}}, {}).xml;
    EXPECT_TRUE(written.contains(QStringLiteral("<Paragraph Type=\"Dialogue\" Number=\"x\" Alignment=\"Center\">"))) << written.toStdString();
}

// A paragraph's text is every run of its Text elements in file order, however the runs are split
// by styles, comments and CDATA; white space alone is kept where it is all a Text holds.
struct FdxTextCase
{
    const char *name;
    const char *text;   // the Text element as the file holds it
    QString expected;
};

class FdxParagraphText : public testing::TestWithParam<FdxTextCase> {};

TEST_P(FdxParagraphText, IsEveryRunInFileOrder)
{
    // The same element goes into the title page and the script, so both readers are held to one
    // rule for joining runs.
    const QByteArray xml = QByteArray("<FinalDraft><TitlePage><Content><Paragraph Type=\"Title\">") + GetParam().text
                           + "</Paragraph></Content></TitlePage><Content><Paragraph Type=\"Action\">" + GetParam().text
                           + "</Paragraph></Content></FinalDraft>";
    const FdxImportReview read = FdxCodec::decodeWithReview(xml);
    // One block, not two: the title page's paragraph must not leak into the script.
    ASSERT_EQ(read.document.blocks.size(), 1);
    EXPECT_EQ(read.document.blocks[0].text, GetParam().expected);
    // The title is trimmed and absent when nothing remains, while a block's text keeps its blanks.
    // The single blank thus reads as " " in the script and as no title.
    EXPECT_EQ(FdxCodec::titlePageOf(xml).title, GetParam().expected.trimmed().isEmpty() ? std::nullopt : std::optional(GetParam().expected.trimmed()));
}

// A blank run is dropped when the Text holds other runs, as after the comment, but kept when it is
// the only one. Nested Text elements join in file order, so t, inner and u give "tinneru". A line
// end of CR and LF arrives as LF, as XML prescribes.
INSTANTIATE_TEST_SUITE_P(Runs, FdxParagraphText, testing::Values(
    FdxTextCase{"one_run", "<Text>Rain &amp; wind.</Text>", QStringLiteral("Rain & wind.")},
    FdxTextCase{"one_blank", "<Text> </Text>", QStringLiteral(" ")},
    FdxTextCase{"empty", "<Text></Text>", QString()},
    FdxTextCase{"styled_middle", "<Text>a<Style>b</Style>c</Text>", QStringLiteral("abc")},
    FdxTextCase{"blank_after_a_comment", "<Text>abc<!-- note --> </Text>", QStringLiteral("abc")},
    FdxTextCase{"split_by_a_comment", "<Text>abc<!-- note -->def</Text>", QStringLiteral("abcdef")},
    FdxTextCase{"cdata_between", "<Text>x<![CDATA[<y>]]>z</Text>", QStringLiteral("x<y>z")},
    FdxTextCase{"blank_after_a_style", "<Text>a<Style>b</Style> </Text>", QStringLiteral("ab")},
    FdxTextCase{"several_texts", "<Text>Split </Text><Text><Style>over</Style></Text><Text> three</Text>", QStringLiteral("Split over three")},
    FdxTextCase{"text_in_text", "<Text>t<Text>inner</Text>u</Text>", QStringLiteral("tinneru")},
    FdxTextCase{"line_ends", "<Text>one\r\ntwo</Text>", QStringLiteral("one\ntwo")}),
    [](const auto &info) { return std::string(info.param.name); });

// Cues and transitions repeat word for word: each still reads as its own file has it, the empty
// one included, however many before it were alike or began alike.
TEST(FdxCodec, RepeatedCuesReadAsWritten)
{
    // ANNA comes three times, ANNABEL extends it and ANN is a shorter start of it, so a reader
    // that reuses earlier texts must compare both length and content.
    const QStringList cues{"ANNA", "ANNABEL", "ANNA", "", "ANNA (V.O.)", "ANNA", "ANN"};
    QByteArray xml = "<FinalDraft><Content>";
    for (const QString &cue : cues)
        xml += "<Paragraph Type=\"Character\"><Text>" + cue.toUtf8() + "</Text></Paragraph><Paragraph Type=\"Transition\"><Text>"
               + cue.toUtf8() + " TO:</Text></Paragraph>";
    xml += "</Content></FinalDraft>";
    QStringList read;
    for (const ScriptBlock &block : FdxCodec::decodeWithReview(xml).document.blocks)
        read << block.text;
    // Seven cues with a transition each give 14 texts. Behind the empty cue the transition is "
    // TO:", whose leading blank must survive.
    QStringList expected;
    for (const QString &cue : cues)
        expected << cue << cue + QStringLiteral(" TO:");
    EXPECT_EQ(read, expected);
}

TEST(FdxCodec, AStageElementMakesAStagePlay)
{
    // One Song is enough to make the whole file a stage play. The scene heading before it keeps
    // its type rather than turning into a stage scene.
    const FdxImportReview read = FdxCodec::decodeWithReview(
        R"(<FinalDraft><Content><Paragraph Type="Scene Heading"><Text>INT. A</Text></Paragraph><Paragraph Type="Song"><Text>La</Text></Paragraph></Content></FinalDraft>)");
    EXPECT_EQ(read.document.profile, Profile::stage);
    EXPECT_EQ(read.document.blocks[0].type, Type::sceneHeading);
    EXPECT_EQ(FdxCodec::titlePageOf(FdxCodec::encodeWithWarnings(ScriptDocument{}, ScreenplayTitlePageData{.title = QStringLiteral(" The Flood ")}).xml.toUtf8()).title,
              QStringLiteral("The Flood"));
}

TEST(FdxCodec, RefusesFilesThatAreNoSafeXml)
{
    QByteArray deep;
    for (int i = 0; i < 400; ++i)
        deep += "<a>";
    // The input with a document type is otherwise well-formed and defines the entity it uses, so
    // it is refused for the declaration and not for its syntax.
    for (const QByteArray &bad : {QByteArray("<FinalDraft><Content>"), QByteArray("not xml at all"),
                                  QByteArray(R"(<!DOCTYPE x [<!ENTITY e "boom">]><FinalDraft>&e;</FinalDraft>)"), deep}) {
        EXPECT_THROW((void)FdxCodec::decodeWithReview(bad), ScriptFileError) << bad.left(40).toStdString();
    }
    try {
        (void)FdxCodec::decodeWithReview("<FinalDraft>");
    } catch (const ScriptFileError &error) {
        // Only the start of the message is compared, leaving the detail behind it free to vary.
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("not well-formed XML"))) << error.what();
    }
}

// Puts id, type and text into one line per block, so a failed comparison shows them together.
// Metadata is not part of it.
QStringList fileShape(const ScriptDocument &document)
{
    QStringList list;
    for (const ScriptBlock &each : document.blocks)
        list << each.id + u'|' + elementTypeName(each.type) + u'|' + each.text;
    return list;
}

TEST(DocxScreenplayCodec, ReadsBackWhatItWroteByStyle)
{
    ScriptDocument script = everyType(Profile::screen);
    // Two more blocks follow the twelve types: one with a line break inside, and one of blanks
    // only, which does not come back.
    script.blocks.push_back(fileBlock(QStringLiteral("br"), Type::action, QStringLiteral("Line one\nline two")));
    script.blocks.push_back(fileBlock(QStringLiteral("blank"), Type::dialogue, QStringLiteral("   ")));
    const QByteArray bytes = DocxScreenplayCodec::encode(script, QStringLiteral("Tom's \"Flood\" & <Rain>"));
    const QStringList read = fileShape(DocxScreenplayCodec::decode(bytes));
    ASSERT_EQ(read.size(), 13);   // the blank dialogue gives nothing
    const QString suffix = QStringLiteral(" & <more>");
    // The ids are counted afresh on reading, since the Word file does not bring back b0 and its
    // followers.
    EXPECT_EQ(read[0], "docx-1|sceneHeading|Text of sceneHeading" + suffix);
    EXPECT_EQ(read[1], "docx-2|action|Text of action" + suffix);
    EXPECT_EQ(read[2], "docx-3|character|Text of character" + suffix);
    EXPECT_EQ(read[3], "docx-4|dialogue|Text of dialogue" + suffix);
    EXPECT_EQ(read[4], "docx-5|parenthetical|Text of parenthetical" + suffix);
    EXPECT_EQ(read[5], "docx-6|transition|Text of transition" + suffix);
    // The file has six styles for twelve types, so the remaining six types all read back as
    // action.
    for (int i = 6; i < 12; ++i)
        EXPECT_TRUE(read[i].contains(QStringLiteral("|action|"))) << read[i].toStdString();
    EXPECT_EQ(read[12], QStringLiteral("docx-13|action|Line one\nline two"));

    const auto entries = exporter::testing_zip::readZip(bytes);
    QStringList names;
    for (const auto &entry : entries)
        names << entry.name;
    // The order of the parts is compared as well, and the checks by index below depend on it: 0 is
    // the content types, 3 the document, 5 the core properties.
    EXPECT_EQ(names, (QStringList{"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml",
                                   "word/styles.xml", "docProps/core.xml"}));
    for (const auto &entry : entries)
        if (const auto failure = xmllintFails(entry.content); failure && !failure->isEmpty())
            ADD_FAILURE() << entry.name.toStdString() << ": " << failure->toStdString();
    // The title is stored in the core properties. Quotation marks, ampersand and angle brackets
    // are escaped there, while the apostrophe stays as it is.
    EXPECT_TRUE(entries[5].content.contains("Tom's &quot;Flood&quot; &amp; &lt;Rain&gt;"));
    // The line feed inside a block is written as a Word break, which is how it reads back as one
    // block and not two.
    EXPECT_TRUE(entries[3].content.contains("<w:br/>"));
    EXPECT_TRUE(entries[0].content.contains("/word/styles.xml"));
}

TEST(DocxScreenplayCodec, TakesTypesFromWordsOwnStylesAndHeadingText)
{
    // A heading style makes a scene heading of any text, and without a style a start such as
    // "EXT." does, but "Interior" does not. DialogueCue is a character although its name begins
    // like Dialogue. The paragraphs with just a tab or blanks give no block and use up no number,
    // so "Go on." is docx-6. Deleted text is left out.
    const QByteArray xml = R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>The Farm</w:t></w:r></w:p>
<w:p><w:r><w:t>EXT. ROAD - DAY</w:t></w:r></w:p>
<w:p><w:r><w:t>Interior of the barn.</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="DialogueCue"/></w:pPr><w:r><w:t>MARA</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Cue"/></w:pPr><w:r><w:t>TOM</w:t></w:r></w:p>
<w:p><w:r><w:tab/></w:r></w:p>
<w:p><w:r><w:t xml:space="preserve">  </w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Dialogue"/></w:pPr><w:r><w:t>Go</w:t></w:r><w:r><w:t xml:space="preserve"> on.</w:t></w:r><w:r><w:delText>gone</w:delText></w:r></w:p>
</w:body></w:document>)";
    EXPECT_EQ(fileShape(DocxScreenplayCodec::decodeXml(xml)),
              (QStringList{"docx-1|sceneHeading|The Farm", "docx-2|sceneHeading|EXT. ROAD - DAY", "docx-3|action|Interior of the barn.",
                           "docx-4|character|MARA", "docx-5|character|TOM", "docx-6|dialogue|Go on."}));
    // An empty script must make a package that can still be read, and reading it must not invent a
    // blank block.
    const ScriptDocument empty = DocxScreenplayCodec::decode(DocxScreenplayCodec::encode(ScriptDocument{}, QString()));
    EXPECT_TRUE(empty.blocks.isEmpty());
}

TEST(DocxScreenplayCodec, RefusesFilesThatAreNoWordDocumentWithTheirReason)
{
    // Turns the outcome into a string that can be compared: the message of the refusal, or "read"
    // if nothing was thrown. An exception of another type is not caught and fails the test.
    const auto reason = [](const QByteArray &bytes) -> std::string {
        try {
            (void)DocxScreenplayCodec::decode(bytes);
        } catch (const ScriptFileError &error) {
            return error.what();
        }
        return "read";
    };
    EXPECT_EQ(reason("plain text, no archive"), "this is not a Word document (not a ZIP archive)");
    // Wraps the given bytes as the document part of a valid archive, so that what is refused is
    // the part's content and not the package.
    const auto package = [](const QByteArray &document) {
        const std::vector<exporter::ZipEntry> entries{{QStringLiteral("word/document.xml"), document}};
        return exporter::encodeZip(entries);
    };
    // 80 MB of zeros packs into a few kilobytes.
    EXPECT_EQ(reason(package(QByteArray(80 * 1024 * 1024, ' '))), "the Word document's text is larger than 64 MB");
    // The bytes FF, FE and FD never occur in UTF-8. The tags around them are balanced, which
    // leaves the encoding as the cause.
    EXPECT_EQ(reason(package("<w:document>\xff\xfe\xfd</w:document>")), "the Word document's text is not valid UTF-8");
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // message begins with these words.
    EXPECT_EQ(reason(package("<w:document><w:p>")).rfind("not well-formed XML", 0), 0u);
    // One byte in the middle is inverted and the last 30 are cut off, which takes away the 22-byte
    // end record that a ZIP reader looks for first.
    QByteArray damaged = package("<w:document/>");
    damaged[damaged.size() / 2] = char(~damaged[damaged.size() / 2]);
    damaged.truncate(damaged.size() - 30);
    // Which reason is given depends on where the damage is noticed first, so the test asks only
    // that the file is refused.
    EXPECT_NE(reason(damaged), "read");
    // A package without a document part is an empty script.
    const std::vector<exporter::ZipEntry> other{{QStringLiteral("word/other.xml"), QByteArray("<x/>")}};
    EXPECT_TRUE(DocxScreenplayCodec::decode(exporter::encodeZip(other)).blocks.isEmpty());
}

TEST(DocxScreenplayCodec, LibreOfficeOpensItWithItsSixStyles)
{
    // Holds the script, LibreOffice's own profile and the converted file, and all of it is removed
    // when the test ends.
    QTemporaryDir folder;
    const QString docx = folder.filePath(QStringLiteral("script.docx"));
    QFile file(docx);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DocxScreenplayCodec::encode(everyType(Profile::screen), QStringLiteral("Pilot")));
    // Closed before the conversion starts, so that LibreOffice finds the whole file on disk.
    file.close();
    // With a user profile of its own the run does not touch the user's settings and is not handed
    // over to a LibreOffice that is already open.
    const auto failure = brevadine::file_checks::toolFails(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")), QStringLiteral("--headless"),
         QStringLiteral("--convert-to"), QStringLiteral("fodt"), QStringLiteral("--outdir"), folder.path(), docx});
    // No value means the tool could not be found, which skips the test. Any other outcome goes on
    // to look for the converted file.
    if (!failure)
        GTEST_SKIP() << "LibreOffice is not installed";
    QFile converted(folder.filePath(QStringLiteral("script.fodt")));
    // The conversion is judged by whether its output exists, and what the tool reported is printed
    // if it does not.
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << failure->toStdString();
    const QString flat = QString::fromUtf8(converted.readAll());
    // The flat ODF file encodes a blank in a style's name as _20_, so "Scene Heading" has to be
    // looked for as Scene_20_Heading.
    for (const char *style : {"Action", "Scene_20_Heading", "Character", "Parenthetical", "Dialogue", "Transition"})
        EXPECT_TRUE(flat.contains(QStringLiteral("style:name=\"%1\"").arg(QLatin1String(style)))) << style;
    EXPECT_TRUE(flat.contains(QStringLiteral("Text of dialogue")));
}

} // namespace
} // namespace brevadine::screenplay
