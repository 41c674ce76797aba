// app/plot/plot_outline.cpp
#include "app/plot/plot_outline.h"

#include <algorithm>

namespace brevadine::app {
namespace {

// Turns a plot record into sorted lists, answers lookups over them, and totals scenes, targets and
// statuses. The constructor sorts the top-level lists once through one shared helper, which reads
// an absent list as empty and leaves records of equal sortOrder in stored order. A book's own
// chapters stay inside its record and are sorted again on each request.
template<typename T>
std::vector<T> sortedByOrder(const std::optional<protocol::RecordList<T>> &list)
{
    std::vector<T> sorted = list ? std::vector<T>(list->begin(), list->end()) : std::vector<T>();
    std::ranges::stable_sort(sorted, {}, &T::sortOrder);
    return sorted;
}

} // namespace

PlotOutline::PlotOutline(const protocol::Plot &plot)
    : m_chapters(sortedByOrder(plot.chapters)), m_books(sortedByOrder(plot.books)), m_parts(sortedByOrder(plot.parts))
{
}

PlotParts PlotOutline::ungroupedParts() const
{
    PlotParts parts;
    // Filtering the already sorted list keeps sortOrder without a second sort.
    std::ranges::copy_if(m_parts, std::back_inserter(parts), [](const protocol::PlotPart &part) { return !part.plotBookId; });
    return parts;
}

PlotChapters PlotOutline::chaptersForBook(const protocol::Uuid &bookId) const
{
    const auto book = std::ranges::find(m_books, bookId, &protocol::PlotBook::id);
    return book == m_books.end() ? PlotChapters() : sortedByOrder(book->chapters);
}

PlotParts PlotOutline::partsForBook(const protocol::Uuid &bookId) const
{
    PlotParts parts;
    // An unset plotBookId equals no id, so parts outside the books never match here.
    std::ranges::copy_if(m_parts, std::back_inserter(parts), [&](const protocol::PlotPart &part) { return part.plotBookId == bookId; });
    return parts;
}

PlotChapters PlotOutline::allChapters() const
{
    PlotChapters all = m_chapters;
    for (const protocol::PlotBook &book : m_books)
        std::ranges::copy(sortedByOrder(book.chapters), std::back_inserter(all));
    return all;
}

std::optional<protocol::PlotScene> PlotOutline::scene(const QString &sceneId) const
{
    // The temporary list lives until the loop ends, and the card is returned as a copy, so nothing
    // refers to it afterwards. Ids are compared as text, so a malformed one simply finds nothing.
    for (const protocol::PlotChapter &chapter : allChapters())
        if (chapter.scenes)
            for (const protocol::PlotScene &card : *chapter.scenes)
                if (card.id.toString() == sceneId)
                    return card;
    return std::nullopt;
}

std::vector<protocol::PlotScene> scenesInOrder(const protocol::PlotChapter &chapter)
{
    return sortedByOrder(chapter.scenes);
}

qint64 targetTotal(const std::vector<protocol::PlotScene> &scenes)
{
    qint64 total = 0;
    for (const protocol::PlotScene &card : scenes)
        total += card.targetWordCount.value_or(0);
    return total;
}

PlotFigures plotFigures(const PlotChapters &allChapters)
{
    PlotFigures figures;
    figures.chapters = int(allChapters.size());
    for (const protocol::PlotChapter &chapter : allChapters) {
        // A chapter without a scene list is already counted above and adds nothing else.
        if (!chapter.scenes)
            continue;
        for (const protocol::PlotScene &card : *chapter.scenes) {
            ++figures.scenes;
            figures.target += card.targetWordCount.value_or(0);
            // Statuses "draft", "done", "draft" give draft 2, then done 1.
            auto known = std::ranges::find(figures.statuses, card.status, &std::pair<QString, int>::first);
            if (known == figures.statuses.end())
                figures.statuses.emplace_back(card.status, 1);
            else
                ++known->second;
        }
    }
    return figures;
}

} // namespace brevadine::app
