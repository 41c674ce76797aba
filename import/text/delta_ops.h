// import/text/delta_ops.h: the insert operations the parsers write, as compact Delta JSON with
// "insert" first and "attributes" second, and the counts the import dialogs show for them.
#pragma once

#include <QString>

#include <vector>

namespace brevadine::importer {

struct InlineStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    [[nodiscard]] bool any() const { return bold || italic || underline || strike; }
    friend bool operator==(const InlineStyle &, const InlineStyle &) = default;
};

struct InsertOp
{
    QString text;
    InlineStyle style;
    QString footnote;   // the note on this passage, as the editor's footnotes carry it; empty for none
    // On a line's own "\n": the list the line is an item of ("bullet"), empty for none, and
    // how deep in it the item stands (0 for the first level).
    QString list;
    int indent = 0;
};

// The attribute keys in the order bold, italic, underline, strike, footnote, list, indent; none
// for unstyled text.
[[nodiscard]] QString deltaJson(const std::vector<InsertOp> &ops);

// The mark an imported footnote leaves where its reference stood, as the editor inserts at a caret.
[[nodiscard]] InsertOp footnoteMark(const QString &note);

// The JSON of a single "\n" insert: the empty document.
[[nodiscard]] QString emptyDeltaJson();

// The text inserts of Delta JSON in order; empty when the JSON is no list (embeds and
// operations without a text insert are passed over).
[[nodiscard]] std::vector<QString> textInserts(const QString &json, bool *ok = nullptr);

// Pieces of a text split on runs of white space, empty pieces dropped.
[[nodiscard]] int countWords(const QString &text);

// Characters of a text that are no white space.
[[nodiscard]] qsizetype countNonSpace(const QString &text);

// Line ends become spaces, the inserts are joined and split on white space; 0 when unreadable.
[[nodiscard]] int deltaWordCount(const QString &json);

// UTF-16 length of the text inserts without their line ends; 0 when unreadable.
[[nodiscard]] int deltaCharCount(const QString &json);

} // namespace brevadine::importer
