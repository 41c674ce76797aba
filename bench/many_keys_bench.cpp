// bench/many_keys_bench.cpp: call bodies of one object with many keys, sent to the local server
// on loopback without a token (as anyone could), while a second client keeps making small calls.
// Run: build/bench/many_keys_bench. The time is that of the big call's answer; small_calls counts
// the small calls answered meanwhile and small_max_ms is the slowest of them. ParseManyKeys times
// the reader alone on the same body.
#include "common/json_text.h"
#include "server/local_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using namespace brevadine;

QByteArray manyKeysBody(int keyCount)
{
    QByteArray body = "{";
    for (int key = 0; key < keyCount; ++key)
        body += "\"k" + QByteArray::number(key) + "\":" + QByteArray::number(key) + ',';
    return body + R"("method":"renameBook"})";
}

QNetworkReply *post(QNetworkAccessManager &network, const QString &url, const QByteArray &body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return network.post(request, body);
}

void waitFor(QNetworkReply *reply)
{
    while (!reply->isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ParseManyKeys(benchmark::State &state)
{
    const QByteArray body = manyKeysBody(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(common::parseJson(body));
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}
BENCHMARK(ParseManyKeys)->Arg(60'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

void ManyKeysCallWhileOthersCall(benchmark::State &state)
{
    QTemporaryDir folder;
    server::ServerOptions options;
    options.dataDir = folder.path();
    options.logToStderr = false;
    server::LocalServer server(options);
    server.start();
    const QString bigUrl = server.baseUrl() + QStringLiteral("projects");
    const QString smallUrl = server.baseUrl() + QStringLiteral("auth_core.status");
    const QByteArray body = manyKeysBody(int(state.range(0)));
    QNetworkAccessManager attacker;
    QNetworkAccessManager author;

    qint64 smallCalls = 0;
    qint64 slowestSmallCall = 0;
    for (auto _ : state) {
        std::unique_ptr<QNetworkReply> big(post(attacker, bigUrl, body));
        while (!big->isFinished()) {
            QElapsedTimer timer;
            timer.start();
            const std::unique_ptr<QNetworkReply> small(post(author, smallUrl, R"({"method":"isSignedIn"})"));
            waitFor(small.get());
            slowestSmallCall = std::max(slowestSmallCall, timer.elapsed());
            ++smallCalls;
        }
        if (big->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 401)
            state.SkipWithError("the big call was not answered as unauthorized");
    }
    state.counters["small_calls"] = double(smallCalls) / double(state.iterations());
    state.counters["small_max_ms"] = double(slowestSmallCall);
}
BENCHMARK(ManyKeysCallWhileOthersCall)->Arg(60'000)->Arg(300'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);   // the clients and the server run on its event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
