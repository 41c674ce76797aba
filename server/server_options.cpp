// server/server_options.cpp
#include "server/server_options.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace brevadine::server {

namespace {

std::optional<LogLevel> logLevelNamed(const QString &name)
{
    if (name == u"debug")
        return LogLevel::Debug;
    if (name == u"info")
        return LogLevel::Info;
    if (name == u"warning")
        return LogLevel::Warning;
    if (name == u"error")
        return LogLevel::Error;
    return std::nullopt;
}

std::optional<protocol::AiPlatform> platformNamed(const QString &name)
{
    for (size_t i = 0; i < protocol::kAiPlatformNames.size(); ++i)
        if (name == QLatin1String(protocol::kAiPlatformNames[i].data(), qsizetype(protocol::kAiPlatformNames[i].size())))
            return protocol::AiPlatform(i);
    return std::nullopt;
}

// "PLATFORM=VALUE" of a cloud platform; the local ones are each author's own connections.
std::optional<QString> readPlatformValue(const QString &option, const QString &value,
                                         std::map<protocol::AiPlatform, QString> &into)
{
    const qsizetype equals = value.indexOf(u'=');
    const std::optional<protocol::AiPlatform> platform = platformNamed(value.left(equals));
    if (equals <= 0 || !platform || value.mid(equals + 1).trimmed().isEmpty())
        return QStringLiteral("%1 needs PLATFORM=VALUE with PLATFORM one of anthropic, openAi, googleGemini").arg(option);
    if (isLocalPlatform(*platform))
        return QStringLiteral("%1: lmStudio and ollama are set up by each author in Settings").arg(option);
    into[*platform] = value.mid(equals + 1).trimmed();
    return std::nullopt;
}

std::optional<protocol::CloudStorageProvider> cloudProviderNamed(const QString &name)
{
    for (size_t i = 0; i < protocol::kCloudStorageProviderNames.size(); ++i)
        if (name == QLatin1String(protocol::kCloudStorageProviderNames[i].data(), qsizetype(protocol::kCloudStorageProviderNames[i].size())))
            return protocol::CloudStorageProvider(i);
    return std::nullopt;
}

// --cloud-authorize, --cloud-token, --cloud-storage and --cloud-client-id: PROVIDER=VALUE, the
// addresses http or https.
std::optional<QString> readCloudValue(const QString &option, const QString &value, CloudOptions &into)
{
    const qsizetype equals = value.indexOf(u'=');
    const std::optional<protocol::CloudStorageProvider> provider = cloudProviderNamed(value.left(equals));
    const QString given = value.mid(equals + 1).trimmed();
    if (equals <= 0 || !provider || given.isEmpty())
        return QStringLiteral("%1 needs PROVIDER=VALUE with PROVIDER one of googleDrive, dropbox, oneDrive").arg(option);
    CloudProviderOptions &options = into.providers[*provider];
    if (option == u"--cloud-client-id") {
        options.clientId = given;
        return std::nullopt;
    }
    const QUrl url(given, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return QStringLiteral("%1 needs an http or https address").arg(option);
    (option == u"--cloud-authorize" ? options.authorizeUrl : option == u"--cloud-token" ? options.tokenUrl : options.storageUrl) = given;
    return std::nullopt;
}

constexpr int kMostRequestsPerProvider = 256;

std::optional<std::chrono::milliseconds> secondsNamed(const QString &value)
{
    bool ok = false;
    const int seconds = value.toInt(&ok);
    if (!ok || seconds < 1 || seconds > 3600)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

// A secret kept in a file: refused unless only its owner may read it, as ssh does with its keys.
// The text without its line end; the error otherwise.
std::pair<QString, std::optional<QString>> readSecretFile(const QString &option, const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return {{}, QStringLiteral("%1: cannot read %2").arg(option, path)};
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther;
    if (info.permissions() & others)
        return {{}, QStringLiteral("%1: %2 may be readable by its owner only (chmod 600 %2)").arg(option, path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1: cannot read %2").arg(option, path)};
    const QString secret = QString::fromUtf8(file.read(64 * 1024)).section(u'\n', 0, 0).remove(u'\r');
    if (secret.isEmpty())
        return {{}, QStringLiteral("%1: %2 is empty").arg(option, path)};
    return {secret, std::nullopt};
}

} // namespace

QString serverUsage()
{
    return QStringLiteral(
        "Usage: brevadine-server [--port N] [--host ADDRESS] --data DIR [--database URL] [--log-level LEVEL]\n"
        "  --port N          port to listen on; 0 picks a free one (default 0)\n"
        "  --host ADDRESS    address to listen on (default 127.0.0.1)\n"
        "  --data DIR        folder for the database and the log (required)\n"
        "  --database URL    postgresql://user@host:port/name instead of the SQLite file in DIR; the\n"
        "                    password never on the command line: --database-password-file, the\n"
        "                    environment variable BREVADINE_DATABASE_PASSWORD, or ~/.pgpass\n"
        "  --database-password-file FILE    PostgreSQL's password, in a file only its owner reads\n"
        "  --log-level LEVEL debug, info, warning or error (default info)\n"
        "  --write-lanes N   PostgreSQL's writing connections: different authors' writes run on\n"
        "                    them at once, each author's in order (default 4)\n"
        "  --ai-provider PLATFORM=URL       base address of a cloud platform's model provider\n"
        "  --ai-model PLATFORM=NAME         the text model asked for there\n"
        "  --ai-image-model PLATFORM=NAME   the image model asked for there\n"
        "  --ai-default PLATFORM            the provider of calls that name no platform; its key\n"
        "                                   comes from the environment variable BREVADINE_AI_DEFAULT_KEY\n"
        "  --ai-default-key-file FILE       or from a file only its owner reads\n"
        "  --ai-list-timeout SECONDS        limit of a model list (default 10)\n"
        "  --ai-generation-timeout SECONDS  limit of a generation once sent (default 120)\n"
        "  --ai-requests-per-provider N     requests under way at once to one provider (default 16)\n"
        "  --ai-queue-timeout SECONDS       how long a request may wait for its turn before the\n"
        "                                   call is told the server is busy (default 60)\n"
        "  --cloud-authorize PROVIDER=URL   a cloud-storage provider's consent page (googleDrive,\n"
        "                                   dropbox or oneDrive); with the three below it is offered\n"
        "  --cloud-token PROVIDER=URL       its token address\n"
        "  --cloud-storage PROVIDER=URL     its storage address\n"
        "  --cloud-client-id PROVIDER=ID    the client id this server registered there\n");
}

ParsedOptions parseServerOptions(const QStringList &arguments, const QProcessEnvironment &environment)
{
    ParsedOptions parsed;
    auto fail = [&parsed](const QString &text) {
        parsed.error = text;
        return parsed;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &name = arguments[i];
        if (name == u"--help" || name == u"-h") {
            parsed.helpRequested = true;
            return parsed;
        }
        if (i + 1 >= arguments.size())
            return fail(QStringLiteral("%1 needs a value").arg(name));
        const QString value = arguments[++i];
        if (name == u"--port") {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            if (!ok || port > 65535)
                return fail(QStringLiteral("--port needs a number from 0 to 65535, not \"%1\"").arg(value));
            parsed.options.port = quint16(port);
        } else if (name == u"--host") {
            parsed.options.host = value;
        } else if (name == u"--data") {
            parsed.options.dataDir = value;
        } else if (name == u"--database") {
            // Not echoed: the mistake may be the very password.
            if (!QUrl(value).password().isEmpty())
                return fail(QStringLiteral("--database must not hold the password: every user of the machine reads a "
                                           "command line. Give it with --database-password-file, in the environment "
                                           "variable %1, or in PostgreSQL's password file (~/.pgpass)")
                                .arg(QString::fromLatin1(ServerOptions::kDatabasePasswordVariable)));
            parsed.options.databaseUrl = value;
        } else if (name == u"--database-password-file" || name == u"--ai-default-key-file") {
            auto [secret, wrong] = readSecretFile(name, value);
            if (wrong)
                return fail(*wrong);
            (name == u"--ai-default-key-file" ? parsed.options.ai.defaultKey : parsed.options.databasePassword) = secret;
        } else if (name == u"--log-level") {
            const std::optional<LogLevel> level = logLevelNamed(value);
            if (!level)
                return fail(QStringLiteral("--log-level is one of debug, info, warning, error"));
            parsed.options.logLevel = *level;
        } else if (name == u"--ai-provider" || name == u"--ai-model" || name == u"--ai-image-model") {
            AiOptions &ai = parsed.options.ai;
            auto &into = name == u"--ai-provider" ? ai.providers : name == u"--ai-model" ? ai.models : ai.imageModels;
            if (const std::optional<QString> wrong = readPlatformValue(name, value, into))
                return fail(*wrong);
            if (name == u"--ai-provider") {
                const QUrl url(value.mid(value.indexOf(u'=') + 1).trimmed(), QUrl::StrictMode);
                if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
                    return fail(QStringLiteral("--ai-provider needs an http or https address"));
            }
        } else if (name == u"--ai-default") {
            const std::optional<protocol::AiPlatform> platform = platformNamed(value);
            if (!platform || isLocalPlatform(*platform))
                return fail(QStringLiteral("--ai-default is one of anthropic, openAi, googleGemini"));
            parsed.options.ai.defaultPlatform = platform;
        } else if (name == u"--ai-list-timeout" || name == u"--ai-generation-timeout" || name == u"--ai-queue-timeout") {
            const std::optional<std::chrono::milliseconds> limit = secondsNamed(value);
            if (!limit)
                return fail(QStringLiteral("%1 needs a number of seconds from 1 to 3600").arg(name));
            AiOptions &ai = parsed.options.ai;
            (name == u"--ai-list-timeout" ? ai.listLimit : name == u"--ai-queue-timeout" ? ai.queueLimit : ai.generationLimit) = *limit;
        } else if (name == u"--ai-requests-per-provider") {
            bool ok = false;
            const int count = value.toInt(&ok);
            if (!ok || count < 1 || count > kMostRequestsPerProvider)
                return fail(QStringLiteral("--ai-requests-per-provider needs a number from 1 to %1").arg(kMostRequestsPerProvider));
            parsed.options.ai.requestsPerProvider = count;
        } else if (name == u"--write-lanes") {
            bool ok = false;
            const int count = value.toInt(&ok);
            if (!ok || count < 1 || count > ServerOptions::kMostWriteLanes)
                return fail(QStringLiteral("--write-lanes needs a number from 1 to %1").arg(ServerOptions::kMostWriteLanes));
            parsed.options.writeLanes = count;
        } else if (name == u"--cloud-authorize" || name == u"--cloud-token" || name == u"--cloud-storage"
                   || name == u"--cloud-client-id") {
            if (const std::optional<QString> wrong = readCloudValue(name, value, parsed.options.cloud))
                return fail(*wrong);
        } else {
            return fail(QStringLiteral("Unknown option %1").arg(name));
        }
    }
    if (parsed.options.dataDir.isEmpty())
        return fail(QStringLiteral("--data DIR is required"));
    if (parsed.options.databasePassword.isEmpty())
        parsed.options.databasePassword = environment.value(QString::fromLatin1(ServerOptions::kDatabasePasswordVariable));
    if (const std::optional<protocol::AiPlatform> platform = parsed.options.ai.defaultPlatform) {
        if (parsed.options.ai.defaultKey.isEmpty())
            parsed.options.ai.defaultKey = environment.value(QString::fromLatin1(AiOptions::kDefaultKeyVariable)).trimmed();
        if (parsed.options.ai.defaultKey.isEmpty())
            return fail(QStringLiteral("--ai-default needs its key in the environment variable %1 or in "
                                       "--ai-default-key-file")
                            .arg(QString::fromLatin1(AiOptions::kDefaultKeyVariable)));
        if (!parsed.options.ai.providers.contains(*platform))
            return fail(QStringLiteral("--ai-default needs --ai-provider for the same platform"));
    }
    return parsed;
}

} // namespace brevadine::server
