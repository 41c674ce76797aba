// server/visual/illustration_generation_methods.cpp: illustrations made by the author's image
// provider, as covers are: the prompt is composed here from the scene, the chosen style bibles,
// character sheets and reference images, each candidate is stored as a draft asset of the project
// and served like an upload; approval and rejection of the candidates; and the saves and deletes
// of the character sheets (their traits replaced whole) and style bibles.
#include "server/visual/visual_books.h"

#include "common/json_text.h"
#include "protocol/methods.h"
#include "server/ai/ai_keys.h"
#include "server/ai/ai_prompts.h"
#include "server/ai/ai_requests.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace illustration = protocol::methods::illustration;

namespace {

// The generate and variant calls share one path: a read step checks access and settles the prompt
// and the provider's endpoint, then makeCandidates asks for the pictures between steps, stores the
// files and records them in one write step. Files are not part of that write, so makeCandidates
// discards them itself when anything fails. The prompt and format kept in each asset's provenance
// are what a later variant starts from. The remaining calls each do their work in a single
// CallContext and announce the change with projectChanged.
constexpr qsizetype kLongestPrompt = 2000;
constexpr qint64 kMostCandidates = 4;
// What one picture of the image model costs, as told to the author before they generate more.
constexpr double kImageCostUsd = 0.04;
// A provider's picture may be larger than an author's upload.
constexpr qsizetype kMaxGeneratedBytes = 16 * 1024 * 1024;

// Turns the call's lower-case word into the size that covers use for the same format. The
// comparison is case-sensitive, so "Square" is refused. The generate call also uses it purely as a
// test of its argument.
QString providerSize(const QString &aspectRatio)
{
    if (aspectRatio == u"square")
        return *coverImageSize(QStringLiteral("Square"));
    if (aspectRatio == u"portrait")
        return *coverImageSize(QStringLiteral("Portrait"));
    if (aspectRatio == u"landscape")
        return *coverImageSize(QStringLiteral("Landscape"));
    throw CallFailure::badRequest(QStringLiteral("An illustration is square, portrait or landscape"));
}

// The items of a stored JSON array text, or the text itself when it is none.
QStringList listItems(const std::optional<QString> &text)
{
    // A missing or blank field gives no items, so callers can leave out its part of the prompt.
    if (!text || text->trimmed().isEmpty())
        return {};
    // The text ["red","blue"] gives two items, and [1,"red"] gives just "red", since items that
    // are not strings are skipped.
    try {
        const common::Json parsed = common::parseJson(text->toUtf8());
        if (parsed.is_array()) {
            QStringList items;
            for (const common::Json &item : parsed)
                if (item.is_string())
                    items << QString::fromStdString(item.get<std::string>());
            return items;
        }
    } catch (const std::exception &) {
    }
    // Reached both by text that does not parse, such as red, blue, and by JSON that is no array,
    // such as 42; either becomes a single item as written.
    return {*text};
}

// The records that one prompt is composed from, held by value and in the order the caller listed
// their ids, which is also their order in the prompt.
struct SceneReferences
{
    std::vector<CharacterSheet> sheets;
    std::vector<StyleBible> bibles;
    std::vector<IllustrationAsset> assets;
};

// Only references of the project are read; an id of anything else is a bad request.
SceneReferences readReferences(const RecordStore &records, const CallContext &call, const Uuid &projectId,
                               const illustration::generate::Args &args)
{
    SceneReferences found;
    // A generic lambda, because the same test serves sheets, bibles and assets.
    const auto inProject = [&](const auto &record) { return record.projectId == projectId; };
    for (const Uuid &id : args.characterSheetIds) {
        CharacterSheet sheet = requireRelated<CharacterSheet>(records, call, id, Act::Read, inProject, "character sheet");
        // Traits are records of their own below the sheet, and saveCharacterSheet stores the sheet
        // without them, so they have to be read separately for scenePrompt.
        sheet.traits = RecordList<VisualTrait>(records.children<VisualTrait>(sheet.id));
        found.sheets.push_back(std::move(sheet));
    }
    for (const Uuid &id : args.styleBibleIds)
        found.bibles.push_back(requireRelated<StyleBible>(records, call, id, Act::Read, inProject, "style bible"));
    for (const Uuid &id : args.referenceAssetIds)
        found.assets.push_back(requireRelated<IllustrationAsset>(records, call, id, Act::Read, inProject, "reference image"));
    return found;
}

// Builds the prompt as sentences joined by spaces: the scene, then the styles, the characters and
// the earlier illustrations. Fields that are absent or blank are left out.
QString scenePrompt(const QString &scene, const QString &aspectRatio, const SceneReferences &references)
{
    // Both values go in through one arg call, so a "%1" typed into the scene stays as it is and is
    // not replaced by the second value.
    QStringList parts{QStringLiteral("A picture-book illustration, %1 format, of this scene: %2").arg(aspectRatio, scene)};
    for (const StyleBible &bible : references.bibles) {
        QStringList style;
        if (bible.artStyle && !bible.artStyle->trimmed().isEmpty())
            style << QStringLiteral("art style %1").arg(*bible.artStyle);
        if (bible.mood && !bible.mood->trimmed().isEmpty())
            style << QStringLiteral("mood %1").arg(*bible.mood);
        if (const QStringList colours = listItems(bible.paletteColors); !colours.isEmpty())
            style << QStringLiteral("palette %1").arg(colours.join(QStringLiteral(", ")));
        // Each fragment becomes an item of its own, set off by semicolons like the other style
        // details.
        style << listItems(bible.promptFragments);
        if (bible.notes && !bible.notes->trimmed().isEmpty())
            style << *bible.notes;
        // A bible named Meadow with an art style and a mood reads: Style "Meadow": art style
        // watercolour; mood calm.
        parts << QStringLiteral("Style \"%1\": %2.").arg(bible.name, style.join(QStringLiteral("; ")));
    }
    for (const CharacterSheet &sheet : references.sheets) {
        QStringList looks;
        if (sheet.notes && !sheet.notes->trimmed().isEmpty())
            looks << *sheet.notes;
        // A trait with a kind reads "hair: red"; one without a kind gives its value alone. The
        // fallback covers a sheet whose traits were not filled in.
        for (const VisualTrait &trait : sheet.traits.value_or(RecordList<VisualTrait>()))
            looks << (trait.kind.isEmpty() ? trait.value : trait.kind + QStringLiteral(": ") + trait.value);
        if (const QStringList colours = listItems(sheet.paletteColors); !colours.isEmpty())
            looks << QStringLiteral("colours %1").arg(colours.join(QStringLiteral(", ")));
        looks << listItems(sheet.promptFragments);
        parts << QStringLiteral("Character %1: %2.").arg(sheet.name, looks.join(QStringLiteral("; ")));
    }
    // The reference pictures themselves are not sent: the model gets their file name and, where
    // there is one, the alternative text.
    for (const IllustrationAsset &asset : references.assets)
        parts << QStringLiteral("Keep consistent with the earlier illustration \"%1\"%2.")
                     .arg(asset.originalFileName, asset.altText ? QStringLiteral(" (%1)").arg(*asset.altText) : QString());
    return parts.join(u' ');
}

// What makeCandidates needs to know about one request. The parent is set for a variant and stays
// empty for pictures made from a scene.
struct Candidates
{
    QString prompt;
    QString aspectRatio;
    qint64 count = 1;
    std::optional<Uuid> parentId;
};

// Asks the provider for each picture, stores the files, then records them as drafts in one write.
QCoro::Task<IllustrationGenerationResult> makeCandidates(CallSteps &steps, RecordStore &records, UploadStore &uploads, ModelClient &models,
                                                         ModelEndpoint endpoint, Uuid projectId, Candidates wanted)
{
    // The endpoint, project id and request are parameters by value, so they live in the
    // coroutine's frame and stay valid while it waits for the provider. The steps, records,
    // uploads and models are references and must outlive it.
    const QString size = providerSize(wanted.aspectRatio);
    const QString folder = uploads.folderOf(UploadFolder::Illustrations);
    // Lists the files written so far, which is what the catch block below goes by.
    std::vector<StoredUpload> stored;
    // The estimate covers all the pictures asked for: three candidates come to 0.12.
    IllustrationGenerationResult result{.generationId = Uuid::random(), .totalCostEstimateUsd = kImageCostUsd * double(wanted.count),
                                        .basesCredited = false};
    try {
        // The pictures stored before one that failed go with it.
        for (qint64 n = 0; n < wanted.count; ++n) {
            // The pictures are asked for one after another, and no step is open during the wait.
            const QByteArray image = co_await askForImage(models, endpoint, wanted.prompt, size);
            // Provider pictures pass the same check as uploads, under their own larger limit. One
            // that fails throws here, before it enters the list.
            stored.push_back(UploadStore::store(folder, image, kMaxGeneratedBytes, QStringLiteral("A generated illustration")));
        }
        result.assets = co_await steps.write([&](CallContext &call) {
            // Access is checked again, because the project may have changed or gone since the read
            // step, while the provider was working.
            const ProjectRow project = requireProject(records, call, projectId, Act::Write);
            RecordList<IllustrationAsset> made;
            for (const StoredUpload &file : stored) {
                const Uuid id = Uuid::random();
                // The storage path is the address the picture is served at, not a path on disk;
                // rejectAsset cuts the file name back out of it, so the prefix must stay the same
                // in both places.
                IllustrationAsset asset{.id = id, .projectId = projectId,
                                        .storagePath = QString::fromLatin1(kIllustrationUrlPath) + file.name,
                                        .originalFileName = QStringLiteral("generated-%1.%2").arg(id.toString().left(8), file.name.section(u'.', -1)),
                                        .mimeType = QString::fromLatin1(file.type), .byteSize = file.byteSize,
                                        .pixelWidth = file.size.width(), .pixelHeight = file.size.height(),
                                        .status = QStringLiteral("draft"), .createdAt = call.now()};
                // The full prompt and the format word, not the provider's size, are kept here, so
                // that a variant can pass them through makeCandidates again.
                asset.provenance = IllustrationProvenance{.assetId = id, .provider = platformName(endpoint.platform),
                                                          .model = endpoint.model, .prompt = wanted.prompt, .sizeKind = wanted.aspectRatio,
                                                          .costEstimateUsd = kImageCostUsd, .moderationVerdict = QStringLiteral("allowed"),
                                                          .parentAssetId = wanted.parentId, .createdAt = call.now()};
                // Each row added here counts in the quota test for the next picture, so a later
                // candidate can be refused although the first ones fitted. That exception leaves
                // the write and reaches the catch block.
                uploads.record(UploadFolder::Illustrations, file, call.identity().profileId, call.now());
                records.put(asset, placeBelow(project.place, projectId, 0, asset.originalFileName));
                call.projectChanged(projectId, QStringLiteral("illustrationAsset"), asset.id);
                made.push_back(asset);
            }
            return made;
        });
    } catch (...) {
        // This covers a failed request, a failed check and a failed write alike. Files that no
        // record will name are removed at once and need not wait for removeOrphans, and the error
        // then goes on to the caller.
        for (const StoredUpload &file : stored)
            uploads.discard(UploadFolder::Illustrations, file.name);
        throw;
    }
    co_return result;
}

template<typename Record>
Record requireOfProject(const RecordStore &records, const CallContext &call, const Uuid &projectId, const Uuid &id, const char *what)
{
    // Asks for the right to write, whereas the references of a prompt above need only be readable.
    // A record of another project does not pass the test.
    return requireRelated<Record>(records, call, id, Act::Write, [&](const Record &record) { return record.projectId == projectId; }, what);
}

} // namespace

// The handlers keep references to the store, the uploads, the keys and the client, so all four
// must live as long as the dispatcher may run them.
void addIllustrationGenerationMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads, AiKeys &keys, ModelClient &models)
{
    dispatcher.onSteps<illustration::generate>(
        [&records, &uploads, &keys, &models](CallSteps &steps, illustration::generate::Args args) -> QCoro::Task<IllustrationGenerationResult> {
            // Trimming comes first, so a scene of blanks counts as empty and surrounding blanks do
            // not use up the limit.
            const QString scene = args.prompt.trimmed();
            if (scene.isEmpty())
                throw CallFailure::badRequest(QStringLiteral("Describe the scene first."));
            // The limit applies to the author's scene alone; the styles and characters added later
            // may make the prompt longer. QString counts UTF-16 units, so most emoji take two or
            // more.
            if (scene.size() > kLongestPrompt)
                throw CallFailure::badRequest(QStringLiteral("A scene is at most %1 characters").arg(kLongestPrompt));
            // Arguments are tested before the first step, the format included, so a bad request
            // reaches neither the database nor the provider.
            if (args.count < 1 || args.count > kMostCandidates)
                throw CallFailure::badRequest(QStringLiteral("Ask for 1 to %1 candidates").arg(kMostCandidates));
            (void)providerSize(args.aspectRatio);
            const Uuid projectId = args.projectId;
            struct Prepared { ModelEndpoint endpoint; QString prompt; };
            // All that is needed later is returned by value, because the call context belongs to
            // the step and the provider is asked after it has ended.
            const Prepared prepared = co_await steps.read([&](CallContext &call) {
                (void)requireProject(records, call, projectId, Act::Write);
                // The references are read in the same step that checks the project, and only their
                // text leaves it, inside the prompt.
                const SceneReferences references = readReferences(records, call, projectId, args);
                // The platform is the author's configured one: the studios never choose it.
                return Prepared{keys.routeImage(call.identity().profileId), scenePrompt(scene, args.aspectRatio, references)};
            });
            const Candidates wanted{.prompt = prepared.prompt, .aspectRatio = args.aspectRatio, .count = args.count};
            IllustrationGenerationResult result = co_await makeCandidates(steps, records, uploads, models, prepared.endpoint, projectId, wanted);
            co_return result;
        });

    dispatcher.onSteps<illustration::variant>(
        [&records, &uploads, &keys, &models](CallSteps &steps, illustration::variant::Args args) -> QCoro::Task<IllustrationGenerationResult> {
            const Uuid projectId = args.projectId;
            const Uuid assetId = args.assetId;
            struct Prepared { ModelEndpoint endpoint; Candidates wanted; };
            const Prepared prepared = co_await steps.read([&](CallContext &call) {
                (void)requireProject(records, call, projectId, Act::Write);
                // The asset is looked up within the project named in the call, so the right to
                // write to one project does not open another's illustrations.
                const IllustrationAsset asset = requireOfProject<IllustrationAsset>(records, call, projectId, assetId, "illustration");
                // The prompt and format come from the provenance; an asset without one has nothing
                // to repeat.
                if (!asset.provenance)
                    throw CallFailure::badRequest(QStringLiteral("Only a generated illustration has variants"));
                // The sentence is added to the stored prompt, which is itself stored with the new
                // asset. A variant of a variant therefore carries it twice, and its parent is the
                // first variant, not the original picture.
                const Candidates wanted{.prompt = asset.provenance->prompt + QStringLiteral(" A fresh variation of the same scene."),
                                        .aspectRatio = asset.provenance->sizeKind, .count = 1, .parentId = asset.id};
                return Prepared{keys.routeImage(call.identity().profileId), wanted};
            });
            IllustrationGenerationResult result = co_await makeCandidates(steps, records, uploads, models, prepared.endpoint, projectId, prepared.wanted);
            co_return result;
        });

    dispatcher.on<illustration::approveAsset>([&](CallContext &call, const illustration::approveAsset::Args &args) {
        IllustrationAsset asset = requireRecord<IllustrationAsset>(records, call, args.assetId, Act::Write);
        // The earlier status is not tested: approving an approved asset again succeeds and just
        // renews its update time.
        asset.status = QStringLiteral("approved");
        asset.updatedAt = call.now();
        // The asset is written back at the place it already has, so approval does not move it.
        records.put(asset, *records.placeOf(asset.id));
        call.projectChanged(asset.projectId, QStringLiteral("illustrationAsset"), asset.id);
        return asset;
    });

    dispatcher.on<illustration::rejectAsset>([&](CallContext &call, const illustration::rejectAsset::Args &args) {
        const IllustrationAsset asset = requireRecord<IllustrationAsset>(records, call, args.assetId, Act::Write);
        // An approved asset is refused before anything is touched, since what follows deletes both
        // the record and its picture.
        if (asset.status != u"draft")
            throw CallFailure::badRequest(QStringLiteral("Only a candidate that is not approved can be rejected"));
        records.removeTree(asset.id);
        // sizeof counts the closing zero of the address, hence the minus one; what remains after
        // the prefix is the stored file name that the two calls below expect.
        const QString name = asset.storagePath.mid(qsizetype(sizeof kIllustrationUrlPath) - 1);
        // Removing the row frees the author's quota at once; the file has to be removed
        // separately, as forget leaves it alone.
        uploads.forget(name);
        uploads.discard(UploadFolder::Illustrations, name);
        call.projectChanged(asset.projectId, QStringLiteral("illustrationAsset"), asset.id);
    });

    dispatcher.on<illustration::saveCharacterSheet>([&](CallContext &call, const illustration::saveCharacterSheet::Args &args) {
        const ProjectRow project = requireProject(records, call, args.projectId, Act::Write);
        CharacterSheet sheet = args.sheet;
        // The id comes from the caller and decides the case: a stored sheet is updated if it is in
        // this project, an unknown id creates a new sheet, and an id used by another kind of
        // record is refused.
        if (const std::optional<CharacterSheet> stored = records.find<CharacterSheet>(sheet.id)) {
            if (stored->projectId != args.projectId)
                throw CallFailure::badRequest(QStringLiteral("The character sheet belongs elsewhere"));
            // The creation time sent by the caller is ignored for a stored sheet, so saving cannot
            // change it.
            sheet.createdAt = stored->createdAt;
            sheet.updatedAt = call.now();
        } else if (records.classOf(sheet.id)) {
            throw CallFailure::badRequest(QStringLiteral("The id names another record"));
        }
        sheet.name = requiredName(sheet.name, "character sheet's name");
        // The project checked above replaces whatever the sent sheet names, so the sheet cannot be
        // saved into a project that was not checked.
        sheet.projectId = args.projectId;
        sheet.project = std::nullopt;
        // The traits are cleared before the sheet is written, so that they are not kept a second
        // time inside its own record.
        sheet.traits = std::nullopt;
        const RecordPlace place = placeBelow(project.place, args.projectId, 0, sheet.name);
        // The old traits must go before the new ones are written: with fresh ids the new ones
        // replace nothing, and both sets would remain.
        records.removeChildren<VisualTrait>(sheet.id);
        records.put(sheet, place);
        // The whole set of traits is the one sent, under fresh ids.
        RecordList<VisualTrait> traits;
        // Numbers the traits 0, 1, 2 in the order they were sent.
        qint64 order = 0;
        for (VisualTrait trait : args.traits) {
            trait.id = Uuid::random();
            // The link to the sheet is set here too, whatever sheet the sent trait names.
            trait.characterSheetId = sheet.id;
            trait.characterSheet = std::nullopt;
            records.put(trait, placeBelow(place, sheet.id, order++, trait.value));
            traits.push_back(trait);
        }
        call.projectChanged(args.projectId, QStringLiteral("characterSheet"), sheet.id);
        // Put back only after the sheet is stored, so the caller gets the sheet together with the
        // new ids of its traits.
        sheet.traits = std::move(traits);
        return sheet;
    });

    dispatcher.on<illustration::saveStyleBible>([&](CallContext &call, const illustration::saveStyleBible::Args &args) {
        const ProjectRow project = requireProject(records, call, args.projectId, Act::Write);
        StyleBible bible = args.bible;
        // The same three cases as for a character sheet, but a bible has no child records to
        // replace, so one put stores it whole.
        if (const std::optional<StyleBible> stored = records.find<StyleBible>(bible.id)) {
            if (stored->projectId != args.projectId)
                throw CallFailure::badRequest(QStringLiteral("The style bible belongs elsewhere"));
            bible.createdAt = stored->createdAt;
            bible.updatedAt = call.now();
        } else if (records.classOf(bible.id)) {
            throw CallFailure::badRequest(QStringLiteral("The id names another record"));
        }
        bible.name = requiredName(bible.name, "style bible's name");
        bible.projectId = args.projectId;
        bible.project = std::nullopt;
        // The place is worked out anew on each save from the name, so a renamed bible gets a place
        // that matches.
        records.put(bible, placeBelow(project.place, args.projectId, 0, bible.name));
        call.projectChanged(args.projectId, QStringLiteral("styleBible"), bible.id);
        return bible;
    });

    dispatcher.on<illustration::deleteCharacterSheet>([&](CallContext &call, const illustration::deleteCharacterSheet::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Write);
        // The sheet must belong to the project just checked; an id from another project is refused
        // even if the caller may write there.
        const CharacterSheet sheet = requireOfProject<CharacterSheet>(records, call, args.projectId, args.sheetId, "character sheet");
        records.removeTree(sheet.id);
        // The id is still at hand after the removal because the sheet was read into a local copy.
        call.projectChanged(args.projectId, QStringLiteral("characterSheet"), sheet.id);
    });

    dispatcher.on<illustration::deleteStyleBible>([&](CallContext &call, const illustration::deleteStyleBible::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Write);
        const StyleBible bible = requireOfProject<StyleBible>(records, call, args.projectId, args.bibleId, "style bible");
        // Illustrations made with this bible can still have variants afterwards, since their
        // provenance holds the composed prompt and not a link to the bible.
        records.removeTree(bible.id);
        call.projectChanged(args.projectId, QStringLiteral("styleBible"), bible.id);
    });
}

} // namespace brevadine::server
