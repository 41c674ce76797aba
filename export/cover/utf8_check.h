// export/cover/utf8_check.h: whether bytes are well-formed UTF-8, and whether a fault is an
// encoded surrogate (the bytes of a lone UTF-16 half).
#pragma once

#include <string_view>

namespace brevadine::exporter {

enum class Utf8Fault { none, surrogate, illFormed };

[[nodiscard]] Utf8Fault utf8Fault(std::string_view text);
[[nodiscard]] inline bool isWellFormedUtf8(std::string_view text) { return utf8Fault(text) == Utf8Fault::none; }

} // namespace brevadine::exporter
