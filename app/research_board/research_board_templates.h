// app/research_board/research_board_templates.h: the starter templates a new research board can begin
// from: sticky notes on a grid, joined by connections. Every element and connection gets a new id
// on every build.
#pragma once

#include "app/research_board/research_board_content.h"

#include <array>

namespace brevadine::app {

struct ResearchBoardTemplate
{
    const char *id;
    const char *name;
    const char *description;
    ResearchBoardContent (*builder)();

    [[nodiscard]] ResearchBoardContent build() const { return builder(); }

    // Blank first: the dialogs start on it.
    static const std::array<ResearchBoardTemplate, 6> all;
};

} // namespace brevadine::app
