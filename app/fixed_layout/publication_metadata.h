// app/fixed_layout/publication_metadata.h: the publication data a comic or picture book names in
// its EPUB and PDF (creator, language, publisher, ISBN, date, digital cover), and the checks the
// publication settings run on what the author typed before any of it reaches the document.
#pragma once

#include "protocol/values/timestamp.h"
#include "protocol/values/uuid.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace brevadine::app {

struct FixedLayoutPublicationMetadata
{
    std::optional<QString> creator;
    QString language;
    std::optional<QString> publisher;
    std::optional<QString> isbn;                          // compact: no blanks or hyphens, upper case
    std::optional<protocol::Timestamp> publicationDate;   // UTC midnight of the day
    std::optional<protocol::Uuid> coverAssetId;
    friend bool operator==(const FixedLayoutPublicationMetadata &, const FixedLayoutPublicationMetadata &) = default;
};

// Input that a field refuses; what() is the message shown under the field.
class FixedLayoutFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "YYYY-MM-DD" (trimmed, ASCII digits) as that day's UTC midnight; none for an empty text.
// Throws "Use YYYY-MM-DD." for any other form and "Enter a real calendar date." for a day the
// calendar does not have (month 13, 31 April, 29 February of a common year).
[[nodiscard]] std::optional<protocol::Timestamp> parseFixedLayoutPublicationDate(const QString &text);
// The day of a stored date, in UTC, as "YYYY-MM-DD".
[[nodiscard]] QString fixedLayoutDateText(const protocol::Timestamp &date);

// A valid ISBN-10 or ISBN-13 without blanks and hyphens, in upper case; none for nothing or
// blanks. Throws "Enter a valid ISBN-10 or ISBN-13." otherwise.
[[nodiscard]] std::optional<QString> normalizeFixedLayoutIsbn(const std::optional<QString> &text);
[[nodiscard]] bool isValidIsbn10(const QString &compact);   // nine digits and a digit or X; weights 10..1, sum divisible by 11
[[nodiscard]] bool isValidIsbn13(const QString &compact);   // thirteen digits; weights 1 and 3, sum divisible by 10

// A language tag of the BCP 47 shape: two to eight letters, then subtags of one to eight letters
// or digits after "-". Blanks at either end are ignored; the empty text fails.
[[nodiscard]] bool isValidFixedLayoutLanguage(const QString &text);

// Trimmed; none for nothing, or for a text that is empty once trimmed.
[[nodiscard]] std::optional<QString> normalizeFixedLayoutOptionalText(const std::optional<QString> &text);

// The six fields of a ComicBookDocument or PictureBookDocument.
template<typename Document>
[[nodiscard]] FixedLayoutPublicationMetadata publicationMetadataOf(const Document &document)
{
    return FixedLayoutPublicationMetadata{document.creator, document.language, document.publisher,
                                          document.isbn,    document.publicationDate, document.coverAssetId};
}

// Replaces the six fields; an absent value clears the stored one.
template<typename Document>
void applyPublicationMetadata(Document &document, const FixedLayoutPublicationMetadata &metadata)
{
    document.creator = metadata.creator;
    document.language = metadata.language;
    document.publisher = metadata.publisher;
    document.isbn = metadata.isbn;
    document.publicationDate = metadata.publicationDate;
    document.coverAssetId = metadata.coverAssetId;
}

} // namespace brevadine::app
