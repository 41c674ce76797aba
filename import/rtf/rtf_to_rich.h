// import/rtf/rtf_to_rich.h: the RTF of one document as stored rich text, in one forward pass:
// paragraph breaks, tabs, bold, italic, underline and strike, and footnotes as the editor's
// footnote marks. Table cells are apart by a tab, a row is a line. Fonts, sizes, colours, layout
// and pictures are read past; headers, footers, tracked deletions and a fixed list of other
// destinations are skipped.
#pragma once

#include "import/import_limits.h"

#include <QByteArray>
#include <QString>

namespace brevadine::importer {

class RtfToRich
{
public:
    // Delta JSON ending with exactly one "\n" insert. FormatError for a parameter past 64 bits,
    // RangeError for a Unicode escape outside U+0000 to U+10FFFF.
    // ImportCancelled when the control says so.
    [[nodiscard]] static QString convert(const QByteArray &bytes, ParseControl *control = nullptr);
};

} // namespace brevadine::importer
