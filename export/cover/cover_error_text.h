// export/cover/cover_error_text.h: the text of a refused cover value, for screens to show when
// the refusal carries no message of its own.
#pragma once

#include "export/errors.h"

#include <QString>

namespace brevadine::exporter {

// "Invalid argument(opacity): 1.01": the field and the value, without the refusal's message,
// which a screen shows instead when there is one. An absent value reads null, a text value
// stands in double quotes.
[[nodiscard]] QString coverErrorText(const ArgumentError &error);

} // namespace brevadine::exporter
