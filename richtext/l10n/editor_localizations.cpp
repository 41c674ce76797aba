// richtext/l10n/editor_localizations.cpp
#include "richtext/l10n/editor_localizations.h"

#include "richtext/l10n/generated/editor_texts.h"

#include <algorithm>

namespace brevadine::richtext {

namespace {

using namespace l10n;

// One row per language, then the country variants; the lookup reads the same rows.
constexpr std::array kLanguages{
    EditorLanguage{"am", "", "EditorLocalizationsAm", &kAm}, EditorLanguage{"ar", "", "EditorLocalizationsAr", &kAr},
    EditorLanguage{"bg", "", "EditorLocalizationsBg", &kBg}, EditorLanguage{"bn", "", "EditorLocalizationsBn", &kBn},
    EditorLanguage{"bs", "", "EditorLocalizationsBs", &kBs}, EditorLanguage{"ca", "", "EditorLocalizationsCa", &kCa},
    EditorLanguage{"cs", "", "EditorLocalizationsCs", &kCs}, EditorLanguage{"da", "", "EditorLocalizationsDa", &kDa},
    EditorLanguage{"de", "", "EditorLocalizationsDe", &kDe}, EditorLanguage{"el", "", "EditorLocalizationsEl", &kEl},
    EditorLanguage{"en", "", "EditorLocalizationsEn", &kEn}, EditorLanguage{"es", "", "EditorLocalizationsEs", &kEs},
    EditorLanguage{"fa", "", "EditorLocalizationsFa", &kFa}, EditorLanguage{"fi", "", "EditorLocalizationsFi", &kFi},
    EditorLanguage{"fr", "", "EditorLocalizationsFr", &kFr}, EditorLanguage{"gu", "", "EditorLocalizationsGu", &kGu},
    EditorLanguage{"he", "", "EditorLocalizationsHe", &kHe}, EditorLanguage{"hi", "", "EditorLocalizationsHi", &kHi},
    EditorLanguage{"hr", "", "EditorLocalizationsHr", &kHr}, EditorLanguage{"hu", "", "EditorLocalizationsHu", &kHu},
    EditorLanguage{"id", "", "EditorLocalizationsId", &kId}, EditorLanguage{"it", "", "EditorLocalizationsIt", &kIt},
    EditorLanguage{"ja", "", "EditorLocalizationsJa", &kJa}, EditorLanguage{"km", "", "EditorLocalizationsKm", &kKm},
    EditorLanguage{"ko", "", "EditorLocalizationsKo", &kKo}, EditorLanguage{"ku", "", "EditorLocalizationsKu", &kKu},
    EditorLanguage{"mk", "", "EditorLocalizationsMk", &kMk}, EditorLanguage{"mn", "", "EditorLocalizationsMn", &kMn},
    EditorLanguage{"ms", "", "EditorLocalizationsMs", &kMs}, EditorLanguage{"ne", "", "EditorLocalizationsNe", &kNe},
    EditorLanguage{"nl", "", "EditorLocalizationsNl", &kNl}, EditorLanguage{"no", "", "EditorLocalizationsNo", &kNo},
    EditorLanguage{"pl", "", "EditorLocalizationsPl", &kPl}, EditorLanguage{"pt", "", "EditorLocalizationsPt", &kPt},
    EditorLanguage{"ro", "", "EditorLocalizationsRo", &kRo}, EditorLanguage{"ru", "", "EditorLocalizationsRu", &kRu},
    EditorLanguage{"sk", "", "EditorLocalizationsSk", &kSk}, EditorLanguage{"sr", "", "EditorLocalizationsSr", &kSr},
    EditorLanguage{"sv", "", "EditorLocalizationsSv", &kSv}, EditorLanguage{"sw", "", "EditorLocalizationsSw", &kSw},
    EditorLanguage{"th", "", "EditorLocalizationsTh", &kTh}, EditorLanguage{"tk", "", "EditorLocalizationsTk", &kTk},
    EditorLanguage{"tr", "", "EditorLocalizationsTr", &kTr}, EditorLanguage{"uk", "", "EditorLocalizationsUk", &kUk},
    EditorLanguage{"ur", "", "EditorLocalizationsUr", &kUr}, EditorLanguage{"vi", "", "EditorLocalizationsVi", &kVi},
    EditorLanguage{"zh", "", "EditorLocalizationsZh", &kZh},
    EditorLanguage{"en", "US", "EditorLocalizationsEnUs", &kEnUs},
    EditorLanguage{"ku", "CKB", "EditorLocalizationsKuCkb", &kKuCkb},
    EditorLanguage{"pt", "BR", "EditorLocalizationsPtBr", &kPtBr},
    EditorLanguage{"ro", "RO", "EditorLocalizationsRoRo", &kRoRo},
    EditorLanguage{"zh", "CN", "EditorLocalizationsZhCn", &kZhCn},
    EditorLanguage{"zh", "HK", "EditorLocalizationsZhHk", &kZhHk},
    EditorLanguage{"zh", "TW", "EditorLocalizationsZhTw", &kZhTw},
};

// Both fields must match exactly, so an empty country finds only the language's own row: ("pt",
// "BR") and ("pt", "") are two rows, and ("pt", "PT") gives null. The result points into the
// static table and stays valid for the whole program, which EditorLocalizations relies on when it
// keeps the pointer.
const EditorLanguage *findLanguage(std::string_view language, std::string_view country)
{
    const auto it = std::ranges::find_if(kLanguages, [&](const EditorLanguage &row) {
        return row.language == language && row.country == country;
    });
    return it == kLanguages.end() ? nullptr : &*it;
}

// Goes through Qt's language enum, so script and territory drop out and only the language code is
// compared with the table.
std::string canonicalLanguage(const QLocale &locale)
{
    return QLocale::languageToCode(locale.language()).toStdString();
}

} // namespace

// The table has this row, so the pointer is not null. The two-argument lookup also builds only
// from a row it found, and text and className dereference m_language without a check.
EditorLocalizations::EditorLocalizations() : m_language(findLanguage("en", "US")) {}

// In the default en_US, alignJustify has its own "Justify text", while bold is null there and
// comes from the plain English row as "Bold". For a language without a variant the second step
// finds the same row again and changes nothing. The test is on the pointer: an empty string in a
// table would count as a translation and end the fallback.
QString EditorLocalizations::text(EditorMessage message) const
{
    // The enumerator's value is the slot makeTexts filled for the message, in each table alike.
    const auto index = size_t(message);
    // The variant's own text, then its language's, then English.
    for (const EditorLanguage *language : {m_language, findLanguage(m_language->language, ""), findLanguage("en", "")})
        if (language && (*language->texts)[index])
            return QString::fromUtf16((*language->texts)[index]);
    // Reached only for a message that the English table lacks too.
    return {};
}

QString EditorLocalizations::className() const
{
    // A string view need not end in a zero, so its length is passed along.
    return QString::fromLatin1(m_language->className.data(), qsizetype(m_language->className.size()));
}

bool isSupportedEditorLocale(const QLocale &locale)
{
    // Each variant in the table also has a plain row for its language, so true here means that the
    // lookup will not throw, whatever the country.
    return findLanguage(canonicalLanguage(locale), "") != nullptr;
}

EditorLocalizations lookupEditorLocalizations(const QLocale &locale)
{
    // Qt reads deprecated codes as the current ones ("iw" as Hebrew, territory "DD" as Germany).
    const QString country = locale.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(locale.territory());
    // The temporary strings live until the call returns; the result keeps a pointer to a table
    // row, not these views.
    return lookupEditorLocalizations(canonicalLanguage(locale), country.toStdString());
}

EditorLocalizations lookupEditorLocalizations(std::string_view language, std::string_view country)
{
    // ("zh", "TW") finds its variant here; ("de", "AT") has no row and goes on to plain German
    // below. An empty country skips this step, as the next one makes that very search.
    if (const EditorLanguage *variant = country.empty() ? nullptr : findLanguage(language, country))
        return EditorLocalizations(*variant);
    if (const EditorLanguage *found = findLanguage(language, ""))
        return EditorLocalizations(*found);
    // Names the locale as language_country, or as the language alone without a country: ("xx",
    // "YY") reads "xx_YY".
    throw UnsupportedEditorLocaleError("EditorLocalizations.delegate failed to load unsupported locale \"" + std::string(language)
                                       + (country.empty() ? "" : "_" + std::string(country))
                                       + "\". This is likely an issue with the localizations generation tool. "
                                         "Please file an issue with a reproducible sample app and the generator configuration.");
}

// The codes keep the table's order, so they are alphabetical only while the plain rows stay
// sorted. Skipping the variants keeps "zh" from being listed four times.
QStringList editorLanguageCodes()
{
    QStringList codes;
    for (const EditorLanguage &row : kLanguages)
        if (row.country.empty())
            codes.append(QString::fromLatin1(row.language.data(), qsizetype(row.language.size())));
    return codes;
}

} // namespace brevadine::richtext
