// export/pdf/pdf_generator.h: one draft of a prose book as a PDF: an optional cover, the title
// page, the front matter, the chapters with their part pages, the back matter. Used for the
// manuscript PDF, the interior PDF of the print package and the cover's automatic page count.
#pragma once

#include "export/format/format_spec.h"
#include "export/pdf/pdf_font_cache.h"
#include "export/pdf/pdf_rich_text.h"

#include "protocol/definitions/book.h"
#include "protocol/definitions/front_matter.h"
#include "protocol/definitions/scene.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brevadine::exporter {

struct ProsePdfResult
{
    QByteArray bytes;
    int automaticPageCount = 0;   // every page of the document: cover, title, matter, part, chapter
};

// The asset every PDF loads besides the theme's fonts: ornaments between scenes fall back to it.
inline constexpr auto kPdfSymbolFontFile = "NotoSansSymbols2-Regular.ttf";

// The stored rich text of each scene, as the EPUB and DOCX writers take it; a scene missing
// here, or null, prints empty.
using PdfSceneContents = std::map<protocol::Uuid, std::optional<QString>>;

// Every face one spec prints with, loaded and registered before the writing starts.
struct PdfFaces
{
    PdfTextStyles text;
    PdfFontFace dropCap;
    PdfFontFace symbols;
};

// What one PDF is made of, as generateResult takes it.
struct ProsePdfInput
{
    std::optional<QString> authorName;
    protocol::Book book;
    std::vector<protocol::Chapter> chapters;
    FormatSpec spec;
    std::vector<protocol::FrontMatterPage> frontMatter;
    bool includeCover = false;
    std::vector<protocol::BookPart> parts;
    std::optional<QByteArray> sceneBreakImageBytes;
    PdfSceneContents sceneContents;
    std::optional<QByteArray> coverImageBytes;
    std::optional<QByteArray> backCoverImageBytes;   // the last page when given
};

// Told after each chapter is laid out (chapters done, chapters in all); false stops the writing.
// A long book is written in parts on several threads at once: it may then be called from any
// of them, and must be safe to call so.
using PdfProgress = std::function<bool(int done, int total)>;

class PdfGenerator
{
public:
    // Both outlive every call; the cache is shared by all PDFs the owner makes.
    PdfGenerator(FontLoader &loader, PdfFontCache &fonts) : m_loader(loader), m_fonts(fonts) {}

    // ExportError naming the font when one cannot be loaded; no partial PDF. Stored text that
    // cannot be read prints as nothing, with a logged warning naming the scene or page.
    QCoro::Task<ProsePdfResult> generateResult(std::optional<QString> authorName, protocol::Book book,
                                               std::vector<protocol::Chapter> chapters, FormatSpec spec,
                                               std::vector<protocol::FrontMatterPage> frontMatter, bool includeCover,
                                               std::vector<protocol::BookPart> parts,
                                               std::optional<QByteArray> sceneBreakImageBytes,
                                               PdfSceneContents sceneContents,
                                               std::optional<QByteArray> coverImageBytes = std::nullopt);

    // The faces the format names, through the cache: on the thread that owns the cache and the loader.
    QCoro::Task<PdfFaces> loadFaces(FormatSpec spec);
    // Lays out and writes the whole PDF with faces already loaded. Touches neither the cache nor
    // the loader, so it may run on a worker. None when `progress` asked to stop. `parts` is how
    // many parts are written at once and joined; 0 leaves it to the book's length and the cores.
    static std::optional<ProsePdfResult> write(const PdfFaces &faces, const ProsePdfInput &input,
                                               const PdfProgress &progress = {}, int parts = 0);

    // Lower case, greedy from 1000 "m" down to 1 "i"; below 1 the decimal text.
    static QString romanize(int number);

private:
    FontLoader &m_loader;
    PdfFontCache &m_fonts;
};

} // namespace brevadine::exporter
