// server/operations/color_scheme_methods.cpp: colour schemes that authors save. A scheme is its
// author's; a public one may be browsed and copied by everyone, and a copy counts as a use.
#include "server/operations/operations_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"
#include "server/account/people.h"
#include "server/manuscript/access.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace colorScheme = protocol::methods::colorScheme;

namespace {

// Registers the calls that list, save, copy and delete colour schemes. Saving, copying and
// counting a use all end in store, which files a scheme under its author with its name as search
// text. The calls on an author's own schemes first check the session against the author id in the
// arguments, then the scheme's own author where one exists. Usage counts change only when another
// author copies a scheme, and they order the public list.
constexpr size_t kPublicListed = 100;

void store(RecordStore &records, const CustomColorScheme &scheme)
{
    records.put(scheme, RecordPlace{.ownerId = scheme.authorId, .searchText = scheme.name});
}

} // namespace

void addColorSchemeMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<colorScheme::listMySchemes>([&](CallContext &call, const colorScheme::listMySchemes::Args &args) {
        call.requireAuthor(args.authorId);
        return RecordList<CustomColorScheme>(records.ofOwner<CustomColorScheme>(args.authorId));
    });

    dispatcher.on<colorScheme::getPublicSchemes>([&](CallContext &call, const colorScheme::getPublicSchemes::Args &args) {
        (void)call.identity();
        // A missing query is treated as an empty one, which lists every public scheme.
        const QString query = args.query.value_or(QString()).trimmed();
        std::vector<CustomColorScheme> listed;
        for (CustomColorScheme &scheme : records.ofClass<CustomColorScheme>())
            if (scheme.isPublic && (query.isEmpty() || scheme.name.contains(query, Qt::CaseInsensitive))) {
                putPublicProfile(scheme.author, records, scheme.authorId);   // the gallery shows the pen name
                listed.push_back(std::move(scheme));
            }
        // Sorting comes before the cut, so the most used schemes are the ones kept; equal counts
        // stay in the store's order.
        std::ranges::stable_sort(listed, std::greater<>(), &CustomColorScheme::usageCount);
        // Without this test a shorter list would be padded with blank schemes up to the limit.
        if (listed.size() > kPublicListed)
            listed.resize(kPublicListed);
        return RecordList<CustomColorScheme>(std::move(listed));
    });

    // A new scheme, or a change of one of the author's own; a usage count is the server's.
    dispatcher.on<colorScheme::saveScheme>([&](CallContext &call, const colorScheme::saveScheme::Args &args) {
        call.requireAuthor(args.authorId);
        CustomColorScheme scheme = args.scheme;
        // The client's author details are dropped, and the author id below comes from the checked
        // argument, not from the scheme sent.
        scheme.author.reset();
        scheme.authorId = args.authorId;
        scheme.updatedAt = call.now();
        // An id already in use means a change, which must pass the write check and belong to the
        // same author; an unused id makes a new scheme.
        if (records.classOf(scheme.id)) {
            const CustomColorScheme before = requireRecord<CustomColorScheme>(records, call, scheme.id, Act::Write);
            if (before.authorId != args.authorId)
                throw CallFailure::forbidden();
            // If a client sends a count of 500 for a scheme stored with 7, it stays 7.
            scheme.usageCount = before.usageCount;
            scheme.createdAt = before.createdAt;
        } else {
            scheme.usageCount = 0;
            scheme.createdAt = call.now();
        }
        store(records, scheme);
        return scheme;
    });

    dispatcher.on<colorScheme::saveCopy>([&](CallContext &call, const colorScheme::saveCopy::Args &args) {
        call.requireAuthor(args.authorId);
        std::optional<CustomColorScheme> source = records.find<CustomColorScheme>(args.sourceSchemeId);
        // Another author's private scheme gets the same answer as an unknown id, so its existence
        // is not revealed.
        if (!source || (!source->isPublic && source->authorId != args.authorId))
            throw CallFailure::notFound();
        // Copying one's own scheme is not a use. For another's, a count of 4 is stored as 5 while
        // the copy starts at 0.
        if (source->authorId != args.authorId) {
            ++source->usageCount;
            store(records, *source);
        }
        CustomColorScheme copy = *source;
        // The copy needs its own id before it is stored, as it still carries the source's.
        copy.id = Uuid::random();
        copy.authorId = args.authorId;
        copy.isPublic = false;
        copy.usageCount = 0;
        copy.createdAt = call.now();
        copy.updatedAt = call.now();
        store(records, copy);
        return copy;
    });

    dispatcher.on<colorScheme::deleteScheme>([&](CallContext &call, const colorScheme::deleteScheme::Args &args) {
        call.requireAuthor(args.authorId);
        const CustomColorScheme scheme = requireRecord<CustomColorScheme>(records, call, args.schemeId, Act::Write);
        if (scheme.authorId != args.authorId)
            throw CallFailure::forbidden();
        records.removeTree(scheme.id);
    });
}

} // namespace brevadine::server
