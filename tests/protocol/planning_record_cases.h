// tests/protocol/planning_record_cases.h: the tables every planning, world, timeline and
// screenplay record test fills: record shapes, readings, refusals and enumerations.
#pragma once

#include "tests/protocol/record_test_support.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevadine::protocol::testing::planning_cases {

// Fixture texts use short tokens: %1..%9 and %a..%f are ids, %T and %U the creation and change
// times, %P, %B, %S, %A and %M a nested project, book, scene, author profile and team.
inline const std::string kProjectText =
    R"({"__className__":"Project","id":"%e","name":"Saga","type":"fiction","isPinned":false,"createdAt":"%T","authorId":"%f"})";

std::string expand(std::string_view text);

// The creation time %T stands for, and the id a digit token stands for, for records built in code.
inline Timestamp created()
{
    return Timestamp::parse(u"2024-01-02T03:04:05Z");
}

inline Uuid id(char digit)
{
    return Uuid::parse(QString::fromStdString(expand(std::string("%") + digit)));
}

template<typename T>
bool holds(const std::any &value)
{
    return std::any_cast<T>(&value) != nullptr;
}

// One record type: its smallest JSON (with an id where it has one, so the output is fixed), what
// that writes back, and a JSON with every field set that must come back byte for byte.
struct RecordCase
{
    std::string name;
    std::string minimal;
    std::string minimalWritten;
    std::string full;
    bool makesId;
    std::string (*roundTrip)(std::string_view);
    std::optional<QString> (*classNameForType)();
    bool (*holds)(const std::any &);
};

inline void PrintTo(const RecordCase &row, std::ostream *out)
{
    *out << row.name;
}

template<typename T>
RecordCase recordCase(std::string_view minimal, std::string_view minimalWritten, std::string_view full,
                      bool makesId = true)
{
    return {std::string(T::kClassName), expand(minimal), expand(minimalWritten), expand(full), makesId,
            &roundTrip<T>, &Protocol::getClassNameForType<T>, &holds<T>};
}

class PlanningRecordShape : public ::testing::TestWithParam<RecordCase> {};

// Inputs that decode, and exactly what they write back.
using ReadCase = RoundTripCase;

class PlanningReading : public ::testing::TestWithParam<ReadCase> {};

using FailureCase = RefusalCase;

class PlanningRefusal : public ::testing::TestWithParam<FailureCase> {};

// An enumeration: its value names in order, read and written as they are, text form
// "Name.value", and known to the registry.
struct EnumCase
{
    std::string name;
    std::vector<std::string> values;
    int (*ordinalOf)(std::string_view);
    std::string (*roundTrip)(std::string_view);
    QString (*textOf)(std::string_view);
    std::optional<QString> (*classNameForType)();
    bool (*holds)(const std::any &);
};

inline void PrintTo(const EnumCase &row, std::ostream *out)
{
    *out << row.name;
}

template<typename E>
EnumCase enumCase(std::vector<std::string> values)
{
    return {Codec<E>::typeName().toStdString(), std::move(values),
            [](std::string_view json) { return int(decode<E>(json)); }, &roundTrip<E>,
            [](std::string_view json) { return toString(decode<E>(json)); }, &Protocol::getClassNameForType<E>,
            &holds<E>};
}

inline std::string jsonName(const std::string &name)
{
    return "\"" + name + "\"";
}

class PlanningEnums : public ::testing::TestWithParam<EnumCase> {};

inline std::string lowerCase(std::string name)
{
    for (char &c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace brevadine::protocol::testing::planning_cases
