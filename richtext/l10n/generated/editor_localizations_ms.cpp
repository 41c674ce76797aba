// richtext/l10n/generated/editor_localizations_ms.cpp: Malay.
#include "richtext/l10n/generated/editor_texts.h"

namespace brevadine::richtext::l10n {
using enum EditorMessage;

// Fills the Malay table, leaving null where a message has no row. The table keeps pointers to the
// literals, which last as long as the program. The fallback works message by message, so fontSize
// reads "Saiz fon" while fontFamily, which has no row, reads "Font family" from English.
const EditorTexts kMs = makeTexts({
    {bold, u"Tebal"},
    {italic, u"Condong"},
    {underline, u"Garis bawah"},
    {strikeThrough, u"Garis lorek"},
    {small, u"Kecil"},
    {numberedList, u"Senarai bernombor"},
    {bulletList, u"Senarai bertitik"},
    {quote, u"Petikan"},
    {undo, u"Buat asal"},
    {redo, u"Buat semula"},
    {normal, u"Biasa"},
    {heading1, u"Tajuk 1"},
    {heading2, u"Tajuk 2"},
    {heading3, u"Tajuk 3"},
    {heading4, u"Tajuk 4"},
    {heading5, u"Tajuk 5"},
    {heading6, u"Tajuk 6"},
    {font, u"Fon"},
    {fontSize, u"Saiz fon"},
    {large, u"Besar"},
    {huge, u"Sangat besar"},
    {clear, u"Kosongkan"},
    {selectColor, u"Pilih warna"},
    {color, u"Warna"},
    {ok, u"OK"},
    {text, u"Teks"},
    {link, u"Pautan"},
    {edit, u"Sunting"},
    {remove, u"Alih keluar"},
    {apply, u"Guna"},
    {search, u"Cari"},
    {close, u"Tutup"},
});

} // namespace brevadine::richtext::l10n
