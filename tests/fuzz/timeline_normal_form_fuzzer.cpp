// tests/fuzz/timeline_normal_form_fuzzer.cpp: libFuzzer target for the normal form of stored
// timelines. Any JSON the record reader takes must come out without the older fields, with only
// the bounds of its mode, with an event list, and unchanged by a second pass (the first pass's
// new link ids aside, which a second pass keeps). A crash, a sanitizer report or a broken rule aborts.
#include "app/state/timeline_normal_form.h"
#include "common/json_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

using namespace brevadine;

namespace {

[[noreturn]] void fail(const char *what, const protocol::Timeline &timeline)
{
    std::fprintf(stderr, "%s:\n%s\n", what, common::writeJson(timeline.toJson()).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    protocol::Timeline stored;
    try {
        stored = protocol::Timeline::fromJson(common::parseJson(std::string_view(reinterpret_cast<const char *>(data), size)));
    } catch (const std::exception &) {
        return 0;   // not a timeline: refused by the readers, as it should be
    }
    const std::string before = common::writeJson(stored.toJson());
    const protocol::Timeline normal = app::normalizeTimelineForStudio(stored);
    if (common::writeJson(stored.toJson()) != before)
        fail("the input was changed", stored);
    const bool timestamp = normal.coordinateMode == protocol::TimelineCoordinateMode::timestamp;
    if (normal.startDate || normal.endDate || !normal.events)
        fail("older bounds kept or no event list", normal);
    if (timestamp ? (normal.startValue || normal.endValue) : (normal.startTimestamp || normal.endTimestamp))
        fail("the other mode's bounds kept", normal);
    for (const protocol::TimelineEvent &event : *normal.events) {
        if (event.date || event.sceneId || event.scene || !event.sceneLinks)
            fail("an event kept its older fields", normal);
        if (timestamp ? (event.startValue || event.endValue) : (event.startTimestamp || event.endTimestamp))
            fail("an event kept the other mode's place", normal);
    }
    if (common::writeJson(app::normalizeTimelineForStudio(normal).toJson()) != common::writeJson(normal.toJson()))
        fail("a second pass changed it", normal);
    return 0;
}
