// richtext/l10n/generated/editor_texts.h: the texts of each language, one file per language. A
// language lists the messages it translates; the others fall back (see editor_localizations.h).
#pragma once

#include "richtext/l10n/editor_localizations.h"

#include <initializer_list>

namespace brevadine::richtext::l10n {

struct EditorText
{
    EditorMessage message;
    const char16_t *text;
};

constexpr EditorTexts makeTexts(std::initializer_list<EditorText> rows)
{
    EditorTexts texts{};
    for (const EditorText &row : rows)
        texts[size_t(row.message)] = row.text;
    return texts;
}

extern const EditorTexts kEn, kEnUs;
extern const EditorTexts kAm, kAr, kBg, kBn, kBs, kCa, kCs, kDa, kDe, kEl, kEs, kFa, kFi, kFr, kGu, kHe, kHi,
    kHr, kHu, kId, kIt, kJa, kKm, kKo, kKu, kMk, kMn, kMs, kNe, kNl, kNo, kPl, kPt, kRo, kRu, kSk, kSr, kSv,
    kSw, kTh, kTk, kTr, kUk, kUr, kVi, kZh;
extern const EditorTexts kPtBr, kZhTw, kZhHk, kZhCn, kKuCkb, kRoRo;

} // namespace brevadine::richtext::l10n
