// export/cover/cover_error_text.h: the text of a refused cover value, for screens to show when
// the refusal carries no message of its own.
#pragma once

#include "export/errors.h"

#include <QString>

namespace brevadine::exporter {

// "Invalid argument (opacity): 1.01"; the message, when there is one, before the value
// ("Invalid argument (text): Text cannot be empty.: \"  \""). An absent value reads null, a text
// value stands in double quotes.
[[nodiscard]] QString coverErrorText(const ArgumentError &error);

} // namespace brevadine::exporter
