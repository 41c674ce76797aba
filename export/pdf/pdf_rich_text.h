// export/pdf/pdf_rich_text.h: stored rich text (a Delta operation list) as PDF blocks. Only
// paragraphs, headings, alignment, bold, italic, underline, strike-through and footnotes are
// drawn; every other attribute and every embed is dropped.
#pragma once

#include "export/pdf/pdf_blocks.h"
#include "export/pdf/pdf_font_cache.h"

#include <QString>

#include <optional>
#include <vector>

namespace brevadine::exporter {

// The body faces at the body size and leading, and the bold face headings are set in.
struct PdfTextStyles
{
    PdfFontFace regular;
    PdfFontFace bold;
    PdfFontFace italic;
    PdfFontFace boldItalic;
    PdfFontFace heading;
    double sizePt = 12;
    double leading = 1.5;   // line height as a factor of the size
    Qt::Alignment defaultAlignment = Qt::AlignLeft;
};

struct PdfDropCapOption
{
    PdfFontFace font;
    int lines = 3;
};

struct PdfTextOptions
{
    std::optional<PdfDropCapOption> dropCap;   // taken by the first paragraph whose first run has text
    std::vector<QString> *footnotes = nullptr; // the chapter's notes; markers count on from its length
};

struct PdfRichText
{
    std::vector<PdfBlock> blocks;
    bool unreadable = false;   // the text was there but no Delta list we could read: no blocks
};

[[nodiscard]] PdfRichText pdfRichText(const std::optional<QString> &stored, const PdfTextStyles &styles,
                                      PdfTextOptions options = {});

// The size of a drop cap of that many lines, and how far it is raised above the first line.
[[nodiscard]] double dropCapSizePt(int lines, double leading, double bodySizePt);

} // namespace brevadine::exporter
