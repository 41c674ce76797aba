// bench/server_slow_calls_bench.cpp: one author's slow call beside another author's calls: a
// 2 MB cover upload, a 7 MB scene save, the PDF of a script of 1,100 pages, the import of a
// 3.6 MB Final Draft file and a backup of an 800,000-word book as PDF (to a fake cloud provider
// on a thread of its own). While the slow call runs, the other author makes the mixed calls of
// the load benchmark one after another; "other_max_ms" is the longest of them (goal under 50 ms),
// "other_max_warm_ms" the longest after the first slow call (which registers the PDF fonts and
// fills the caches), "slow_call_ms" the slow call itself. "other_max_read_ms" and
// "other_max_write_ms" split the longest by what the other call was: a write waits for whatever
// transaction of the slow call holds the writer, a read for what holds the event loop.
// Run: build/bench/server_slow_calls_bench (offscreen: the PDF needs the font database).
#include "bench/goal_report.h"
#include "bench/load_server.h"
#include "tests/support/fake_cloud_provider.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace brevadine;
using namespace brevadine::bench;

// The benchmark's argument is cast straight to this type, so the order counts: 0 is Cover and 4 is
// BackupPdf. Moving a kind, or adding one, also changes what DenseRange(0, 4) and the names
// "call:0/" to "call:4/" in kSlowCallGoals refer to.
enum class SlowCall { Cover, SceneSave, ScriptPdf, FdxImport, BackupPdf };

// Noise, which PNG cannot shrink: about 2 MB at 820 x 820.
QByteArray noisePng(int side)
{
    // RGB32 carries 24 bits of colour a pixel, so 820 x 820 pixels of noise hold 820 * 820 * 3 =
    // 2,017,200 bytes, which is where the 2 MB comes from.
    QImage image(side, side, QImage::Format_RGB32);
    // A fixed seed gives the same pixels, and so the same upload, on every run.
    quint32 seed = 7;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A linear congruential step, modulo 2^32 by unsigned wrap-around. The shift below
            // drops the low 8 bits, which repeat after short cycles (the lowest just alternates)
            // and would give PNG a pattern to compress; the 24 left fill the colour.
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8);
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A script of `count` blocks in the usual turn of heading, action, speakers and their lines.
Json scriptBlocks(const protocol::Uuid &documentId, int count)
{
    // Both arrays are indexed by i % 6, so an entry added to one needs its partner in the other
    // and a new divisor. 24,300 blocks make 4,050 rounds of heading, action and two speeches.
    static const char *const kTypes[] = {"sceneHeading", "action", "character", "dialogue", "character", "dialogue"};
    static const char *const kTexts[] = {"EXT. FARM ROAD - DAY",
                                         "The rain has not stopped for three days and the road below the farm is a river now.",
                                         "MARA", "We cannot wait for the water to go down. Not again, not this year.", "TOM",
                                         "Then we go tonight, before the bridge goes too."};
    Json blocks = Json::array();
    for (int i = 0; i < count; ++i)
        blocks.push_back(protocol::ScreenplayBlock{.documentId = documentId, .sortOrder = i, .elementType = kTypes[i % 6],
                                                   .text = QString::fromUtf8(kTexts[i % 6]), .createdAt = protocol::Timestamp::now()}
                             .toJson());
    return blocks;
}

std::string now() { return protocol::Timestamp::now().toIsoString().toStdString(); }

// The fake cloud provider on a thread of its own, so that what it stores costs the server's
// event loop nothing.
class CloudBeside
{
public:
    // The thread's default run() is an event loop, which the calls queued to m_anchor need. The
    // blocking call builds the provider on that thread and returns once it exists, so configure()
    // can read its addresses straight afterwards.
    CloudBeside()
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_anchor, [this] { m_fake = std::make_unique<testing::FakeCloudProvider>(); },
                                  Qt::BlockingQueuedConnection);
    }
    ~CloudBeside()
    {
        // The provider is destroyed on the thread that made it, and before quit(): with the event
        // loop gone, this blocking call would never return. The wait() then lets QThread be
        // destroyed, which must not happen while it still runs.
        QMetaObject::invokeMethod(&m_anchor, [this] { m_fake.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    void configure(server::ServerOptions &options) const
    {
        options.cloud.providers[protocol::CloudStorageProvider::googleDrive] = server::CloudProviderOptions{
            m_fake->authorizeUrl(), m_fake->tokenUrl(), m_fake->storageUrl(), QString::fromLatin1(testing::FakeCloudProvider::kClientId)};
        options.cloud.requestLimit = std::chrono::seconds(60);
    }

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<testing::FakeCloudProvider> m_fake;
};

// About 800,000 words: 1,200 chapters of three scenes of 222 words, stored straight into the draft.
void addLongBook(Server &server, const Session &session)
{
    std::string paragraph;
    for (int i = 0; i < 13; ++i)
        paragraph += "The tide turned at the harbour wall while the crew argued about the sails and the rain. ";
    paragraph += "Then it was quiet.\n";
    // The text becomes a delta of a single insert, written out once; the same string is stored for
    // every scene below.
    const QString delta = QString::fromStdString(common::writeJson(Json::array({Json{{"insert", paragraph + paragraph}}})));
    server::RecordStore &records = server.server->records();
    // One transaction covers all the chapters and scenes, instead of one for each of several
    // thousand records.
    server.server->database().transaction([&] {
        // Both lookups are dereferenced unchecked: session.draftId has to name a draft already
        // stored on this server.
        const protocol::Draft draft = *records.find<protocol::Draft>(session.draftId);
        const server::RecordPlace draftPlace = *records.placeOf(draft.id);
        const protocol::Timestamp stamp = protocol::Timestamp::now();
        // c is also the position handed to placeBelow, so this loop fills 1 to 1,199 and leaves 0
        // alone. With three scenes each that adds 3,597 scenes.
        for (int c = 1; c < 1200; ++c) {
            const protocol::Chapter chapter = server::createChapterIn(records, draft, draftPlace, QStringLiteral("Chapter"), std::nullopt,
                                                                      false, stamp);
            const server::RecordPlace chapterPlace = server::placeBelow(draftPlace, chapter.id, c);
            for (int s = 0; s < 3; ++s) {
                const protocol::Scene scene = server::createSceneIn(records, chapter, chapterPlace, QStringLiteral("Scene"), std::nullopt, stamp);
                server::storeSceneContent(records, protocol::SceneContent{.id = scene.contentId, .content = delta, .createdAt = stamp,
                                                                          .updatedAt = stamp},
                                          server::placeBelow(chapterPlace, scene.id, 0));
            }
        }
    });
}

// Where the consent page sends the browser: its code.
QString consentCode(const QString &address)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(address)};
    // Qt 6 follows redirects by default, which would request the redirect address itself. Kept
    // manual, the reply stays the redirect, and the code can be read from its Location header.
    // Without that header the result is an empty string.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Deletion is only queued here, so the reply is still valid when its header is read on the
    // next line.
    reply->deleteLater();
    return QUrlQuery(QUrl(QString::fromUtf8(reply->rawHeader("Location")))).queryItemValue(QStringLiteral("code"));
}

// The slow call, once its author's records are there; `told` says how big it is.
Call slowCall(Server &server, const Session &session, SlowCall kind, QString &told)
{
    // Only the preparation happens here; the call returned has not been sent. The caller sends the
    // same body in each timed iteration, so the set-up is never part of the measured time.
    switch (kind) {
    case SlowCall::Cover: {
        const QByteArray png = noisePng(820);
        Json bytes = Json::array();
        // char may be signed: without the cast the first byte of a PNG, 0x89, would go out as -119
        // instead of 137. Written as numbers with commas, a byte takes up to four characters, so
        // the request is larger than the PNG size put in `told`.
        for (const char byte : png)
            bytes.push_back(int(quint8(byte)));
        told = QStringLiteral("%1 MB cover").arg(double(png.size()) / 1e6, 0, 'f', 1);
        return {"fileUpload", body(Json{{"fileBytes", std::move(bytes)}, {"fileName", "cover.png"}}, "uploadCover")};
    }
    case SlowCall::SceneSave: {
        std::string text;
        // A line is 88 bytes, so the loop stops after 79,546 of them, at 7,000,048 bytes. Each
        // line break becomes two characters in the JSON delta, which brings it to about 7.08 MB,
        // told as "7.1 MB scene".
        while (text.size() < 7'000'000)
            text += "The tide turned at the harbour wall while the crew argued about the sails and the rain.\n";
        const std::string delta = common::writeJson(Json::array({Json{{"insert", text}}}));
        told = QStringLiteral("%1 MB scene").arg(double(delta.size()) / 1e6, 0, 'f', 1);
        return {"projects", body(Json{{"sceneId", idOf(session.sceneIds.front())}, {"content", delta}, {"wordCount", 1},
                                      {"wordCountDiff", 0}, {"characterCount", 1}}, "saveSceneContent")};
    }
    case SlowCall::ScriptPdf:
    case SlowCall::FdxImport:
    case SlowCall::BackupPdf: {
        Connection connection(server.server->port());
        // Sends one set-up call and returns its parsed answer. The server lives on this thread's
        // event loop, so a call that blocked here directly would wait for an answer nobody could
        // give; besideTheServer takes it instead, and must be done with it by the time it returns,
        // as `status` is read right after.
        const auto answer = [&](const Call &each) {
            int status = 0;
            besideTheServer([&] { status = connection.call(each.endpoint, session.authorization, each.body); });
            // A failed step stops the set-up with the server's own answer, since later steps use
            // ids from earlier ones.
            if (status != 200)
                throw std::runtime_error("the slow call could not be set up: " + connection.answer().toStdString());
            return common::parseJson(connection.answer());
        };
        if (kind == SlowCall::BackupPdf) {
            addLongBook(server, session);
            // Nothing has to listen at this address, because consentCode does not follow the
            // redirect. The same string goes into startOAuth and completeOAuth, as OAuth expects
            // the two to match.
            const std::string redirect = "http://127.0.0.1:53682";
            const std::string verifier(64, 'v');
            // PKCE's S256 challenge: the SHA-256 of the verifier in URL-safe base64 without
            // padding, 32 bytes giving 43 characters. The verifier itself is only sent later, with
            // completeOAuth.
            const std::string challenge = QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256)
                                              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                                              .toStdString();
            const Json consent = answer({"cloudStorage", body(Json{{"provider", "googleDrive"}, {"redirectUri", redirect},
                                                                   {"state", std::string(24, 's')}, {"codeChallenge", challenge}},
                                                              "startOAuth")});
            const QString code = consentCode(QString::fromStdString(consent.get<std::string>()));
            const Json connected = answer({"cloudStorage", body(Json{{"provider", "googleDrive"}, {"code", code.toStdString()},
                                                                     {"codeVerifier", verifier}, {"redirectUri", redirect}},
                                                                "completeOAuth")});
            // PDF is the one format switched on, so the backup's cost is that of the PDF. The next
            // run is set 86,400,000 ms, one day, ahead, which keeps the schedule from falling due
            // during the benchmark; runNow starts it.
            const protocol::BackupSchedule schedule{.authorId = session.profile.id,
                                                    .connectionId = protocol::Uuid::parse(QString::fromStdString(connected.at("id").get<std::string>())),
                                                    .destinationFolderId = QStringLiteral("root"), .destinationFolderPath = QStringLiteral("/"),
                                                    .frequency = protocol::BackupFrequency::daily, .includeZip = false,
                                                    .includeDocx = false, .includePdf = true, .includeEpub = false,
                                                    .nextRunAt = protocol::Timestamp::fromMillisecondsSinceEpoch(
                                                        protocol::Timestamp::now().millisecondsSinceEpoch() + 86'400'000)};
            const Json created = answer({"backup", body(Json{{"schedule", schedule.toJson()}}, "createSchedule")});
            told = QStringLiteral("800,000-word backup PDF");
            return {"backup", body(Json{{"scheduleId", created.at("id")}}, "runNow")};
        }
        const Json created = answer(
            {"screenplay", body(Json{{"projectId", idOf(session.projectId)}, {"title", "Flood"}, {"now", now()}}, "createDocument")});
        const protocol::Uuid documentId = protocol::Uuid::parse(QString::fromStdString(created.at("id").get<std::string>()));
        // The script is stored through the API before either screenplay call is built. The
        // revision token is null because the document was created just above and has had no
        // earlier save.
        const Json saved = answer({"screenplay", body(Json{{"documentId", idOf(documentId)}, {"blocks", scriptBlocks(documentId, 24'300)},
                                                           {"now", now()}, {"expectedRevisionToken", nullptr}},
                                                      "saveBlocks")});
        told = QStringLiteral("%1 pages").arg(saved.value("pageCount", 0));
        if (kind == SlowCall::ScriptPdf)
            return {"screenplay", body(Json{{"documentId", idOf(documentId)}, {"format", "pdf"}}, "exportScript")};
        // The import's input is the server's own FDX export of the same script, so no sample file
        // is needed. `told` then changes from pages to the size of that XML.
        const Json xml = answer({"screenplay", body(Json{{"documentId", idOf(documentId)}, {"format", "fdx"}}, "exportScript")});
        told = QStringLiteral("%1 MB FDX").arg(double(xml.get<std::string>().size()) / 1e6, 0, 'f', 1);
        return {"screenplay", body(Json{{"projectId", idOf(session.projectId)}, {"xml", xml}, {"resolutions", Json::object()},
                                        {"now", now()}},
                                   "importFdx")};
    }
    }
    // Every kind returns from within the switch; this line serves a value outside the enumeration.
    return {};
}

void SlowCallBeside(benchmark::State &state)
{
    const auto kind = SlowCall(state.range(0));
    // Declared before the server, so it is up when the options take its addresses and is destroyed
    // only after the server that talks to it.
    const CloudBeside cloud;
    Server server(false, [&](server::ServerOptions &options) { cloud.configure(options); });
    const Session slow = server.author(0);
    const Session other = server.author(1);
    QString told;
    // Built once, outside the timed loop. The set-up's own calls go to the server before the other
    // author starts, so they disturb no latency.
    const Call call = slowCall(server, slow, kind, told);
    std::vector<double> slowTimes;
    std::vector<double> latencies;
    double longestRead = 0;
    double longestWrite = 0;
    int failures = 0;
    std::size_t firstRun = 0;   // the other's calls during the first slow call, which loads fonts and warms caches
    for (auto _ : state) {
        QEventLoop loop;
        std::atomic<bool> answered{false};
        std::atomic<int> failed{0};
        // A plain double is enough: the slow thread writes it, and this thread reads it only after
        // join().
        double slowMs = 0;
        std::thread slowThread([&] {
            Connection connection(server.server->port());
            const auto sent = Clock::now();
            if (connection.call(call.endpoint, slow.authorization, call.body) != 200)
                ++failed;
            slowMs = msSince(sent);
            // Set whether or not the call succeeded, since it is what ends the other thread's loop
            // and, through that, the event loop.
            answered = true;
        });
        std::thread otherThread([&] {
            Connection connection(server.server->port());
            // The flag is checked only between calls, so a call under way when the slow one is
            // answered is still finished and counted. The rounds start again from 0 in each
            // iteration, and the same mix of calls repeats.
            for (int round = 0; !answered; ++round) {
                const Call each = mixedCall(other, round);
                const auto sent = Clock::now();
                if (connection.call(each.endpoint, other.authorization, each.body) != 200)
                    ++failed;
                latencies.push_back(msSince(sent));
                // Takes the same round as mixedCall above, so that the time is filed under the
                // kind of call that was really made.
                double &longest = mixedCallWrites(round) ? longestWrite : longestRead;
                longest = std::max(longest, latencies.back());
            }
            // Queued, so the quit runs on the loop's own thread. Should this thread finish before
            // exec() starts, the event waits for it, whereas a direct quit() would be lost and
            // exec() would not return.
            QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        // Both clients are answered from here: this thread's event loop is the one the server runs
        // on.
        loop.exec();
        slowThread.join();
        otherThread.join();
        state.SetIterationTime(slowMs / 1000.0);
        slowTimes.push_back(slowMs);
        // Marks where the first iteration's latencies end: with 400 calls in it, the warm ones
        // begin at index 400.
        if (slowTimes.size() == 1)
            firstRun = latencies.size();
        failures += failed;
    }
    if (failures > 0)
        state.SkipWithError("calls failed");
    // Has to come before the sort, which destroys the order in time that firstRun relies on. With
    // no calls after the first iteration the figure is 0.
    const double laterLongest = latencies.size() > firstRun ? *std::max_element(latencies.begin() + qsizetype(firstRun), latencies.end()) : 0.0;
    std::ranges::sort(latencies);
    const double longest = latencies.empty() ? 0.0 : latencies.back();
    state.counters["slow_call_ms"] = slowTimes.empty() ? 0.0 : *std::ranges::max_element(slowTimes);
    state.counters["other_calls"] = double(latencies.size());
    // Picks from the sorted list by rank: of 250 calls, index 247 (0.99 * 250 = 247.5, cut down).
    // The min keeps the index within the list.
    state.counters["other_p99_ms"] =
        latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, std::size_t(0.99 * double(latencies.size())))];
    state.counters["other_max_ms"] = longest;
    // Below 1 the goal is met: a longest call of 40 ms gives 0.8.
    state.counters["other_max_ratio_to_50_ms"] = longest / 50.0;
    state.counters["other_max_warm_ms"] = laterLongest;   // after the first slow call
    state.counters["other_max_read_ms"] = longestRead;
    state.counters["other_max_write_ms"] = longestWrite;
    // getloadavg returns how many averages it filled in; if it fails, the counter is left out
    // rather than shown as 0.
    double load = 0;
    if (getloadavg(&load, 1) == 1)
        state.counters["load"] = load;
    state.SetLabel(told.toStdString());
}
// Of the three iterations the first is the cold one and the other two feed "other_max_warm_ms",
// which a single iteration would leave at 0. Manual time makes the reported time that of the slow
// call alone, as set in the loop.
BENCHMARK(SlowCallBeside)->ArgNames({"call"})->DenseRange(0, 4)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The other author's calls stay under 50 ms beside each slow call; each run also has "load",
// the machine's load average as it ended.
constexpr bench::Goal kSlowCallGoals[] = {
    {"SlowCallBeside/call:0/", "other_max_ms", 50},
    {"SlowCallBeside/call:1/", "other_max_ms", 50},
    {"SlowCallBeside/call:2/", "other_max_ms", 50},
    {"SlowCallBeside/call:3/", "other_max_ms", 50},
    {"SlowCallBeside/call:4/", "other_max_ms", 50},
};

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QGuiApplication is constructed, which is when Qt loads its platform
    // plugin. It replaces any value from the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);   // the server runs on its event loop, as brevadine-server does
    return brevadine::bench::runWithGoals(argc, argv, kSlowCallGoals);
}
