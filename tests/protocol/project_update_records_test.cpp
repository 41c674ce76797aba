// tests/protocol/project_update_records_test.cpp: the events of the project-update stream.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {

TEST(ProjectEntityUpdate, WritesItsFourKeysInOrder)
{
    EXPECT_EQ(roundTrip<ProjectEntityUpdate>(
                  R"({"updatedAt":"2024-01-02T04:04:05+01:00","projectId":"22222222-2222-4222-9222-222222222222","entityId":"99999999-9999-4999-8999-999999999999","entityType":"scene"})"),
              R"({"__className__":"ProjectEntityUpdate","entityType":"scene","entityId":"99999999-9999-4999-8999-999999999999","projectId":"22222222-2222-4222-9222-222222222222","updatedAt":"2024-01-02T03:04:05.000Z"})");
}

TEST(ProjectEntityUpdate, CarriesUnknownEntityTypes)
{
    constexpr const char *json =
        R"({"__className__":"ProjectEntityUpdate","entityType":"spaceship","entityId":"99999999-9999-4999-8999-999999999999","projectId":"22222222-2222-4222-9222-222222222222","updatedAt":"2024-01-02T03:04:05.000Z"})";
    EXPECT_EQ(roundTrip<ProjectEntityUpdate>(json), json);
}

INSTANTIATE_TEST_SUITE_P(ProjectEntityUpdateFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"WithoutEntityType", &decodeOnly<ProjectEntityUpdate>, R"({"entityId":"99999999-9999-4999-8999-999999999999","projectId":"22222222-2222-4222-9222-222222222222","updatedAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"WithoutEntityId", &decodeOnly<ProjectEntityUpdate>, R"({"entityType":"scene","projectId":"22222222-2222-4222-9222-222222222222","updatedAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"WithoutProjectId", &decodeOnly<ProjectEntityUpdate>, R"({"entityType":"scene","entityId":"99999999-9999-4999-8999-999999999999","updatedAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"WithoutUpdatedAt", &decodeOnly<ProjectEntityUpdate>, R"({"entityType":"scene","entityId":"99999999-9999-4999-8999-999999999999","projectId":"22222222-2222-4222-9222-222222222222"})"},
    RefusalCase{"UpdatedAtNull", &decodeOnly<ProjectEntityUpdate>, R"({"entityType":"scene","entityId":"99999999-9999-4999-8999-999999999999","projectId":"22222222-2222-4222-9222-222222222222","updatedAt":null})"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
