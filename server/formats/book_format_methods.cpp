// server/formats/book_format_methods.cpp: the "bookFormat" endpoint: an author saves, lists, copies
// and deletes their own formats, browses the public ones, and gives one of their own to a book of
// theirs (or takes it away). A deleted format leaves the books that used it.
#include "server/formats/book_formats.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace bookFormat = protocol::methods::bookFormat;

namespace {

RecordList<BookFormat> byName(std::vector<BookFormat> formats)
{
    std::ranges::stable_sort(formats, [](const BookFormat &a, const BookFormat &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return RecordList<BookFormat>(std::move(formats));
}

// The format, when it is this author's own: 404 when there is none, 403 when it is another's.
BookFormat ownFormat(const RecordStore &records, const Uuid &authorId, const Uuid &formatId)
{
    std::optional<BookFormat> format = records.find<BookFormat>(formatId);
    if (!format)
        throw CallFailure::notFound();
    if (format->authorId != authorId)
        throw CallFailure::forbidden();
    return std::move(*format);
}

// What the gallery shows of a format's author: who it is and the pen name, none of the account.
std::optional<AuthorProfile> galleryAuthor(const RecordStore &records, const Uuid &profileId)
{
    const std::optional<AuthorProfile> profile = records.find<AuthorProfile>(profileId);
    if (!profile)
        return std::nullopt;
    return AuthorProfile{.id = profile->id, .authUserId = profile->authUserId, .penName = profile->penName,
                         .avatarUrl = profile->avatarUrl, .isPublic = profile->isPublic};
}

constexpr qsizetype kLongestName = 80;
constexpr qsizetype kLongestGlyph = 40;

// Written so that NaN falls outside as well.
bool outside(double value, double low, double high)
{
    return !(low <= value && value <= high);
}

// The numbers a writer lays pages out with, inside what it can draw; the texts stay as written,
// since a newer release may know choices this one does not.
void checkTypesetting(const BookFormat &format)
{
    if (format.name.trimmed().isEmpty())
        throw CallFailure::badRequest(QStringLiteral("A formatting theme needs a name"));
    if (format.name.size() > kLongestName)
        throw CallFailure::badRequest(QStringLiteral("A formatting theme's name is at most %1 characters").arg(kLongestName));
    if (outside(format.baseFontSizePt, 6, 36))
        throw CallFailure::badRequest(QStringLiteral("The type size is 6 to 36 pt"));
    if (outside(format.lineHeight, 0.8, 3))
        throw CallFailure::badRequest(QStringLiteral("The line height is 0.8 to 3 times the type size"));
    for (const double margin : {format.marginTopPt, format.marginBottomPt, format.marginInsidePt, format.marginOutsidePt})
        if (outside(margin, 0, 216))
            throw CallFailure::badRequest(QStringLiteral("Each margin is 0 to 216 pt"));
    if (format.dropCapLines < 2 || format.dropCapLines > 4)
        throw CallFailure::badRequest(QStringLiteral("A drop cap spans 2 to 4 lines"));
    if (format.firstLineSmallCapsWords < 0 || format.firstLineSmallCapsWords > 12)
        throw CallFailure::badRequest(QStringLiteral("Small capitals cover 0 to 12 words"));
    if (format.sceneBreakGlyph && format.sceneBreakGlyph->size() > kLongestGlyph)
        throw CallFailure::badRequest(QStringLiteral("A scene break is at most %1 characters").arg(kLongestGlyph));
}

} // namespace

void addBookFormatMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<bookFormat::listMyFormats>([&](CallContext &call, const bookFormat::listMyFormats::Args &args) {
        call.requireAuthor(args.authorId);
        return byName(records.ofOwner<BookFormat>(args.authorId));
    });

    // A new format, or a change of one of the author's own; the usage count and the dates are the server's.
    dispatcher.on<bookFormat::saveFormat>([&](CallContext &call, const bookFormat::saveFormat::Args &args) {
        call.requireAuthor(args.authorId);
        BookFormat format = args.format;
        checkTypesetting(format);
        format.name = format.name.trimmed();
        format.author.reset();
        format.authorId = args.authorId;
        if (format.id.isNil())
            format.id = Uuid::random();   // the nil id is the public formats' parent, never a format
        if (records.classOf(format.id)) {
            const BookFormat before = ownFormat(records, args.authorId, format.id);
            format.usageCount = before.usageCount;
            format.createdAt = before.createdAt;
            format.updatedAt = call.now();
        } else {
            format.usageCount = 0;
            format.createdAt = call.now();
            format.updatedAt.reset();
        }
        records.put(format, formatPlace(format));   // sharing or unsharing moves it in or out of the gallery
        return format;
    });

    dispatcher.on<bookFormat::getPublicFormats>([&](CallContext &, const bookFormat::getPublicFormats::Args &args) {
        const QString query = args.query.value_or(QString()).trimmed();
        std::vector<BookFormat> shown;
        for (BookFormat &format : records.children<BookFormat>(Uuid())) {
            if (!format.isPublic || !format.name.contains(query, Qt::CaseInsensitive))
                continue;
            if (std::optional<AuthorProfile> author = galleryAuthor(records, format.authorId))
                format.author = std::move(*author);
            else
                format.author.reset();
            shown.push_back(std::move(format));
        }
        return byName(std::move(shown));
    });

    dispatcher.on<bookFormat::saveCopy>([&](CallContext &call, const bookFormat::saveCopy::Args &args) {
        call.requireAuthor(args.authorId);
        std::optional<BookFormat> source = records.find<BookFormat>(args.sourceFormatId);
        if (!source)
            throw CallFailure::notFound();
        if (!source->isPublic && source->authorId != args.authorId)
            throw CallFailure::forbidden();
        BookFormat copy = std::move(*source);
        copy.id = Uuid::random();
        copy.author.reset();
        copy.authorId = args.authorId;
        copy.isPublic = false;   // the copy is the author's own until they share it
        copy.usageCount = 0;
        copy.createdAt = call.now();
        copy.updatedAt.reset();
        records.put(copy, formatPlace(copy));
        return copy;
    });

    dispatcher.on<bookFormat::deleteFormat>([&](CallContext &call, const bookFormat::deleteFormat::Args &args) {
        call.requireAuthor(args.authorId);
        (void)ownFormat(records, args.authorId, args.formatId);
        records.removeTree(args.formatId);
        // Its books fall back to the built-in preset rather than name a theme that is gone.
        for (Book book : records.ofOwner<Book>(args.authorId)) {
            if (book.formatId != args.formatId)
                continue;
            const RecordPlace place = *records.placeOf(book.id);
            book.formatId.reset();
            book.updatedAt = call.now();
            storeBook(records, book, place);
            if (place.projectId)
                call.projectChanged(*place.projectId, QStringLiteral("book"), book.id);
        }
    });

    dispatcher.on<bookFormat::assignFormatToBook>([&](CallContext &call, const bookFormat::assignFormatToBook::Args &args) {
        Book book = requireRecord<Book>(records, call, args.bookId, Act::Write);
        const RecordPlace place = *records.placeOf(book.id);
        if (args.formatId)
            (void)ownFormat(records, place.ownerId, *args.formatId);   // the book's author's own format
        book.formatId = args.formatId;
        book.updatedAt = call.now();
        storeBook(records, book, place);
        if (place.projectId)
            call.projectChanged(*place.projectId, QStringLiteral("book"), book.id);
    });
}

} // namespace brevadine::server
