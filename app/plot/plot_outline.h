// app/plot/plot_outline.h: the sorted lists the plot editor and its views read from one
// plot record, and the figures of its statistics strip. Built afresh from the record each time
// the editor shows it; nothing is kept between two records.
#pragma once

#include "protocol/records.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brevadine::app {

using PlotChapters = std::vector<protocol::PlotChapter>;
using PlotParts = std::vector<protocol::PlotPart>;

class PlotOutline
{
public:
    explicit PlotOutline(const protocol::Plot &plot);

    // The plot's own chapters (in no plot book), by sortOrder.
    [[nodiscard]] const PlotChapters &chapters() const { return m_chapters; }
    [[nodiscard]] const std::vector<protocol::PlotBook> &books() const { return m_books; }
    [[nodiscard]] const PlotParts &parts() const { return m_parts; }
    // The parts that name no book.
    [[nodiscard]] PlotParts ungroupedParts() const;
    // Empty for an id no book has.
    [[nodiscard]] PlotChapters chaptersForBook(const protocol::Uuid &bookId) const;
    [[nodiscard]] PlotParts partsForBook(const protocol::Uuid &bookId) const;
    // The loose chapters, then each book's in book order.
    [[nodiscard]] PlotChapters allChapters() const;
    // The first card with the id, chapters in allChapters order and cards as stored.
    [[nodiscard]] std::optional<protocol::PlotScene> scene(const QString &sceneId) const;
    [[nodiscard]] bool isEmpty() const { return m_chapters.empty() && m_books.empty(); }

private:
    PlotChapters m_chapters;
    std::vector<protocol::PlotBook> m_books;
    PlotParts m_parts;
};

// A chapter's cards by sortOrder; none for an absent list.
[[nodiscard]] std::vector<protocol::PlotScene> scenesInOrder(const protocol::PlotChapter &chapter);
// The sum of the cards' targets, an absent one counting 0.
[[nodiscard]] qint64 targetTotal(const std::vector<protocol::PlotScene> &scenes);

struct PlotFigures
{
    int chapters = 0;
    int scenes = 0;
    qint64 target = 0;
    std::vector<std::pair<QString, int>> statuses;   // each exact text once, in order of first appearance
};

[[nodiscard]] PlotFigures plotFigures(const PlotChapters &allChapters);

} // namespace brevadine::app
