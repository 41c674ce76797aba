// common/number_text.h: the decimal texts of doubles that every file format and label shares.
// Saved documents depend on these texts byte for byte, so there is exactly one place that makes them.
#pragma once

#include <QString>

#include <string>

namespace brevadine::common {

// The shortest decimal text that reads back to the same double. Whole values keep ".0" ("2.0",
// "-0.0"); magnitudes below 1e-6 or from 1e21 up use exponent form ("1e-7", "1.5e+300").
// Throws std::domain_error for NaN and infinities, which no file format can hold.
[[nodiscard]] std::string realNumberText(double value);

// As realNumberText, but a whole value in positional form drops ".0" ("2", "-3") and both
// zeros read "0"; meant for texts a person reads, where "2.0" looks odd.
[[nodiscard]] std::string numberLabelText(double value);

[[nodiscard]] inline QString realNumberQText(double value)
{
    return QString::fromLatin1(realNumberText(value));
}

[[nodiscard]] inline QString numberLabelQText(double value)
{
    return QString::fromLatin1(numberLabelText(value));
}

} // namespace brevadine::common
