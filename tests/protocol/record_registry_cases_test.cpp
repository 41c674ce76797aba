// tests/protocol/record_registry_cases_test.cpp: the check behind every family's registry rows.
#include "tests/protocol/record_registry_cases.h"

namespace brevadine::protocol::testing::registry_cases {

TEST_P(RecordRegistry, ResolvesTheClassNameBothWays)
{
    EXPECT_EQ(GetParam().classNameOfType(), QString::fromUtf8(GetParam().name));
    Json envelope = Json::object();
    envelope["className"] = GetParam().name;
    envelope["data"] = parse(GetParam().data);
    EXPECT_TRUE(GetParam().holds(Protocol::standard().deserializeByClassName(envelope)));
}

} // namespace brevadine::protocol::testing::registry_cases
