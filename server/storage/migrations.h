// server/storage/migrations.h: the schema, as a list of steps from version 0 up. Each step runs
// in its own transaction with the version bump, so a failed step leaves the previous version.
#pragma once

#include <QStringList>

#include <vector>

namespace brevadine::server {

class Database;

struct Migration
{
    int version;          // the schema version after this step
    QStringList statements;
};

[[nodiscard]] const std::vector<Migration> &migrations();
[[nodiscard]] int currentSchemaVersion();

// Brings the database to currentSchemaVersion(), each step in a transaction (one in the
// caller's, if it runs in one); StorageError for a newer one.
void migrate(Database &database);

} // namespace brevadine::server
