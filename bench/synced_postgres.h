// bench/synced_postgres.h: a PostgreSQL cluster of the benchmark's own that syncs every commit
// (fsync and synchronous_commit on), in a temporary folder on a free port, stopped at the end.
// The test cluster runs with fsync off, which hides what a commit's sync costs a server with few
// writing connections. Needs PostgreSQL's programs (Debian's postgresql package); as root they run
// as the postgres user, since initdb refuses root.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

namespace brevadine::bench {

class SyncedPostgres
{
public:
    SyncedPostgres()
    {
        for (const QString &version : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(version)))
                m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(version);
        if (m_bin.isEmpty() || !m_folder.isValid())
            return;
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_folder.path()});
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("postgres"),
                                            QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8")}))
            return;
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
            const auto port = quint16(20000 + QRandomGenerator::global()->bounded(40000));
            if (run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), data(), QStringLiteral("-l"), m_folder.filePath(QStringLiteral("server.log")),
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"),
                     QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=on -c synchronous_commit=on "
                                    "-c max_connections=300")
                         .arg(port)
                         .arg(m_folder.path()),
                     QStringLiteral("start")}))
                m_port = port;
        }
    }
    ~SyncedPostgres()
    {
        if (m_port != 0)
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"),
                                           QStringLiteral("-w"), QStringLiteral("stop")});
    }
    SyncedPostgres(const SyncedPostgres &) = delete;
    SyncedPostgres &operator=(const SyncedPostgres &) = delete;

    // Empty when the cluster could not be started.
    [[nodiscard]] QString url() const
    {
        return m_port == 0 ? QString() : QStringLiteral("postgresql://postgres@127.0.0.1:%1/postgres").arg(m_port);
    }

private:
    [[nodiscard]] QString data() const { return m_folder.filePath(QStringLiteral("db")); }
    bool run(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        if (::geteuid() == 0)
            process.start(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), m_bin + program} + arguments);
        else
            process.start(m_bin + program, arguments);
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString m_bin;
    QTemporaryDir m_folder;
    quint16 m_port = 0;
};

} // namespace brevadine::bench
