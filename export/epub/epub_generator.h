// export/epub/epub_generator.h: one draft of a prose book as a reflowable EPUB 3.0 publication,
// built whole in memory: OCF container, package document, navigation, cover, matter, part and
// chapter pages, with the stylesheet made from the theme.
#pragma once

#include "export/book/prose_book_input.h"

#include "protocol/values/timestamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brevadine::exporter {

struct EpubInput
{
    ProseBookInput content;
    QByteArray coverImage;                      // written unchanged
    std::optional<QString> coverMediaType;      // null: "image/jpeg"
    std::optional<QByteArray> backCoverImage;   // a PNG or JPEG, the last page when given
    std::optional<QString> backCoverMediaType;  // null: "image/jpeg"
    protocol::Timestamp modifiedAt = protocol::Timestamp::now();   // dcterms:modified, whole seconds
};

class EpubGenerator
{
public:
    // StateError "Failed to encode EPUB archive." when the archive cannot be written.
    static QByteArray generate(const EpubInput &input);
};

} // namespace brevadine::exporter
