// server/ai/cover_art_methods.cpp: covers made by an image model, each kept in the author's
// history once the provider has answered, in a write of its own.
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
namespace coverArtGenerator = protocol::methods::coverArtGenerator;

namespace {

// Makes a cover in four stages: check the settings, route to an image provider in a read step,
// await the image with no step open, then record it in a write step and answer with the image and
// its prompt. The same CoverRequest feeds both the prompt and the history row, so the row shows
// the settings the prompt was built from. The two history calls work on those rows by their
// author: one lists the caller's own, the other deletes a row only for the author it names.
constexpr qsizetype kLongestSetting = 500;

CoverRequest coverRequestOf(const coverArtGenerator::generateCoverArt::Args &args)
{
    // Five settings are refused when too long, while the title and pen name below are cut to the
    // same length instead. A setting of exactly 500 characters passes. Lengths are counted before
    // trimming, in QString's UTF-16 units.
    for (const QString *setting : {&args.genre, &args.mood, &args.artStyle, &args.colorPalette, &args.mainSubject})
        if (setting->size() > kLongestSetting)
            throw CallFailure::badRequest(QStringLiteral("A cover setting is at most %1 characters").arg(kLongestSetting));
    if (args.genre.trimmed().isEmpty())
        throw CallFailure::badRequest(QStringLiteral("Choose a genre for the cover"));
    // An absent title or pen name stays absent rather than becoming an empty text, both in the
    // prompt's request and in the history row.
    return CoverRequest{.genre = args.genre,
                        .mood = args.mood,
                        .artStyle = args.artStyle,
                        .colorPalette = args.colorPalette,
                        .mainSubject = args.mainSubject,
                        .imageSize = args.imageSize,
                        .bookTitle = args.bookTitle ? std::optional(args.bookTitle->left(kLongestSetting)) : std::nullopt,
                        .penName = args.penName ? std::optional(args.penName->left(kLongestSetting)) : std::nullopt,
                        .backCover = args.isBackCover.value_or(false)};
}

} // namespace

void addCoverArtMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models)
{
    dispatcher.onSteps<coverArtGenerator::generateCoverArt>(
        [&records, &keys, &models](CallSteps &steps, coverArtGenerator::generateCoverArt::Args args) -> QCoro::Task<QString> {
            // The settings and the size are checked before the first step, so a wrong choice costs
            // neither a database read nor a paid image.
            const CoverRequest cover = coverRequestOf(args);
            const std::optional<QString> size = coverImageSize(args.imageSize);
            if (!size)
                throw CallFailure::badRequest(QStringLiteral("A cover is Portrait, Square or Landscape"));
            // The author's id is needed to choose the route, and it comes from the step's call
            // context. The endpoint is returned by value for use after the step.
            const ModelEndpoint endpoint = co_await steps.read(
                [&](CallContext &call) { return keys.route(call.identity().profileId, args.platform, AiNeed::Image); });
            const QString prompt = coverPrompt(cover);
            // A named copy that lives in the coroutine's frame: askForImage takes its arguments by
            // reference and they have to last until it has finished.
            const QString providerSize = *size;
            const QByteArray image = co_await askForImage(models, endpoint, prompt, providerSize);
            const QString imageBase64 = QString::fromLatin1(image.toBase64());
            // Reached only with an image in hand; a provider failure throws at the await above and
            // leaves no row. If this write throws, the call fails as well, and the image is not
            // returned.
            co_await steps.write([&](CallContext &call) {
                const Uuid authorId = call.identity().profileId;
                const CoverArtGeneratorHistory made{.authorId = authorId,
                                                    .genre = cover.genre,
                                                    .mood = cover.mood,
                                                    .artStyle = cover.artStyle,
                                                    .colorPalette = cover.colorPalette,
                                                    .imageSize = cover.imageSize,
                                                    .mainSubject = cover.mainSubject,
                                                    .bookTitle = cover.bookTitle,
                                                    .penName = cover.penName,
                                                    .isBackCover = cover.backCover,
                                                    .prompt = prompt,
                                                    .imageBase64 = imageBase64,
                                                    .createdAt = call.now()};
                // The owner in the place is what getHistory searches by, while deleteHistory
                // compares the record's own `authorId`; both are set from the same id.
                records.put(made, RecordPlace{.ownerId = authorId});
            });
            common::Json answer = common::Json::object();
            answer["imageBase64"] = imageBase64.toStdString();
            answer["prompt"] = prompt.toStdString();
            QString text = QString::fromStdString(common::writeJson(answer));
            co_return text;
        });

    dispatcher.on<coverArtGenerator::getHistory>([&](CallContext &call, const coverArtGenerator::getHistory::Args &) {
        std::vector<CoverArtGeneratorHistory> made = records.ofOwner<CoverArtGeneratorHistory>(call.identity().profileId);
        // The rows are not sorted by `createdAt`: reversing gives the right order only as long as
        // ofOwner returns them oldest first.
        std::ranges::reverse(made);   // newest first
        return RecordList<CoverArtGeneratorHistory>(std::move(made));
    });

    dispatcher.on<coverArtGenerator::deleteHistory>([&](CallContext &call, const coverArtGenerator::deleteHistory::Args &args) {
        const std::optional<CoverArtGeneratorHistory> made = records.find<CoverArtGeneratorHistory>(args.historyId);
        // An unknown id answers not found and another author's row answers forbidden; both are
        // settled before anything is removed.
        if (!made)
            throw CallFailure::notFound();
        if (made->authorId != call.identity().profileId)
            throw CallFailure::forbidden();
        records.removeTree(made->id);
    });
}

} // namespace brevadine::server
