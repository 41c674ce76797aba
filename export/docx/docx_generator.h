// export/docx/docx_generator.h: one draft of a prose book as a WordprocessingML document, built
// whole in memory: a title page, the front matter, each chapter on new pages, the back matter,
// real footnotes numbered through the document and the page number in the footer.
#pragma once

#include "export/book/prose_book_input.h"

#include <QByteArray>

#include <optional>
#include <utility>

namespace brevadine::exporter {

class DocxGenerator
{
public:
    // StateError "Failed to encode DOCX archive." when the archive cannot be written.
    static QByteArray generate(const ProseBookInput &input);

    // Width and height in pixels when the bytes begin like a PNG and hold its header.
    static std::optional<std::pair<quint32, quint32>> pngSize(const QByteArray &bytes);
};

} // namespace brevadine::exporter
