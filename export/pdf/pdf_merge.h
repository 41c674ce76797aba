// export/pdf/pdf_merge.h: PDF files written by QPdfWriter joined into one, their pages in order.
// A long book is written in parts at once, each part a file of its own, and then joined.
#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace brevadine::exporter {

// The parts' pages one after the other, under the first part's catalogue, information and
// metadata. Every part keeps its own fonts and resources. None when a part is not laid out as
// QPdfWriter writes (one cross-reference table, "N 0 obj" objects, a page tree at the root).
[[nodiscard]] std::optional<QByteArray> joinPdfParts(const std::vector<QByteArray> &parts);

} // namespace brevadine::exporter
