// richtext/l10n/editor_localizations.h: every text the rich-text toolbar and its dialogs show, in
// 47 languages with country variants for five of them. A language gives what it translates; the
// rest falls back to its language's texts (for a country variant) and then to English.
#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <stdexcept>
#include <string_view>

namespace brevadine::richtext {

// One per text, in the order of the English table.
enum class EditorMessage {
    bold, italic, underline, strikeThrough, inlineCode, subscript, superscript, small, numberedList,
    bulletList, checkedList, codeBlock, quote, alignLeft, alignCenter, alignRight, alignJustify,
    textDirection, increaseIndent, decreaseIndent, clearFormat, undo, redo, headerStyle, normal,
    heading1, heading2, heading3, heading4, heading5, heading6, font, fontFamily, fontSize, large,
    huge, clear, fontColor, backgroundColor, selectColor, material, color, hex, ok, insertURL, text,
    link, pleaseEnterTextForYourLink, pleaseEnterTheLinkURL, visitLink, edit, remove, enterLink,
    apply, search, close, searchSettings, caseSensitive, wholeWord, moveToPreviousOccurrence,
    moveToNextOccurrence,
};
inline constexpr int kEditorMessageCount = int(EditorMessage::moveToNextOccurrence) + 1;

// A language's or a country variant's own texts: null where it has none of its own.
using EditorTexts = std::array<const char16_t *, kEditorMessageCount>;

struct EditorLanguage
{
    std::string_view language;   // canonical code: "en", "pt", "zh"
    std::string_view country;    // empty for the language itself: "US", "BR", "HK"
    std::string_view className;  // "EditorLocalizationsPtBr"
    const EditorTexts *texts;
};

// Thrown by the lookup for a locale no language serves.
class UnsupportedEditorLocaleError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class EditorLocalizations
{
public:
    // English (United States), the texts the application shows.
    EditorLocalizations();

    [[nodiscard]] QString text(EditorMessage message) const;
    [[nodiscard]] QString operator()(EditorMessage message) const { return text(message); }
    // "EditorLocalizationsEnUs", "EditorLocalizationsZh"...
    [[nodiscard]] QString className() const;
    [[nodiscard]] const EditorLanguage &language() const { return *m_language; }

private:
    friend EditorLocalizations lookupEditorLocalizations(std::string_view language, std::string_view country);
    explicit EditorLocalizations(const EditorLanguage &language) : m_language(&language) {}
    const EditorLanguage *m_language;
};

// True when a language of the 47 serves the locale's language, deprecated codes mapped ("iw" is
// Hebrew, "in" Indonesian).
[[nodiscard]] bool isSupportedEditorLocale(const QLocale &locale);
// The country variant, else the language; UnsupportedEditorLocaleError for other languages.
[[nodiscard]] EditorLocalizations lookupEditorLocalizations(const QLocale &locale);
[[nodiscard]] EditorLocalizations lookupEditorLocalizations(std::string_view language, std::string_view country);
// The 47 language codes, in alphabetical order.
[[nodiscard]] QStringList editorLanguageCodes();

} // namespace brevadine::richtext
