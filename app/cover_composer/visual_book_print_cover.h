// app/cover_composer/visual_book_print_cover.h: the print cover of a comic book or picture book,
// kept as text in the book's own document: the composer opens on it and what it hands back is
// saved with the book's layout save (which refuses a save over a version saved elsewhere), and
// the preview renders the wrap PDF from the document and its artwork. The studios call these.
#pragma once

#include "export/cover/cover_composition_preflight.h"
#include "protocol/values/uuid.h"

#include <QCoroTask>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

enum class VisualBookKind { comic, picture };

// A save refused as changed elsewhere tells the author, reads the book again and reopens the
// composer on the edited design, so the design is never lost; closing the composer without a
// result saves nothing. Failures of the first read throw (the view that started it shows them).
// `initialIssue`: a finding of the cover checks the composer opens on.
QCoro::Task<> designVisualBookPrintCover(ProviderContainer &container, QWidget *context, VisualBookKind kind, protocol::Uuid documentId,
                                         std::optional<exporter::CoverCompositionIssue> initialIssue = std::nullopt);

// True when the book holds a design to preview: the studios offer the preview only then.
template<typename Document>
[[nodiscard]] bool holdsPrintCover(const Document &document)
{
    return document.printCoverJson && !document.printCoverJson->trimmed().isEmpty();
}

// Shows the wrap PDF of the stored design; a notice when there is none. The cover checks'
// refusal ("Cover export has blocking preflight issues:" and each one) throws.
QCoro::Task<> previewVisualBookPrintCover(ProviderContainer &container, QWidget *context, VisualBookKind kind, protocol::Uuid documentId);

} // namespace brevadine::app
