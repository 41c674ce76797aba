// tests/richtext/richtext_test_support.h: Deltas written as JSON in tests and in failure messages.
#pragma once

#include "richtext/document/node.h"
#include "richtext/document/stored_format.h"
#include "tests/support/qt_printers.h"

#include <ostream>
#include <string>

namespace brevadine::richtext {

// GoogleTest prints a Delta as its JSON, so a failing comparison shows the operations.
inline void PrintTo(const Delta &delta, std::ostream *out)
{
    *out << common::writeJson(deltaToJson(delta));
}

inline void PrintTo(const Style &style, std::ostream *out)
{
    *out << style.toString().toStdString();
}

} // namespace brevadine::richtext

namespace richtext_test {

using namespace brevadine::richtext;

namespace {
// Rows of a case table print as their name, in test listings and in failures.
template<typename Row>
    requires requires(const Row &row) { row.name; }
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}
} // namespace

// Any Delta from JSON text, changes included.
inline Delta delta(const char *json)
{
    return deltaFromJson(brevadine::common::parseJson(json));
}

inline std::string json(const Delta &delta)
{
    return brevadine::common::writeJson(deltaToJson(delta));
}

// A stored document loaded into a tree.
inline std::unique_ptr<Root> tree(const char *storedJson)
{
    return Root::fromDelta(readStoredDelta(std::string_view(storedJson)));
}

} // namespace richtext_test
