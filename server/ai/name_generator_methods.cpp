// server/ai/name_generator_methods.cpp: the name generator and the author's history of runs.
// A run on the server is recorded in a write of its own once the provider has answered; a run
// on a local model is recorded by the application through recordHistory.
#include "server/ai/ai_methods.h"

#include "common/json_text.h"
#include "protocol/methods.h"
#include "server/ai/ai_keys.h"
#include "server/ai/ai_prompts.h"
#include "server/ai/ai_requests.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace nameGenerator = protocol::methods::nameGenerator;

namespace {

// Bounds both the count asked for and the number of results a client may hand to recordHistory.
constexpr qint64 kMostNames = 50;
// Compared with QString::size(), so it counts UTF-16 units: a character outside the basic plane
// takes two of the 200.
constexpr qsizetype kLongestField = 200;

// The gate for both ways of making a run, so that generateNames and recordHistory keep the same
// limits. It stops at the first breach by throwing; empty fields pass.
void checkRun(const QString &nameType, const QString &genre, const QString &setting, const QString &gender, qint64 count)
{
    // 1 and 50 pass; 0, negative counts and 51 are refused.
    if (count < 1 || count > kMostNames)
        throw CallFailure::badRequest(QStringLiteral("Ask for 1 to %1 names").arg(kMostNames));
    for (const QString *field : {&nameType, &genre, &setting, &gender})
        if (field->size() > kLongestField)
            throw CallFailure::badRequest(QStringLiteral("A name generator setting is at most %1 characters").arg(kLongestField));
}

// Needs a call that may write. The author comes from the call's identity and not from the
// arguments, so a client cannot file a run under another profile. The names go into one field as a
// JSON array, and count is what was asked for, which may differ from names.size().
void record(RecordStore &records, const CallContext &call, const QString &nameType, const QString &genre,
            const QString &setting, const QString &gender, qint64 count, const QStringList &names)
{
    common::Json results = common::Json::array();
    for (const QString &name : names)
        results.push_back(name.toStdString());
    const Uuid authorId = call.identity().profileId;
    // An empty setting is stored as no value at all, while an empty genre or gender stays an empty
    // string.
    const NameGeneratorHistory run{.authorId = authorId,
                                   .nameType = nameType,
                                   .genre = genre,
                                   .gender = gender,
                                   .setting = setting.isEmpty() ? std::nullopt : std::optional(setting),
                                   .numRequested = count,
                                   .results = QString::fromStdString(common::writeJson(results)),
                                   .createdAt = call.now()};
    // The owner given here is what getHistory selects by, so it has to stay the author's profile.
    records.put(run, RecordPlace{.ownerId = authorId});
}

} // namespace

void addNameGeneratorMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models)
{
    // The model's answer is awaited between the read step and the write step, so neither is held
    // open while the provider works. args is taken by value and lives in the coroutine's frame
    // across the suspensions; records, keys and models are held by reference and must outlive the
    // dispatcher's handlers.
    dispatcher.onSteps<nameGenerator::generateNames>(
        [&records, &keys, &models](CallSteps &steps, nameGenerator::generateNames::Args args) -> QCoro::Task<std::vector<QString>> {
            // Comes first, so that a refused run costs neither a key lookup nor a request to a
            // provider.
            checkRun(args.nameType, args.genre, args.setting, args.gender, args.count);
            const ModelEndpoint endpoint = co_await steps.read(
                [&](CallContext &call) { return keys.route(call.identity().profileId, args.platform, AiNeed::Text); });
            const QString prompt = namePrompt(args.nameType, args.genre, args.setting, args.gender, args.count);
            const QString reply = co_await askForText(models, endpoint, prompt, 1024);
            const std::optional<QStringList> names = namesIn(reply);
            // Thrown before the write step, so an answer without names leaves no run in the
            // history.
            if (!names || names->isEmpty())
                throw CallFailure::badRequest(QStringLiteral("The AI model's answer holds no list of names"));
            // The lambda refers to locals of this coroutine; they stay alive because the step is
            // awaited right here.
            co_await steps.write([&](CallContext &call) {
                record(records, call, args.nameType, args.genre, args.setting, args.gender, args.count, *names);
            });
            std::vector<QString> listed(names->begin(), names->end());
            co_return listed;
        });

    dispatcher.on<nameGenerator::recordHistory>([&](CallContext &call, const nameGenerator::recordHistory::Args &args) {
        checkRun(args.nameType, args.genre, args.setting, args.gender, args.count);
        // checkRun has looked only at count, so the list needs its own limit: 50 results pass, 51
        // are refused. The two numbers are not compared, and a run of count 10 may hold 8 names.
        if (args.results.size() > size_t(kMostNames))
            throw CallFailure::badRequest(QStringLiteral("A run holds at most %1 names").arg(kMostNames));
        const QStringList names(args.results.begin(), args.results.end());
        record(records, call, args.nameType, args.genre, args.setting, args.gender, args.count, names);
    });

    dispatcher.on<nameGenerator::getHistory>([&](CallContext &call, const nameGenerator::getHistory::Args &) {
        std::vector<NameGeneratorHistory> runs = records.ofOwner<NameGeneratorHistory>(call.identity().profileId);
        // Newest first holds only as long as ofOwner returns the oldest run first.
        std::ranges::reverse(runs);   // newest first
        return RecordList<NameGeneratorHistory>(std::move(runs));
    });

    dispatcher.on<nameGenerator::deleteHistory>([&](CallContext &call, const nameGenerator::deleteHistory::Args &args) {
        // The lookup is by id alone and finds other authors' runs too, so the ownership check
        // below has to stand before removeTree. An unknown id is answered with notFound, another
        // author's run with forbidden.
        const std::optional<NameGeneratorHistory> run = records.find<NameGeneratorHistory>(args.historyId);
        if (!run)
            throw CallFailure::notFound();
        if (run->authorId != call.identity().profileId)
            throw CallFailure::forbidden();
        records.removeTree(run->id);
    });
}

} // namespace brevadine::server
