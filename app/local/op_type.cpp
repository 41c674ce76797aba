// app/local/op_type.cpp
#include "app/local/op_type.h"

#include <algorithm>

namespace brevadine::app {

std::string_view opTypeName(OpType type)
{
    // Indexed without a check: the value must be below kOpTypeCount, and the names must stand in
    // enumerator order.
    return kOpTypeNames[static_cast<size_t>(type)];
}

std::optional<OpType> opTypeFromName(std::string_view name)
{
    const auto it = std::ranges::find(kOpTypeNames, name);
    if (it == kOpTypeNames.end())
        return std::nullopt;
    // The position found is the kind's value, the reverse of opTypeName's lookup.
    return static_cast<OpType>(it - kOpTypeNames.begin());
}

QString opTypeText(OpType type)
{
    return toString(type);
}

} // namespace brevadine::app
