// tests/protocol/record_test_support.h: small helpers shared by the record tests.
#pragma once

#include "protocol/records.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Records other records' tests carry as fields, in the form the records write them.
#define AUTHOR_JSON R"({"__className__":"AuthorProfile","id":"33333333-3333-4333-a333-333333333333","authUserId":"13131313-1313-4313-9313-131313131313","isPublic":false,"isModerator":false,"isSupportStaff":false,"mustChangePassword":false,"questsEnabled":true,"questLevel":1,"questPoints":0,"autoSaveDelaySeconds":2,"aiEnabled":true,"setupStep":4,"marketingOptOut":false})"
#define PROJECT_JSON R"({"__className__":"Project","id":"22222222-2222-4222-9222-222222222222","name":"Saga","type":"fiction","isPinned":false,"createdAt":"2024-01-02T03:04:05.000Z","authorId":"33333333-3333-4333-a333-333333333333"})"
#define BOOK_JSON R"({"__className__":"Book","id":"44444444-4444-4444-b444-444444444444","projectId":"22222222-2222-4222-9222-222222222222","title":"Book One","status":"Draft","sortOrder":0,"createdAt":"2024-01-02T03:04:05.000Z"})"
#define CHAPTER_JSON R"({"__className__":"Chapter","id":"77777777-7777-4777-a777-777777777777","draftId":"55555555-5555-4555-8555-555555555555","title":"Arrival","chapterNumber":1,"sortOrder":1,"wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z"})"
#define SCENE_JSON R"({"__className__":"Scene","id":"99999999-9999-4999-8999-999999999999","chapterId":"77777777-7777-4777-a777-777777777777","contentId":"aaaaaaaa-aaaa-4aaa-9aaa-aaaaaaaaaaaa","title":"Dawn","sceneNumber":1,"sortOrder":1,"status":"draft","wordCount":0,"createdAt":"2024-01-02T03:04:05.000Z"})"

namespace brevadine::protocol::testing {

inline Json parse(std::string_view text)
{
    return common::parseJson(text);
}

// Reads a JSON text as T through the registry and writes it back as compact JSON text.
template<typename T>
std::string roundTrip(std::string_view text)
{
    return common::writeJson(Codec<T>::write(Protocol::standard().deserialize<T>(parse(text))));
}

template<typename T>
T decode(std::string_view text)
{
    return Protocol::standard().deserialize<T>(parse(text));
}

// The keys of a record's JSON, in order ("__className__" first).
template<typename T>
std::vector<std::string> keysOf(const T &record)
{
    std::vector<std::string> keys;
    const Json json = record.toJson();
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    return keys;
}

inline std::string text(const Json &json)
{
    return common::writeJson(json);
}

// The registry names T className, and reads data sent under that name back as a T.
template<typename T>
void expectRegistryResolvesBothWays(const char *className, std::string_view data)
{
    EXPECT_EQ(Protocol::getClassNameForType<T>(), QString::fromUtf8(className));
    Json envelope = Json::object();
    envelope["className"] = className;
    envelope["data"] = parse(data);
    const std::any decoded = Protocol::standard().deserializeByClassName(envelope);
    EXPECT_NE(std::any_cast<T>(&decoded), nullptr);
}

template<typename Case>
std::string rowName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// A table row: a JSON text, the reader that takes it and writes it back, and the text it must
// write (none: the input itself).
struct RoundTripCase
{
    const char *name;
    std::string (*roundTrip)(std::string_view);
    std::string input;
    std::optional<std::string> written = std::nullopt;
};

inline void PrintTo(const RoundTripCase &row, std::ostream *out)
{
    *out << row.name;
}

inline void expectWrittenBack(const RoundTripCase &row)
{
    EXPECT_EQ(row.roundTrip(row.input), row.written.value_or(row.input));
}

// The kinds of error a reader raises for a text it refuses.
enum class Fails { Type, Format, Argument, Range, TypeNotFound };

template<typename T>
void decodeOnly(std::string_view json)
{
    (void)decode<T>(json);
}

inline void expectRefused(void (*read)(std::string_view), const std::string &json, Fails kind)
{
    switch (kind) {
    case Fails::Type: EXPECT_THROW(read(json), TypeError); break;
    case Fails::Format: EXPECT_THROW(read(json), FormatError); break;
    case Fails::Argument: EXPECT_THROW(read(json), ArgumentError); break;
    case Fails::Range: EXPECT_THROW(read(json), RangeError); break;
    case Fails::TypeNotFound: EXPECT_THROW(read(json), TypeNotFoundError); break;
    }
}

// A table row: a text the reader must refuse, and the kind of error it raises.
struct RefusalCase
{
    const char *name;
    void (*read)(std::string_view);
    std::string json;
    Fails kind = Fails::Type;   // the usual refusal: a key missing or of the wrong JSON type
    const char *message = nullptr;   // for argument errors: the exact text, where it matters
};

inline void PrintTo(const RefusalCase &row, std::ostream *out)
{
    *out << row.name;
}

inline void expectRefused(const RefusalCase &row)
{
    if (row.kind != Fails::Argument || !row.message) {
        expectRefused(row.read, row.json, row.kind);
        return;
    }
    try {
        row.read(row.json);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError &error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
    }
}

// The table tests every record file instantiates with its rows (record_tables_test.cpp):
// INSTANTIATE_TEST_SUITE_P(SceneRoundTrips, RecordWritesBack, ::testing::Values(RoundTripCase{...}, ...)).
class RecordWritesBack : public ::testing::TestWithParam<RoundTripCase> {};
class RecordRefuses : public ::testing::TestWithParam<RefusalCase> {};

// input with key left out.
inline std::string without(const std::string &input, const char *key)
{
    Json object = parse(input);
    object.erase(key);
    return text(object);
}

} // namespace brevadine::protocol::testing
