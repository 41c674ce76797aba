// export/cover/patch_field.h: how a copyWith patch sets one field, and a record's patchable
// fields listed once for its copyWith and its equality.
#pragma once

#include <optional>
#include <tuple>

namespace brevadine::exporter {

// A patch field left unset keeps the record's value; an optional field's patch holds
// {std::nullopt} to clear it.
template<typename T>
void applyGiven(T &field, const std::optional<T> &given)
{
    if (given)
        field = *given;
}

// One field a patch may set: the record's member and the patch's of the same name.
template<typename Record, typename Patch, typename T>
struct PatchField
{
    T Record::*value;
    std::optional<T> Patch::*given;
};

template<typename Record, typename Patch, typename T>
constexpr PatchField<Record, Patch, T> patchField(T Record::*value, std::optional<T> Patch::*given)
{
    return {value, given};
}

template<typename Record, typename Patch, typename... Fields>
[[nodiscard]] Record applyPatch(Record record, const Patch &patch, const std::tuple<Fields...> &fields)
{
    std::apply([&](const auto &...field) { (applyGiven(record.*field.value, patch.*field.given), ...); }, fields);
    return record;
}

template<typename Record, typename... Fields>
[[nodiscard]] bool fieldsEqual(const Record &a, const Record &b, const std::tuple<Fields...> &fields)
{
    return std::apply([&](const auto &...field) { return ((a.*field.value == b.*field.value) && ...); }, fields);
}

} // namespace brevadine::exporter
