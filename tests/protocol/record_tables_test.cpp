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

// The registry names the type by the class name and reads data sent under it back as that type.
TEST_P(RecordClassNames, ResolveBothWays)
{
    const ClassNameCase &row = GetParam();
    EXPECT_EQ(row.classNameForType(), QString::fromUtf8(row.name));
    Json envelope = Json::object();
    envelope["className"] = row.name;
    envelope["data"] = parse(row.data);
    const std::any decoded = Protocol::instance().deserializeByClassName(envelope);
    EXPECT_TRUE(row.holds(decoded)) << (decoded.has_value() ? decoded.type().name() : "nothing");
}

} // namespace brevadine::protocol::testing
