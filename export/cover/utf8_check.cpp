// export/cover/utf8_check.cpp
#include "export/cover/utf8_check.h"

namespace brevadine::exporter {

// Scans the bytes one encoded character at a time and returns the first fault found, or none for
// well-formed or empty text. The lead byte sets how many bytes must follow and narrows the range
// of the first of them.
Utf8Fault utf8Fault(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t count = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only start overlong forms, so they end as ill-formed, like a stray
        // continuation byte or a lead above F4.
        if (lead >= 0xC2 && lead <= 0xDF)
            count = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            count = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
            {
                // This runs before the length check, so ED A0 at the end of the text reports a
                // surrogate although its third byte is missing.
                if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xA0
                    && static_cast<unsigned char>(text[i + 1]) <= 0xBF)
                    return Utf8Fault::surrogate;
                high = 0x9F;
            }
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            count = 3;
            // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would
            // pass U+10FFFF.
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return Utf8Fault::illFormed;
        for (size_t k = 1; k <= count; ++k)
        {
            if (i + k >= text.size())
                return Utf8Fault::illFormed;
            const auto byte = static_cast<unsigned char>(text[i + k]);
            // Only the first following byte has the narrowed range: E2 82 AC passes and advances
            // three bytes, while E0 80 80 fails at its second.
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF))
                return Utf8Fault::illFormed;
        }
        i += count + 1;
    }
    return Utf8Fault::none;
}

} // namespace brevadine::exporter
