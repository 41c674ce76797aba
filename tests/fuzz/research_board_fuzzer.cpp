// tests/fuzz/research_board_fuzzer.cpp: libFuzzer target for the stored research-board text
// (the editor's reader and the project export's), checked by canvas_fuzz_checks.h.
#include "app/research_board/research_board_content.h"
#include "canvas_fuzz_checks.h"
#include "export/project/planning_graph.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    canvas_fuzz::checkText<brevadine::app::ResearchBoardContent, brevadine::exporter::ResearchBoardContent>(
        text, [](const auto &board) { return std::pair(board.elements.size(), board.connections.size()); },
        [](const auto &board) { return std::pair(board.elements.size(), board.connections.size()); });
    return 0;
}
