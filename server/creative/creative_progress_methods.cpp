// server/creative/creative_progress_methods.cpp: the "creativeProgress" endpoint. The counts are
// read from the document's stored layout or script on every request; only the targets are
// stored, one row below the document.
#include "server/creative/creative_methods.h"

#include "common/json_text.h"
#include "protocol/methods.h"
#include "export/screenplay/stored_script.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

#include <QRegularExpression>

namespace brevadine::server {

using namespace protocol;
namespace creativeProgress = protocol::methods::creativeProgress;

namespace {

// Runs of whitespace count as one separator and empty parts are dropped, so "  two  words " gives
// 2 and an empty or blank text gives 0. The expression is static, so it is built once and not for
// each block of a script.
qint64 wordsIn(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts).size();
}

// The words of an element's payload: its "text", or the inserts of its "delta" list. The studios
// write a text block's Delta as JSON text inside the payload, so a string is read as that list.
qint64 payloadWords(const QString &payloadJson)
{
    // Covers both parses below, the payload and a delta held as a string, so bad JSON in either
    // one makes this element count 0 and leaves the rest of the document's count standing.
    try {
        const Json payload = common::parseJson(payloadJson.toStdString());
        if (!payload.is_object())
            return 0;
        // A string under "text" settles the count, and a "delta" beside it is then not read, so
        // the same words cannot count twice.
        if (const auto text = payload.find("text"); text != payload.end() && text->is_string())
            return wordsIn(QString::fromStdString(text->get<std::string>()));
        // Stays null when the payload has no "delta"; the array check below then fails and the
        // empty text counts 0.
        Json operations;
        if (const auto delta = payload.find("delta"); delta != payload.end())
            operations = delta->is_string() ? common::parseJson(delta->get<std::string>()) : *delta;
        // The inserts are joined before counting because a change of format can split a word:
        // "Hel" and "lo world" make 2 words joined but 3 if counted apart. Inserts that are not
        // strings, such as embedded objects, add nothing.
        QString joined;
        if (operations.is_array())
            for (const Json &op : operations)
                if (op.is_object() && op.contains("insert") && op["insert"].is_string())
                    joined += QString::fromStdString(op["insert"].get<std::string>());
        return wordsIn(joined);
    } catch (const std::exception &) {
        return 0;   // the studio's own payload; one it cannot read counts no words
    }
}

// Everything starts at 0, and a type leaves what it does not have at 0: panels are counted for a
// comic book only.
struct Counts
{
    qint64 words = 0;
    qint64 pages = 0;
    qint64 panels = 0;
};

// Spreads are read as rows below the document, while pages, panels and elements come out of the
// spread itself; a missing list counts as an empty one. Two spreads of two pages with three panels
// each give 4 pages and 12 panels.
Counts countsOf(const RecordStore &records, CreativeDocumentType type, const Uuid &documentId)
{
    Counts counts;
    switch (type) {
    case CreativeDocumentType::comicBook:
        for (const ComicBookSpread &spread : records.children<ComicBookSpread>(documentId))
            for (const ComicBookPage &page : spread.pages.value_or(RecordList<ComicBookPage>())) {
                ++counts.pages;
                counts.panels += qint64(page.panels.value_or(RecordList<ComicPanel>()).size());
                for (const ComicElement &element : page.elements.value_or(RecordList<ComicElement>()))
                    counts.words += payloadWords(element.payloadJson);
            }
        break;
    case CreativeDocumentType::pictureBook:
        for (const PictureBookSpread &spread : records.children<PictureBookSpread>(documentId))
            for (const PictureBookPage &page : spread.pages.value_or(RecordList<PictureBookPage>())) {
                ++counts.pages;
                for (const PictureBookPageElement &element : page.elements.value_or(RecordList<PictureBookPageElement>()))
                    counts.words += payloadWords(element.payloadJson);
            }
        break;
    case CreativeDocumentType::screenplay: {
        // Read once and used twice: the words are summed over the blocks, and the page count is
        // worked out from the same list.
        const std::vector<ScreenplayBlock> blocks = records.children<ScreenplayBlock>(documentId);
        for (const ScreenplayBlock &block : blocks)
            counts.words += wordsIn(block.text);
        counts.pages = brevadine::screenplay::storedPageCount(blocks);   // a script has no panels
        break;
    }
    }
    return counts;
}

// The document's project, checked against the session; 404 when it is not of the type named.
Uuid requireDocument(const RecordStore &records, const CallContext &call, CreativeDocumentType type, const Uuid &documentId,
                     Act act)
{
    // Access is checked before the class, so the type is compared only for a document that this
    // session may use for the act asked.
    const RecordPlace place = requirePlace(records, call, documentId, act);
    const std::optional<QString> className = records.classOf(documentId);
    const QString wanted = type == CreativeDocumentType::comicBook     ? QStringLiteral("ComicBookDocument")
                           : type == CreativeDocumentType::pictureBook ? QStringLiteral("PictureBookDocument")
                                                                       : QStringLiteral("ScreenplayDocument");
    // An id without a class compares unequal to the wanted name and ends here too. Without this
    // check a picture book named as a comic book would be searched for comic spreads, and targets
    // could be stored under the wrong type.
    if (className != wanted || !place.projectId)
        throw CallFailure::notFound();
    return *place.projectId;
}

// Takes the first row, or nothing while no targets were ever saved. The update below writes back
// under the id found here, which keeps a document to one row.
std::optional<CreativeProgress> storedTargets(const RecordStore &records, const Uuid &documentId)
{
    std::vector<CreativeProgress> rows = records.children<CreativeProgress>(documentId);
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

// Without stored targets the unit is pages and both targets stay empty. For a comic book of 4
// pages and 12 panels the unit count is then 4, and becomes 12 once the unit kind is saved as
// panels.
CreativeProgressSnapshot snapshotOf(const RecordStore &records, CreativeDocumentType type, const Uuid &documentId)
{
    const Counts counts = countsOf(records, type, documentId);
    const std::optional<CreativeProgress> targets = storedTargets(records, documentId);
    const CreativeUnitKind unitKind = targets ? targets->unitKind : CreativeUnitKind::pages;
    return CreativeProgressSnapshot{.documentType = type, .documentId = documentId, .wordCount = counts.words,
                                    .wordTarget = targets ? targets->wordTarget : std::nullopt,
                                    .unitCount = unitKind == CreativeUnitKind::panels ? counts.panels : counts.pages,
                                    .unitTarget = targets ? targets->unitTarget : std::nullopt, .unitKind = unitKind};
}

} // namespace

// The handlers keep a reference to the record store, so it must outlive their registration.
void addCreativeProgressMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<creativeProgress::getCreativeProgress>([&](CallContext &call, const creativeProgress::getCreativeProgress::Args &args) {
        (void)requireDocument(records, call, args.documentType, args.documentId, Act::Read);
        return snapshotOf(records, args.documentType, args.documentId);
    });

    dispatcher.on<creativeProgress::updateCreativeProgressTargets>(
        [&](CallContext &call, const creativeProgress::updateCreativeProgressTargets::Args &args) {
            const Uuid projectId = requireDocument(records, call, args.documentType, args.documentId, Act::Write);
            // Read before the record is built, so that a later save keeps the row's id and
            // creation time; only a first save takes new ones, and it leaves updatedAt empty.
            const std::optional<CreativeProgress> stored = storedTargets(records, args.documentId);
            CreativeProgress targets = stored.value_or(CreativeProgress{.id = Uuid::random(), .projectId = projectId,
                                                                        .documentType = args.documentType,
                                                                        .documentId = args.documentId, .createdAt = call.now()});
            if (stored)
                targets.updatedAt = call.now();
            // The three values are replaced together and not merged with the stored ones, so a
            // caller changing one must send the others again.
            targets.wordTarget = args.wordTarget;
            targets.unitTarget = args.unitTarget;
            targets.unitKind = args.unitKind;
            records.put(targets, placeBelow(*records.placeOf(args.documentId), args.documentId, 0));
            call.projectChanged(projectId, QStringLiteral("creativeProgress"), targets.id);
            // Taken after the put, so the answer already carries the new targets.
            return snapshotOf(records, args.documentType, args.documentId);
        });
}

} // namespace brevadine::server
