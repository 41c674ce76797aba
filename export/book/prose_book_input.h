// export/book/prose_book_input.h: one draft of a prose book as the EPUB and DOCX writers take it,
// everything read from the server beforehand; the writers touch no file and no network.
#pragma once

#include "export/format/format_spec.h"

#include "protocol/definitions/book.h"
#include "protocol/definitions/front_matter.h"
#include "protocol/definitions/scene.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace brevadine::exporter {

struct ProseBookInput
{
    std::optional<QString> authorName;                 // null or empty: no creator, no "by" line
    protocol::Book book;
    std::vector<protocol::Chapter> chapters;           // each with its scenes
    FormatSpec format;
    std::vector<protocol::FrontMatterPage> matterPages; // front and back mixed
    std::vector<protocol::BookPart> parts;
    std::optional<QByteArray> sceneBreakImage;         // the custom ornament, a PNG
    // The stored rich text of each scene; a scene missing here, or null, is empty.
    std::map<protocol::Uuid, std::optional<QString>> sceneContents;
};

// In ascending sortOrder; equal values keep the order they were given in. The pointers are into
// the records given.
[[nodiscard]] std::vector<const protocol::Chapter *> chaptersInOrder(const std::vector<protocol::Chapter> &chapters);
[[nodiscard]] std::vector<const protocol::Scene *> scenesInOrder(const protocol::Chapter &chapter);

// The scene's stored text, or null when the contents hold none.
[[nodiscard]] std::optional<QString> sceneText(const ProseBookInput &input, const protocol::Scene &scene);

// The ornament image is drawn: the custom style with image bytes given.
[[nodiscard]] bool usesOrnamentImage(const ProseBookInput &input);

} // namespace brevadine::exporter
