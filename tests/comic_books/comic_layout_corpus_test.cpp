// tests/comic_books/comic_layout_corpus_test.cpp: stored layouts (tests/comic_books/corpus/, each
// a document with its spreads as the server sends them) decode, and records the studio does not
// change are written back byte for byte; texts it rewrites settle after one rewrite.
#include "comic_books/comic_book_editing.h"
#include "comic_books/comic_layout_cache.h"

#include "common/json_text.h"
#include "protocol/definitions/comic_book.h"
#include "tests/comic_books/comic_records.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <string>

namespace brevadine::comic_books {
namespace {

// One corpus file in two forms: the raw bytes as the yardstick for every comparison, and the
// records decoded from them. The spreads are held a second time outside the document because the
// layout calls take them as a separate argument.
struct StoredLayout
{
    std::string text;
    protocol::ComicBookDocument document;
    std::vector<protocol::ComicBookSpread> spreads;
};

// Reads and decodes one corpus file. A file that cannot be opened throws, which fails the calling
// test at once instead of letting it compare empty texts.
StoredLayout load(const QString &name)
{
    QFile file(QStringLiteral(BREVADINE_SOURCE_DIR "/tests/comic_books/corpus/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing corpus file " + name.toStdString());
    StoredLayout stored;
    stored.text = file.readAll().toStdString();
    stored.document = protocol::ComicBookDocument::fromJson(common::parseJson(stored.text));
    // The optional is dereferenced without a check, so each corpus document must carry its
    // spreads.
    stored.spreads = *stored.document.spreads;
    return stored;
}

// Puts the given spreads into the document and writes it as the corpus files are stored, with a
// newline at the end. The document is taken by value, so the caller's copy keeps its own spreads.
std::string textOf(protocol::ComicBookDocument document, const std::vector<protocol::ComicBookSpread> &spreads)
{
    document.spreads = protocol::RecordList<protocol::ComicBookSpread>(spreads);
    return common::writeJson(document.toJson()) + "\n";
}

// Flattens the elements of all spreads and pages in stored order. An absent page or element list
// counts as empty. Elements are copied because value_or yields temporaries that end with their
// loop.
std::vector<protocol::ComicElement> allElements(const std::vector<protocol::ComicBookSpread> &spreads)
{
    std::vector<protocol::ComicElement> elements;
    for (const protocol::ComicBookSpread &spread : spreads) {
        for (const protocol::ComicBookPage &page : spread.pages.value_or(protocol::RecordList<protocol::ComicBookPage>())) {
            for (const protocol::ComicElement &element : page.elements.value_or(protocol::RecordList<protocol::ComicElement>()))
                elements.push_back(element);
        }
    }
    return elements;
}

class StoredLayoutCorpus : public ::testing::TestWithParam<const char *>
{
};

TEST_P(StoredLayoutCorpus, DecodesAndWritesBackWhatItDidNotChange)
{
    const StoredLayout stored = load(QString::fromLatin1(GetParam()));
    // Stops here if plain decoding and writing already alters the file, since the byte comparisons
    // below would then say nothing about editing.
    ASSERT_EQ(textOf(stored.document, stored.spreads), stored.text);   // the corpus is in stored form

    const ComicBookLayout layout = ComicBookLayout::fromStorage(stored.document, stored.spreads);
    ComicLayoutCache cache;
    // The same records are decoded once directly and once through the cache; the loop below holds
    // the two results against each other page by page.
    const ComicBookLayout cached = cache.layout(stored.document, stored.spreads);
    ASSERT_EQ(cached.spreads.size(), layout.spreads.size());

    // Edits that change nothing leave every record's bytes as they were.
    std::vector<protocol::ComicBookSpread> untouched = stored.spreads;
    // The loop uses one pair of indexes for the records and for the decoded layout, which works
    // only because decoding keeps spreads and pages in their given positions.
    for (size_t s = 0; s < untouched.size(); ++s) {
        if (!untouched[s].pages)
            continue;
        for (size_t p = 0; p < untouched[s].pages->size(); ++p) {
            protocol::ComicBookPage &page = (*untouched[s].pages)[p];
            const ComicPageData &decoded = layout.spreads[qsizetype(s)].pages[qsizetype(p)];
            EXPECT_EQ(cached.spreads[qsizetype(s)].pages[qsizetype(p)].elements, decoded.elements);
            // Each page is given the order it was itself decoded with, so nothing differs and the
            // record must come back with its texts as they were, not freshly written ones.
            page = ComicBookEditing::applyReadingOrder(page, decoded);
        }
    }
    // Comparing inside EXPECT_TRUE means a failure reports only that the texts differ and does not
    // print two whole documents.
    EXPECT_TRUE(textOf(stored.document, untouched) == stored.text);

    // Replacing an asset the book does not show renumbers the pages but rewrites no text.
    const std::vector<protocol::ComicElement> before = allElements(stored.spreads);
    const std::vector<protocol::ComicElement> after = allElements(
        ComicBookEditing::replaceAssetReferences(stored.spreads, fixtures::testId(0xdead), fixtures::testId(0xbeef)));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Elements are paired by id rather than by position, so the check holds even if
        // renumbering also moves them within their lists.
        const auto same = std::find_if(after.begin(), after.end(), [&](const auto &e) { return e.id == before[i].id; });
        ASSERT_NE(same, after.end());
        EXPECT_EQ(same->geometryJson, before[i].geometryJson);
        EXPECT_EQ(same->payloadJson, before[i].payloadJson);
    }
}

// A text from another writer may change when first rewritten, but only then: the rewritten text
// must decode to an equal element and be written the same way again.
TEST_P(StoredLayoutCorpus, RewrittenTextsSettleAfterOneRewrite)
{
    const StoredLayout stored = load(QString::fromLatin1(GetParam()));
    for (const protocol::ComicElement &record : allElements(stored.spreads)) {
        const ComicElementData decoded = ComicElementData::fromRecord(record);
        const QString geometry = decoded.geometryText();
        const QString payload = decoded.payloadText();
        // The type comes from the record because storage wants its text, while the decoded element
        // holds an enum. Ids and orders are passed on unchanged, so any difference must come
        // through the two rewritten texts.
        const ComicElementData again = ComicElementData::fromStorage(decoded.id, decoded.panelId, record.type, decoded.sortOrder,
                                                                     decoded.readingOrder, geometry, payload);
        EXPECT_EQ(again, decoded) << payload.toStdString();
        EXPECT_EQ(again.geometryText(), geometry);
        EXPECT_EQ(again.payloadText(), payload);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, StoredLayoutCorpus, ::testing::Values("studio_written.json", "foreign_writers.json"),
                         [](const auto &info) {
                             // Test names may not contain a dot, so the file name is cut at the
                             // first one: "studio_written.json" becomes "studio_written".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// What the studio writes, it reads back to the very same texts.
TEST(StoredLayoutCorpus, StudioTextsAreTheirOwnRewrite)
{
    const StoredLayout stored = load(QStringLiteral("studio_written.json"));
    for (const protocol::ComicElement &record : allElements(stored.spreads)) {
        const ComicElementData decoded = ComicElementData::fromRecord(record);
        // This compares with the stored text itself, which is stricter than the settling test
        // above: not even the first rewrite may change a byte.
        EXPECT_EQ(decoded.geometryText(), record.geometryJson);
        EXPECT_EQ(decoded.payloadText(), record.payloadJson);
    }
    // Panels are checked on the first page of the first spread only, so that page must exist in
    // the file and have a panel list.
    for (const protocol::ComicPanel &record : *(*stored.spreads[0].pages)[0].panels) {
        const ComicPanelData panel = ComicPanelData::fromRecord(record);
        EXPECT_EQ(panel.geometryText(), record.geometryJson);
        EXPECT_EQ(panel.styleText(), record.styleJson);
    }
}

// Pins the meaning read from texts in other writers' forms. The indexes below follow the order of
// panels and elements in the corpus file, so reordering that file breaks them.
TEST(StoredLayoutCorpus, ForeignTextsReadAsTheirWritersMeantThem)
{
    const StoredLayout stored = load(QStringLiteral("foreign_writers.json"));
    const ComicBookLayout layout = ComicBookLayout::fromStorage(stored.document, stored.spreads);
    const ComicPageData &page = layout.spreads[0].pages[0];
    EXPECT_EQ(page.panels[0].style, ComicPanelStyle());   // the canvas's integers
    EXPECT_EQ(page.panels[1].style.gutter, -2);
    // The overflowing number counts as no number and takes its default, the width of 5 is clamped
    // to 1, and the height ends at the minimum of 0.01.
    EXPECT_EQ(page.panels[2].frame, NormalizedRect(0, 0, 1, 0.01));   // 1e999 and a width of 5
    const ComicElementData &shout = page.panels[0].elements[0];
    EXPECT_EQ(shout.shape, ComicBalloonShape::shout);
    // Keys the balloon does not know, sourceRef and speaker, are kept and written ahead of its own
    // keys.
    EXPECT_EQ(shout.payloadText(),
              R"({"sourceRef":{"start":120,"end":168},"speaker":"Mira","shape":"shout","text":"STOP!","tail":{"x":0.5,"y":1.0},"style":{}})");
    EXPECT_EQ(page.elements.size(), 2);   // the orphan caption is in no list
    EXPECT_EQ(page.elements[1].delta, "Plain words, not a Delta");
    // The style is compared as parsed JSON, so this line does not depend on how it would be
    // written.
    EXPECT_EQ(page.elements[1].style.json(), common::parseJson(R"({"a":2})"));
}

// --- the decode cache ---

TEST(ComicLayoutCache, DecodesOnlyThePagesWhoseTextsChanged)
{
    StoredLayout stored = load(QStringLiteral("foreign_writers.json"));
    ComicLayoutCache cache;
    (void)cache.layout(stored.document, stored.spreads);
    // The count covers the latest call alone: the first layout decodes all three pages of the
    // file, and the same records asked for again decode none.
    EXPECT_EQ(cache.decodedPages(), 3);
    (void)cache.layout(stored.document, stored.spreads);
    EXPECT_EQ(cache.decodedPages(), 0);

    // One caption's text changes: only its page is decoded again, and the view shows it.
    std::vector<protocol::ComicBookSpread> edited = stored.spreads;
    // This refers into the edited list, so the assignment below changes the records handed to the
    // cache while the stored ones stay as they were.
    protocol::ComicElement &caption = (*(*edited[0].pages)[0].elements)[1];
    caption.payloadJson = R"({"text":"Changed"})";
    const ComicBookLayout after = cache.layout(stored.document, edited);
    EXPECT_EQ(cache.decodedPages(), 1);
    EXPECT_EQ(after.spreads[0].pages[0].panels[0].elements[1].text, "Changed");
    // The mix of reused and newly decoded pages must equal a decode of the same records without a
    // cache.
    EXPECT_EQ(after.spreads[0].pages[0].panels[0].elements, ComicBookLayout::fromStorage(stored.document, edited).spreads[0].pages[0].panels[0].elements);

    // A change of order alone counts too, as does moving an element to another panel.
    (*(*edited[0].pages)[0].elements)[1].readingOrder = 9;
    EXPECT_EQ(cache.layout(stored.document, edited).spreads[0].pages[0].panels[0].elements[1].readingOrder, 9);
    (*(*edited[0].pages)[0].elements)[1].panelId = fixtures::testId(2);
    // The second panel has four elements once the caption has joined it. A cache that compared
    // only the JSON texts would miss this move, because just the panel id changed.
    EXPECT_EQ(cache.layout(stored.document, edited).spreads[0].pages[0].panels[1].elements.size(), 4);
    EXPECT_EQ(cache.decodedPages(), 1);
}

// A layout call that throws must neither drop nor replace what was cached. The proof is the last
// call: the original records still decode no page.
TEST(ComicLayoutCache, AFailedDecodeLeavesTheCacheAsItWas)
{
    StoredLayout stored = load(QStringLiteral("foreign_writers.json"));
    ComicLayoutCache cache;
    (void)cache.layout(stored.document, stored.spreads);
    std::vector<protocol::ComicBookSpread> broken = stored.spreads;
    (*(*broken[0].pages)[0].elements)[0].geometryJson = "[]";
    EXPECT_THROW((void)cache.layout(stored.document, broken), protocol::FormatError);
    (void)cache.layout(stored.document, stored.spreads);
    EXPECT_EQ(cache.decodedPages(), 0);
}

TEST(ComicLayoutCache, OnePageComesFromTheSameCacheAsTheWholeLayout)
{
    StoredLayout stored = load(QStringLiteral("foreign_writers.json"));
    ComicLayoutCache cache;
    const ComicBookLayout whole = cache.layout(stored.document, stored.spreads);
    // This page was cached by the layout call before it, and asking for it alone must give the
    // same elements.
    EXPECT_EQ(cache.page((*stored.spreads[0].pages)[0]).elements, whole.spreads[0].pages[0].elements);
    EXPECT_EQ(cache.pageCount(), 3);

    // The page's text changes: asked for alone it is decoded again, and the next layout reuses that.
    std::vector<protocol::ComicBookSpread> edited = stored.spreads;
    // A reference into the edited spreads, so the new payload is seen both by the single-page call
    // and by the layout call after it.
    protocol::ComicBookPage &page = (*edited[0].pages)[0];
    (*page.elements)[1].payloadJson = R"({"text":"Changed"})";
    EXPECT_EQ(cache.page(page).panels[0].elements[1].text, "Changed");
    (void)cache.layout(stored.document, edited);
    // Zero shows that the page decoded alone was stored: the layout finds the changed page and the
    // two unchanged ones ready.
    EXPECT_EQ(cache.decodedPages(), 0);

    // A page the decoder refuses fails as the layout would and leaves the cache as it was.
    protocol::ComicBookPage broken = page;
    (*broken.elements)[0].geometryJson = "[]";
    EXPECT_THROW((void)cache.page(broken), protocol::FormatError);
    (void)cache.layout(stored.document, edited);
    // The refused page was a copy of the edited one with a bad geometry, and the good entry for
    // the edited page must have survived it.
    EXPECT_EQ(cache.decodedPages(), 0);
}

} // namespace
} // namespace brevadine::comic_books
