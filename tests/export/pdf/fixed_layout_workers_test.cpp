// tests/export/pdf/fixed_layout_workers_test.cpp: comic outputs of big pictures are checked and
// made on workers: the event loop that started them keeps turning, and Cancel stops them
// before a page is made.
#include "tests/export/pdf/pdf_book_fixture.h"

#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_book_pdf_generator.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace brevadine::exporter::testing {
namespace {

using protocol::testing::spinUntil;
using protocol::testing::start;

constexpr int kPages = 4;

// Noise stored without compression: quick to make, and neither its pixels nor its PDF image pack small.
QByteArray noisePng(int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), side);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 100);
    return bytes;
}

// One page a picture of 3000 × 3000, each picture its own.
const ComicBookExportDocument &bigPictures()
{
    static const ComicBookExportDocument book = [] {
        ComicBookExportDocument made;
        made.id = QStringLiteral("big");
        made.title = QStringLiteral("Static");
        made.language = QStringLiteral("en");
        made.trimWidthPt = 504;
        made.trimHeightPt = 756;
        for (int p = 0; p < kPages; ++p) {
            const QString id = QStringLiteral("noise%1").arg(p);
            made.assets.append({id, 3000, 3000, QStringLiteral("Noise"), noisePng(3000, quint32(p + 1))});
            ComicBookExportPage page;
            page.id = QStringLiteral("page%1").arg(p);
            ComicBookExportElement art;
            art.id = QStringLiteral("art");
            art.type = ComicBookExportElementType::artwork;
            art.width = 1;
            art.height = 1;
            art.assetId = id;
            page.elements.append(art);
            made.pages.append(page);
        }
        return made;
    }();
    return book;
}

struct WorkerCase
{
    const char *name;
    std::function<QCoro::Task<QByteArray>(FontLoader &, PdfFontCache &, OutputRun)> output;
};

class FixedLayoutWorkers : public ::testing::TestWithParam<WorkerCase>
{
protected:
    FolderFontLoader loader{fontFolder()};
    PdfFontCache fonts;
};

TEST_P(FixedLayoutWorkers, TheEventLoopKeepsTurningWhileBigPicturesAreCheckedAndPacked)
{
    (void)bigPictures();   // made before the clock starts
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    sinceTick.start();
    ticking.start(5);
    const auto outcome = start(GetParam().output(loader, fonts, {}));
    // Seconds of decoding and packing alone; a machine busy with other work may take ten times that.
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }, std::chrono::minutes(2)));
    ticking.stop();
    EXPECT_FALSE(outcome->get().isEmpty());
    // Done in one stretch on this thread, the decoding and compressing would hold it for seconds.
    EXPECT_LT(longestGap, 1000) << ticks << " ticks";
}

TEST_P(FixedLayoutWorkers, CancelWhileThePicturesAreCheckedEndsTheRunBeforeAnyPage)
{
    QList<OutputStage> heard;
    QObject watcher;
    std::shared_ptr<OutputProgress> progress;
    progress = std::make_shared<OutputProgress>(&watcher, [&](OutputStage stage, int, int) {
        heard.append(stage);
        progress->cancel();   // as the author does on seeing the first step
    });
    const auto outcome = start(GetParam().output(loader, fonts, OutputRun{nullptr, progress}));
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_THROW(outcome->get(), OutputCancelled);
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.first(), OutputStage::checking);
    EXPECT_FALSE(heard.contains(OutputStage::drawing));
}

INSTANTIATE_TEST_SUITE_P(Outputs, FixedLayoutWorkers, ::testing::Values(
    WorkerCase{"pdf", [](FontLoader &loader, PdfFontCache &fonts, OutputRun run) -> QCoro::Task<QByteArray> {
        ComicBookPdfGenerator generator(loader, fonts);
        QCoro::Task<QByteArray> writing = generator.generate(bigPictures(), false, std::move(run));
        co_return co_await std::move(writing);
    }},
    WorkerCase{"epub", [](FontLoader &loader, PdfFontCache &, OutputRun run) -> QCoro::Task<QByteArray> {
        QCoro::Task<QByteArray> writing = ComicBookEpubGenerator::generate(bigPictures(), loader, std::move(run));
        co_return co_await std::move(writing);
    }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::exporter::testing
