// bench/harbour_book.h: the book the export and import benchmarks share: about 800,000 words in
// 66 parts and 1,200 chapters of three scenes, a footnote in every scene, six matter pages, as
// the writers' input and as the same book in pandoc's Markdown.
#pragma once

#include "export/book/prose_book_input.h"

#include <QString>

namespace brevadine::bench {

struct HarbourBook
{
    exporter::ProseBookInput input;
    QString markdown;   // the same book for pandoc
};

// Built once for the run.
[[nodiscard]] const HarbourBook &harbourBook();

} // namespace brevadine::bench
