// tests/picture_studio/fixed_layout_output_test.cpp: what both studios' output shares: the
// suggested file names, which illustration addresses are fetched and which bytes come back, and
// the EPUB preview read back from the writer's own markup (no script, no outside address).
#include "app/export/fixed_layout_epub_pages.h"
#include "app/export/fixed_layout_epub_view.h"
#include "app/export/fixed_layout_output.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "tests/export/comic_epub_fixture.h"
#include "tests/export_dialogs/image_server.h"
#include "tests/protocol/client/async_support.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using protocol::testing::finish;
using protocol::testing::spinUntil;

// One title and the file name base expected of it. The name field becomes the suffix of the
// generated test, so it may hold letters, digits and underscores only and must differ from row to
// row.
struct OutputFileBaseCase
{
    const char *name;
    QString title;
    QString base;
};

class OutputFileBase : public ::testing::TestWithParam<OutputFileBaseCase> {};

TEST_P(OutputFileBase, HoldsNoSeparatorOrReservedCharacterAndIsNeverEmpty)
{
    // The second argument is the fallback, which comes back when nothing usable is left of the
    // title.
    EXPECT_EQ(fixedLayoutFileBase(GetParam().title, QStringLiteral("comic-book")), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, OutputFileBase,
    ::testing::Values(OutputFileBaseCase{"colon_and_question", QStringLiteral("Night: Part 1?"), QStringLiteral("Night Part 1")},
                      OutputFileBaseCase{"slash_keeps_both_spaces", QStringLiteral("Moon / Stars"), QStringLiteral("Moon  Stars")},
                      OutputFileBaseCase{"only_removed", QStringLiteral("???"), QStringLiteral("comic-book")},
                      OutputFileBaseCase{"blank", QStringLiteral("   "), QStringLiteral("comic-book")},
                      OutputFileBaseCase{"controls_and_all_nine", QStringLiteral("\tA<b>c:d\"e/f\\g|h?i*j\n"), QStringLiteral("Abcdefghij")},
                      OutputFileBaseCase{"accents_stay", QStringLiteral("Été à Kyōto"), QStringLiteral("Été à Kyōto")}),
    [](const auto &info) { return std::string(info.param.name); });

// A stored path and the address to fetch it from, resolved against the server base in the test
// body.
struct FetchAddressCase
{
    const char *name;
    const char *storagePath;
    const char *address;   // empty: refused
};

class IllustrationAddress : public ::testing::TestWithParam<FetchAddressCase> {};

TEST_P(IllustrationAddress, IsHttpOrHttpsOnly)
{
    // The base ends in a slash and server paths begin with one, and the joined address must hold a
    // single slash between host and path.
    const std::optional<QString> address = illustrationFetchAddress(QString::fromLatin1(GetParam().storagePath), QStringLiteral("http://127.0.0.1:8080/"));
    // A refusal is nullopt, turned here into a null QString, which compares equal to the empty
    // address in the table.
    EXPECT_EQ(address.value_or(QString()), QString::fromLatin1(GetParam().address));
}

// The rows fix how a path is resolved. Surplus ".." steps stop at the server's root, so two of
// them after one folder still end at /a.png on the same host. An upper-case scheme is accepted and
// comes back in lower case. A path starting with two slashes would name another host under
// ordinary URL resolution, so it is refused, as are a name without a leading slash and an address
// with an empty host.
INSTANTIATE_TEST_SUITE_P(
    Paths, IllustrationAddress,
    ::testing::Values(FetchAddressCase{"server_path", "/images/uploads/illustrations/a.png", "http://127.0.0.1:8080/images/uploads/illustrations/a.png"},
                      FetchAddressCase{"dot_dot_stays_on_the_server", "/images/../../a.png", "http://127.0.0.1:8080/a.png"},
                      FetchAddressCase{"https", "https://cdn.example.com/a.png", "https://cdn.example.com/a.png"},
                      FetchAddressCase{"upper_case_scheme", "HTTP://cdn.example.com/a.png", "http://cdn.example.com/a.png"},
                      FetchAddressCase{"file", "file:///etc/passwd", ""}, FetchAddressCase{"data", "data:image/png;base64,AAAA", ""},
                      FetchAddressCase{"ftp", "ftp://example.com/a.png", ""}, FetchAddressCase{"other_host_without_scheme", "//evil.example/a.png", ""},
                      FetchAddressCase{"bare_name", "a.png", ""}, FetchAddressCase{"no_host", "http:///a.png", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Sets the path alone and leaves the id to the asset's own default. The test below keys its sets
// and results by that id, so two assets made here must not share one.
protocol::IllustrationAsset illustrationServedAt(const QString &storagePath)
{
    protocol::IllustrationAsset asset;
    asset.storagePath = storagePath;
    return asset;
}

TEST(IllustrationBytes, OnlyTheWantedAssetsAreFetchedAndFailuresAreLeftOut)
{
    ImageServer server;
    server.route(QStringLiteral("/fox.png"), {200, "image/png", ImageServer::png(QColor(0xE0, 0x8A, 0x3C), QSize(40, 30))});
    server.route(QStringLiteral("/owl.png"), {200, "image/png", ImageServer::png(QColor(0x30, 0x30, 0x30), QSize(40, 30))});
    server.route(QStringLiteral("/gone.png"), {404, "text/plain", "no"});
    // No status or body is given for this route; the time limit passed to the fetch bounds how
    // long the test waits for it.
    server.route(QStringLiteral("/stall.png"), {.stall = true});
    const protocol::IllustrationAsset fox = illustrationServedAt(QStringLiteral("/fox.png"));
    const protocol::IllustrationAsset unused = illustrationServedAt(QStringLiteral("/owl.png"));
    const protocol::IllustrationAsset gone = illustrationServedAt(QStringLiteral("/gone.png"));
    const protocol::IllustrationAsset stalled = illustrationServedAt(QStringLiteral("/stall.png"));
    // This one is in the wanted set, so it is the address rule that must drop it, before any
    // request is made.
    const protocol::IllustrationAsset local = illustrationServedAt(QStringLiteral("file:///etc/hostname"));
    const QList<protocol::IllustrationAsset> assets{fox, unused, gone, stalled, local};
    // The owl is left out although its route would answer with a good picture, so its absence from
    // the result can only come from this set.
    const QSet<QString> wanted{fox.id.toString(), gone.id.toString(), stalled.id.toString(), local.id.toString()};
    // The limits are 1.5 seconds and 1 MiB (1,048,576 bytes). The small test pictures fit well
    // within them.
    const QHash<QString, QByteArray> bytes = finish(fetchIllustrationBytes(
        assets, wanted, server.url(QStringLiteral("/")), ImageDownloadLimits{.timeLimit = std::chrono::milliseconds(1'500), .maxBytes = 1024 * 1024}));
    // Comparing the whole key list shows that a failed asset has no entry at all, rather than an
    // entry with empty bytes.
    EXPECT_EQ(bytes.keys(), QList<QString>{fox.id.toString()});
    EXPECT_FALSE(QImage::fromData(bytes.value(fox.id.toString())).isNull());
    // The three requests are the fox, the missing picture and the stalled one.
    EXPECT_EQ(server.requests(), 3) << "neither the asset the book does not use nor the file address is asked for";
}

TEST(EpubPreviewPages, AreReadFromTheWritersMarkupWithoutItsHiddenTextOrOutsideAddresses)
{
    const exporter::ComicBookExportDocument book = exporter::comic_epub_fixture::richComic();
    QString html = exporter::ComicBookEpubGenerator::previewHtml(book);
    // What the view must never act on, were it ever in the text.
    html.replace(QStringLiteral("</nav>"), QStringLiteral("</nav><script>fetch('http://example.com/x')</script>"
                                                          "<img src=\"http://example.com/track.png\" />"));
    // Parsed after the insertion, so the positions stored in the result refer to the edited text.
    // html must stay unchanged from here on.
    const EpubPreviewPages read = readEpubPreviewPages(html);
    // An assertion rather than an expectation, because the lines below index pages 0 and 1.
    ASSERT_EQ(read.pages.size(), book.pages.size() + 1) << "the cover comes first";
    EXPECT_EQ(read.pages[0].anchor, QStringLiteral("preview-cover"));
    EXPECT_EQ(read.pages[1].anchor, QStringLiteral("preview-page-1"));
    // There is one link for each page in the same order, the cover included, so link 1 belongs to
    // the first page after the cover.
    ASSERT_EQ(read.links.size(), read.pages.size());
    EXPECT_EQ(read.links[0].label, QStringLiteral("Cover"));
    EXPECT_EQ(read.links[1].anchor, QStringLiteral("preview-page-1"));
    EXPECT_EQ(read.pages[1].size, QSizeF(612, 792));
    EXPECT_EQ(read.pages[1].background, QColor(QStringLiteral("#F4F1EA")));

    // The cover is one picture decoded from its data address.
    ASSERT_EQ(read.pages[0].items.size(), 1);
    const EpubPreviewItem &cover = read.pages[0].items[0];
    EXPECT_EQ(cover.kind, EpubPreviewItem::Kind::picture);
    // The item holds no bytes, only an offset and a length into the parsed text. Cutting them from
    // any other string, such as the markup before the insertion, would give the wrong characters.
    EXPECT_FALSE(QImage::fromData(dataAddressBytes(QStringView(html).mid(cover.dataFrom, cover.dataLength))).isNull());

    // The panels in drawing order with their elements; the rotated one first.
    const QList<EpubPreviewItem> &items = read.pages[1].items;
    ASSERT_GE(items.size(), 2);
    EXPECT_NEAR(items[0].rotationDegrees, -7.5, 1e-9);
    // Positions are in page units, not fractions: a quarter of the 612 wide page is 153.
    EXPECT_NEAR(items[0].rect.x(), 0.25 * 612, 1e-6);
    EXPECT_TRUE(items[0].clip);
    EXPECT_FALSE(items[1].clip);
    EXPECT_EQ(items[1].borderWidth, 3);
    EXPECT_EQ(items[1].cornerRadius, 6);
    QStringList letterings;
    int balloons = 0;
    // Elements nest inside panels, so the lists are walked to any depth. The type is written out
    // as std::function because the lambda has to call itself by name.
    const std::function<void(const QList<EpubPreviewItem> &)> walk = [&](const QList<EpubPreviewItem> &list) {
        for (const EpubPreviewItem &item : list) {
            if (item.kind == EpubPreviewItem::Kind::lettering)
                letterings << item.text;
            // A balloon without shapes would draw no outline, so it does not count.
            if (item.kind == EpubPreviewItem::Kind::balloon && !item.shapes.isEmpty())
                ++balloons;
            walk(item.children);
        }
    };
    walk(items);
    // The list must hold this exact string as one entry. Markup has to escape the ampersand, so a
    // match also shows that the reader turns the entity back into the character.
    EXPECT_TRUE(letterings.contains(QStringLiteral("Fish & chips?"))) << letterings.join(u'|').toStdString();
    EXPECT_GE(balloons, 2);
    // The script put in above stands after the nav element, so the text before it is still the
    // writer's own.
    EXPECT_FALSE(html.left(html.indexOf(QStringLiteral("<nav"))).contains(QStringLiteral("<script")));

    // Only data addresses give pictures.
    EXPECT_TRUE(dataAddressBytes(u"http://example.com/a.png").isEmpty());
    EXPECT_TRUE(dataAddressBytes(u"file:///etc/passwd").isEmpty());
    // QUJD is the base64 form of the three bytes A, B and C.
    EXPECT_EQ(dataAddressBytes(u"data:image/png;base64,QUJD"), QByteArray("ABC"));
}

TEST(EpubPreviewView, DrawsThePageItsLinkNames)
{
    const exporter::ComicBookExportDocument book = exporter::comic_epub_fixture::plainComic();
    FixedLayoutEpubView view(exporter::ComicBookEpubGenerator::previewHtml(book));
    view.resize(900, 700);
    view.show();
    // This comic has no cover page in its preview, so index 0 is preview-page-1: anchors count
    // from 1 and renderedPage from 0.
    ASSERT_EQ(view.pages().pages.size(), 2);
    EXPECT_TRUE(view.showAnchor(QStringLiteral("preview-page-2")));
    EXPECT_FALSE(view.showAnchor(QStringLiteral("nowhere")));
    // Takes a page by index, whichever page was shown last. The colour is checked with no waiting,
    // so the image must come back with its artwork already drawn.
    const QImage page = view.renderedPage(0);
    ASSERT_FALSE(page.isNull());
    // The sea artwork (40, 90, 140) fills the panel away from the balloon.
    const QColor at = page.pixelColor(page.width() * 3 / 4, page.height() * 9 / 10);
    // The three channel differences are added up: (45, 95, 150) is 20 away and passes, (60, 100,
    // 150) is 40 away and does not.
    EXPECT_LT(std::abs(at.red() - 40) + std::abs(at.green() - 90) + std::abs(at.blue() - 140), 30) << at.name().toStdString();
}

// Tells whether the artwork's colour is anywhere in the image, within the same distance of 30 as
// above. Every second pixel of every second row is read, which still meets any patch of 2 by 2
// pixels. An empty image gives false.
bool showsTheSea(const QImage &shot)
{
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor at = shot.pixelColor(x, y);
            if (std::abs(at.red() - 40) + std::abs(at.green() - 90) + std::abs(at.blue() - 140) < 30)
                return true;
        }
    return false;
}

// A long book's pictures take the window tens of milliseconds each to decode: the view draws the
// page at once and each picture when a worker has decoded it.
TEST(EpubPreviewView, DrawsAPageAtOnceAndItsArtworkWhenAWorkerHasDecodedIt)
{
    const exporter::ComicBookExportDocument book = exporter::comic_epub_fixture::plainComic();
    FixedLayoutEpubView view(readEpubPreview(exporter::ComicBookEpubGenerator::previewHtml(book)));
    view.resize(900, 700);
    view.show();
    auto *canvas = view.findChild<QWidget *>(QStringLiteral("epubPreviewPages"));
    ASSERT_NE(canvas, nullptr);
    // This grab has to come before the wait below, which gives the worker's result time to arrive.
    EXPECT_FALSE(showsTheSea(canvas->grab().toImage()));   // painted without waiting for the decode
    // Each try grabs the canvas anew, since an earlier image would never change.
    EXPECT_TRUE(spinUntil([&] { return showsTheSea(canvas->grab().toImage()); }));
}

// The studios' preview holds each picture once, beside the markup: its pages are drawn as those of
// the preview that inlines them, and a name it was not handed shows nothing.
TEST(EpubPreviewView, DrawsPicturesHandedInBesideTheMarkupAsThoseInlined)
{
    const exporter::ComicBookExportDocument book = exporter::comic_epub_fixture::plainComic();
    exporter::DecodedImages images;
    exporter::ComicBookEpubGenerator::PreviewParts parts = exporter::ComicBookEpubGenerator::previewParts(book, images);
    // Without this the comparison below would prove little, as inlined pictures would be drawn
    // whether or not any were handed in.
    EXPECT_FALSE(parts.html.contains(QStringLiteral("data:")));
    ASSERT_FALSE(parts.pictures.isEmpty());
    FixedLayoutEpubView inlined(exporter::ComicBookEpubGenerator::previewHtml(book));
    FixedLayoutEpubView beside(readEpubPreview(parts.html, parts.pictures));
    // The same markup with no pictures, so only the handed-in set can account for a difference
    // from the view above.
    FixedLayoutEpubView without(readEpubPreview(parts.html));
    // One size for the three views, since the pages are compared as images. The list holds
    // pointers so that the views themselves are resized.
    for (FixedLayoutEpubView *view : {&inlined, &beside, &without})
        view->resize(900, 700);
    // QImage equality covers the size and every pixel, so no tolerance is allowed between the two
    // ways of passing pictures.
    for (int page = 0; page < inlined.pages().pages.size(); ++page)
        EXPECT_EQ(beside.renderedPage(page), inlined.renderedPage(page)) << page;
    EXPECT_TRUE(showsTheSea(beside.renderedPage(0)));
    EXPECT_FALSE(showsTheSea(without.renderedPage(0)));
}

} // namespace
} // namespace brevadine::app::testing
