// server/server_options.h: what the server is started with, from the command line of
// brevadine-server or set by the application and the tests that embed it.
#pragma once

#include "protocol/records_enums.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <optional>

namespace brevadine::server {

enum class LogLevel { Debug, Info, Warning, Error };

// The model providers the AI methods forward to. Nothing is built in: an address per cloud
// platform, the models to ask for there, and an optional default for calls that name no
// platform, whose key comes from the environment alone (a command line is visible to every
// user of the machine).
// LM Studio and Ollama are model servers of each author's own, set up in the application.
[[nodiscard]] inline bool isLocalPlatform(protocol::AiPlatform platform)
{
    return platform == protocol::AiPlatform::lmStudio || platform == protocol::AiPlatform::ollama;
}

struct AiOptions
{
    static constexpr const char *kDefaultKeyVariable = "BREVADINE_AI_DEFAULT_KEY";   // or --ai-default-key-file

    std::map<protocol::AiPlatform, QString> providers;     // --ai-provider PLATFORM=URL
    std::map<protocol::AiPlatform, QString> models;        // --ai-model PLATFORM=NAME
    std::map<protocol::AiPlatform, QString> imageModels;   // --ai-image-model PLATFORM=NAME
    std::optional<protocol::AiPlatform> defaultPlatform;   // --ai-default PLATFORM
    QString defaultKey;
    std::chrono::milliseconds listLimit{10'000};           // a model list, over the whole exchange
    std::chrono::milliseconds generationLimit{120'000};    // a text or an image, from the moment it is sent
    // Requests under way at once to one provider address (--ai-requests-per-provider); the rest
    // wait in line, and one that waits longer than queueLimit (--ai-queue-timeout) is answered
    // that the server is busy, without having been sent.
    int requestsPerProvider = 16;
    std::chrono::milliseconds queueLimit{60'000};
    qint64 maxReplyBytes = 24 * 1024 * 1024;               // a large image in Base64 fits
};

// The cloud-storage providers that backups go to. Nothing is built in: each provider the server
// offers is named with its consent page, token address, storage address and the client id the
// server registered there; a provider left out is refused when an author tries to connect it.
struct CloudProviderOptions
{
    QString authorizeUrl;   // --cloud-authorize PROVIDER=URL
    QString tokenUrl;       // --cloud-token PROVIDER=URL
    QString storageUrl;     // --cloud-storage PROVIDER=URL
    QString clientId;       // --cloud-client-id PROVIDER=ID
};

struct CloudOptions
{
    std::map<protocol::CloudStorageProvider, CloudProviderOptions> providers;
    std::chrono::milliseconds requestLimit{120'000};   // one request to a provider, over the whole exchange
    qint64 maxReplyBytes = 8 * 1024 * 1024;            // a folder or file list
};

struct ServerOptions
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;                       // 0: a free port, printed at start
    QString dataDir;                        // database, log and uploads
    QString databaseUrl;                    // empty: the SQLite file in dataDir
    // PostgreSQL's password, from --database-password-file or BREVADINE_DATABASE_PASSWORD; empty:
    // the URL's (in-process callers only) or libpq's own (PGPASSWORD, ~/.pgpass). Never logged.
    QString databasePassword;
    static constexpr const char *kDatabasePasswordVariable = "BREVADINE_DATABASE_PASSWORD";
    LogLevel logLevel = LogLevel::Info;
    bool logToStderr = true;                // the log file is written either way

    // Slow on purpose: every guess at a stolen hash costs this much. Tests lower it.
    int passwordIterations = 600'000;
    std::chrono::seconds accessTokenLifetime{15 * 60};
    std::chrono::seconds refreshTokenLifetime{30 * 24 * 3600};
    std::chrono::seconds verificationLifetime{15 * 60};
    // Any call's body; the uploads ("/fileUpload", uploads/cover_uploads.h) and the prose cover
    // save have limits of their own.
    qsizetype maxBodyBytes = 8 * 1024 * 1024;
    // The wait after the first failed sign-in beyond the free ones (auth/sign_in_throttle.h).
    std::chrono::milliseconds signInDelayUnit{1000};
    // What one author's uploaded images may take on disk, and how long an upload that no record
    // names is kept (the author may still be saving the record that will).
    qint64 uploadQuotaBytes = 256LL * 1024 * 1024;
    std::chrono::milliseconds orphanUploadGrace{std::chrono::hours(24)};
    int maxJsonDepth = 64;
    // PostgreSQL's writing connections (--write-lanes): different authors' writes run on them at
    // once, each author's on one, in order. A few are enough: they overlap their commits' syncs,
    // and more meet each other's rows more often. SQLite has one writer whatever this says.
    static constexpr int kDefaultWriteLanes = 4;
    static constexpr int kMostWriteLanes = 64;
    int writeLanes = kDefaultWriteLanes;
    AiOptions ai;
    CloudOptions cloud;
};

// Parses the arguments after the program name; the error text, when there is one, says which
// option was wrong. `--help` gives helpRequested. Secrets never come from the arguments, which
// every user of the machine reads (ps): a database URL with a password is refused, and the
// database password and the default AI provider's key are read from `environment` or from a
// file that only its owner may read.
struct ParsedOptions
{
    ServerOptions options;
    std::optional<QString> error;
    bool helpRequested = false;
};
[[nodiscard]] ParsedOptions parseServerOptions(const QStringList &arguments,
                                               const QProcessEnvironment &environment = QProcessEnvironment());
[[nodiscard]] QString serverUsage();

} // namespace brevadine::server
