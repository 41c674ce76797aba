// bench/attachment_bench.cpp: one attachment at the size limit (2,000,000 bytes, every byte 255:
// the widest JSON) written out as its upload call's body and uploaded to the local server, which
// runs as a program of its own so that the peak memory counted is the application's alone.
// Run: build/bench/attachment_bench.
// EncodeAtTheLimit: reading the file and writing the body ("peak_over_file": how much the peak
// resident memory grew, over the file's size; the goal is under 8).
// UploadAtTheLimit: the upload pass of that file to the server, as the dialogs run it ("peak_over_file"
// as above; "longest_stall_ms": the longest the event loop went without serving a 1 ms timer while
// the file was encoded and sent; the goal is under 16).
#include "app/support/attachment_upload.h"
#include "app/support/support_calls.h"
#include "bench/peak_memory.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/task_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

using namespace brevadine;
using protocol::testing::finish;

constexpr qint64 kFileBytes = app::kMaxAttachmentBytes;

struct ServerProgram
{
    ServerProgram()
    {
        process.setProgram(QStringLiteral(BREVADINE_SERVER_PROGRAM));
        process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), folder.path()});
        process.start();
        process.waitForReadyRead(30'000);
        const quint16 port = process.readLine().trimmed().toUShort();
        client = std::make_unique<protocol::Client>(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        sessions.attach(*client);
        const QString email = QStringLiteral("bench@example.org");
        protocol::EmailSignIn flow(*client, sessions);
        finish(flow.startRegistration(email));
        finish(flow.verifyRegistrationCode(codeFromLog(email)));
        finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
        ticket = finish(app::submitTicket(client.get(), QStringLiteral("Bench"), QStringLiteral("[{\"insert\":\"\\n\"}]")));
        file = folder.filePath(QStringLiteral("limit.bin"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(kFileBytes, '\xff'));
    }
    ~ServerProgram()
    {
        client.reset();
        process.terminate();
        process.waitForFinished(10'000);
    }
    QString codeFromLog(const QString &email) const
    {
        QFile log(folder.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        return code;
    }

    QTemporaryDir folder;
    QProcess process;
    std::unique_ptr<protocol::Client> client;
    protocol::testing::MemorySessionStore sessionStore;
    protocol::SessionManager sessions{sessionStore};
    protocol::SupportTicket ticket;
    QString file;
};

// One server for the run, stopped before the application goes.
std::unique_ptr<ServerProgram> &started()
{
    static std::unique_ptr<ServerProgram> program;
    return program;
}

ServerProgram &program()
{
    if (!started())
        started() = std::make_unique<ServerProgram>();
    return *started();
}

double growthOverFile(double peakBeforeMb)
{
    return (bench::peakMemoryMb() - peakBeforeMb) * 1024.0 * 1024.0 / double(kFileBytes);
}

void EncodeAtTheLimit(benchmark::State &state)
{
    ServerProgram &server = program();
    const app::PendingFile file{server.file, QStringLiteral("limit.bin")};
    double growth = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        const double before = bench::peakMemoryMb();
        const QByteArray body = app::readAttachmentCall(file, app::AttachmentTarget::supportTicket, server.ticket.id);
        benchmark::DoNotOptimize(body.data());
        growth = std::max(growth, growthOverFile(before));
    }
    state.counters["peak_over_file"] = growth;
}
BENCHMARK(EncodeAtTheLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

void UploadAtTheLimit(benchmark::State &state)
{
    ServerProgram &server = program();
    double growth = 0;
    qint64 longestStall = 0;
    int failed = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        const double before = bench::peakMemoryMb();
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, sinceTick.restart());
        });
        tick.start();
        std::vector<app::PendingFile> files{app::PendingFile{server.file, QStringLiteral("limit.bin")}};
        const app::UploadOutcome outcome =
            finish(app::uploadAttachments(server.client.get(), app::AttachmentTarget::supportTicket, server.ticket.id, std::move(files)));
        tick.stop();
        failed += int(outcome.failed.size());
        growth = std::max(growth, growthOverFile(before));
    }
    state.counters["peak_over_file"] = growth;
    state.counters["longest_stall_ms"] = double(longestStall);
    state.counters["failed"] = failed;
}
// The server keeps ten files of a ticket.
BENCHMARK(UploadAtTheLimit)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Large blocks always from the system and back to it when freed: otherwise the allocator keeps
    // a freed body resident and the next iteration's peak shows nothing.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QCoreApplication application(argc, argv);   // the client and its tasks run on its event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    started().reset();
    benchmark::Shutdown();
    return 0;
}
