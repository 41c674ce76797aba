// app/components/manuscript/ecma_script_space.h: white space as ECMAScript's \s reads it, which the
// stored notes and the revision comparison cut their text by: ASCII blanks and line breaks, the
// Unicode space separators, U+2028, U+2029 and U+FEFF (not U+0085, unlike QChar::isSpace).
#pragma once

namespace brevadine::app {

[[nodiscard]] constexpr bool isEcmaScriptSpace(char16_t c)
{
    switch (c) {
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case u' ':
    case u'\u00A0': case u'\u1680': case u'\u2028': case u'\u2029': case u'\u202F':
    case u'\u205F': case u'\u3000': case u'\uFEFF':
        return true;
    default:
        return c >= u'\u2000' && c <= u'\u200A';
    }
}

} // namespace brevadine::app
