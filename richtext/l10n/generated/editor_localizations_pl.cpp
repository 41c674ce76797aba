// richtext/l10n/generated/editor_localizations_pl.cpp: Polish.
#include "richtext/l10n/generated/editor_texts.h"

namespace brevadine::richtext::l10n {
using enum EditorMessage;

// Fills the Polish table, with null for messages it does not list, so codeBlock falls back to the
// English "Code block". The u prefix stores letters such as "ł" as UTF-16, which
// EditorLocalizations::text reads up to the closing zero. The compiler must read the source in the
// encoding it is saved in, or those letters change.
const EditorTexts kPl = makeTexts({
    {bold, u"Pogrubienie"},
    {italic, u"Kursywa"},
    {underline, u"Podkreślenie"},
    {strikeThrough, u"Przekreślenie"},
    {subscript, u"Indeks dolny"},
    {superscript, u"Indeks górny"},
    {small, u"Mały"},
    {numberedList, u"Lista numerowana"},
    {bulletList, u"Lista punktowana"},
    {quote, u"Cytat"},
    {alignLeft, u"Wyrównaj do lewej"},
    {alignCenter, u"Wyśrodkuj"},
    {alignRight, u"Wyrównaj do prawej"},
    {alignJustify, u"Wyjustuj"},
    {undo, u"Cofnij"},
    {redo, u"Ponów"},
    {normal, u"Normalny"},
    {heading1, u"Nagłówek 1"},
    {heading2, u"Nagłówek 2"},
    {heading3, u"Nagłówek 3"},
    {heading4, u"Nagłówek 4"},
    {heading5, u"Nagłówek 5"},
    {heading6, u"Nagłówek 6"},
    {font, u"Czcionka"},
    {large, u"Duży"},
    {huge, u"Ogromny"},
    {clear, u"Wyczyść"},
    {selectColor, u"Wybierz kolor"},
    {color, u"Kolor"},
    {ok, u"Ok"},
    {text, u"Tekst"},
    {link, u"Link"},
    {edit, u"Edytuj"},
    {remove, u"Usuń"},
    {apply, u"Zastosuj"},
    {search, u"Szukaj"},
    {close, u"Zamknij"},
});

} // namespace brevadine::richtext::l10n
