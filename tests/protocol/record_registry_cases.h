// tests/protocol/record_registry_cases.h: one row per record or enumeration whose class name
// the registry must resolve both ways; each family's test file instantiates RecordRegistry.
#pragma once

#include "tests/protocol/record_test_support.h"

#include <any>
#include <optional>
#include <string>

namespace brevadine::protocol::testing::registry_cases {

// The project the picture-book, illustration and visual-reference records nest.
inline const std::string kMiloProject =
    R"({"__className__":"Project","id":"00000000-0000-4000-8000-0000000000f0","name":"Milo",)"
    R"("type":"fiction","isPinned":false,"createdAt":"2024-03-01T10:00:00.000Z",)"
    R"("authorId":"00000000-0000-4000-8000-0000000000f1"})";

struct RegistryCase
{
    const char *name;
    std::string data;
    bool (*holds)(const std::any &);
    std::optional<QString> (*classNameOfType)();
};

inline void PrintTo(const RegistryCase &row, std::ostream *out) { *out << row.name; }

template<typename T>
RegistryCase registryCase(const char *name, std::string data)
{
    return {name, std::move(data), [](const std::any &value) { return std::any_cast<T>(&value) != nullptr; },
            &Protocol::getClassNameForType<T>};
}

class RecordRegistry : public ::testing::TestWithParam<RegistryCase> {};

} // namespace brevadine::protocol::testing::registry_cases
