// tests/export/cover/fixed_layout_print_cover_test.cpp: the print cover a comic or picture book
// keeps as text, and the render documents made from those books: page counts over spreads,
// reading direction, and only the assets the cover uses, in the book's asset order.
#include "export/cover/fixed_layout_print_cover_models.h"

#include "tests/export/cover/cover_fixture.h"

namespace brevadine::exporter {
namespace {

using cover_testing::kFrontAsset;
using cover_testing::kImageAsset;
using cover_testing::storedComposition;

QString storedText() { return QString::fromStdString(common::writeJson(storedComposition())); }

protocol::IllustrationAsset asset(const QString &id, std::optional<QString> altText = std::nullopt)
{
    protocol::IllustrationAsset record;
    record.id = protocol::Uuid::parse(id);
    record.altText = std::move(altText);
    return record;
}

template<typename Spread, typename Page>
QList<Spread> spreadsOf(std::initializer_list<std::optional<int>> pageCounts)
{
    QList<Spread> spreads;
    for (const std::optional<int> count : pageCounts) {
        Spread spread;
        if (count)
            spread.pages = std::vector<Page>(size_t(*count));
        spreads.push_back(spread);
    }
    return spreads;
}

TEST(FixedLayoutPrintCoverValue, NoTextIsNoCoverAndOtherJsonThanAnObjectIsRefused)
{
    for (const std::optional<QString> &none : {std::optional<QString>(), std::optional(QString()), std::optional(QStringLiteral(" \n\t "))})
        EXPECT_FALSE(FixedLayoutPrintCoverValue::fromJsonString(none));
    for (const char *notAnObject : {"[]", "[{\"version\": 2}]", "2", "\"text\"", "null"}) {
        try {
            (void)FixedLayoutPrintCoverValue::fromJsonString(QString::fromLatin1(notAnObject));
            ADD_FAILURE() << notAnObject << " was read";
        } catch (const FormatError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Print-cover settings must be an object.")) << notAnObject;
        }
    }
    // What is no JSON at all fails in the JSON reader; a bad design with the model's field.
    EXPECT_THROW((void)FixedLayoutPrintCoverValue::fromJsonString(QStringLiteral("{\"version\": ")), common::JsonTextError);
    cover_testing::expectRefused([] { return FixedLayoutPrintCoverValue::fromJsonString(QStringLiteral("{\"version\": 3}")); },
                                 "version", "");
}

TEST(FixedLayoutPrintCoverValue, WritesCompactVersionTwoThatReadsBackEqual)
{
    const auto value = FixedLayoutPrintCoverValue::fromJsonString(storedText());
    ASSERT_TRUE(value);
    const QString written = value->toJsonString();
    EXPECT_FALSE(written.contains(u'\n'));
    EXPECT_TRUE(written.startsWith(QStringLiteral("{\"version\":2,")));
    const auto again = FixedLayoutPrintCoverValue::fromJsonString(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->composition(), value->composition());

    // A version-one text is migrated on reading and written as version 2.
    const auto migrated = FixedLayoutPrintCoverValue::fromJsonString(QStringLiteral("{\"paperPreset\":\"kdpCream\",\"spineText\":\"Tide\"}"));
    ASSERT_TRUE(migrated);
    EXPECT_TRUE(migrated->toJsonString().startsWith(QStringLiteral("{\"version\":2,")));

    // A design that fails validation is never written.
    CoverComposition broken = value->composition();
    broken.bleedPt = -1;
    EXPECT_THROW((void)FixedLayoutPrintCoverValue(broken).toJsonString(), ArgumentError);
}

TEST(PictureBookCoverRenderDocument, CountsPagesOverSpreadsAndHandsOnOnlyTheCoversAssetsInAssetOrder)
{
    protocol::PictureBookDocument book;
    book.title = QStringLiteral("Moss and Stone");
    book.creator = QStringLiteral("Ada Lane");
    book.isbn = QStringLiteral("978-0-00-000000-2");
    book.trimWidthPt = 576;
    book.trimHeightPt = 576;
    book.bleedPt = 27;   // the interior's bleed is not the cover's
    book.printCoverJson = storedText();
    // Ten assets; the cover uses two, listed here image first, background later.
    QList<protocol::IllustrationAsset> assets;
    for (int i = 0; i < 4; ++i)
        assets.push_back(asset(QStringLiteral("9a000000-0000-4000-8000-00000000000%1").arg(i)));
    assets.push_back(asset(QString::fromLatin1(kImageAsset), QStringLiteral("A lighthouse")));
    for (int i = 4; i < 8; ++i)
        assets.push_back(asset(QStringLiteral("9a000000-0000-4000-8000-00000000000%1").arg(i)));
    assets.push_back(asset(QString::fromLatin1(kFrontAsset)));
    const QHash<QString, QByteArray> bytes{{QString::fromLatin1(kImageAsset), QByteArrayLiteral("image")},
                                           {QStringLiteral("9a000000-0000-4000-8000-000000000001"), QByteArrayLiteral("unused")}};

    const auto render = pictureBookCoverRenderDocument(
        bytes, assets, book, spreadsOf<protocol::PictureBookSpread, protocol::PictureBookPage>({2, 2, std::nullopt}));
    ASSERT_TRUE(render);
    EXPECT_EQ(render->id, book.id.toString());
    EXPECT_EQ(render->title, book.title);
    EXPECT_EQ(render->creator, book.creator);
    EXPECT_EQ(render->isbn, book.isbn);
    EXPECT_EQ(render->trimWidthPt, 576);
    EXPECT_EQ(render->pageCount, 4);
    EXPECT_EQ(render->readingDirection, PrintCoverReadingDirection::leftToRight);
    EXPECT_EQ(render->composition.bleedPt, 9);
    ASSERT_EQ(render->assets.size(), 2);
    EXPECT_EQ(render->assets[0].id, QString::fromLatin1(kImageAsset));
    EXPECT_EQ(render->assets[0].altText, QStringLiteral("A lighthouse"));
    EXPECT_EQ(render->assets[0].bytes, QByteArrayLiteral("image"));
    // The background's picture was not fetched: the entry is there, its bytes are not.
    EXPECT_EQ(render->assets[1].id, QString::fromLatin1(kFrontAsset));
    EXPECT_FALSE(render->assets[1].bytes);

    book.printCoverJson = QStringLiteral("   ");
    EXPECT_FALSE(pictureBookCoverRenderDocument(bytes, assets, book, {}));
    book.printCoverJson = QStringLiteral("[]");
    EXPECT_THROW((void)pictureBookCoverRenderDocument(bytes, assets, book, {}), FormatError);
}

TEST(ComicBookCoverRenderDocument, ReadsRightToLeftOnlyForThatExactText)
{
    protocol::ComicBookDocument comic;
    comic.title = QStringLiteral("Night Harbor");
    comic.trimWidthPt = 474;
    comic.trimHeightPt = 729;
    comic.printCoverJson = storedText();
    const auto spreads = spreadsOf<protocol::ComicBookSpread, protocol::ComicBookPage>({1, std::nullopt, 2, 0, 1});
    const struct
    {
        QString text;
        PrintCoverReadingDirection expected;
    } cases[] = {{QStringLiteral("rightToLeft"), PrintCoverReadingDirection::rightToLeft},
                 {QStringLiteral("leftToRight"), PrintCoverReadingDirection::leftToRight},
                 {QStringLiteral("righttoleft"), PrintCoverReadingDirection::leftToRight},
                 {QString(), PrintCoverReadingDirection::leftToRight}};
    for (const auto &row : cases) {
        comic.readingDirection = row.text;
        const auto render = comicBookCoverRenderDocument({}, {}, comic, spreads);
        ASSERT_TRUE(render);
        EXPECT_EQ(render->readingDirection, row.expected) << row.text.toStdString();
        EXPECT_EQ(render->pageCount, 4);
        // A referenced id with no asset record gets no entry; the checks report it missing.
        EXPECT_TRUE(render->assets.isEmpty());
    }
    comic.readingDirection = QStringLiteral("rightToLeft");
    const auto render = comicBookCoverRenderDocument({}, {}, comic, spreads);
    const PrintCoverGeometry geometry = render->geometry();
    EXPECT_EQ(geometry.frontRect.x, geometry.bleedPt);   // the front on the left of the wrap
}

} // namespace
} // namespace brevadine::exporter
