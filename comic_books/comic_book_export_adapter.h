// comic_books/comic_book_export_adapter.h: a comic's records as the fixed-layout writers'
// export document, with every style value resolved to a number, a colour text or a flag.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace brevadine::protocol {
struct ComicBookDocument;
struct ComicBookSpread;
struct IllustrationAsset;
} // namespace brevadine::protocol

namespace brevadine::comic_books {

// Pages in reading sequence: spreads by sortOrder, then each spread's pages by sortOrder; panels
// and elements in record order. Frames and crops are taken as stored, unclamped, so that the
// checks see what is really there. A geometry or style text that is not JSON ends the build with
// the JSON reader's JsonTextError, a text-valued key of the wrong kind with a protocol TypeError;
// a payload that is not a JSON object only gives defaults, and missing image bytes are the
// checks' to report.
exporter::ComicBookExportDocument buildComicBookExportDocument(const QHash<QString, QByteArray> &assetBytes,
                                                               const std::vector<protocol::IllustrationAsset> &assets,
                                                               const protocol::ComicBookDocument &document,
                                                               const std::vector<protocol::ComicBookSpread> &spreads);

// The plain text of a Delta: its text inserts joined, trailing white space removed; a text that
// is not a JSON list is its own plain text.
[[nodiscard]] QString comicPlainDelta(const QString &delta);

} // namespace brevadine::comic_books
