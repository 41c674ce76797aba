// export/matter/matter_page_labels.cpp
#include "export/matter/matter_page_labels.h"

#include <array>
#include <string_view>

namespace brevadine::exporter {
namespace {

// In the enumeration's order.
constexpr std::array<std::string_view, 15> kMatterPageTypeLabels{
    "Title Page", "Copyright", "Dedication", "Epigraph", "Table of Contents", "Foreword", "Preface",
    "Acknowledgements", "Introduction", "Prologue", "Epilogue", "Afterword", "About the Author",
    "Blank Page", "Custom"};
// A page type added without a label stops the build; a changed order does not, so labels must be
// moved by hand.
static_assert(kMatterPageTypeLabels.size() == protocol::kFrontMatterPageTypeNames.size());

} // namespace

QString matterPageTypeLabel(protocol::FrontMatterPageType type)
{
    // The enum value is the index, so types must count up from 0 without gaps.
    const std::string_view label = kMatterPageTypeLabels[size_t(type)];
    return QString::fromLatin1(label.data(), qsizetype(label.size()));
}

} // namespace brevadine::exporter
