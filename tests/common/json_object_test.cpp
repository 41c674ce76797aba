// tests/common/json_object_test.cpp: the object behind Json against a plain list of entries, below
// and above the size where its index starts, through every way nlohmann and our code change it.
#include "common/json_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using brevadine::common::Json;
using brevadine::common::writeJson;

namespace {

using Object = Json::object_t;
using Model = std::vector<std::pair<std::string, int>>;

// Finds every key of the model, and none of a few that are not there.
void expectSame(const Object &object, const Model &model)
{
    ASSERT_EQ(object.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        const auto entry = object.begin() + std::ptrdiff_t(i);
        ASSERT_EQ(entry->first, model[i].first) << "position " << i;
        ASSERT_EQ(entry->second, model[i].second) << model[i].first;
        const auto found = object.find(model[i].first);
        ASSERT_TRUE(found == entry) << model[i].first;
        ASSERT_EQ(object.count(model[i].first), 1u);
    }
    for (const char *absent : {"", "absent", "k-1"}) {
        EXPECT_TRUE(object.find(absent) == object.end()) << absent;
        EXPECT_EQ(object.count(absent), 0u);
    }
}

void setInModel(Model &model, const std::string &key, int value)
{
    for (auto &entry : model) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    model.emplace_back(key, value);
}

class JsonObjectSizes : public ::testing::TestWithParam<int>
{
};

// Inserts, overwrites, emplaces and erases at random, checking against the model as it goes.
TEST_P(JsonObjectSizes, BehavesAsAnOrderedListOfUniqueKeys)
{
    const int keyCount = GetParam();
    std::mt19937 generator{unsigned(keyCount)};
    std::uniform_int_distribution<int> anyKey(0, keyCount - 1);
    Json json = Json::object();
    Object &object = json.get_ref<Object &>();
    Model model;
    for (int step = 0; step < 4 * keyCount; ++step) {
        const std::string key = "k" + std::to_string(anyKey(generator));
        switch (generator() % 8) {
        case 0: {
            const bool present = object.count(key) == 1;
            EXPECT_EQ(json.erase(key), present ? 1u : 0u);
            std::erase_if(model, [&](const auto &entry) { return entry.first == key; });
            break;
        }
        case 1: {
            // emplace leaves a present key's value as it was
            const bool wasPresent = object.count(key) == 1;
            const bool added = json.emplace(key, step).second;
            EXPECT_EQ(added, !wasPresent);
            if (added)
                model.emplace_back(key, step);
            break;
        }
        default:
            json[key] = step;
            setInModel(model, key, step);
        }
        if (step % 7 == 0 || keyCount < 40)
            expectSame(object, model);
    }
    expectSame(object, model);

    const Json copy = json;   // a copy finds its keys as well
    expectSame(copy.get_ref<const Object &>(), model);
    EXPECT_EQ(copy, json);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JsonObjectSizes,
                         ::testing::Values(1, 8, int(Object::kIndexFrom) - 1, int(Object::kIndexFrom),
                                         int(Object::kIndexFrom) + 1, 100, 3000));

TEST(JsonObject, ErasingARangeKeepsTheRestFindable)
{
    Json json = Json::object();
    Model model;
    for (int i = 0; i < 200; ++i) {
        json["k" + std::to_string(i)] = i;
        model.emplace_back("k" + std::to_string(i), i);
    }
    json.erase(std::next(json.begin(), 20), std::next(json.begin(), 190));
    model.erase(model.begin() + 20, model.begin() + 190);
    expectSame(json.get_ref<const Object &>(), model);

    json.erase(json.begin());
    model.erase(model.begin());
    expectSame(json.get_ref<const Object &>(), model);
}

TEST(JsonObject, ClearedOrMovedObjectsStartAfresh)
{
    Json json = Json::object();
    for (int i = 0; i < 50; ++i)
        json["k" + std::to_string(i)] = i;
    Json moved = std::move(json);
    EXPECT_EQ(moved["k49"], 49);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_FALSE(moved.contains("k3"));
    moved["k3"] = 3;
    EXPECT_EQ(writeJson(moved), R"({"k3":3})");
}

TEST(JsonObject, UpdateAndInitializerListsKeepFirstPlaces)
{
    Json json = {{"b", 1}, {"a", 2}, {"b", 3}};   // a repeated key in a list: the first one stays
    EXPECT_EQ(writeJson(json), R"({"b":1,"a":2})");
    json.update(Json{{"c", 4}, {"b", 5}});
    EXPECT_EQ(writeJson(json), R"({"b":5,"a":2,"c":4})");
}

TEST(JsonObject, ComparesInStoredOrder)
{
    // As with ordered_map: the same entries in another order are another object.
    EXPECT_NE(Json({{"a", 1}, {"b", 2}}), Json({{"b", 2}, {"a", 1}}));
    EXPECT_EQ(Json({{"a", 1}, {"b", 2}}), Json({{"a", 1}, {"b", 2}}));
    EXPECT_LT(Json({{"a", 1}}), Json({{"a", 2}}));
}

TEST(JsonObject, AppendedKeysAreFoundOnceIndexed)
{
    Json json = Json::object();
    Object &object = json.get_ref<Object &>();
    object.reserve(40);
    Model model;
    for (int i = 0; i < 40; ++i) {
        object.append("k" + std::to_string(i), Json(i));
        model.emplace_back("k" + std::to_string(i), i);
    }
    expectSame(object, model);
}

} // namespace
