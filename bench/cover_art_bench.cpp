// bench/cover_art_bench.cpp: the cover art generator's history panel filling with 50 entries of
// about 2 MB of Base64 each: the time until every thumbnail is in, the longest the event loop
// went without a turn meanwhile (goal: no stall over 16 ms) and the peak memory beside the
// entries' size (goal: under three times it).
#include "app/tools/cover_art_history.h"
#include "bench/peak_memory.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using brevadine::app::CoverArtHistoryPanel;
using brevadine::protocol::CoverArtGeneratorHistory;

// Noise does not compress: 700 × 700 pixels make a PNG of about 1.5 MB, 2 MB as Base64.
QString noisePngBase64(quint32 seed)
{
    // Each pixel carries 24 random bits, so 700 × 700 × 3 is 1,470,000 bytes that PNG can hardly
    // shrink, and Base64 turns every 3 bytes into 4 characters, about 1,960,000.
    QImage image(700, 700, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 keeps a pixel in 32 bits with the top byte at 0xFF, which is why a line can
        // be filled as quint32 values and the random number is masked to its low 24 bits.
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

std::vector<CoverArtGeneratorHistory> history(int count)
{
    std::vector<CoverArtGeneratorHistory> entries;
    // The seed i + 1 gives each entry its own picture and the same pictures on every run; the ids
    // alone are random.
    for (int i = 0; i < count; ++i) {
        CoverArtGeneratorHistory entry{.authorId = brevadine::protocol::Uuid::random(),
                                       .genre = QStringLiteral("Fantasy"),
                                       .mood = QStringLiteral("Epic"),
                                       .artStyle = QStringLiteral("Illustrated"),
                                       .colorPalette = QStringLiteral("Dark & Moody"),
                                       .imageSize = QStringLiteral("Portrait"),
                                       .prompt = QStringLiteral("A prompt"),
                                       .imageBase64 = noisePngBase64(quint32(i + 1))};
        entries.push_back(std::move(entry));
    }
    return entries;
}

void BM_HistoryPanelFills(benchmark::State &state)
{
    // Built once, ahead of the timed loop and of the memory baseline, so neither the encoding nor
    // the entries themselves count towards the results.
    const std::vector<CoverArtGeneratorHistory> entries = history(50);
    double answerMb = 0;
    for (const CoverArtGeneratorHistory &entry : entries)
        answerMb += double(entry.imageBase64.size()) / (1024 * 1024);
    double longestStallMs = 0;
    double fillMs = 0;
    for (auto _ : state) {
        brevadine::bench::resetPeakMemory();
        // Read right after the reset and before the panel exists: the growth reported below is
        // what showing the entries adds.
        const double before = brevadine::bench::peakMemoryMb();
        CoverArtHistoryPanel panel(QColor(0x5B, 0x5F, 0xE8), Qt::black, Qt::gray, {});
        panel.resize(900, 700);
        panel.show();
        QElapsedTimer clock;
        clock.start();
        qint64 lastTurn = 0;
        QTimer ticks;
        ticks.setInterval(1);
        // The timer can fire only when the event loop gets a turn, so the gap between two ticks
        // shows how long the loop was held up: ticks at 3 ms and 12 ms record 9 ms. The lambda
        // holds references to the clock and the counters, which are declared before the timer and
        // so outlive it.
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestStallMs = std::max(longestStallMs, double(now - lastTurn) / 1e6);
            lastTurn = now;
        });
        ticks.start();
        // Starts the first gap here, leaving the timer's setup out of it.
        lastTurn = clock.nsecsElapsed();
        panel.showEntries(false, entries);
        const qint64 shown = clock.nsecsElapsed();
        state.counters["tiles_made_ms"] = double(shown - lastTurn) / 1e6;
        // showEntries runs without returning to the event loop, so its whole duration counts as a
        // stall. Moving lastTurn on afterwards keeps the first tick from counting that time twice.
        longestStallMs = std::max(longestStallMs, double(shown - lastTurn) / 1e6);
        lastTurn = shown;
        while (!panel.thumbnailsDone())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        fillMs = double(clock.nsecsElapsed()) / 1e6;
        state.counters["peak_mb_over_start"] = brevadine::bench::peakMemoryMb() - before;
    }
    // The fill time is that of the last iteration, while the longest stall is the worst over all
    // of them.
    state.counters["fill_ms"] = fillMs;
    state.counters["longest_stall_ms"] = longestStallMs;
    state.counters["answer_mb"] = answerMb;
}
BENCHMARK(BM_HistoryPanelFills)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
