// import/rtf/rtf_to_rich.h: the RTF of one document as stored rich text, in one forward pass:
// paragraph breaks, tabs, and bold, italic, underline and strike. Fonts, sizes, colours, layout,
// tables and pictures are read past; the text of a fixed list of destinations is skipped.
#pragma once

#include <QByteArray>
#include <QString>

namespace brevadine::importer {

class RtfToRich
{
public:
    // Delta JSON ending with exactly one "\n" insert. FormatError for a parameter past 64 bits,
    // RangeError for a Unicode escape outside U+0000 to U+10FFFF.
    [[nodiscard]] static QString convert(const QByteArray &bytes);
};

} // namespace brevadine::importer
