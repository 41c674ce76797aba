// import/rtf/rtf_to_rich.h: the RTF of one document as stored rich text, in one forward pass:
// paragraph breaks, tabs, bold, italic, underline and strike, and footnotes as the editor's
// footnote marks. Table cells are apart by a tab, a row is a line. Fonts, sizes, colours, layout
// and pictures are read past; headers, footers, tracked deletions and a fixed list of other
// destinations are skipped. Comments (annotations, and the ones Scrivener keeps apart and links
// from the text) are given beside the text.
#pragma once

#include "import/import_limits.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace brevadine::importer {

// A comment or footnote kept apart from the text that links it by its id.
struct LinkedNote
{
    QString text;
    bool footnote = false;
};

// A comment of the document: its text and the text it was made on (empty when it has none).
struct AnchoredComment
{
    QString anchor;
    QString text;
};

struct RichWithComments
{
    QString delta;
    std::vector<AnchoredComment> comments;   // in the order of the text
    QStringList placedLinks;                 // the ids of the linked notes the text named and placed
};

class RtfToRich
{
public:
    // Delta JSON ending with exactly one "\n" insert. FormatError for a parameter past 64 bits,
    // RangeError for a Unicode escape outside U+0000 to U+10FFFF.
    // ImportCancelled when the control says so.
    [[nodiscard]] static QString convert(const QByteArray &bytes, ParseControl *control = nullptr);

    // The same with the document's comments, and with the notes its links name (by id): a linked
    // footnote becomes the editor's footnote mark after the text it was made on.
    [[nodiscard]] static RichWithComments convertWithComments(const QByteArray &bytes, const QHash<QString, LinkedNote> &linked = {},
                                                              ParseControl *control = nullptr);
};

} // namespace brevadine::importer
