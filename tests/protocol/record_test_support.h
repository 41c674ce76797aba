// tests/protocol/record_test_support.h: small helpers shared by the record tests.
#pragma once

#include "protocol/records.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace brevadine::protocol::testing {

inline Json parse(std::string_view text)
{
    return common::parseJson(text);
}

// Reads a JSON text as T through the registry and writes it back as compact JSON text.
template<typename T>
std::string roundTrip(std::string_view text)
{
    return common::writeJson(Codec<T>::write(Protocol::instance().deserialize<T>(parse(text))));
}

template<typename T>
T decode(std::string_view text)
{
    return Protocol::instance().deserialize<T>(parse(text));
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

} // namespace brevadine::protocol::testing
