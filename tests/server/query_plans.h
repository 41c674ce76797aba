// tests/server/query_plans.h: the statements a piece of the server runs, and SQLite's plan for
// each: a statement that reads a whole table where it looks rows up by a key holds the one
// writing connection for as long as the table is big.
#pragma once

#include "server/storage/database.h"

#include <QStringList>

#include <mutex>
#include <set>

namespace brevadine::server::testing {

// Every distinct statement text the database runs while it lives.
class StatementLog
{
public:
    explicit StatementLog(Database &database) : m_database(database)
    {
        m_database.setStatementListener([this](const QString &sql) {
            const std::lock_guard lock(m_lock);
            m_seen.insert(sql);
            ++m_count;
        });
    }
    ~StatementLog() { m_database.setStatementListener({}); }
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    [[nodiscard]] std::set<QString> seen() const
    {
        const std::lock_guard lock(m_lock);
        return m_seen;
    }
    // How many statements ran, repeated ones each time.
    [[nodiscard]] long long count() const
    {
        const std::lock_guard lock(m_lock);
        return m_count;
    }

private:
    Database &m_database;
    mutable std::mutex m_lock;
    std::set<QString> m_seen;
    long long m_count = 0;
};

// The steps of SQLite's plan for `sql` that read a whole table (or a whole index of one), the
// parameters bound to placeholder values. Run with no StatementLog listening.
inline QStringList fullScansIn(Database &database, const QString &sql)
{
    QStringList tables;
    for (Database::Rows rows = database.run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
         rows.next();)
        tables.push_back(rows.value(0).toString());
    QVariantList values;
    for (qsizetype i = 0; i < sql.count(u'?'); ++i)
        values.push_back(QStringLiteral("x"));
    QStringList scans;
    Database::Rows plan = database.run(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    while (plan.next()) {
        const QString step = plan.value(3).toString();   // "SCAN records", "SEARCH records USING INDEX ..."
        if (step.startsWith(QLatin1String("SCAN ")) && tables.contains(step.section(u' ', 1, 1)))
            scans.push_back(step);
    }
    return scans;
}

} // namespace brevadine::server::testing
