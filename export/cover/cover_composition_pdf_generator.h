// export/cover/cover_composition_pdf_generator.h: a checked cover design written as PDF, either the
// whole wrap (back, spine and front on one page with bleed: what the printer receives) or one
// surface alone at trim size. Both refuse a design with blocking findings.
#pragma once

#include "export/cover/cover_enums.h"
#include "export/cover/cover_render_document.h"
#include "export/pdf/pdf_font_cache.h"

#include <QByteArray>

#include <QCoroTask>

namespace brevadine::exporter {

class CoverCompositionPdfGenerator
{
public:
    // Both outlive every call; the cache is shared by every PDF its owner makes.
    CoverCompositionPdfGenerator(FontLoader &loader, PdfFontCache &fonts) : m_loader(loader), m_fonts(fonts) {}

    // One page of the geometry's full size. ArgumentError for a design that fails validation;
    // StateError "Cover export has blocking preflight issues:" with each blocking finding on a line;
    // "Cover artwork is corrupt." for a picture that stops decoding; ExportError naming a font
    // file that cannot be loaded. The checks and the drawing run on a worker.
    QCoro::Task<QByteArray> generateWrap(CoverRenderDocument document);

    // One page of the surface's width by the trim height, never with bleed. Blocks only on
    // errors of this surface or of none ("Cover surface has blocking preflight issues:", then
    // those findings). Text on a spine too thin for it is left out of both, with a warning.
    QCoro::Task<QByteArray> generateSurface(CoverRenderDocument document, CoverSurface surface);

private:
    struct Faces;
    QCoro::Task<Faces> loadFaces(const CoverComposition &composition);

    FontLoader &m_loader;
    PdfFontCache &m_fonts;
};

// The key a text element's face is loaded under: "lora:true:false" for lora in bold.
[[nodiscard]] QString coverFontCacheKey(const QString &fontKey, bool bold, bool italic);

} // namespace brevadine::exporter
