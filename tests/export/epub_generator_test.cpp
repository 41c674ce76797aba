// tests/export/epub_generator_test.cpp: the EPUB package read back as a reading system reads it
// (container, package document, manifest, spine, navigation, every page parsed as XML), the
// pages of the fixture book, the rich-text markup, the run-in opening and the stylesheet.
#include "export/epub/epub_css.h"
#include "export/epub/epub_generator.h"
#include "export/epub/epub_xhtml.h"

#include "tests/export/prose_book_fixture.h"
#include "tests/export/xml_reading.h"
#include "tests/export/zip_reading.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/file_checks.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace brevadine::exporter {
namespace {

using testing_book::fixtureBook;
using testing_book::manyChapters;
using testing_book::tinyPng;
using testing_support::PrintTo;
using testing_xml::parseXml;
using testing_xml::XmlNode;
using testing_zip::readZip;

// Wraps a book in the input the generator takes, with a PNG cover and a fixed modification time,
// so two runs over the same book get the same input. The content comes in by value and is moved
// on, so a test can pass a temporary or keep its own copy, change it and generate again.
EpubInput epubOf(ProseBookInput content)
{
    EpubInput input;
    input.content = std::move(content);
    input.coverImage = tinyPng();
    input.coverMediaType = QStringLiteral("image/png");
    // The fraction matters: the metadata test expects dcterms:modified to read
    // 2026-03-04T05:06:07Z, so this value also proves that the milliseconds are dropped.
    input.modifiedAt = protocol::Timestamp::parse(u"2026-03-04T05:06:07.891Z");
    return input;
}

// Two views of one archive. The entries keep the archive's order, compression methods and any
// repeated names; the map gives lookup by name, and for a repeated name it holds the content of
// the last entry. Checks on order or duplicates therefore have to go through the entries.
struct Package
{
    std::vector<testing_zip::ReadEntry> entries;
    std::map<QString, QByteArray> files;

    explicit Package(const QByteArray &bytes) : entries(readZip(bytes))
    {
        for (const auto &entry : entries)
            files[entry.name] = entry.content;
    }
    // A name that is not in the archive reads as an empty string, so a test that expects some text
    // fails there while a test that expects its absence passes. Tests that need the file itself go
    // through files.at, which throws for a missing name.
    [[nodiscard]] QString text(const QString &name) const
    {
        const auto it = files.find(name);
        return it == files.end() ? QString() : QString::fromUtf8(it->second);
    }
    // Names come back in archive order with repeats kept, so comparing them with a list pins both
    // the set of files and their sequence.
    [[nodiscard]] std::vector<QString> names() const
    {
        std::vector<QString> names;
        for (const auto &entry : entries)
            names.push_back(entry.name);
        return names;
    }
};

// What a reading system checks before it opens anything: the mimetype entry first and stored,
// the container naming the package document, every manifest item present (and every file in
// the manifest), the spine naming manifest items, the navigation linking to real pages, and
// every XML file well-formed. Returns the spine's idrefs.
std::vector<QString> checkPackage(const Package &package)
{
    EXPECT_FALSE(package.entries.empty());
    // An EXPECT lets the function run on, and the next lines read entries[0], so an empty archive
    // has to leave here. ASSERT is no option, because it needs a function that returns void.
    if (package.entries.empty())
        return {};
    EXPECT_EQ(package.entries[0].name, QStringLiteral("mimetype"));
    // The EPUB container format wants this entry first and uncompressed, so that a reader can
    // recognise the file type from the leading bytes without inflating anything.
    EXPECT_EQ(package.entries[0].method, ZIP_CM_STORE);
    EXPECT_EQ(package.entries[0].content, QByteArray("application/epub+zip"));
    std::set<QString> seen;
    for (const auto &entry : package.entries) {
        // insert reports false for a name already seen. The test runs over the entries because the
        // files map would silently merge two entries of the same name.
        EXPECT_TRUE(seen.insert(entry.name).second) << entry.name.toStdString();
        // A trailing slash marks a directory entry in a zip; the package should hold files alone.
        EXPECT_FALSE(entry.name.endsWith(u'/'));
        if (entry.name != u"mimetype") {
            EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name.toStdString();
        }
        if (entry.name.endsWith(u".xml") || entry.name.endsWith(u".xhtml") || entry.name.endsWith(u".opf")) {
            EXPECT_FALSE(entry.content.startsWith("\xEF\xBB\xBF")) << "byte-order mark in " << entry.name.toStdString();
            EXPECT_TRUE(entry.content.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << entry.name.toStdString();
            if (entry.name.endsWith(u".xhtml")) {
                // 39 is the length of the XML declaration checked above with its line break: 38
                // characters plus the newline. The doctype must follow directly, so a change to
                // the declaration's text means changing this offset too.
                EXPECT_TRUE(entry.content.mid(39).startsWith("<!DOCTYPE html>\n")) << entry.name.toStdString();
            }
            EXPECT_NE(parseXml(entry.content, entry.name), nullptr);
        }
    }

    // From here on the walk goes as a reader's does: container to package document, then manifest,
    // spine and navigation. A missing file makes at() throw, which ends the running test as a
    // failure.
    const auto container = parseXml(package.files.at(QStringLiteral("META-INF/container.xml")));
    const auto rootfiles = container->all(QStringLiteral("rootfile"));
    EXPECT_EQ(rootfiles.size(), 1u);
    // This path counts from the archive's root, whereas the hrefs inside the package document
    // count from its own folder. That is why OEBPS/ is put in front of each href below.
    EXPECT_EQ(rootfiles.at(0)->attribute(QStringLiteral("full-path")), QStringLiteral("OEBPS/content.opf"));
    const auto opf = parseXml(package.files.at(QStringLiteral("OEBPS/content.opf")));
    EXPECT_EQ(opf->namespaceUri, QStringLiteral("http://www.idpf.org/2007/opf"));

    std::map<QString, QString> hrefById;
    std::set<QString> manifestFiles;
    QString navHref;
    for (const XmlNode *item : opf->all(QStringLiteral("item"))) {
        const QString href = item->attribute(QStringLiteral("href"));
        // emplace keeps the first href and reports false when an id repeats, so duplicate manifest
        // ids fail here and do not overwrite one another.
        EXPECT_TRUE(hrefById.emplace(item->attribute(QStringLiteral("id")), href).second);
        EXPECT_TRUE(package.files.contains(QLatin1String("OEBPS/") + href)) << href.toStdString();
        manifestFiles.insert(QLatin1String("OEBPS/") + href);
        // The whole attribute value is compared, so an item whose properties list nav along with
        // another word would not be found, and the nav.xhtml check further down would fail.
        if (item->attribute(QStringLiteral("properties")) == u"nav")
            navHref = href;
    }
    // The reverse direction: a file that was packed but not declared. The package document is left
    // out because it does not list itself, and the mimetype and META-INF entries fall outside the
    // prefix.
    for (const auto &entry : package.entries) {
        if (entry.name.startsWith(u"OEBPS/") && entry.name != u"OEBPS/content.opf") {
            EXPECT_TRUE(manifestFiles.contains(entry.name)) << entry.name.toStdString() << " is not in the manifest";
        }
    }
    std::vector<QString> spine;
    // The idrefs are collected in document order, since that order is the reading order the
    // callers compare against.
    for (const XmlNode *itemref : opf->all(QStringLiteral("itemref"))) {
        const QString idref = itemref->attribute(QStringLiteral("idref"));
        EXPECT_TRUE(hrefById.contains(idref)) << idref.toStdString();
        spine.push_back(idref);
    }
    EXPECT_EQ(navHref, QStringLiteral("nav.xhtml"));
    // The navigation page is declared in the manifest but must stay out of the reading order. This
    // relies on its manifest id being nav if it were ever added to the spine.
    EXPECT_EQ(std::ranges::count(spine, QStringLiteral("nav")), 0);
    const auto nav = parseXml(package.files.at(QStringLiteral("OEBPS/nav.xhtml")));
    std::vector<QString> linked;
    for (const XmlNode *link : nav->all(QStringLiteral("a")))
        linked.push_back(link->attribute(QStringLiteral("href")));
    std::vector<QString> spineHrefs;
    // An idref without a manifest item was reported above; operator[] yields an empty href for it,
    // so the lists below differ and the walk still finishes.
    for (const QString &id : spine)
        spineHrefs.push_back(hrefById[id]);
    // Each a element of the navigation page counts, so adding a second list of links there, or
    // linking into the middle of a page, would break this equality.
    EXPECT_EQ(linked, spineHrefs) << "the navigation lists the spine's pages in its order";
    return spine;
}

TEST(EpubGenerator, FixtureBookIsAWholePackageInReadingOrder)
{
    const Package package(EpubGenerator::generate(epubOf(fixtureBook())));
    const std::vector<QString> spine = checkPackage(package);
    // Part pages are numbered by appearance, not by part. The part labelled Part P opens twice, as
    // pt01 before the first chapter and as pt02 before the third, while chapter numbers run on
    // across the parts.
    const std::vector<QString> expectedSpine{"cover", "fm0", "fm1", "pt01", "ch01", "ch02", "pt02", "ch03", "pt03", "ch04", "bm0"};
    EXPECT_EQ(spine, expectedSpine);
    // This pins the write order as well as the names: mimetype first, the stylesheet and images
    // before the pages, and the navigation and package document last.
    const std::vector<QString> expectedNames{
        "mimetype", "META-INF/container.xml", "OEBPS/css/styles.css", "OEBPS/images/cover.png", "OEBPS/cover.xhtml",
        "OEBPS/front_matter_0.xhtml", "OEBPS/front_matter_1.xhtml", "OEBPS/part_01.xhtml", "OEBPS/chapter_01.xhtml",
        "OEBPS/chapter_02.xhtml", "OEBPS/part_02.xhtml", "OEBPS/chapter_03.xhtml", "OEBPS/part_03.xhtml", "OEBPS/chapter_04.xhtml",
        "OEBPS/back_matter_0.xhtml", "OEBPS/nav.xhtml", "OEBPS/content.opf"};
    EXPECT_EQ(package.names(), expectedNames);
    EXPECT_EQ(package.files.at(QStringLiteral("OEBPS/images/cover.png")), tinyPng());
    // The equality holds as long as the fixture book's format gives the same stylesheet as a
    // default FormatSpec; a format change in the fixture has to be carried over here.
    EXPECT_EQ(package.text(QStringLiteral("OEBPS/css/styles.css")), formatCss(FormatSpec{}));

    const auto nav = parseXml(package.files.at(QStringLiteral("OEBPS/nav.xhtml")));
    std::vector<QString> labels;
    for (const XmlNode *link : nav->all(QStringLiteral("a")))
        labels.push_back(link->allText());
    const std::vector<QString> expectedLabels{"Cover", "Title Page", "Copyright", "Part P", "Arrival", "Between", "Part P", "Coda",
                                              "Part Q", "Dénouement", "About Ada"};
    EXPECT_EQ(labels, expectedLabels);
    // Three strong elements for the three part pages, so a part that opens twice is counted twice.
    EXPECT_EQ(nav->all(QStringLiteral("strong")).size(), 3u) << "part entries are strong, chapters flat";
    // Both pages belong to the same part, so their text must match to the character. Putting a
    // running number or a page id into the part page would break this.
    EXPECT_EQ(package.text(QStringLiteral("OEBPS/part_01.xhtml")), package.text(QStringLiteral("OEBPS/part_02.xhtml")));
    EXPECT_TRUE(package.text(QStringLiteral("OEBPS/part_01.xhtml")).contains(u"<p class=\"front-title\">The &lt;first&gt;</p>"));
    EXPECT_FALSE(package.text(QStringLiteral("OEBPS/part_03.xhtml")).contains(u"front-title"));
    // The page's title element carries the key titlePage, while the navigation shows the readable
    // label Title Page for the same page.
    EXPECT_TRUE(package.text(QStringLiteral("OEBPS/front_matter_0.xhtml")).contains(u"<title>titlePage</title>"))
        << package.text(QStringLiteral("OEBPS/front_matter_0.xhtml")).toStdString();
}

TEST(EpubGenerator, PackageDocumentMetadata)
{
    const Package package(EpubGenerator::generate(epubOf(fixtureBook())));
    const QString opf = package.text(QStringLiteral("OEBPS/content.opf"));
    // Each line is searched for with its four-space indent and both line breaks, so it must stand
    // alone and complete. An added attribute or a different indent fails, even if the value is
    // right.
    for (const char *line : {R"(<dc:identifier id="book-id">urn:uuid:00000000-0000-4000-8000-000000000001</dc:identifier>)",
                             "<dc:identifier>urn:isbn:9780306406157</dc:identifier>",
                             R"(<dc:title id="main-title">Tom &amp; Jerry's &lt;Best&gt;</dc:title>)",
                             R"(<dc:title id="sub-title">A &quot;Tale&quot;</dc:title>)",
                             R"(<meta refines="#sub-title" property="display-seq">2</meta>)",
                             R"(<dc:creator id="creator">Ada Quill</dc:creator>)",
                             R"(<meta refines="#creator" property="role" scheme="marc:relators">aut</meta>)",
                             "<dc:language>en</dc:language>", "<dc:description>Cats &amp; mice</dc:description>",
                             "<dc:subject>Comedy</dc:subject>", "<dc:date>2024</dc:date>",
                             R"(<meta property="dcterms:modified">2026-03-04T05:06:07Z</meta>)",
                             R"(<item id="cover-img" href="images/cover.png" media-type="image/png" properties="cover-image"/>)"})
        EXPECT_TRUE(opf.contains(QLatin1String("\n    ") + QString::fromUtf8(line) + u'\n')) << line;
    // In the spine, a toc attribute would name an EPUB 2 NCX file, and this package has its
    // navigation in nav.xhtml.
    EXPECT_FALSE(opf.contains(u"toc=")) << "no NCX";
    const QString cover = package.text(QStringLiteral("OEBPS/cover.xhtml"));
    // The title is reused as the cover's alternative text inside double quotes, so the apostrophe
    // can stay as it is while the ampersand and angle brackets are escaped.
    EXPECT_TRUE(cover.contains(u"alt=\"Tom &amp; Jerry's &lt;Best&gt;\""));
}

// Markup characters in every text of the package document: epubcheck reads them too (below).
ProseBookInput markupBook()
{
    ProseBookInput content = fixtureBook();
    // The hyphen and the spaces are there to be stripped, the rest to be escaped. The characters
    // that are left pass through without a check that they form an ISBN.
    content.book.isbn = QStringLiteral("978-0 & <1> \"2\" '3'");
    content.book.title = QStringLiteral("Salt & <Pepper> \"Jack's\"");
    content.book.subtitle = QStringLiteral("A & B < C");
    content.book.description = QStringLiteral("\"Q\" & <A>");
    content.book.genre = QStringLiteral("Drama & <Farce>");
    content.authorName = QStringLiteral("Ada \"Q\" & Co <x>");
    return content;
}

TEST(EpubGenerator, MarkupInTheIsbnAndTitlesStaysText)
{
    const Package package(EpubGenerator::generate(epubOf(markupBook())));
    const QString opf = package.text(QStringLiteral("OEBPS/content.opf"));
    const auto document = parseXml(package.files.at(QStringLiteral("OEBPS/content.opf")));
    // checkPackage dereferences the parsed package document, so a document that does not parse has
    // to stop the test here, with its text in the message.
    ASSERT_NE(document, nullptr) << opf.toStdString();
    // Traced through: 978-0 & <1> "2" '3' loses its hyphen and spaces and becomes 9780&<1>"2"'3',
    // and escaping then turns the ampersand, angle brackets and double quotes into entities.
    // Single quotes stay.
    EXPECT_TRUE(opf.contains(u"<dc:identifier>urn:isbn:9780&amp;&lt;1&gt;&quot;2&quot;'3'</dc:identifier>")) << opf.toStdString();
    EXPECT_TRUE(opf.contains(u"<dc:title id=\"main-title\">Salt &amp; &lt;Pepper&gt; &quot;Jack's&quot;</dc:title>"));
    EXPECT_TRUE(opf.contains(u"<dc:creator id=\"creator\">Ada &quot;Q&quot; &amp; Co &lt;x&gt;</dc:creator>"));
    checkPackage(package);
}

// One row of the cover table. File name and manifest type are separate columns because the
// extension does not follow from the type in each row.
struct CoverCase
{
    // Becomes the suffix of the generated test's name, so it must be unique within the table and
    // made of letters, digits and underscores. The same holds for the other case tables.
    const char *name;
    std::optional<QString> mediaType;
    QString file;
    QString manifestType;
};

class EpubCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(EpubCover, ExtensionAndManifestTypeFollowTheMediaType)
{
    EpubInput input = epubOf(manyChapters(1));
    // The cover bytes are the same PNG in each row, so the result can depend on the declared media
    // type alone and not on the image data.
    input.coverMediaType = GetParam().mediaType;
    const Package package(EpubGenerator::generate(input));
    checkPackage(package);
    EXPECT_TRUE(package.files.contains(QLatin1String("OEBPS/images/") + GetParam().file));
    EXPECT_TRUE(package.text(QStringLiteral("OEBPS/content.opf"))
                    .contains(QLatin1String("href=\"images/") + GetParam().file + QLatin1String("\" media-type=\"") + GetParam().manifestType));
}

// The png row gives cover.png and the other rows cover.jpg. The manifest repeats the media type it
// was given, and image/jpeg is used when there is none.
INSTANTIATE_TEST_SUITE_P(MediaTypes, EpubCover, ::testing::Values(
    CoverCase{"png", QStringLiteral("image/png"), QStringLiteral("cover.png"), QStringLiteral("image/png")},
    CoverCase{"jpeg", QStringLiteral("image/jpeg"), QStringLiteral("cover.jpg"), QStringLiteral("image/jpeg")},
    CoverCase{"none", std::nullopt, QStringLiteral("cover.jpg"), QStringLiteral("image/jpeg")},
    CoverCase{"webp", QStringLiteral("image/webp"), QStringLiteral("cover.jpg"), QStringLiteral("image/webp")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EpubGenerator, ChapterFilesCountPastNinetyNine)
{
    const Package package(EpubGenerator::generate(epubOf(manyChapters(100))));
    const std::vector<QString> spine = checkPackage(package);
    // One cover page plus 100 chapters, with no matter or part pages. The cover takes index 0, so
    // index n is chapter n, and the assertion keeps the lookups below within bounds.
    ASSERT_EQ(spine.size(), 101u);
    EXPECT_EQ(spine[10], QStringLiteral("ch10"));
    EXPECT_EQ(spine[100], QStringLiteral("ch100"));
    // Numbers are padded to two digits and simply grow wider after that: 09, then 100. A fixed
    // width or a cut to two digits would make names collide or change.
    EXPECT_TRUE(package.files.contains(QStringLiteral("OEBPS/chapter_09.xhtml")));
    EXPECT_TRUE(package.files.contains(QStringLiteral("OEBPS/chapter_100.xhtml")));
}

TEST(EpubGenerator, DraftWithoutChaptersListsCoverAndMatterOnly)
{
    ProseBookInput content = fixtureBook();
    // The parts are left in place on purpose of the check: without chapters to open, they must
    // produce no part pages in the spine.
    content.chapters.clear();
    content.authorName.reset();
    // After hyphens and spaces are stripped nothing is left, so this must behave like a missing
    // ISBN. Testing the raw text for emptiness would write a bare urn:isbn: identifier.
    content.book.isbn = QStringLiteral(" - -");
    const Package package(EpubGenerator::generate(epubOf(content)));
    const std::vector<QString> expectedSpine{"cover", "fm0", "fm1", "bm0"};
    EXPECT_EQ(checkPackage(package), expectedSpine);
    const QString opf = package.text(QStringLiteral("OEBPS/content.opf"));
    EXPECT_FALSE(opf.contains(u"urn:isbn"));
    EXPECT_FALSE(opf.contains(u"dc:creator"));
}

TEST(EpubGenerator, FootnotesAreNumberedPerChapter)
{
    const Package package(EpubGenerator::generate(epubOf(fixtureBook())));
    const auto arrival = parseXml(package.files.at(QStringLiteral("OEBPS/chapter_01.xhtml")));
    std::vector<QString> references;
    for (const XmlNode *link : arrival->all(QStringLiteral("a"))) {
        // A chapter may hold other links, so the epub:type attribute picks out the footnote
        // references. Each is recorded as target and visible number, for example "#fn1 1".
        if (link->attribute(QStringLiteral("epub:type")) == u"noteref")
            references.push_back(link->attribute(QStringLiteral("href")) + u' ' + link->allText());
    }
    const std::vector<QString> expected{"#fn1 1", "#fn2 2", "#fn3 3"};
    EXPECT_EQ(references, expected);
    std::vector<QString> notes;
    for (const XmlNode *aside : arrival->all(QStringLiteral("aside")))
        notes.push_back(aside->attribute(QStringLiteral("id")) + u' ' + aside->allText());
    // Each note's id must match a reference target above, and its visible text begins with the
    // same number. The angle brackets show that the note was escaped when written and came back as
    // text.
    const std::vector<QString> expectedNotes{"fn1 1. Very cold.", "fn2 2. North wind.", "fn3 3. A <third> note"};
    EXPECT_EQ(notes, expectedNotes);
    EXPECT_EQ(arrival->all(QStringLiteral("section")).size(), 1u);

    const QString between = package.text(QStringLiteral("OEBPS/chapter_02.xhtml"));
    // Numbering starts again at 1 in the second chapter. That is sound because an id needs to be
    // unique within its own page, and the links point within the page.
    EXPECT_TRUE(between.contains(u"<em>Between</em><sup class=\"fn\"><a epub:type=\"noteref\" href=\"#fn1\" id=\"fnref1\">1</a></sup>"));
    EXPECT_FALSE(package.text(QStringLiteral("OEBPS/back_matter_0.xhtml")).contains(u"noteref")) << "matter pages carry no notes";
    EXPECT_TRUE(package.text(QStringLiteral("OEBPS/back_matter_0.xhtml")).contains(u"<p>Ada writes.</p>"));
}

TEST(EpubGenerator, ChapterPageScenesBreaksAndEmptyScenes)
{
    ProseBookInput content = fixtureBook();
    content.format.sceneBreakStyle = SceneBreakStyle::custom;
    content.sceneBreakImage = tinyPng();
    const Package package(EpubGenerator::generate(epubOf(content)));
    // The full check matters here, since it proves that the added ornament image is also declared
    // in the manifest.
    checkPackage(package);
    EXPECT_TRUE(package.files.contains(QStringLiteral("OEBPS/images/ornament.png")));
    const QString coda = package.text(QStringLiteral("OEBPS/chapter_03.xhtml"));
    // Both scenes of this chapter are empty. Each still gives a paragraph with a non-breaking
    // space, so the break between them has something on either side, and the image carries the
    // glyph text as its alternative.
    EXPECT_TRUE(coda.contains(u"<h1 class=\"chapter-title\">Coda</h1>\n  <p>&#160;</p>\n  "
                              u"<p class=\"scene-break\"><img src=\"images/ornament.png\" alt=\"* * *\"/></p>\n  <p>&#160;</p>"))
        << coda.toStdString();
    const QString arrival = package.text(QStringLiteral("OEBPS/chapter_01.xhtml"));
    // Breaks stand between scenes, so two of them mean three scenes, with none before the first or
    // after the last.
    EXPECT_EQ(arrival.count(u"class=\"scene-break\""), 2);
    EXPECT_TRUE(arrival.contains(u"<p style=\"text-align:center\">Third<sup"));

    content.sceneBreakImage.reset();   // custom without an image: the glyph
    const Package glyph(EpubGenerator::generate(epubOf(content)));
    EXPECT_FALSE(glyph.files.contains(QStringLiteral("OEBPS/images/ornament.png")));
    EXPECT_TRUE(glyph.text(QStringLiteral("OEBPS/chapter_03.xhtml")).contains(u"<p class=\"scene-break\">* * *</p>"));
}

TEST(EpubGenerator, DropCapAndRunInOpenTheFirstScene)
{
    ProseBookInput content = fixtureBook();
    content.format.dropCapEnabled = true;
    content.format.firstLineSmallCapsWords = 3;
    const Package package(EpubGenerator::generate(epubOf(content)));
    const QString arrival = package.text(QStringLiteral("OEBPS/chapter_01.xhtml"));
    // The three words are wrapped and the opening paragraph gets the class that the stylesheet's
    // drop-cap rule selects. The span ends ahead of the bold text that follows.
    EXPECT_TRUE(arrival.contains(u"<p class=\"first-para\"><span class=\"run-in\">It was a</span> dark night<strong>"));
    EXPECT_EQ(arrival.count(u"run-in"), 1) << "later scenes get no run-in";
    EXPECT_TRUE(package.text(QStringLiteral("OEBPS/css/styles.css")).contains(u"p.first-para:first-letter"));
}

struct DeltaCase
{
    const char *name;
    QString delta;
    QString html;
};

class EpubDeltaToXhtml : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(EpubDeltaToXhtml, WritesTheMarkup)
{
    // A fresh list for each row, so the footnote numbers in the expected markup start at 1
    // whichever rows ran before.
    QStringList notes;
    EXPECT_EQ(epubDeltaToXhtml(GetParam().delta, &notes), GetParam().html);
}

// Text is held until a line break, and the attributes on that break style the line. So "a\nb" with
// centring gives a centred a, and b, which no break closes, becomes a plain paragraph. One
// operation with malformed attributes voids the whole result, even the good lines before it, while
// embeds and stray values are skipped. Inline tags nest in a fixed order with strike outermost and
// bold innermost, and a style needs a JSON true. Headers beyond the supported levels fall back to
// paragraphs, as level 4 does.
INSTANTIATE_TEST_SUITE_P(Texts, EpubDeltaToXhtml, ::testing::Values(
    DeltaCase{"empty", QString(), QString()},
    DeltaCase{"not_json", QStringLiteral("plain words"), QString()},
    DeltaCase{"not_a_list", QStringLiteral(R"({"insert":"x"})"), QString()},
    DeltaCase{"attributes_not_a_map", QStringLiteral(R"([{"insert":"a\n"},{"insert":"b\n","attributes":[1]}])"), QString()},
    DeltaCase{"text_after_the_last_break", QStringLiteral(R"([{"insert":"a\nb","attributes":{"align":"center"}}])"),
              QStringLiteral("<p style=\"text-align:center\">a</p>\n<p>b</p>\n")},
    DeltaCase{"inline_order", QStringLiteral(R"([{"insert":"x","attributes":{"strike":true,"underline":true,"italic":true,"bold":true}},{"insert":"\n"}])"),
              QStringLiteral("<p><del><u><em><strong>x</strong></em></u></del></p>\n")},
    DeltaCase{"only_true_counts", QStringLiteral(R"([{"insert":"x","attributes":{"bold":"true","italic":1,"link":"http://a"}},{"insert":"\n"}])"),
              QStringLiteral("<p>x</p>\n")},
    DeltaCase{"headers", QStringLiteral(R"([{"insert":"A"},{"insert":"\n","attributes":{"header":1}},{"insert":"\n","attributes":{"header":3,"align":"right"}},{"insert":"D"},{"insert":"\n","attributes":{"header":4}}])"),
              QStringLiteral("<h1>A</h1>\n<h3 style=\"text-align:right\"></h3>\n<p>D</p>\n")},
    DeltaCase{"empty_centred_line", QStringLiteral(R"([{"insert":"\n","attributes":{"align":"center"}}])"), QStringLiteral("<p>&#160;</p>\n")},
    DeltaCase{"left_and_unknown_align", QStringLiteral(R"([{"insert":"a\n","attributes":{"align":"left"}},{"insert":"b\n","attributes":{"align":"middle"}}])"),
              QStringLiteral("<p>a</p>\n<p>b</p>\n")},
    DeltaCase{"lists_quotes_code_plain", QStringLiteral(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"blockquote":true}}])"),
              QStringLiteral("<p>a</p>\n<p>b</p>\n")},
    DeltaCase{"embeds_dropped", QStringLiteral(R"([{"insert":{"image":"x.png"}},7,{"insert":"a\n"}])"), QStringLiteral("<p>a</p>\n")},
    DeltaCase{"escaped", QStringLiteral(R"([{"insert":"Tom & Jerry's <Best> \"q\"\n"}])"),
              QStringLiteral("<p>Tom &amp; Jerry's &lt;Best&gt; &quot;q&quot;</p>\n")},
    DeltaCase{"xml_forbidden_characters_dropped", QStringLiteral(R"([{"insert":"a\u0001b\u000bc\tz\n"}])"), QStringLiteral("<p>abc\tz</p>\n")},
    DeltaCase{"footnote_span_over_two_runs", QStringLiteral(R"([{"insert":"a","attributes":{"bold":true,"footnote":"N"}},{"insert":"b","attributes":{"footnote":"N"}},{"insert":"\n"}])"),
              QStringLiteral("<p><strong>a</strong><sup class=\"fn\"><a epub:type=\"noteref\" href=\"#fn1\" id=\"fnref1\">1</a></sup>"
                             "b<sup class=\"fn\"><a epub:type=\"noteref\" href=\"#fn2\" id=\"fnref2\">2</a></sup></p>\n")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EpubDeltaToXhtml, AFailedTextLeavesNoNotesBehind)
{
    // The list already holds a note, as it would after an earlier scene of the same chapter, so
    // the test can tell leaving it alone from clearing it.
    QStringList notes{QStringLiteral("earlier")};
    // The footnote is read before the second operation turns out to be malformed. The note must
    // not reach the caller's list, or later notes would be numbered past a reference that was not
    // written.
    EXPECT_EQ(epubDeltaToXhtml(QStringLiteral(R"([{"insert":"a","attributes":{"footnote":"lost"}},{"insert":"\n","attributes":"x"}])"), &notes), QString());
    EXPECT_EQ(notes, QStringList{QStringLiteral("earlier")});
    // With no list to collect into, the text stays and the reference mark is left out, so no link
    // points at a missing note.
    EXPECT_EQ(epubDeltaToXhtml(QStringLiteral(R"([{"insert":"a","attributes":{"footnote":"kept"}},{"insert":"\n"}])"), nullptr),
              QStringLiteral("<p>a</p>\n"));
}

// One opening: the page markup, the number of words to wrap and the markup expected back.
struct RunInCase
{
    const char *name;
    QString html;
    int words;
    QString expected;
};

class EpubRunIn : public ::testing::TestWithParam<RunInCase> {};

TEST_P(EpubRunIn, WrapsTheOpeningWords)
{
    EXPECT_EQ(epubApplyRunIn(GetParam().html, GetParam().words), GetParam().expected);
}

// Words are what single spaces separate. In "a  b c" the double space makes an empty second word,
// so two words wrap "a " and leave " b c". An entity has no space in it and counts with its word.
// Wrapping stays within the text right after the first tag: asking for ten words of five wraps all
// five, and a paragraph that opens with an inline tag is left as it is, as is text without a tag
// or a count of 0.
INSTANTIATE_TEST_SUITE_P(Openings, EpubRunIn, ::testing::Values(
    RunInCase{"three_words", QStringLiteral("<p>It was a dark night</p>"), 3,
              QStringLiteral("<p><span class=\"run-in\">It was a</span> dark night</p>")},
    RunInCase{"more_than_there_are", QStringLiteral("<p>It was a dark night</p>"), 10,
              QStringLiteral("<p><span class=\"run-in\">It was a dark night</span></p>")},
    RunInCase{"off", QStringLiteral("<p>It was</p>"), 0, QStringLiteral("<p>It was</p>")},
    RunInCase{"bold_first", QStringLiteral("<p><strong>It</strong> was</p>"), 2, QStringLiteral("<p><strong>It</strong> was</p>")},
    RunInCase{"double_space_counts", QStringLiteral("<p>a  b c</p>"), 2, QStringLiteral("<p><span class=\"run-in\">a </span> b c</p>")},
    RunInCase{"entity_is_part_of_its_word", QStringLiteral("<p>Tom &amp; Jerry</p>"), 2,
              QStringLiteral("<p><span class=\"run-in\">Tom &amp;</span> Jerry</p>")},
    RunInCase{"heading_first", QStringLiteral("<h2>A heading</h2>\n<p>x</p>"), 1,
              QStringLiteral("<h2><span class=\"run-in\">A</span> heading</h2>\n<p>x</p>")},
    RunInCase{"no_tag", QStringLiteral("words"), 2, QStringLiteral("words")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormatCss, FollowsTheTheme)
{
    FormatSpec format;
    // The whole number must come out as 11.0pt, so the font size is written with one decimal.
    format.baseFontSizePt = 11;
    format.lineHeight = 1.5;
    const QString css = formatCss(format);
    EXPECT_TRUE(css.contains(u"body { font-family: \"Liberation Serif\", Georgia, \"Times New Roman\", serif; font-size: 11.0pt; "
                             u"line-height: 1.5; text-align: justify; margin: 1.5em 2em; color: #1a1a1a; }"))
        << css.toStdString();
    EXPECT_TRUE(css.contains(u"p { margin: 0; text-indent: 1.5em; }\np:first-of-type, h1 + p, .chapter-title + p { text-indent: 0; }"));
    // The format has no drop cap or run-in set here, so the rule for the opening paragraph must be
    // absent. It appears once dropCapEnabled is on.
    EXPECT_FALSE(css.contains(u"first-para"));
    EXPECT_TRUE(css.contains(u".chapter-title { font-family: \"Liberation Serif\", Georgia, \"Times New Roman\", serif; font-size: 1.6em; "
                             u"font-weight: bold; text-align: center; letter-spacing: 0; margin: 0 0 2em; }"));

    format.lineHeight = 1.15;
    format.textAlign = FormatTextAlign::left;
    format.blockParagraphs = true;
    format.chapterHeadingStyle = ChapterHeadingStyle::uppercase;
    format.chapterHeadingAlign = HeadingAlign::right;
    format.dropCapEnabled = true;
    format.dropCapLines = 3;
    format.lineHeight = 1.5;
    const QString changed = formatCss(format);
    EXPECT_TRUE(changed.contains(u"text-align: left; margin: 1.5em 2em"));
    // Block paragraphs are set apart by space and not by an indent, so the rule that cancels the
    // first paragraph's indent is not needed: the chapter title rule must follow directly.
    EXPECT_TRUE(changed.contains(u"p { margin: 0 0 0.8em; text-indent: 0; }\n.chapter-title"));
    EXPECT_TRUE(changed.contains(u"text-align: right; text-transform: uppercase; letter-spacing: 0.08em; margin: 0 0 2em; }"));
    EXPECT_TRUE(changed.contains(u"-webkit-initial-letter: 3; initial-letter: 3;"));
    // With 3 lines and a line height of 1.5 the letter is 3 x 1.5 = 4.50em high, written with two
    // decimals. It serves readers that do not know initial-letter.
    EXPECT_TRUE(changed.contains(u"float: left; font-size: 4.50em; line-height: 0.7;"));
    // 1.15 must keep both decimals, whereas 1.5 above is written without a trailing zero, so a
    // fixed one-decimal format would fail here.
    format.lineHeight = 1.15;
    EXPECT_TRUE(formatCss(format).contains(u"line-height: 1.15;"));
}

// epubcheck, where it is installed, checks everything the reading systems check.
TEST(EpubGenerator, EpubcheckFindsNothing)
{
    // The directory and the books written into it are removed when this object goes out of scope,
    // also when the test skips or stops early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ProseBookInput withOrnament = fixtureBook();
    withOrnament.format.sceneBreakStyle = SceneBreakStyle::custom;
    withOrnament.sceneBreakImage = tinyPng();
    withOrnament.format.dropCapEnabled = true;
    withOrnament.format.firstLineSmallCapsWords = 2;
    ProseBookInput noParts = fixtureBook();
    // Dropping the parts while keeping the chapters covers a book whose chapters stand directly in
    // the navigation, without part entries.
    noParts.parts.clear();
    const std::vector<std::pair<QString, ProseBookInput>> books{
        {QStringLiteral("fixture"), fixtureBook()}, {QStringLiteral("ornament"), withOrnament}, {QStringLiteral("no-parts"), noParts},
        {QStringLiteral("hundred"), manyChapters(100)}, {QStringLiteral("markup"), markupBook()}};
    for (const auto &[name, content] : books) {
        const QString path = dir.filePath(name + QLatin1String(".epub"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EpubGenerator::generate(epubOf(content)));
        // Closing flushes the buffered bytes to disk; epubcheck reads the path as a separate
        // process and could otherwise see a cut-off file.
        file.close();
        QString output;
        // Three outcomes: no value means the tool could not be run, an empty string means it had
        // nothing to report, and other text is the complaint.
        const std::optional<QString> complaint = file_checks::toolFails(QStringLiteral("epubcheck"), {path}, &output);
        // The skip leaves the whole test, not just this book, since a missing tool would be
        // missing for the remaining books too.
        if (!complaint)
            GTEST_SKIP() << "epubcheck is not installed (or java, which runs it)";
        EXPECT_TRUE(complaint->isEmpty()) << name.toStdString() << ":\n" << complaint->toStdString();
        // The success line is required as well, so a run that ends quietly without checking the
        // book does not count as a pass.
        EXPECT_TRUE(output.contains(u"No errors or warnings detected")) << name.toStdString() << ":\n" << output.toStdString();
    }
}

} // namespace
} // namespace brevadine::exporter
