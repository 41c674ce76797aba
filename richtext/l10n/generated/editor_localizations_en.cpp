// richtext/l10n/generated/editor_localizations_en.cpp: English, the texts every other language
// falls back to, and the United States variant the application shows.
#include "richtext/l10n/generated/editor_texts.h"

namespace brevadine::richtext::l10n {
using enum EditorMessage;

// Fills two tables, a complete English one and a variant that holds only what differs from it. kEn
// is the last table EditorLocalizations::text tries, so it needs a row for every EditorMessage: a
// message added to the enum without one here comes out as an empty string in each language that
// does not translate it. makeTexts places texts by message, so the rows may stand in another order
// than the enum.
const EditorTexts kEn = makeTexts({
    {bold, u"Bold"}, {italic, u"Italic"}, {underline, u"Underline"}, {strikeThrough, u"Strike through"},
    {inlineCode, u"Inline code"}, {subscript, u"Subscript"}, {superscript, u"Superscript"}, {small, u"Small"},
    {numberedList, u"Numbered list"}, {bulletList, u"Bullet list"}, {checkedList, u"Checked list"},
    {codeBlock, u"Code block"}, {quote, u"Quote"}, {alignLeft, u"Align left"}, {alignCenter, u"Align center"},
    {alignRight, u"Align right"}, {alignJustify, u"Align justify"}, {textDirection, u"Text direction"},
    {increaseIndent, u"Increase indent"}, {decreaseIndent, u"Decrease indent"}, {clearFormat, u"Clear format"},
    {undo, u"Undo"}, {redo, u"Redo"}, {headerStyle, u"Header style"}, {normal, u"Normal"},
    {heading1, u"Heading 1"}, {heading2, u"Heading 2"}, {heading3, u"Heading 3"}, {heading4, u"Heading 4"},
    {heading5, u"Heading 5"}, {heading6, u"Heading 6"}, {font, u"Font"}, {fontFamily, u"Font family"},
    {fontSize, u"Font size"}, {large, u"Large"}, {huge, u"Huge"}, {clear, u"Clear"}, {fontColor, u"Font color"},
    {backgroundColor, u"Background color"}, {selectColor, u"Select Color"}, {material, u"Material"},
    {color, u"Color"}, {hex, u"Hex"}, {ok, u"Ok"}, {insertURL, u"Insert URL"}, {text, u"Text"}, {link, u"Link"},
    {pleaseEnterTextForYourLink, u"Please enter a text for your link (e.g., 'Learn more')"},
    {pleaseEnterTheLinkURL, u"Please enter the link URL (e.g., 'https://www.example.com')"},
    {visitLink, u"Visit link"}, {edit, u"Edit"}, {remove, u"Remove"}, {enterLink, u"Enter link"},
    {apply, u"Apply"}, {search, u"Search"}, {close, u"Close"}, {searchSettings, u"Search settings"},
    {caseSensitive, u"Case sensitive"}, {wholeWord, u"Whole word"},
    {moveToPreviousOccurrence, u"Move to previous occurrence"}, {moveToNextOccurrence, u"Move to next occurrence"},
});

// This one slot hides kEn's "Align justify"; the others are null and read through to kEn. A
// default-constructed EditorLocalizations starts at this table, so a changed text in kEn shows
// there too unless a row here covers it.
const EditorTexts kEnUs = makeTexts({{alignJustify, u"Justify text"}});

} // namespace brevadine::richtext::l10n
