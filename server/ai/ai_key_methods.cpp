// server/ai/ai_key_methods.cpp: the "userApiKeys" endpoint: the caller's own keys, local model
// connections and tool choices. A key is sealed before it is stored and verified by a model
// list from the platform's provider, awaited between two steps of the call.
#include "server/ai/ai_methods.h"

#include "protocol/methods.h"
#include "server/ai/ai_keys.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

using namespace protocol;
namespace userApiKeys = protocol::methods::userApiKeys;

namespace {

// The limits count QString characters after trimming. A longer API key or tool key is refused;
// kLongestText cuts an error text short but refuses a model name.
constexpr qsizetype kLongestKey = 4096;
constexpr qsizetype kLongestText = 500;
constexpr qsizetype kLongestToolKey = 64;

// Trims before measuring, so a pasted "  abc\n" is stored as "abc" and blank input counts as no
// key. 4096 characters pass, 4097 are refused.
QString requiredKey(const QString &key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        throw CallFailure::badRequest(QStringLiteral("Enter an API key first."));
    if (trimmed.size() > kLongestKey)
        throw CallFailure::badRequest(QStringLiteral("An API key is at most %1 characters").arg(kLongestKey));
    return trimmed;
}

// An error text from the device is cut, not refused: of 620 characters the first 500 stay. Blank
// text becomes none.
std::optional<QString> shortText(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed().left(kLongestText);
}

// What a verification learnt, written to the record unless the key or the address it checked
// was changed meanwhile.
struct Verdict
{
    std::optional<bool> valid;   // none: the key was not tried, so it is neither good nor bad
    // Set when valid is false, and also when valid is none because there was no endpoint to ask.
    std::optional<QString> error;
};

// The record as the verification started: what it checked, so a later change is not overwritten.
struct Checked
{
    // Carries the sealed key and the base address that recordVerdict compares with the record
    // stored by then.
    UserApiKey key;
    std::optional<ModelEndpoint> endpoint;   // none: there was nothing to ask
    // Why endpoint is none; verify hands it on as the verdict's error.
    std::optional<QString> failure;
};

Checked checkedFrom(const AiKeys &keys, UserApiKey key)
{
    Checked checked{.key = std::move(key)};
    try {
        // Reads checked.key, because the parameter was moved from just above.
        checked.endpoint = keys.verificationEndpoint(checked.key);
    } catch (const ModelFailure &failure) {
        // Kept instead of thrown, so that saveKey still stores the key and its status can tell the
        // reason.
        checked.failure = failure.text();
    }
    return checked;
}

// `checked` is the caller's named value, awaited at once.
QCoro::Task<Verdict> verify(ModelClient &models, const Checked &checked)
{
    Verdict verdict;
    // Without an endpoint no request is made: valid stays none and the stored reason becomes the
    // error.
    if (!checked.endpoint) {
        verdict.error = checked.failure;
        co_return verdict;
    }
    try {
        co_await models.listModels(*checked.endpoint);   // any list will do: the key was taken
        verdict.valid = true;
    } catch (const ModelFailure &failure) {
        // A ModelFailure counts as not valid whatever its reason. Another kind of exception leaves
        // this coroutine, and then no verdict is recorded.
        verdict.valid = false;
        verdict.error = failure.text();
    }
    co_return verdict;
}

// Runs in a step of its own after the wait, so it loads the record again instead of storing the
// copy in `checked`. A setEnabled made during the wait is thereby kept.
UserApiKeyStatus recordVerdict(AiKeys &keys, const Checked &checked, const Verdict &verdict, Timestamp now)
{
    std::optional<UserApiKey> key = keys.find(checked.key.authorId, checked.key.platform);
    if (!key)
        throw CallFailure(404, QStringLiteral("The key was removed meanwhile").toUtf8());
    // If key A was being checked when key B was saved, the sealed texts differ: B's record stays
    // as it is and the caller gets B's status.
    if (key->encryptedKey != checked.key.encryptedKey || key->baseUrl != checked.key.baseUrl)
        return AiKeys::statusOf(*key);   // replaced meanwhile: this verdict is not about it
    // An untried key gets none here, which also clears an earlier result.
    key->isValid = verdict.valid;
    // Taken and refused keys differ from untried ones: true clears the error, while false and none
    // both write the verdict's reason.
    key->lastError = verdict.valid == true ? std::nullopt : verdict.error;
    // Tests that there is a value, not that it is true: a refused key gets a new time too, an
    // untried one keeps the old time.
    if (verdict.valid)
        key->lastVerifiedAt = now;
    key->updatedAt = now;
    keys.store(*key);
    return AiKeys::statusOf(*key);
}

// Reuses the stored record, and with it its id and createdAt, so that saving again does not start
// a second record for the platform. The old verdict is cleared and the platform switched on. The
// old sealed key, hint, address and model are still in it, so the caller must overwrite them.
UserApiKey freshOrStored(const AiKeys &keys, const Uuid &authorId, AiPlatform platform, Timestamp now)
{
    UserApiKey key = keys.find(authorId, platform).value_or(UserApiKey{.authorId = authorId, .platform = platform, .createdAt = now});
    key.isEnabled = true;
    key.isValid = std::nullopt;
    key.lastError = std::nullopt;
    key.lastVerifiedAt = std::nullopt;
    key.updatedAt = now;
    return key;
}

} // namespace

// The handlers keep references to records, keys and models, so these must outlive the dispatcher's
// use of them. Calls that ask a provider use onSteps: one step loads or stores the record, verify
// waits outside the steps, and a last write step records the verdict. The others do their work in
// a single handler.
void addAiKeyMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models)
{
    dispatcher.on<userApiKeys::listKeys>([&](CallContext &call, const userApiKeys::listKeys::Args &) {
        return RecordList<UserApiKeyStatus>(keys.statuses(call.identity().profileId));
    });

    // `args` is taken by value, so it lives in the coroutine's frame across the awaits.
    dispatcher.onSteps<userApiKeys::saveKey>(
        [&keys, &models](CallSteps &steps, userApiKeys::saveKey::Args args) -> QCoro::Task<UserApiKeyStatus> {
            if (isLocalPlatform(args.platform))
                throw CallFailure::badRequest(QStringLiteral("%1 is a local connection, not a key").arg(platformName(args.platform)));
            const QString secret = requiredKey(args.key);
            // The key is stored before it is tried, so a key the provider refuses is still kept,
            // with isValid false and the reason.
            Checked checked = co_await steps.write([&](CallContext &call) {
                UserApiKey key = freshOrStored(keys, call.identity().profileId, args.platform, call.now());
                // Sealing uses the record's author and platform, which freshOrStored has already
                // set.
                key.encryptedKey = keys.seal(key, secret);
                key.keyHint = keyHintOf(secret);
                // A cloud platform takes its address and model from the server's options, so the
                // record holds neither.
                key.baseUrl = std::nullopt;
                key.model = std::nullopt;
                keys.store(key);
                return checkedFrom(keys, key);
            });
            // `checked` stays a named local because verify holds a reference to it while it waits.
            const Verdict verdict = co_await verify(models, checked);
            UserApiKeyStatus status = co_await steps.write(
                [&](CallContext &call) { return recordVerdict(keys, checked, verdict, call.now()); });
            co_return status;
        });

    dispatcher.onSteps<userApiKeys::verifyKey>(
        [&keys, &models](CallSteps &steps, userApiKeys::verifyKey::Args args) -> QCoro::Task<UserApiKeyStatus> {
            // A read step is enough here: nothing is stored until the verdict is known.
            Checked checked = co_await steps.read([&](CallContext &call) {
                UserApiKey key = keys.require(call.identity().profileId, args.platform);
                // Such a connection is tested by the device, which reports through
                // setLocalVerified.
                if (isLocalPlatform(key.platform) && !key.serverReachable)
                    throw CallFailure::badRequest(
                        QStringLiteral("%1 runs on your device: the server cannot reach it").arg(platformName(key.platform)));
                return checkedFrom(keys, key);
            });
            const Verdict verdict = co_await verify(models, checked);
            UserApiKeyStatus status = co_await steps.write(
                [&](CallContext &call) { return recordVerdict(keys, checked, verdict, call.now()); });
            co_return status;
        });

    // Leaves isValid and lastError as they were: switching a platform off and on again needs no
    // new verification.
    dispatcher.on<userApiKeys::setEnabled>([&](CallContext &call, const userApiKeys::setEnabled::Args &args) {
        UserApiKey key = keys.require(call.identity().profileId, args.platform);
        key.isEnabled = args.enabled;
        key.updatedAt = call.now();
        keys.store(key);
        return AiKeys::statusOf(key);
    });

    // Deleting what is not stored passes quietly. A verification still waiting then finds no
    // record and answers 404.
    dispatcher.on<userApiKeys::deleteKey>([&](CallContext &call, const userApiKeys::deleteKey::Args &args) {
        keys.remove(call.identity().profileId, args.platform);
    });

    // The device reaches a local model server itself unless the server can: then the server
    // verifies it (verifyKey follows), else the device's own test is what counts.
    dispatcher.on<userApiKeys::saveLocalConnection>([&](CallContext &call, const userApiKeys::saveLocalConnection::Args &args) {
        if (!isLocalPlatform(args.platform))
            throw CallFailure::badRequest(QStringLiteral("%1 takes an API key, not a connection").arg(platformName(args.platform)));
        // Called for its check alone; the result is dropped. The failure is rethrown as a bad
        // request, since it concerns what the caller typed.
        try {
            (void)providerRoot(args.baseUrl);
        } catch (const ModelFailure &failure) {
            throw CallFailure::badRequest(failure.text());
        }
        const QString model = args.model.trimmed();
        // A name that is too long is refused, not cut, because a shortened name would mean another
        // model.
        if (model.isEmpty() || model.size() > kLongestText)
            throw CallFailure::badRequest(QStringLiteral("Select or enter a model name."));
        UserApiKey key = freshOrStored(keys, call.identity().profileId, args.platform, call.now());
        // The key is optional for a local server, so requiredKey, which refuses an empty one, is
        // not used.
        const QString secret = args.apiKey.value_or(QString()).trimmed();
        if (secret.size() > kLongestKey)
            throw CallFailure::badRequest(QStringLiteral("An API key is at most %1 characters").arg(kLongestKey));
        // No key is stored as none, not as a sealed empty string. Saving without a key also drops
        // one stored earlier.
        key.encryptedKey = secret.isEmpty() ? std::nullopt : std::optional(keys.seal(key, secret));
        key.keyHint = keyHintOf(secret);
        key.baseUrl = args.baseUrl.trimmed();
        key.model = model;
        key.serverReachable = args.serverReachable;
        // When the server can reach the address, the result stays none, as freshOrStored left it,
        // until verifyKey runs.
        if (!args.serverReachable) {
            key.isValid = args.clientVerified;
            key.lastError = args.clientVerified ? std::nullopt : shortText(args.clientError);
            key.lastVerifiedAt = call.now();
        }
        keys.store(key);
        return AiKeys::statusOf(key);
    });

    dispatcher.on<userApiKeys::setLocalVerified>([&](CallContext &call, const userApiKeys::setLocalVerified::Args &args) {
        UserApiKey key = keys.require(call.identity().profileId, args.platform);
        // For a cloud platform the device's word is not accepted: its verdict comes from verify.
        if (!isLocalPlatform(key.platform))
            throw CallFailure::badRequest(QStringLiteral("%1 is verified by the server").arg(platformName(key.platform)));
        key.isValid = args.ok;
        key.lastError = args.ok ? std::nullopt : shortText(args.error);
        key.lastVerifiedAt = call.now();
        key.updatedAt = call.now();
        keys.store(key);
        return AiKeys::statusOf(key);
    });

    dispatcher.on<userApiKeys::getToolPreferences>([&](CallContext &call, const userApiKeys::getToolPreferences::Args &) {
        return RecordList<ToolPlatformPreference>(records.ofOwner<ToolPlatformPreference>(call.identity().profileId));
    });

    // One record per tool: a later choice replaces the earlier one.
    dispatcher.on<userApiKeys::setToolPreference>([&](CallContext &call, const userApiKeys::setToolPreference::Args &args) {
        const QString toolKey = args.toolKey.trimmed();
        if (toolKey.isEmpty() || toolKey.size() > kLongestToolKey)
            throw CallFailure::badRequest(QStringLiteral("A tool key is 1 to %1 characters").arg(kLongestToolKey));
        const Uuid authorId = call.identity().profileId;
        ToolPlatformPreference preference{.authorId = authorId, .toolKey = toolKey, .platform = args.platform};
        // Takes over the stored record's id, so that the put below lands on that record instead of
        // adding another for the same tool.
        for (const ToolPlatformPreference &stored : records.ofOwner<ToolPlatformPreference>(authorId))
            if (stored.toolKey == toolKey)
                preference.id = stored.id;
        preference.updatedAt = call.now();
        records.put(preference, RecordPlace{.ownerId = authorId});
    });
}

} // namespace brevadine::server
