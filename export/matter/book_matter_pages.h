// export/matter/book_matter_pages.h: the one order of a book's front- and back-matter pages,
// shared by the PDF and EPUB writers.
#pragma once

#include "protocol/definitions/front_matter.h"

#include <span>
#include <vector>

namespace brevadine::exporter {

struct BookMatterPageSections
{
    std::vector<protocol::FrontMatterPage> front;
    std::vector<protocol::FrontMatterPage> back;
};

// Each list by sortOrder, then creation time, then the text of the id, all ascending.
[[nodiscard]] BookMatterPageSections splitBookMatterPages(std::span<const protocol::FrontMatterPage> pages);

} // namespace brevadine::exporter
