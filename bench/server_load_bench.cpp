// bench/server_load_bench.cpp: the local server under many clients at once, each on a keep-alive
// connection of its own and a thread of its own, sending its next call once the last is answered.
// Run: build/bench/server_load_bench. With BREVADINE_TEST_POSTGRESQL_URL set (scripts/test's
// server, or any) each load runs once more on a PostgreSQL database of its own.
// - MixedCalls/N: N authors, each with a book of its own: of every 10 calls 7 read (the draft's
//   tree, a scene's text and stamp, the projects, the books) and 3 write (2 saves, a rename).
//   "calls_per_s", "p99_ms"; "ratio_to_2000_per_s" and "p99_ratio_to_250_ms" against the targets.
//   postgresql:2 runs it on a cluster the benchmark starts itself that syncs every commit (fsync
//   and synchronous_commit on; bench/synced_postgres.h), which the test cluster does not.
// - SharedDraft/N/C: N sessions of one author on one draft of C chapters of four scenes each: of
//   every 10 calls one reads the tree, 3 save a scene, 1 renames one, the rest read scenes.
//   "ratio_to_500_per_s" and "p99_ratio_to_1000_ms" against the targets.
// Each run also has "load", the 1-minute load average as it ended, "others_cores", the cores that
// other processes kept busy meanwhile (on PostgreSQL its own server among them), and
// "cpu_ms_per_call", this process's CPU per call; the end of the report shows every target
// beside its figure with that load.
// The server runs on the benchmark's main thread, as in the application; the clients' threads
// only send bytes and read answers.
#include "bench/goal_report.h"
#include "bench/load_server.h"
#include "bench/synced_postgres.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include <unistd.h>

namespace {

using namespace brevadine;
using namespace brevadine::bench;
using Clock = std::chrono::steady_clock;

// The last argument of every benchmark here says whether it runs on PostgreSQL.
bool postgresRun(const benchmark::State &state, int argument) { return state.range(argument) != 0; }

// Sessions working on one draft: each on scenes of its own stretch of it.
Call sharedDraftCall(const Session &session, int client, int round)
{
    const std::size_t scenes = session.sceneIds.size();
    const protocol::Uuid &scene = session.sceneIds[(std::size_t(client) * 97 + std::size_t(round)) % scenes];
    switch (round % 10) {
    case 0: return {"projects", body(Json{{"draftId", idOf(session.draftId)}}, "getChaptersAndScenesForDraft")};
    case 2:
    case 5:
    case 8: return saveCall(scene, round);
    case 4: return {"projects", body(Json{{"sceneId", idOf(scene)}, {"newName", "Take " + std::to_string(round)}}, "renameScene")};
    case 1:
    case 6: return {"projects", body(Json{{"sceneId", idOf(scene)}}, "getSceneLastUpdated")};
    default: return {"projects", body(Json{{"sceneId", idOf(scene)}}, "getSceneContent")};
    }
}

// CPU seconds the whole machine and this process have spent so far: what other processes use
// during a run is the difference of the two.
struct CpuSpent
{
    double machine = 0;
    double own = 0;
};

CpuSpent cpuSpent()
{
    const double tick = double(sysconf(_SC_CLK_TCK));
    CpuSpent spent;
    if (std::FILE *stat = std::fopen("/proc/stat", "r")) {
        unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
        if (std::fscanf(stat, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system, &idle, &iowait, &irq,
                        &softirq, &steal) == 8)
            spent.machine = double(user + nice + system + irq + softirq + steal) / tick;
        std::fclose(stat);
    }
    if (std::FILE *self = std::fopen("/proc/self/stat", "r")) {
        // Fields 14 and 15, after the command's name in parentheses (which may hold spaces).
        char line[1024] = {};
        if (std::fgets(line, sizeof line, self))
            if (const char *end = std::strrchr(line, ')')) {
                unsigned long long utime = 0, stime = 0;
                if (std::sscanf(end + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) == 2)
                    spent.own = double(utime + stime) / tick;
            }
        std::fclose(self);
    }
    return spent;
}

struct LoadResult
{
    double seconds = 0;
    std::vector<double> latencies;   // milliseconds
    int failures = 0;
    double othersCores = 0;   // CPU of other processes per second of the run
    double ownCpuSeconds = 0;   // this process's: the server and its clients' threads
};

// Each session on a thread and connection of its own makes `calls` calls; the server's event
// loop runs here meanwhile.
template<typename MakeCall>
LoadResult load(quint16 port, const std::vector<Session> &sessions, int calls, MakeCall makeCall)
{
    QEventLoop loop;
    std::atomic<int> running{int(sessions.size())};
    std::atomic<int> failures{0};
    std::vector<std::vector<double>> latencies(sessions.size());
    std::vector<std::thread> threads;
    const CpuSpent before = cpuSpent();
    const auto start = Clock::now();
    for (std::size_t c = 0; c < sessions.size(); ++c) {
        threads.emplace_back([&, c] {
            Connection connection(port);
            for (int round = 0; round < calls; ++round) {
                const Call call = makeCall(sessions[c], int(c), round + int(c));
                const auto sent = Clock::now();
                if (connection.call(call.endpoint, sessions[c].authorization, call.body) != 200)
                    ++failures;
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
            if (--running == 0)
                QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
    }
    loop.exec();
    LoadResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const CpuSpent after = cpuSpent();
    result.othersCores = ((after.machine - before.machine) - (after.own - before.own)) / result.seconds;
    result.ownCpuSeconds = after.own - before.own;
    for (std::thread &thread : threads)
        thread.join();
    for (const std::vector<double> &own : latencies)
        result.latencies.insert(result.latencies.end(), own.begin(), own.end());
    std::ranges::sort(result.latencies);
    result.failures = failures;
    return result;
}

void report(benchmark::State &state, const LoadResult &result, double targetPerSecond, double targetP99Ms)
{
    if (result.failures > 0)
        state.SkipWithError("calls failed");
    const double perSecond = double(result.latencies.size()) / result.seconds;
    const auto percentile = [&](double p) {
        return result.latencies.empty() ? 0.0 : result.latencies[std::min(result.latencies.size() - 1, std::size_t(p * double(result.latencies.size())))];
    };
    state.SetIterationTime(result.seconds);
    state.counters["calls_per_s"] = perSecond;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = result.latencies.empty() ? 0.0 : result.latencies.back();
    state.counters[QStringLiteral("ratio_to_%1_per_s").arg(targetPerSecond).toStdString()] = perSecond / targetPerSecond;
    state.counters[QStringLiteral("p99_ratio_to_%1_ms").arg(targetP99Ms).toStdString()] = percentile(0.99) / targetP99Ms;
    double load = 0;
    if (getloadavg(&load, 1) == 1)
        state.counters["load"] = load;
    state.counters["others_cores"] = result.othersCores;
    // What a call costs whatever the machine's load: the server's work and its client's sending and reading.
    state.counters["cpu_ms_per_call"] = result.latencies.empty() ? 0.0 : result.ownCpuSeconds * 1000.0 / double(result.latencies.size());
}

// The PostgreSQL run of a benchmark whose argument is 2: on a cluster of its own that syncs.
bool syncedRun(const benchmark::State &state, int argument) { return state.range(argument) == 2; }

bool skipWithoutPostgres(benchmark::State &state, int argument)
{
    if (postgresRun(state, argument) && !syncedRun(state, argument)
        && qEnvironmentVariable("BREVADINE_TEST_POSTGRESQL_URL").isEmpty()) {
        state.SkipWithError("BREVADINE_TEST_POSTGRESQL_URL is not set");
        return true;
    }
    return false;
}

void MixedCalls(benchmark::State &state)
{
    if (skipWithoutPostgres(state, 1))
        return;
    std::optional<SyncedPostgres> synced;
    if (syncedRun(state, 1) && synced.emplace().url().isEmpty()) {
        state.SkipWithError("no PostgreSQL cluster of its own could be started (Debian's postgresql package)");
        return;
    }
    Server server(postgresRun(state, 1), {}, synced ? synced->url() : QString());
    std::vector<Session> sessions;
    for (int i = 0; i < int(state.range(0)); ++i)
        sessions.push_back(server.author(i));
    for (auto _ : state) {
        const LoadResult result = load(server.server->port(), sessions, 200,
                                       [](const Session &session, int, int round) { return mixedCall(session, round); });
        report(state, result, 2000, 250);
    }
}
BENCHMARK(MixedCalls)->ArgNames({"clients", "postgresql"})->Args({50, 0})->Args({200, 0})->Args({200, 1})
    ->Args({200, 2})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void SharedDraft(benchmark::State &state)
{
    if (skipWithoutPostgres(state, 2))
        return;
    Server server(postgresRun(state, 2));
    const std::vector<Session> sessions = server.sharedDraft(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        const LoadResult result = load(server.server->port(), sessions, 100, sharedDraftCall);
        report(state, result, 500, 1000);
    }
}
BENCHMARK(SharedDraft)->ArgNames({"sessions", "chapters", "postgresql"})->Args({200, 4000, 0})->Args({200, 4000, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The targets on this machine, each printed beside its figure at the end of the run.
constexpr bench::Goal kLoadGoals[] = {
    {"MixedCalls/clients:200/", "calls_per_s", 2000, true, true},
    {"MixedCalls/clients:200/", "p99_ms", 250},
    {"SharedDraft", "calls_per_s", 500, true, true},
    {"SharedDraft", "p99_ms", 1000},
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);   // the server runs on its event loop
    return brevadine::bench::runWithGoals(argc, argv, kLoadGoals);
}
