// server/visual/illustration_methods.cpp: a project's illustration assets: images uploaded by
// the studios (checked and stored as covers are), their alt texts, and their deletion, which
// takes the stored file away as well; and the project's style bibles and character sheets (with
// their traits), which the studios read.
#include "server/visual/visual_books.h"

#include "common/json_text.h"
#include "protocol/methods.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"
#include "server/uploads/cover_uploads.h"


namespace brevadine::server {

using namespace protocol;
namespace fileUpload = protocol::methods::fileUpload;
namespace illustration = protocol::methods::illustration;
namespace pictureBook = protocol::methods::pictureBook;

namespace {

// Takes the asset by value, so clearing the embedded project leaves the caller's copy as it was.
// The row goes below `asset.projectId` with sort order 0, and the original file name is its search
// text. Upload passes the project's place here, while the alt text change passes the asset's own.
void storeAsset(RecordStore &records, IllustrationAsset asset, const RecordPlace &projectPlace)
{
    asset.project = std::nullopt;
    const QString search = asset.originalFileName;
    records.put(asset, placeBelow(projectPlace, asset.projectId, 0, search));
}

// Only an `assetId` at the top level of the payload counts. The id inside some other field passes
// the substring test but fails the parsed one.
bool showsAsset(const QString &payloadJson, const std::string &assetId)
{
    if (!payloadJson.contains(QString::fromStdString(assetId)))
        return false;   // most payloads: no parse needed
    // A payload that makes the parse throw counts as not showing the asset, so one unreadable
    // element doesn't end the search through the rest of the book.
    try {
        const common::Json payload = common::parseJson(payloadJson.toUtf8());
        // The order matters: the object test comes before the key lookup, and the string test
        // before the value is read as a string.
        return payload.is_object() && payload.contains("assetId") && payload["assetId"].is_string() &&
               payload["assetId"].get<std::string>() == assetId;
    } catch (const std::exception &) {
        return false;
    }
}

// Walks the project's documents of one kind, then their spreads, pages and elements, and stops at
// the first match. Pages and elements are optional, and an absent list is skipped like an empty
// one. The caller tests whether there is a title, not its text, so a book with an empty title
// would still count as found.
template<typename Document, typename Spread>
std::optional<QString> bookShowing(const RecordStore &records, const Uuid &projectId, const std::string &assetId)
{
    for (const Document &document : records.children<Document>(projectId))
        for (const Spread &spread : records.children<Spread>(document.id)) {
            if (!spread.pages)
                continue;
            for (const auto &page : *spread.pages) {
                if (!page.elements)
                    continue;
                for (const auto &element : *page.elements)
                    if (showsAsset(element.payloadJson, assetId))
                        return document.title;
            }
        }
    return std::nullopt;
}

// The title of a comic or picture book of the project whose stored layout still shows the asset.
std::optional<QString> bookShowingAsset(const RecordStore &records, const IllustrationAsset &asset)
{
    const std::string assetId = asset.id.toString().toStdString();
    // Comic books are searched first; picture books are read only when no comic book shows the
    // asset.
    if (std::optional<QString> title = bookShowing<ComicBookDocument, ComicBookSpread>(records, asset.projectId, assetId))
        return title;
    return bookShowing<PictureBookDocument, PictureBookSpread>(records, asset.projectId, assetId);
}

} // namespace

// The handlers keep references to `records` and `uploads`, so both must outlive the dispatcher.
void addIllustrationMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads)
{
    // The callback gets an upload that is already stored, and returns the asset that answers the
    // call.
    addUploadMethod<fileUpload::uploadPictureBookIllustration>(
        dispatcher, uploads, UploadFolder::Illustrations, kMaxIllustrationBytes, QStringLiteral("An illustration"),
        [&records](CallContext &call, const fileUpload::uploadPictureBookIllustration::Args &args, const StoredUpload &stored) {
            const ProjectRow project = requireProject(records, call, args.projectId, Act::Write);
            // Type, byte size and pixel size come from the stored upload, not from what the client
            // claims. Only the file name is the client's, cut to its last part after either kind
            // of slash: both "art/fox.png" and "C:\art\fox.png" become "fox.png".
            IllustrationAsset asset{.id = Uuid::random(), .projectId = args.projectId,
                                    .storagePath = QString::fromLatin1(kIllustrationUrlPath) + stored.name,
                                    .originalFileName = args.fileName.section(u'/', -1).section(u'\\', -1),
                                    .mimeType = QString::fromLatin1(stored.type), .byteSize = stored.byteSize,
                                    .pixelWidth = stored.size.width(), .pixelHeight = stored.size.height(),
                                    .createdAt = call.now()};
            // The row is written before the change is announced, so whoever reacts to the
            // announcement can read it.
            storeAsset(records, asset, project.place);
            call.projectChanged(asset.projectId, QStringLiteral("illustrationAsset"), asset.id);
            return asset;
        });

    dispatcher.on<pictureBook::getAssetsForProject>([&](CallContext &call, const pictureBook::getAssetsForProject::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        return RecordList<IllustrationAsset>(records.children<IllustrationAsset>(args.projectId));
    });

    dispatcher.on<pictureBook::updateAssetAltText>([&](CallContext &call, const pictureBook::updateAssetAltText::Args &args) {
        // The Write check comes with the lookup, and the project is taken from the stored record
        // because the arguments name only the asset.
        IllustrationAsset asset = requireRecord<IllustrationAsset>(records, call, args.assetId, Act::Write);
        // Kept as typed; only a blank text counts as none.
        asset.altText = args.altText.trimmed().isEmpty() ? std::nullopt : std::optional(args.altText);
        asset.updatedAt = call.now();
        // The place is dereferenced without a test: this relies on `requireRecord` having just
        // returned the same row.
        storeAsset(records, asset, *records.placeOf(asset.id));
        call.projectChanged(asset.projectId, QStringLiteral("illustrationAsset"), asset.id);
        return asset;
    });

    dispatcher.on<pictureBook::deleteAsset>([&records, &uploads](CallContext &call, const pictureBook::deleteAsset::Args &args) {
        // An id of another class answers false rather than failing, and this comes before any
        // access check. Past this line a false answer is no longer possible: the call returns true
        // or throws.
        if (records.classOf(args.assetId) != u"IllustrationAsset")
            return false;
        const IllustrationAsset asset = requireRecord<IllustrationAsset>(records, call, args.assetId, Act::Write);
        // A layout that shows it would lose its picture: the author removes those placements first.
        if (const std::optional<QString> title = bookShowingAsset(records, asset))
            throw CallFailure::badRequest(QStringLiteral("The illustration is still placed in \"%1\"").arg(*title));
        // Comes after the placement check, so a refused deletion leaves both row and file in
        // place. `asset` is a copy, so its path and project id can still be used once the row is
        // gone.
        records.removeTree(asset.id);
        // Only a path below the illustrations' URL has a file in that folder to take away; for any
        // other path just the row goes.
        if (asset.storagePath.startsWith(QString::fromLatin1(kIllustrationUrlPath))) {
            // `sizeof` counts the terminating zero of the array, hence the 1 taken off: 31 - 1 =
            // 30 characters are cut, and "/images/uploads/illustrations/a.png" leaves "a.png", the
            // bare name that the upload store takes.
            const QString name = asset.storagePath.mid(qsizetype(sizeof kIllustrationUrlPath) - 1);
            uploads.forget(name);
            uploads.discard(UploadFolder::Illustrations, name);
        }
        call.projectChanged(asset.projectId, QStringLiteral("illustrationAsset"), asset.id);
        return true;
    });

    dispatcher.on<illustration::listStyleBibles>([&](CallContext &call, const illustration::listStyleBibles::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        return RecordList<StyleBible>(records.children<StyleBible>(args.projectId));
    });

    dispatcher.on<illustration::listCharacterSheets>([&](CallContext &call, const illustration::listCharacterSheets::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        RecordList<CharacterSheet> sheets(records.children<CharacterSheet>(args.projectId));
        // Iterates by reference, because the traits must land in the list that is returned. Each
        // sheet's traits are rows below the sheet, read with one query per sheet.
        for (CharacterSheet &sheet : sheets)
            sheet.traits = RecordList<VisualTrait>(records.children<VisualTrait>(sheet.id));
        return sheets;
    });
}

} // namespace brevadine::server
