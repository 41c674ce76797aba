// tests/protocol/bare_records_test.cpp: records of a file of our own (the application's queue
// file is one): no class name in their JSON, a key written as null or left out when unset, the
// record each value of a union carries, and a missing field named by its key.
#include "tests/protocol/bare_test_records.h"
#include "tests/protocol/record_test_support.h"

#include <type_traits>

namespace brevadine::bare_fixtures {
namespace {

using protocol::testing::parse;

static_assert(std::is_same_v<ShapeRecordOf<Shape::circle>, Circle>);
static_assert(std::is_same_v<ShapeRecordOf<Shape::dot>, Circle>);
static_assert(std::is_same_v<ShapeRecordOf<Shape::square>, Square>);

struct BareCase { const char *name; Circle record; const char *written; };
class BareRecord : public ::testing::TestWithParam<BareCase> {};

TEST_P(BareRecord, WritesItsFieldsOnlyAndReadsThemBack)
{
    const Circle &record = GetParam().record;
    const std::string written = common::writeJson(record.toJson());
    EXPECT_EQ(written, GetParam().written);
    const Circle read = Circle::fromJson(parse(written));
    EXPECT_EQ(read.radius, record.radius);
    EXPECT_EQ(read.label, record.label);
    EXPECT_EQ(read.note, record.note);
    EXPECT_EQ(read.marks, record.marks);
}

const protocol::Uuid kMark = protocol::Uuid::parse(u"0f0e0d0c-0b0a-4908-8706-050403020100");

INSTANTIATE_TEST_SUITE_P(Records, BareRecord, ::testing::Values(
    BareCase{"unset", Circle{.radius = 2}, R"({"radius":2,"label":null,"marks":[]})"},
    BareCase{"set", Circle{.radius = 2, .label = "L", .note = "N", .marks = {kMark}},
             R"({"radius":2,"label":"L","note":"N","marks":["0f0e0d0c-0b0a-4908-8706-050403020100"]})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BareRecordReading, TakesAbsentAndNullAlikeAndNamesAMissingKey)
{
    const Circle sparse = Circle::fromJson(parse(R"({"radius":1})"));
    EXPECT_FALSE(sparse.label);
    EXPECT_TRUE(sparse.marks.empty());
    EXPECT_FALSE(Circle::fromJson(parse(R"({"radius":1,"label":null,"note":null})")).note);
    try {
        (void)Circle::fromJson(parse(R"({"label":"L"})"));
        FAIL() << "a record without its required field";
    } catch (const protocol::MissingFieldError &missing) {
        EXPECT_EQ(missing.key(), QStringLiteral("radius"));
    }
}

TEST(BareRecordKeys, NameEachFieldAsItsJsonDoes)
{
    EXPECT_EQ(Circle::kKeys.label, "label");
    EXPECT_EQ(Circle{}.toJson().begin().key(), Circle::kKeys.radius);
    EXPECT_EQ(toString(Shape::square), QStringLiteral("Shape.square"));
}

} // namespace
} // namespace brevadine::bare_fixtures
