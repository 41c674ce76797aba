// export/pdf/pdf_finish.h: QPdfWriter's file made into the one we keep. QPdfWriter writes each
// page box in whole points (A4 would be 595 x 842) and has no author field: the boxes are
// written again with the exact size, the cross-reference table is moved to match, and the
// Author entry follows as an incremental update. Read and written in pieces, so a file of any
// size costs a piece of memory.
#pragma once

#include <QIODevice>
#include <QString>

#include <optional>

namespace brevadine::exporter {

// Every page's size; with a bleed, the pages also name the sheet as their BleedBox and the trim,
// the bleed in from each edge, as their TrimBox: what a printer cuts to.
struct PdfSheet
{
    double widthPt = 0;
    double heightPt = 0;
    double bleedPt = 0;
};

// raw: QPdfWriter's whole file, readable from any offset; out: written from its current place
// on. A file of another layout is copied as it is. ExportError when raw cannot be read or out
// cannot be written.
void writeFinishedPdf(QIODevice &raw, QIODevice &out, const PdfSheet &sheet, const std::optional<QString> &author,
                      qint64 pieceBytes = 1 << 20);

} // namespace brevadine::exporter
