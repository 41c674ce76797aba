// tests/server/postgres_cluster.h: a PostgreSQL cluster of the test's own, in a temporary folder on
// a free port, with a password of its own (scram-sha-256, never trust), that the test may stop
// and start again under a running server. Only where PostgreSQL's programs are installed (Debian's
// postgresql package, which scripts/setup installs); as root its programs run as the postgres user,
// since initdb refuses root.
#pragma once

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

namespace brevadine::server::testing {

class PostgresCluster
{
public:
    PostgresCluster()
    {
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                                            QDir::Name);
        for (const QString &version : versions)
            if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(version)))
                m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(version);
        m_password = QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral("pw");
    }
    ~PostgresCluster() { stop(); }
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    [[nodiscard]] bool installed() const { return !m_bin.isEmpty(); }

    // initdb and the first start; the error text, empty when it is running.
    QString create()
    {
        if (!m_folder.isValid())
            return QStringLiteral("no temporary folder");
        if (::geteuid() == 0 && QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_folder.path()}) != 0)
            return QStringLiteral("cannot hand the folder to the postgres user");
        QFile passwordFile(m_folder.filePath(QStringLiteral("pwfile")));
        if (!passwordFile.open(QIODevice::WriteOnly) || passwordFile.write(m_password.toUtf8() + '\n') <= 0)
            return QStringLiteral("cannot write the password file");
        passwordFile.close();
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), passwordFile.fileName()});
        if (const QString failed = run(QStringLiteral("initdb"),
                                       {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), QStringLiteral("postgres"),
                                        QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + passwordFile.fileName(),
                                        QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")});
            !failed.isEmpty())
            return failed;
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_port = quint16(20000 + QRandomGenerator::global()->bounded(40000));
            if (start())
                return {};
        }
        return QStringLiteral("the cluster did not start");
    }

    // pg_ctl's fast stop and a start on the same port: what a database's own restart does to
    // its clients. Both wait until done.
    bool stop() { return m_port != 0 && run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataFolder(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")}).isEmpty(); }
    bool start()
    {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), dataFolder(), QStringLiteral("-l"), m_folder.filePath(QStringLiteral("server.log")),
                    QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"),
                    QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(m_folder.path()),
                    QStringLiteral("start")})
            .isEmpty();
    }

    // Without the password: that comes from a file or the environment.
    [[nodiscard]] QString url() const { return QStringLiteral("postgresql://postgres@127.0.0.1:%1/postgres").arg(m_port); }
    [[nodiscard]] const QString &password() const { return m_password; }
    [[nodiscard]] QString folder() const { return m_folder.path(); }

private:
    [[nodiscard]] QString dataFolder() const { return m_folder.filePath(QStringLiteral("db")); }
    QString run(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        if (::geteuid() == 0)
            process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                                                  m_bin + program} + arguments);
        else
            process.start(m_bin + program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }

    QString m_bin;
    QTemporaryDir m_folder;
    QString m_password;
    quint16 m_port = 0;
};

} // namespace brevadine::server::testing
