// tests/server/test_store.h: the database one server test runs on. SQLite in the test's folder,
// unless the run is the PostgreSQL one (BREVADINE_SERVER_TEST_STORE=postgresql, set by CTest for
// the "postgresql." copies of the tests): then a database of its own on the server whose URL
// scripts/test exports as BREVADINE_TEST_POSTGRESQL_URL, dropped again after the test.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <gtest/gtest.h>

namespace brevadine::server::testing {

class TestStore
{
public:
    TestStore()
    {
        if (qEnvironmentVariable("BREVADINE_SERVER_TEST_STORE") != u"postgresql")
            return;
        m_postgres = true;
        const QUrl admin(qEnvironmentVariable("BREVADINE_TEST_POSTGRESQL_URL"));
        if (!admin.isValid() || admin.host().isEmpty())
            return;
        m_name = QStringLiteral("brevadine_test_") + QUuid::createUuid().toString(QUuid::Id128);
        if (!adminRun(admin, QStringLiteral("CREATE DATABASE %1").arg(m_name)))
            return;
        m_admin = admin;
        QUrl url = admin;
        url.setPath(u'/' + m_name);
        m_url = url.toString();
    }
    ~TestStore()
    {
        if (!m_url.isEmpty() && !adminRun(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name)))
            ADD_FAILURE() << m_problem.toStdString();
    }
    TestStore(const TestStore &) = delete;
    TestStore &operator=(const TestStore &) = delete;

    // Empty for SQLite.
    [[nodiscard]] const QString &url() const { return m_url; }
    // The PostgreSQL run without a PostgreSQL database: the test is skipped, or fails when
    // there is a problem().
    [[nodiscard]] bool missing() const { return m_postgres && m_url.isEmpty(); }
    // Why a server the URL names gave no database. The test fails with it, in its SetUp, so
    // that neither the body nor the rest of a fixture's SetUp runs without a server.
    [[nodiscard]] const QString &problem() const { return m_problem; }

private:
    bool adminRun(const QUrl &admin, const QString &statement)
    {
        const QString connection = QStringLiteral("test-store-") + QUuid::createUuid().toString(QUuid::Id128);
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(admin.host());
            db.setPort(admin.port(5432));
            db.setDatabaseName(admin.path().mid(1));
            db.setUserName(admin.userName());
            db.setPassword(admin.password());
            if (db.open()) {
                QSqlQuery query(db);
                done = query.exec(statement);
                if (!done)
                    m_problem = query.lastError().text();
            } else {
                m_problem = QStringLiteral("Cannot reach the test PostgreSQL server: ") + db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return done;
    }

    bool m_postgres = false;
    QUrl m_admin;
    QString m_name;
    QString m_url;
    QString m_problem;
};

} // namespace brevadine::server::testing
