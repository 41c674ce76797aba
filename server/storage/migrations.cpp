// server/storage/migrations.cpp: the statements use only types and syntax that SQLite and
// PostgreSQL share (VARCHAR, TEXT, INTEGER, BIGINT; booleans as 0/1; times as epoch ms).
#include "server/storage/migrations.h"

#include "server/storage/database.h"

#include <QSqlQuery>

namespace brevadine::server {

const std::vector<Migration> &migrations()
{
    static const std::vector<Migration> steps{
        {1,
         {QStringLiteral("CREATE TABLE accounts (id VARCHAR(36) PRIMARY KEY, email VARCHAR(320) NOT NULL UNIQUE, "
                         "password_hash VARCHAR(128) NOT NULL, password_salt VARCHAR(64) NOT NULL, "
                         "password_iterations INTEGER NOT NULL, profile_id VARCHAR(36) NOT NULL, "
                         "scopes TEXT NOT NULL, blocked INTEGER NOT NULL, created_at BIGINT NOT NULL)"),
          QStringLiteral("CREATE TABLE auth_requests (id VARCHAR(36) PRIMARY KEY, purpose VARCHAR(16) NOT NULL, "
                         "email VARCHAR(320) NOT NULL, code_hash VARCHAR(64) NOT NULL, attempts INTEGER NOT NULL, "
                         "expires_at BIGINT NOT NULL, token_hash VARCHAR(64), used INTEGER NOT NULL)"),
          QStringLiteral("CREATE TABLE sessions (id VARCHAR(36) PRIMARY KEY, account_id VARCHAR(36) NOT NULL, "
                         "access_hash VARCHAR(64) NOT NULL, access_expires_at BIGINT NOT NULL, "
                         "refresh_hash VARCHAR(64) NOT NULL, refresh_expires_at BIGINT NOT NULL, "
                         "created_at BIGINT NOT NULL)"),
          QStringLiteral("CREATE INDEX sessions_by_access ON sessions (access_hash)"),
          QStringLiteral("CREATE TABLE records (id VARCHAR(36) PRIMARY KEY, class_name VARCHAR(64) NOT NULL, "
                         "owner_id VARCHAR(36) NOT NULL, parent_id VARCHAR(36), project_id VARCHAR(36), "
                         "sort_order BIGINT NOT NULL, search_text TEXT, body TEXT NOT NULL, "
                         "created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL)"),
          QStringLiteral("CREATE INDEX records_by_parent ON records (class_name, parent_id)"),
          QStringLiteral("CREATE INDEX records_by_owner ON records (class_name, owner_id)"),
          QStringLiteral("CREATE INDEX records_by_project ON records (project_id)")}},
        // The secret a renewal replaced: only its return is a replay that ends the session. And a
        // version per project that changes with every write, so that a built tree is reused
        // until the project changes, by this server or another on the same database.
        {2,
         {QStringLiteral("ALTER TABLE sessions ADD COLUMN replaced_refresh_hash VARCHAR(64)"),
          QStringLiteral("CREATE TABLE project_versions (project_id VARCHAR(36) PRIMARY KEY, "
                         "version VARCHAR(36) NOT NULL)")}},
        // Who viewed the system as whom, and the consents that outside connectors ask for: a
        // request waits for the author's decision; an allowed one leaves a one-time code (hashed).
        {3,
         {QStringLiteral("CREATE TABLE impersonation_log (id VARCHAR(36) PRIMARY KEY, admin_profile_id VARCHAR(36) NOT NULL, "
                         "target_author_id VARCHAR(36) NOT NULL, started_at BIGINT NOT NULL)"),
          QStringLiteral("CREATE TABLE connector_consents (id VARCHAR(36) PRIMARY KEY, client_id TEXT NOT NULL, "
                         "resource TEXT NOT NULL, scopes TEXT NOT NULL, redirect_uri TEXT NOT NULL, state TEXT NOT NULL, "
                         "code_challenge VARCHAR(128) NOT NULL, expires_at BIGINT NOT NULL, decision VARCHAR(16), "
                         "decided_by VARCHAR(36), code_hash VARCHAR(64))")}},
        // Failed sign-ins, kept across restarts (auth/sign_in_throttle.h); the uploaded files with
        // their author and size, for the quota and the removal of those no record names; and the
        // marks by which a commit whose answer was lost with its connection is found again.
        {4,
         {QStringLiteral("CREATE TABLE sign_in_failures (kind VARCHAR(8) NOT NULL, subject VARCHAR(400) NOT NULL, "
                         "failed_at BIGINT NOT NULL)"),
          QStringLiteral("CREATE INDEX sign_in_failures_by_subject ON sign_in_failures (subject, failed_at)"),
          QStringLiteral("CREATE TABLE uploads (name VARCHAR(64) PRIMARY KEY, folder VARCHAR(16) NOT NULL, "
                         "owner_id VARCHAR(36) NOT NULL, byte_size BIGINT NOT NULL, created_at BIGINT NOT NULL)"),
          QStringLiteral("CREATE INDEX uploads_by_owner ON uploads (owner_id)"),
          QStringLiteral("CREATE TABLE commit_marks (id VARCHAR(36) PRIMARY KEY, committed_at BIGINT NOT NULL)")}},
        // What deletes and sign-outs look up without a class: the rows below a record (a subtree
        // is removed by following parent links, each step a search of this index, never a scan of
        // every author's rows; led by the parent, it serves the lists of one class below a record
        // as well), an account's sessions, the verification requests by address and by the token
        // a verified code became, and the failed sign-ins old enough to forget.
        {5,
         {QStringLiteral("DROP INDEX records_by_parent"),
          QStringLiteral("CREATE INDEX records_by_parent ON records (parent_id, class_name)"),
          QStringLiteral("CREATE INDEX sessions_by_account ON sessions (account_id)"),
          QStringLiteral("CREATE INDEX auth_requests_by_email ON auth_requests (email, purpose)"),
          QStringLiteral("CREATE INDEX auth_requests_by_token ON auth_requests (token_hash)"),
          QStringLiteral("CREATE INDEX sign_in_failures_by_time ON sign_in_failures (failed_at)")}},
        // The id a chat client gave each message it sent: sent again after a reconnect whose
        // echo was lost, it finds the message stored the first time.
        {6,
         {QStringLiteral("CREATE TABLE chat_client_ids (team_id VARCHAR(36) NOT NULL, author_id VARCHAR(36) NOT NULL, "
                         "client_id VARCHAR(36) NOT NULL, message_id VARCHAR(36) NOT NULL, "
                         "PRIMARY KEY (team_id, author_id, client_id))")}},
        // One row per name that writes claim (Database::claim): PostgreSQL's writers run at
        // once, and two claims of a name never commit side by side.
        {7,
         {QStringLiteral("CREATE TABLE write_claims (name VARCHAR(200) PRIMARY KEY, claimed BIGINT NOT NULL)")}},
        // A long text (a scene of megabytes) in chunks of their own, each written in a short
        // transaction before the row names them: one long write held every other author's write
        // behind it. A row whose body_chunks is set continues its body and search text in them.
        {8,
         {QStringLiteral("ALTER TABLE records ADD COLUMN body_chunks VARCHAR(36)"),
          QStringLiteral("CREATE INDEX records_by_body_chunks ON records (body_chunks)"),
          QStringLiteral("CREATE TABLE text_chunks (text_id VARCHAR(36) NOT NULL, seq INTEGER NOT NULL, "
                         "body TEXT NOT NULL, search_text TEXT NOT NULL, written_at BIGINT NOT NULL, "
                         "PRIMARY KEY (text_id, seq))")}},
    };
    return steps;
}

int currentSchemaVersion()
{
    return migrations().back().version;
}

void migrate(Database &database)
{
    const int found = database.schemaVersion();
    if (found > currentSchemaVersion())
        throw StorageError(QStringLiteral("%1 has schema version %2, newer than this server's %3; "
                                          "use a newer server. It was not changed.")
                               .arg(database.describe().replace(0, 1, database.describe().left(1).toUpper()))
                               .arg(found)
                               .arg(currentSchemaVersion()));
    for (const Migration &step : migrations()) {
        if (step.version <= found)
            continue;
        database.transaction([&] {
            for (const QString &statement : step.statements)
                database.run(statement);
            database.run(QStringLiteral("DELETE FROM schema_version"));
            database.run(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {step.version});
        });
    }
}

} // namespace brevadine::server
