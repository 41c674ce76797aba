// tests/support/case_row_printer.h: rows of a case table print as their name, in test listings
// and in failures. A suite brings it into the namespace its rows are declared in
// (`using testing_support::PrintTo;`), where GoogleTest looks for a row's printer.
#pragma once

#include <ostream>

namespace testing_support {

template<typename Row>
    requires requires(const Row &row) { row.name; }
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

} // namespace testing_support
