// tests/protocol/record_tables_test.cpp: the bodies of the table tests the record files fill
// (record_test_support.h); the rows live with their records.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {

TEST_P(RecordWritesBack, TheExpectedText)
{
    expectWrittenBack(GetParam());
}

TEST_P(RecordRefuses, WithTheProtocolsError)
{
    expectRefused(GetParam());
}

} // namespace brevadine::protocol::testing
