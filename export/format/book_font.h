// export/format/book_font.h: the font families of book output and their files.
// The files are TrueType assets under "assets/fonts/"; the PDF writer embeds them, the EPUB
// stylesheet names familyName then cssStack, DOCX files name docxFont.
#pragma once

#include <QString>

#include <optional>
#include <span>

namespace brevadine::exporter {

struct BookFont
{
    QString key;
    QString label;            // shown to the author
    QString regularFile;
    QString boldFile;
    QString italicFile;
    QString boldItalicFile;
    QString familyName;
    QString cssStack;
    QString docxFont;

    friend bool operator==(const BookFont &, const BookFont &) = default;
};

class FontLibrary
{
public:
    static std::span<const BookFont> all();   // 17 fonts; the first is the default
    // Exact, case-sensitive key; an absent or unknown key gives the default (liberationSerif).
    static const BookFont &byKey(const std::optional<QString> &key);
    static const BookFont &defaultFont() { return all().front(); }
};

} // namespace brevadine::exporter
