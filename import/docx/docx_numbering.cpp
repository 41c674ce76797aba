// import/docx/docx_numbering.cpp
#include "import/docx/docx_numbering.h"

#include "import/xml/xml_tree.h"

#include <algorithm>

namespace brevadine::importer {

namespace {

// Word caps the count it shows; past it a hostile file could only make long texts.
constexpr int kMaxCount = 100000;

// Text that is no whole number gives nullopt rather than 0, because 0 is a valid level and a valid
// start; callers then skip the level or fall back to 1.
std::optional<int> intAttribute(pugi::xml_node element, const char *name)
{
    bool ok = false;
    const int value = attributeText(element, name).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Takes the largest step that still fits, over and over. The subtractive pairs are steps too, so
// 1994 runs through m, cm, xc and iv to "mcmxciv". Zero would give an empty string, which
// formatted avoids by its range check.
QString roman(int value)
{
    static const std::array<std::pair<int, const char *>, 13> steps{{{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                                       {100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"},
                                                                       {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}}};
    QString out;
    for (const auto &[size, letters] : steps)
        for (; value >= size; value -= size)
            out += QLatin1String(letters);
    return out;
}

// Word's letters: a to z, then aa to zz, and so on.
QString letters(int value)
{
    if (value < 1)
        return QString::number(value);
    // The letter repeats instead of counting on: 28 gives index 1, a "b", and 27 / 26 + 1 = 2 of
    // them, so "bb".
    const QChar letter(u'a' + (value - 1) % 26);
    return QString((value - 1) / 26 + 1, letter);
}

QString ordinalSuffix(int value)
{
    // The teens go first: 112 takes "th", where its last digit alone would give "nd", as for 22.
    const int lastTwo = value % 100;
    if (lastTwo >= 11 && lastTwo <= 13)
        return QStringLiteral("th");
    switch (value % 10) {
    case 1: return QStringLiteral("st");
    case 2: return QStringLiteral("nd");
    case 3: return QStringLiteral("rd");
    default: return QStringLiteral("th");
    }
}

// A number in English words, as Word and LibreOffice spell it: "ninety-nine", "one hundred
// fifteen", "one thousand two hundred thirty-four".
QString cardinalWords(int value)
{
    static const std::array<const char *, 20> small{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                                                    "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                                                    "seventeen", "eighteen", "nineteen"};
    static const std::array<const char *, 10> tens{"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    // The value is an index here, so it must not be negative; formatted lets only counts above 0
    // through.
    if (value < 20)
        return QLatin1String(small[std::size_t(value)]);
    if (value < 100)
        return QLatin1String(tens[std::size_t(value / 10)]) + (value % 10 ? u'-' + cardinalWords(value % 10) : QString());
    // Splits off the count of a unit and spells both halves by recursion: 342 becomes
    // cardinalWords(3), "hundred" and cardinalWords(42), so "three hundred forty-two". A rest of 0
    // is left out, or 300 would end in "zero".
    const auto scaled = [](int count, int unit, const char *name) {
        const int rest = count % unit;
        return cardinalWords(count / unit) + u' ' + QLatin1String(name) + (rest ? u' ' + cardinalWords(rest) : QString());
    };
    if (value < 1000)
        return scaled(value, 100, "hundred");
    if (value < 1000000)
        return scaled(value, 1000, "thousand");
    return QString::number(value);
}

// The ordinal of a number in words: its last word takes the ordinal form.
QString ordinalWords(int value)
{
    QString words = cardinalWords(value);
    // With neither a space nor a hyphen both searches give -1, so the last word starts at 0. In
    // "twenty-one" it starts at 7 and only "one" changes, giving "twenty-first".
    const qsizetype lastStart = std::max(words.lastIndexOf(u' '), words.lastIndexOf(u'-')) + 1;
    const QString last = words.mid(lastStart);
    static const QHash<QString, QString> irregular{{"one", "first"}, {"two", "second"}, {"three", "third"}, {"five", "fifth"},
                                                   {"eight", "eighth"}, {"nine", "ninth"}, {"twelve", "twelfth"}};
    words.truncate(lastStart);
    if (const auto found = irregular.constFind(last); found != irregular.cend())
        return words + *found;
    if (last.endsWith(u'y'))
        return words + last.chopped(1) + QStringLiteral("ieth");
    return words + last + QStringLiteral("th");
}

QString capitalised(QString words)
{
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

} // namespace

// Works in two passes: first the definitions with their levels, then the instances, which need the
// definitions and style links already gathered.
DocxNumbering DocxNumbering::parse(const QByteArray &numberingPart)
{
    DocxNumbering numbering;
    pugi::xml_document document;
    if (numberingPart.isEmpty() || !parseXml(numberingPart, document))
        return numbering;
    // A list style's levels live on the definition that names the style (styleLink); the lists
    // that use the style point at it (numStyleLink) and have no levels of their own.
    QHash<QString, QString> styleDefinitions;   // list style to the definition holding its levels
    QHash<QString, QString> styleUsers;         // definition to the list style it uses
    forEachNamed(document, "w:abstractNum", [&](pugi::xml_node node) {
        const QString id = attributeText(node, "w:abstractNumId");
        if (const pugi::xml_node link = firstChild(node, "styleLink"))
            styleDefinitions.insert(attributeText(link, "w:val"), id);
        if (const pugi::xml_node link = firstChild(node, "numStyleLink"))
            styleUsers.insert(id, attributeText(link, "w:val"));
        Abstract list;
        for (pugi::xml_node lvl = node.first_child(); lvl; lvl = lvl.next_sibling()) {
            if (lvl.type() != pugi::node_element || localName(lvl) != QLatin1String("lvl"))
                continue;
            const std::optional<int> index = intAttribute(lvl, "w:ilvl");
            // The index goes straight into a nine-slot array, so an unreadable or outside level is
            // skipped. Levels not described keep the defaults, whose empty text shows no number.
            if (!index || *index < 0 || *index >= kLevels)
                continue;
            readLevel(lvl, list.levels[std::size_t(*index)]);
        }
        numbering.m_abstracts.insert(id, list);
        return true;
    });
    forEachNamed(document, "w:num", [&](pugi::xml_node node) {
        Instance instance{attributeText(firstChild(node, "abstractNumId"), "w:val"), {}, {}, false};
        // If definition 5 uses a list style that definition 2 holds, the instance is pointed at 2
        // and shares its levels and counts. A style without a definition leaves the id alone. This
        // must precede the overrides, which copy levels from the resolved definition.
        if (const auto style = styleUsers.constFind(instance.abstractId); style != styleUsers.cend())
            instance.abstractId = styleDefinitions.value(*style, instance.abstractId);
        for (pugi::xml_node override = node.first_child(); override; override = override.next_sibling()) {
            if (override.type() != pugi::node_element || localName(override) != QLatin1String("lvlOverride"))
                continue;
            const std::optional<int> level = intAttribute(override, "w:ilvl");
            if (!level || *level < 0 || *level >= kLevels)
                continue;
            // A level of its own: the list's level as it is, with what the override sets; the
            // count starts again from its start where the instance is first used.
            if (const pugi::xml_node own = firstChild(override, "lvl")) {
                const auto list = numbering.m_abstracts.constFind(instance.abstractId);
                // A copy, because other instances may use the same definition.
                Level replaced = list != numbering.m_abstracts.cend() ? list->levels[std::size_t(*level)] : Level{};
                readLevel(own, replaced);
                instance.levels[std::size_t(*level)] = replaced;
                instance.startOverrides.insert(*level, replaced.start);
            }
            // Comes after the own level so that an explicit restart number replaces the start
            // recorded just above.
            if (const pugi::xml_node start = firstChild(override, "startOverride"))
                instance.startOverrides.insert(*level, std::clamp(intAttribute(start, "w:val").value_or(1), 0, kMaxCount));
        }
        numbering.m_instances.insert(attributeText(node, "w:numId"), instance);
        return true;
    });
    return numbering;
}

// Sets only what the element holds and leaves the rest of level as it came. Overrides rely on
// this: one with only a numFmt keeps the text and suffix of the list's level.
void DocxNumbering::readLevel(pugi::xml_node lvl, Level &level)
{
    if (const pugi::xml_node start = firstChild(lvl, "start"))
        level.start = std::clamp(intAttribute(start, "w:val").value_or(1), 0, kMaxCount);
    if (const pugi::xml_node format = firstChild(lvl, "numFmt"))
        level.format = attributeText(format, "w:val");
    if (const pugi::xml_node text = firstChild(lvl, "lvlText"))
        level.text = attributeText(text, "w:val");
    // A tab after the number reads as a space in a line of prose.
    if (const pugi::xml_node suffix = firstChild(lvl, "suff"))
        level.suffix = attributeText(suffix, "w:val") == QLatin1String("nothing") ? QString() : QStringLiteral(" ");
    if (const pugi::xml_node style = firstChild(lvl, "pStyle"))
        level.paragraphStyle = attributeText(style, "w:val");
    if (const pugi::xml_node legal = firstChild(lvl, "isLgl")) {   // on unless its value says off
        const QString value = attributeText(legal, "w:val");
        level.legal = value != QLatin1String("0") && value != QLatin1String("false") && value != QLatin1String("off");
    }
}

// Advances the count of the paragraph's level, clears the deeper ones, then fills the level's text
// from the counts. Call it once per paragraph in document order, even where the number will not be
// shown, or later numbers shift.
ListMark DocxNumbering::next(const NumberingRef &ref, const QString &paragraphStyleId)
{
    const auto instance = m_instances.find(ref.numId);
    if (instance == m_instances.end())
        return {};   // numId 0 among them: the paragraph's numbering is switched off
    // Counts belong to the definition, so its instances go on with one count unless a start
    // override steps in: after 3 in the first, the second shows 4.
    const auto list = m_abstracts.find(instance->abstractId);
    if (list == m_abstracts.end())
        return {};
    int index = 0;
    if (ref.level) {
        index = std::clamp(*ref.level, 0, kLevels - 1);
    } else {
        // There is no break: if several levels name the style, the deepest wins; with no match
        // index stays 0.
        for (int i = 0; i < kLevels; ++i)
            if (!paragraphStyleId.isEmpty() && list->levels[std::size_t(i)].paragraphStyle == paragraphStyleId)
                index = i;
    }
    // A list instance that starts again from a number does so where it is first used.
    if (!instance->used) {
        instance->used = true;
        // Stored one lower since the count is raised below before it is shown: a restart at 5
        // stores 4.
        for (auto it = instance->startOverrides.cbegin(); it != instance->startOverrides.cend(); ++it)
            list->counts[std::size_t(it.key())] = it.value() - 1;
    }
    std::optional<int> &count = list->counts[std::size_t(index)];
    // The first paragraph at a level takes its start unchanged; later ones add one, up to the cap,
    // which bounds what letters can return (100000 gives 3847 letters).
    count = count ? std::min(*count + 1, kMaxCount) : list->levels[std::size_t(index)].start;
    // With starts of 1, a new top paragraph after 2.3 makes 3, and the next one below it begins at
    // 3.1.
    for (int deeper = index + 1; deeper < kLevels; ++deeper)
        list->counts[std::size_t(deeper)].reset();

    const auto levelOf = [&](int n) -> const Level & {
        const std::optional<Level> &own = instance->levels[std::size_t(n)];
        return own ? *own : list->levels[std::size_t(n)];
    };
    const Level &level = levelOf(index);
    // Tested after counting, so bullets too advance their level and clear the deeper ones.
    if (level.format == QLatin1String("bullet"))
        return {{}, true, index};
    if (level.text.isEmpty())
        return {{}, false, index};
    QString shown;
    for (qsizetype at = 0; at < level.text.size(); ++at) {
        const QChar c = level.text.at(at);
        // Only one digit is read after the percent sign: "%1.%2" with counts 2 and 1 gives "2.1",
        // while "%0" names no level and adds nothing. A percent sign without a digit is copied as
        // it stands.
        if (c == u'%' && at + 1 < level.text.size() && level.text.at(at + 1).isDigit()) {
            const int n = level.text.at(++at).digitValue() - 1;
            if (n >= 0 && n < kLevels) {
                const Level &named = levelOf(n);
                // A level not counted yet shows its start but stays uncounted: a second-level
                // paragraph opening a list can read "1.1", and the first top-level one after it
                // still takes 1.
                const int value = list->counts[std::size_t(n)].value_or(named.start);
                shown += formatted(value, level.legal && named.format != QLatin1String("none") ? QStringLiteral("decimal") : named.format);
            }
        } else {
            shown += c;
        }
    }
    // Otherwise a text that came out blank would show its suffix alone.
    if (shown.trimmed().isEmpty())
        return {{}, false, index};
    return {shown.endsWith(u' ') ? shown : shown + level.suffix, false, index};
}

QString DocxNumbering::formatted(int value, const QString &format)
{
    if (format == QLatin1String("none"))
        return {};
    if (format == QLatin1String("lowerRoman"))
        return value > 0 && value < 4000 ? roman(value) : QString::number(value);
    if (format == QLatin1String("upperRoman"))
        return value > 0 && value < 4000 ? roman(value).toUpper() : QString::number(value);
    if (format == QLatin1String("lowerLetter"))
        return letters(value);
    if (format == QLatin1String("upperLetter"))
        return letters(value).toUpper();
    if (format == QLatin1String("decimalZero"))
        return value < 10 && value >= 0 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
    if (format == QLatin1String("ordinal"))
        return QString::number(value) + ordinalSuffix(value);
    // A count of 0 falls through to digits, as ordinalWords would make "zeroth" of it.
    if ((format == QLatin1String("cardinalText") || format == QLatin1String("ordinalText")) && value > 0)
        return capitalised(format == QLatin1String("cardinalText") ? cardinalWords(value) : ordinalWords(value));
    return QString::number(value);   // decimal, and the forms we do not spell out
}

} // namespace brevadine::importer
