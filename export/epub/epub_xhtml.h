// export/epub/epub_xhtml.h: stored rich text as the body markup of an EPUB page. The EPUB writer's
// own conversion, narrower than DeltaConvert: headers 1 to 3, alignment, bold, italic,
// underline, strike and footnote marks; everything else is written as plain paragraphs.
#pragma once

#include <QString>
#include <QStringList>

namespace brevadine::exporter {

// Every title, label, footnote and text stretch of the EPUB goes through this (quotes included).
[[nodiscard]] QString epubEscape(const QString &text);

// One element a line, each followed by "\n". Null, blank, non-JSON, non-list text or attributes
// that are no map give the empty text. With footnotes, each stretch marked "footnote" appends
// its note and links to it by the list's new length; a text that fails adds no note.
[[nodiscard]] QString epubDeltaToXhtml(const QString &storedText, QStringList *footnotes);

// Wraps the first n words of the text before the first inner tag in a run-in span. n <= 0, no
// tag, or nothing but white space before the next tag leaves the markup as it is.
[[nodiscard]] QString epubApplyRunIn(const QString &html, int words);

} // namespace brevadine::exporter
