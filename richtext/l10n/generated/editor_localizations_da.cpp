// richtext/l10n/generated/editor_localizations_da.cpp: Danish.
#include "richtext/l10n/generated/editor_texts.h"

namespace brevadine::richtext::l10n {
using enum EditorMessage;

// Fills the Danish table with a text for each message listed and null for the rest. A null sends
// EditorLocalizations::text on to English: fontSize has no row here and shows as "Font size". Row
// order is free, since makeTexts places each text by its message.
const EditorTexts kDa = makeTexts({
    {bold, u"Fed"},
    {italic, u"Kursiv"},
    {underline, u"Understreget"},
    {strikeThrough, u"Gennemstreget"},
    {small, u"Lille"},
    {numberedList, u"Nummereret liste"},
    {bulletList, u"Punktopstilling"},
    {quote, u"Citat"},
    {undo, u"Fortryd"},
    {redo, u"Gentag"},
    {normal, u"Normal"},
    {heading1, u"Overskrift 1"},
    {heading2, u"Overskrift 2"},
    {heading3, u"Overskrift 3"},
    {heading4, u"Overskrift 4"},
    {heading5, u"Overskrift 5"},
    {heading6, u"Overskrift 6"},
    {large, u"Stor"},
    {clear, u"Ryd"},
    {selectColor, u"Vælg farve"},
    {color, u"Farve"},
    {ok, u"Ok"},
    {text, u"Tekst"},
    {link, u"Link"},
    {edit, u"Rediger"},
    {remove, u"Fjern"},
    {apply, u"Anvend"},
    {search, u"Søg"},
    {close, u"Luk"},
});

} // namespace brevadine::richtext::l10n
