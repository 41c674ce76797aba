// tests/fuzz/mind_map_fuzzer.cpp: libFuzzer target for the stored mind-map text (the editor's
// reader and the project export's), checked by canvas_fuzz_checks.h.
#include "app/mind_map/mind_map_content.h"
#include "canvas_fuzz_checks.h"
#include "export/project/planning_graph.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    canvas_fuzz::checkText<brevadine::app::MindMapContent, brevadine::exporter::MindMapContent>(
        text, [](const auto &map) { return std::pair(map.nodes.size(), map.links.size()); },
        [](const auto &map) { return std::pair(map.nodes.size(), map.links.size()); });
    return 0;
}
