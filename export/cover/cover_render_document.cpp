// export/cover/cover_render_document.cpp
#include "export/cover/cover_render_document.h"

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
    return PrintCoverGeometry::calculate(pageCount, readingDirection, settings, trimHeightPt, trimWidthPt);
}

double CoverRenderDocument::surfaceWidthPt(CoverSurface surface) const
{
    return surface == CoverSurface::spine ? geometry().spineWidthPt : trimWidthPt;
}

CoverRenderDocument CoverRenderDocument::copyWith(const CoverRenderDocumentPatch &patch) const
{
    CoverRenderDocument copy = *this;
    if (patch.id)
        copy.id = *patch.id;
    if (patch.title)
        copy.title = *patch.title;
    if (patch.creator)
        copy.creator = *patch.creator;
    if (patch.isbn)
        copy.isbn = *patch.isbn;
    if (patch.trimWidthPt)
        copy.trimWidthPt = *patch.trimWidthPt;
    if (patch.trimHeightPt)
        copy.trimHeightPt = *patch.trimHeightPt;
    if (patch.pageCount)
        copy.pageCount = *patch.pageCount;
    if (patch.readingDirection)
        copy.readingDirection = *patch.readingDirection;
    if (patch.composition)
        copy.composition = *patch.composition;
    if (patch.assets)
        copy.assets = *patch.assets;
    return copy;
}

} // namespace brevadine::exporter
