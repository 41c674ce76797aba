// export/book/prose_book_input.cpp
#include "export/book/prose_book_input.h"

#include <algorithm>

namespace brevadine::exporter {

namespace {

// Hands the book writers chapters and scenes sorted by sortOrder, the stored text of a scene, and
// whether to draw the ornament image. Sorting arranges pointers and leaves the records where they
// are, so the vector passed in must outlive the result and must not be resized meanwhile.
template<typename Record>
std::vector<const Record *> inOrder(const std::vector<Record> &records)
{
    std::vector<const Record *> sorted;
    sorted.reserve(records.size());
    for (const Record &record : records)
        sorted.push_back(&record);
    std::ranges::stable_sort(sorted, {}, [](const Record *record) { return record->sortOrder; });
    return sorted;
}

} // namespace

std::vector<const protocol::Chapter *> chaptersInOrder(const std::vector<protocol::Chapter> &chapters)
{
    return inOrder(chapters);
}

std::vector<const protocol::Scene *> scenesInOrder(const protocol::Chapter &chapter)
{
    // A chapter without a scene list gives the same empty vector as one whose list is empty.
    return chapter.scenes ? inOrder<protocol::Scene>(*chapter.scenes) : std::vector<const protocol::Scene *>{};
}

std::optional<QString> sceneText(const ProseBookInput &input, const protocol::Scene &scene)
{
    const auto it = input.sceneContents.find(scene.id);
    return it == input.sceneContents.end() ? std::nullopt : it->second;
}

bool usesOrnamentImage(const ProseBookInput &input)
{
    return input.format.sceneBreakStyle == SceneBreakStyle::custom && input.sceneBreakImage.has_value();
}

} // namespace brevadine::exporter
