// export/cover/cover_render_document.cpp
#include "export/cover/cover_render_document.h"

#include "export/cover/patch_field.h"
#include "export/cover/print_cover_spec.h"

namespace brevadine::exporter {

PrintCoverGeometry CoverRenderDocument::geometry() const
{
    // The flat settings carry only what the geometry reads from the design; the rest stays at
    // the defaults, which always validate.
    PrintCoverSpec settings;
    settings.paperPreset = composition.paperPreset;
    settings.customCaliperPtPerPage = composition.customCaliperPtPerPage;
    settings.bleedPt = composition.bleedPt;
    settings.safeMarginPt = composition.safeMarginPt;
    // Height goes before width here, the reverse of the field order in the document. Both are
    // doubles, so a swap would compile unnoticed.
    return PrintCoverGeometry::calculate(pageCount, readingDirection, settings, trimHeightPt, trimWidthPt);
}

// Front and back never touch the geometry, so their width is available even when the paper
// settings make the geometry fail. Each call for the spine calculates the geometry again.
double CoverRenderDocument::surfaceWidthPt(CoverSurface surface) const
{
    return surface == CoverSurface::spine ? geometry().spineWidthPt : trimWidthPt;
}

// Fields the patch leaves out keep their value. For creator and isbn the outer optional says
// whether to change the field and the inner one holds the new value, possibly none. Nothing is
// validated here.
CoverRenderDocument CoverRenderDocument::copyWith(const CoverRenderDocumentPatch &patch) const
{
    CoverRenderDocument copy = *this;
    applyGiven(copy.id, patch.id);
    applyGiven(copy.title, patch.title);
    applyGiven(copy.creator, patch.creator);
    applyGiven(copy.isbn, patch.isbn);
    applyGiven(copy.trimWidthPt, patch.trimWidthPt);
    applyGiven(copy.trimHeightPt, patch.trimHeightPt);
    applyGiven(copy.pageCount, patch.pageCount);
    applyGiven(copy.readingDirection, patch.readingDirection);
    applyGiven(copy.composition, patch.composition);
    applyGiven(copy.assets, patch.assets);
    return copy;
}

} // namespace brevadine::exporter
