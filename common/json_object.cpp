// common/json_object.cpp
#include "common/json_object.h"

#include <QHashFunctions>

namespace brevadine::common {

std::size_t jsonKeyHash(std::string_view key) noexcept
{
    // The hash must not be stored: another run may seed it differently.
    return qHashBits(key.data(), key.size(), QHashSeed::globalSeed());
}

} // namespace brevadine::common
