// export/cover/patch_field.h: how a copyWith patch sets one field.
#pragma once

#include <optional>

namespace brevadine::exporter {

// A patch field left unset keeps the record's value; an optional field's patch holds
// {std::nullopt} to clear it.
template<typename T>
void applyGiven(T &field, const std::optional<T> &given)
{
    if (given)
        field = *given;
}

} // namespace brevadine::exporter
