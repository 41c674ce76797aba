// tests/import/outside_files_test.cpp: files written by LibreOffice and by pandoc (see
// fixtures/README.md) import with every word of the body once, in order, with its formatting.
// Each scene is shown as its title, then its text with <b>, <i>, <u> and <s> around styled runs,
// a footnote's note in braces after its mark and a list item's list in brackets before its line end.
#include "import/docx/docx_parser.h"
#include "import/markdown/markdown_parser.h"
#include "import/rtf/rtf_to_rich.h"
#include "import/scrivener/scrivener_parser.h"

#include "tests/support/qt_printers.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brevadine::importer {
namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(BREVADINE_IMPORT_FIXTURES "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString shown(const QString &deltaJson)
{
    QString out;
    for (const nlohmann::json &op : nlohmann::json::parse(deltaJson.toStdString())) {
        QString text = QString::fromStdString(op.at("insert").get<std::string>());
        const nlohmann::json attributes = op.value("attributes", nlohmann::json::object());
        for (const char *key : {"strike", "underline", "italic", "bold"})
            if (attributes.contains(key))
                text = QStringLiteral("<%1>%2</%1>").arg(QChar::fromLatin1(key[0]), text);
        if (attributes.contains("footnote"))
            text += QStringLiteral("{%1}").arg(QString::fromStdString(attributes.at("footnote").get<std::string>()));
        if (attributes.contains("list"))
            text.prepend(QStringLiteral("[%1]").arg(QString::fromStdString(attributes.at("list").get<std::string>())));
        out += text;
    }
    // Neighbouring runs of one style read as one.
    for (const char *tag : {"b", "i", "u", "s"})
        out.replace(QStringLiteral("</%1><%1>").arg(QLatin1String(tag)), QString());
    return out;
}

using Scenes = std::vector<QString>;

Scenes docxScenes(const char *name)
{
    Scenes scenes;
    for (const DocxSection &section : DocxParser::parse(fixture(name)))
        scenes.push_back(section.title + u'|' + shown(section.deltaJson));
    return scenes;
}

Scenes markdownScenes(const char *name)
{
    Scenes scenes;
    for (const ParsedSection &section : MarkdownParser::parseFile(QString::fromUtf8(fixture(name)), QStringLiteral("story")))
        scenes.push_back(section.title + u'|' + shown(MarkdownParser::toRichDelta(section.text)));
    return scenes;
}

Scenes rtfScenes(const char *name)
{
    return {shown(RtfToRich::convert(fixture(name)))};
}

// A project folder's draft, front matter and research, each document as its chapter (or
// place), title, text and then the notes its scene keeps.
Scenes scrivenerScenes(const char *folder)
{
    const std::optional<ScrivenerProject> project =
        ScrivenerParser::parseDirectory(QStringLiteral(BREVADINE_IMPORT_FIXTURES "/") + QString::fromLatin1(folder));
    if (!project)
        return {};
    Scenes scenes;
    const auto add = [&](const QString &place, const ScrivenerScene &scene) {
        scenes.push_back(place + u'/' + scene.title + u'|' + shown(scene.content) + u'|' + scene.sceneNotes().value_or(QString()));
    };
    for (const ScrivenerChapter &chapter : project->chapters)
        for (const ScrivenerScene &scene : chapter.scenes)
            add(chapter.title, scene);
    for (const ScrivenerScene &page : project->frontMatter)
        add(QStringLiteral("front matter"), page);
    for (const ScrivenerScene &document : project->research)
        add(QStringLiteral("research"), document);
    return scenes;
}

struct OutsideFileCase
{
    const char *name;
    std::function<Scenes()> read;
    Scenes expected;
};

class OutsideFileTest : public ::testing::TestWithParam<OutsideFileCase> {};

TEST_P(OutsideFileTest, KeepsEveryWordOnceInOrderWithItsFormatting)
{
    const Scenes scenes = GetParam().read();
    ASSERT_EQ(scenes.size(), GetParam().expected.size()) << ::testing::PrintToString(scenes);
    for (std::size_t i = 0; i < scenes.size(); ++i)
        EXPECT_EQ(scenes[i], GetParam().expected[i]) << "scene " << i;
}

// The story's body as LibreOffice keeps it: the header, the footer and the deleted words are not
// part of it; styles' bold, italic and underline are.
const QString kArrival = QStringLiteral(
    "Mara reached the <b>old</b> pier at <i>dusk</i> and <u>waited</u> there.\n"
    "She felt <b>brave</b>, <i>calm</i> and <u>ready</u>.\n"
    "<b>Nobody answered.</b>\n"
    "Name:\tMara\tAge:\tthirty\n"
    "The lighthouse*{Built in 1887 of granite.} stood over the bay.\n"
    "Ship\tCargo\n"
    "Aurora\tSalt\n"
    "She said nothing at first.\n");
const QString kLetter = QStringLiteral(
    "\u201cIt\u2019s late,\u201d he said \u2014 twice \u2013 and \u2018smiled\u2019.\n"
    "Caf\u00e9 na\u00efve \u0141\u00f3d\u017a \u00c6r\u00f8sk\u00f8bing \U0001F30A\u2693 done.\n"
    "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d9\u05e4\u05d4\n"
    "The end.\n");

// pandoc has no header, footer, tracked deletion or styled spans to write, and no tabs.
const QString kPandocArrival = QStringLiteral(
    "Mara reached the <b>old</b> pier at <i>dusk</i> and <u>waited</u> there.\n"
    "She felt <b>brave</b>, <i>calm</i> and <u>ready</u>, though the wind off the water had been rising since noon and "
    "<i>nobody on the quay would meet her eye</i> for long.\n"
    "Name: Mara Age: thirty\n"
    "The lighthouse*{Built in 1887 of granite.} stood over the bay.\n"
    "Ship\tCargo\n"
    "Aurora\tSalt\n"
    "She said nothing at first.\n");

INSTANTIATE_TEST_SUITE_P(OutsideFiles, OutsideFileTest, ::testing::Values(
    OutsideFileCase{"LibreOfficeDocx", [] { return docxScenes("libreoffice_story.docx"); },
                    {QStringLiteral("The Harbour|\n"), QStringLiteral("Arrival|") + kArrival, QStringLiteral("The Letter|") + kLetter}},
    OutsideFileCase{"PandocDocx", [] { return docxScenes("pandoc_story.docx"); },
                    {QStringLiteral("The Harbour|\n"), QStringLiteral("Arrival|") + kPandocArrival, QStringLiteral("The Letter|") + kLetter}},
    // pandoc writes an empty paragraph after a table.
    OutsideFileCase{"PandocRtf", [] { return rtfScenes("pandoc_story.rtf"); },
                    {QStringLiteral("<b>The Harbour</b>\n<b>Arrival</b>\n") + QString(kPandocArrival).replace("Salt\n", "Salt\n\n")
                     + QStringLiteral("<b>The Letter</b>\n") + kLetter}},
    // CommonMark has none of pandoc's own extensions (underline and direction spans, footnotes,
    // fenced divs, smart punctuation, simple tables): their text stays as written, no word lost.
    OutsideFileCase{"PandocMarkdown", [] { return markdownScenes("pandoc_story.md"); },
                    {QStringLiteral("The Harbour|\n"),
                     QStringLiteral("Arrival|Mara reached the <b>old</b> pier at <i>dusk</i> and [waited]{.underline} there.\n"
                                    "She felt <b>brave</b>, <i>calm</i> and [ready]{.underline}, though the wind off the water had been "
                                    "rising since noon and <i>nobody on the quay would meet her eye</i> for long.\n"
                                    "Name: Mara Age: thirty\n"
                                    "The lighthouse[^1] stood over the bay.\n"
                                    "Ship     Cargo\n"
                                    "Aurora   Salt\n"
                                    "She said nothing at first.\n"),
                     QStringLiteral("The Letter|\"It's late,\" he said --- twice -- and 'smiled'.\n"
                                    "Caf\u00e9 na\u00efve \u0141\u00f3d\u017a \u00c6r\u00f8sk\u00f8bing \U0001F30A\u2693 done.\n"
                                    "::: {dir=\"rtl\"} \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d9\u05e4\u05d4 :::\n"
                                    "The end.\n"
                                    "[^1]: Built in 1887 of granite.\n")}},
    // A book's apparatus as LibreOffice writes it: its contents (a content control holding a
    // field), chapters numbered through the heading styles, a numbered list of two levels and a
    // bullet, a text box anchored at the start of a paragraph, and a table of figures and an
    // index (fields of page numbers; their titles are plain paragraphs and stay).
    OutsideFileCase{"LibreOfficeNumberedBookDocx", [] { return docxScenes("libreoffice_numbered_book.docx"); },
                    {QStringLiteral("Chapter 1: The Harbour|The quay was quiet. Gulls waited on the posts.\n"
                                    "Tide table: high water at six.\n"
                                    "She packed:\n"
                                    "1. Rope\n2. Sail\na) spare canvas\n3. Lamp\nbread[bullet]\n"),
                     QStringLiteral("1.1. Arrival|Mara stepped ashore.\n"),
                     QStringLiteral("Chapter 2: The Storm|Rain came at night over the harbour.\nFigures\nIndex\n")}},
    // Projects as Scrivener 3 and Scrivener 2 keep them on disk (see fixtures/README.md): the
    // trash stays behind, each document's synopsis, notes and comments go to its scene's notes (a
    // linked footnote to the editor's footnote after the words it was made on), and the
    // chapter folder's own text (an epigraph) is a scene before the chapter's documents.
    OutsideFileCase{"ScrivenerThreeFolder", [] { return scrivenerScenes("Harbour.scriv"); },
                    {QStringLiteral("The Harbour/The Harbour|<i>Every harbour keeps a secret.</i>\n|"),
                     QStringLiteral("The Harbour/Dock|The boat came in at dawn, and <i>the gulls</i> rose off the posts.\n"
                                    "Mara stood on the quay.\n|Mara arrives before the storm.\n\n"
                                    "Check the tide tables for March.\nKeep the Aurora out of sight until chapter two."),
                     QStringLiteral("The Harbour/The Inn|The inn was warm. The fire had burned since noon*{Lit at noon by the landlord.}.\n|"
                                    "Who owns the inn? Decide before revising.\n\n"
                                    "Comment on \"warm\": Too cosy for the mood?\nComment: Rename the landlord."),
                     QStringLiteral("The Harbour/Night Watch|Lanterns swung in the wind.\n|"),
                     QStringLiteral("research/Tides|Spring tides run highest after the full moon.\n|")}},
    OutsideFileCase{"ScrivenerTwoFolder", [] { return scrivenerScenes("Lighthouse.scriv"); },
                    {QStringLiteral("The Light/Keeper|The keeper climbed the <b>hundred</b> steps.\nThe lamp was cold.\n|"
                                    "The keeper finds the lamp out.\n\nCount the steps: a hundred, or a hundred and twelve?"),
                     QStringLiteral("The Light/The Map|The map showed the reef.\n\nNobody had charted it since.\n|"
                                    "Draw the reef before chapter two.\n\nThe sketch of the reef:"),
                     QStringLiteral("research/Lamps|Oil lamps burned colza before paraffin.\n|")}},
    OutsideFileCase{"LibreOfficeRtf", [] { return rtfScenes("libreoffice_story.rtf"); },
                    {QStringLiteral("<b>The Harbour</b>\n<b>Arrival</b>\n") + kArrival + QStringLiteral("<b>The Letter</b>\n") + kLetter}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::importer
