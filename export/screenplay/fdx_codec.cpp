// export/screenplay/fdx_codec.cpp
#include "export/screenplay/fdx_codec.h"

#include "export/screenplay/script_xml.h"
#include "export/screenplay/text_slab.h"
#include "export/text/xml_text.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>

#include <cstring>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>
#include <sstream>
#include <string_view>

namespace brevadine::screenplay {

namespace {

using Type = ScriptElementType;
using exporter::escapeXml;
using exporter::XmlQuotes;

struct FdxName
{
    std::string_view name;
    Type type;
};

constexpr std::array<FdxName, 11> kRead{{
    {"Scene Heading", Type::sceneHeading},
    {"Action", Type::action},
    {"Character", Type::character},
    {"Dialogue", Type::dialogue},
    {"Parenthetical", Type::parenthetical},
    {"Transition", Type::transition},
    {"Shot", Type::shot},
    {"Centered", Type::centeredText},
    {"Act", Type::act},
    {"Stage Direction", Type::stageDirection},
    {"Song", Type::songLyric},
}};

// Whether the zero-terminated `name` is `want`: compared here, without a call to strcmp for each
// of the few names a paragraph is told by.
bool sameName(const char *name, std::string_view want)
{
    for (const char c : want)
        if (*name++ != c)
            return false;   // a shorter name ends in its zero, which no letter matches
    return *name == '\0';
}

bool named(const pugi::xml_node &element, std::string_view name) { return sameName(element.name(), name); }

std::optional<Type> typeFor(const char *name)
{
    for (const FdxName &entry : kRead)
        if (sameName(name, entry.name))
            return entry.type;
    return std::nullopt;
}

// A paragraph's text (of every "Text" element inside, at any depth, in document order) and
// whether it holds more than its Text runs, such as a group of paragraphs.
struct ParagraphContent
{
    QString text;
    bool holdsMore = false;
};

// The texts that a script repeats word for word: a character's name at each of their cues, a
// transition. Each is converted once and shared by every block that holds it, so a file of
// thousands of cues makes a handful of texts, not one for each cue.
class SharedTexts
{
public:
    QString of(const char *run)
    {
        const QByteArrayView bytes(run);
        if (bytes.size() > kLongest)
            return QString::fromUtf8(bytes);
        if (const auto known = m_texts.constFind(bytes); known != m_texts.constEnd())
            return *known;
        QString text = bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
        if (m_texts.size() < kKept)
            m_texts.insert(bytes, text);   // the bytes stay in the parsed document while it reads
        return text;
    }

private:
    static constexpr qsizetype kLongest = 64;
    static constexpr qsizetype kKept = 1024;
    QHash<QByteArrayView, QString> m_texts;
};

// `shared`: where the paragraph's text is one of those a script repeats, else none.
ParagraphContent paragraphContent(const pugi::xml_node &paragraph, SharedTexts *shared = nullptr)
{
    // The usual paragraph holds one Text of one run, read as the Text's value, and nothing else.
    // Only elements have names here (instructions and declarations are not read), and an absent
    // node has an empty one: the name alone tells a Text.
    const pugi::xml_node first = paragraph.first_child();
    if (named(first, "Text") && !first.next_sibling() && !first.first_child()) {
        const char *run = first.value();
        if (shared)
            return {shared->of(run), false};
        return {*run ? QString::fromUtf8(run) : QString(), false};
    }
    ParagraphContent content;
    forEachElement(paragraph, [&](const pugi::xml_node &element) {
        if (!named(element, "Text"))
            return true;
        content.text += innerText(element);
        return false;   // a Text inside a Text is in it already
    });
    for (pugi::xml_node child = first; child && !content.holdsMore; child = child.next_sibling())
        content.holdsMore = child.type() == pugi::node_element && !named(child, "Text");
    return content;
}

// A paragraph's attributes, read in one pass: its type, its number, and {"fdxAttributes": {...}}
// with the others by their local names (null when there are none, as for most paragraphs).
struct ParagraphAttributes
{
    const char *style = "Action";
    const char *number = nullptr;
    common::Json metadata;
};

ParagraphAttributes paragraphAttributes(const pugi::xml_node &paragraph)
{
    ParagraphAttributes read;
    for (pugi::xml_attribute attribute = paragraph.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const char *name = attribute.name();
        if (sameName(name, "Type")) {
            read.style = attribute.value();
        } else if (sameName(name, "Number")) {
            read.number = attribute.value();
        } else {
            const char *colon = std::strchr(name, ':');
            read.metadata["fdxAttributes"][colon ? colon + 1 : name] = attribute.value();
        }
    }
    return read;
}

// Digits alone, without a leading zero ("07" is another id than "7"), below a bound that keeps
// the bits of TakenIds small whatever number a file names.
constexpr size_t kSmallNumberBound = size_t(1) << 22;
constexpr qsizetype kSmallNumberDigits = 7;

template<typename Char>
std::optional<size_t> smallNumber(const Char *digits, qsizetype length)
{
    if (length == 0 || length > kSmallNumberDigits || (length > 1 && digits[0] == Char('0')))
        return std::nullopt;
    size_t value = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (digits[i] < Char('0') || digits[i] > Char('9'))
            return std::nullopt;
        value = value * 10 + size_t(digits[i] - Char('0'));
    }
    return value < kSmallNumberBound ? std::optional(value) : std::nullopt;
}

std::optional<size_t> smallNumber(const QString &id) { return smallNumber(reinterpret_cast<const char16_t *>(id.constData()), id.size()); }

// The ids a script's blocks took. Most are small numbers (the paragraphs' own, or counted): those
// are kept as bits, so that a file of ten thousand paragraphs does not hash ten thousand texts.
class TakenIds
{
public:

    // False when it was there already.
    bool insert(const QString &id)
    {
        if (const std::optional<size_t> number = smallNumber(id))
            return insertNumber(*number);
        const qsizetype before = m_others.size();
        m_others.insert(id);
        return m_others.size() > before;
    }
    bool insertNumber(size_t number)
    {
        if (number >= m_numbers.size())
            m_numbers.resize(std::max(number + 1, m_numbers.size() * 2));
        if (m_numbers[number])
            return false;
        m_numbers[number] = true;
        return true;
    }
    [[nodiscard]] bool contains(const QString &id) const
    {
        if (const std::optional<size_t> number = smallNumber(id))
            return *number < m_numbers.size() && m_numbers[*number];
        return m_others.contains(id);
    }

private:
    std::vector<bool> m_numbers;
    QSet<QString> m_others;
};

// Takes `id` into `taken`, or the first of id-2, id-3... that is free; one lookup when it is.
QString takeUnique(const QString &id, TakenIds &taken)
{
    if (taken.insert(id))
        return id;
    QString candidate;
    for (int n = 2;; ++n) {
        candidate = id + u'-' + QString::number(n);
        if (!taken.contains(candidate))
            break;
    }
    taken.insert(candidate);
    return candidate;
}

// The id of a paragraph with a "Number": a small free number is taken as it stands, cut from the
// slab without making a text of it first to look it up.
QString takeNumbered(const char *number, TakenIds &taken, TextSlab &slab)
{
    const qsizetype length = qsizetype(std::strlen(number));
    if (length <= kSmallNumberDigits)
        if (const std::optional<size_t> small = smallNumber(number, length); small && taken.insertNumber(*small))
            return slab.cut({number, size_t(length)});
    return takeUnique(QString::fromUtf8(number, length), taken);
}

// The id of a paragraph without one: the count of such paragraphs, unless a Number took it.
QString takeCounted(int counter, TakenIds &taken, TextSlab &slab)
{
    if (size_t(counter) < kSmallNumberBound && taken.insertNumber(size_t(counter))) {
        std::array<char, 16> digits;
        const char *end = std::to_chars(digits.data(), digits.data() + digits.size(), counter).ptr;
        return slab.cut({digits.data(), size_t(end - digits.data())});
    }
    return takeUnique(QString::number(counter), taken);
}

struct Written
{
    const char *name;
    bool general = false;
    bool song = false;
};

Written writtenType(Type type, ScriptFormatProfile profile)
{
    const bool stage = profile == ScriptFormatProfile::stage;
    switch (type) {
    case Type::sceneHeading:
        return stage ? Written{"General", true} : Written{"Scene Heading"};
    case Type::action:
        return stage ? Written{"General", true} : Written{"Action"};
    case Type::character:
        return {"Character"};
    case Type::dialogue:
        return {"Dialogue"};
    case Type::parenthetical:
        return stage ? Written{"General", true} : Written{"Parenthetical"};
    case Type::transition:
        return {"Transition"};
    case Type::shot:
        return stage ? Written{"General", true} : Written{"Shot"};
    case Type::centeredText:
        return stage ? Written{"General", true} : Written{"Centered"};
    case Type::act:
        return stage ? Written{"Act"} : Written{"General", true};
    case Type::scene:
        return stage ? Written{"Scene Heading"} : Written{"General", true};
    case Type::stageDirection:
        return stage ? Written{"Stage Direction"} : Written{"General", true};
    case Type::songLyric:
        return stage ? Written{"Song", false, true} : Written{"General", true};
    }
    return {"General", true};
}

// Letters, digits and "-", "_", "." after a first letter or "_": a name any reader takes.
bool isXmlName(const QString &name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'))
            return false;
    return true;
}

using TitleField = std::optional<QString> ScreenplayTitlePageData::*;

struct TitleParagraph
{
    const char *type;
    const char *alignment;
    TitleField field;
};

constexpr std::array<TitleParagraph, 5> kTitleParagraphs{{
    {"Title", "Center", &ScreenplayTitlePageData::title},
    {"Credit", "Center", &ScreenplayTitlePageData::credit},
    {"Contact", "Left", &ScreenplayTitlePageData::contact},
    {"Draft Date", "Right", &ScreenplayTitlePageData::draftDate},
    {"Revision", "Right", &ScreenplayTitlePageData::revisionLabel},
}};

void appendLine(std::optional<QString> &field, const QString &line)
{
    field = field ? *field + u'\n' + line : line;
}

QString attributeValueText(const common::Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(common::writeJson(value));
}

} // namespace

FdxImportReview FdxCodec::decodeWithReview(const QByteArray &xml)
{
    pugi::xml_document document;
    parseScriptXml(xml, document, ScriptXmlText::embedded);
    FdxImportReview review;
    // About one paragraph per 100 bytes of markup: reserving for a few more costs less than growing.
    const qsizetype expected = qsizetype(xml.size() / 64);
    TakenIds taken;   // most files have numbers alone: no room is made for texts until one comes
    review.document.blocks.reserve(expected);
    SharedTexts shared;
    TextSlab ids;   // a file of ten thousand paragraphs takes a few blocks for their ids, not ten thousand
    int counter = 0;
    bool stage = false;
    // Every "Paragraph" in document order, the title page's and those in groups included.
    forEachElement(document, [&](const pugi::xml_node &paragraph) {
        if (!named(paragraph, "Paragraph"))
            return !named(paragraph, "TitlePage");   // the title page is read by titlePageOf
        ParagraphAttributes read = paragraphAttributes(paragraph);
        const char *style = read.style;
        QString id = read.number ? takeNumbered(read.number, taken, ids) : takeCounted(++counter, taken, ids);
        const std::optional<Type> type = typeFor(style);
        const bool repeated = type && (*type == Type::character || *type == Type::transition);
        ParagraphContent content = paragraphContent(paragraph, repeated ? &shared : nullptr);
        if (type) {
            if (*type == Type::act || *type == Type::stageDirection || *type == Type::songLyric)
                stage = true;
            // Filled where it lies in the list: no block is made to be moved there.
            ScriptBlock &block = review.document.blocks.emplaceBack();
            block.id = std::move(id);
            block.type = *type;
            block.text = std::move(content.text);
            if (!read.metadata.is_null())
                block.metadata = ScriptMetadata(std::move(read.metadata));
            return content.holdsMore;
        }
        common::Json unresolved = common::Json::object();
        unresolved["fdxStyle"] = style;
        if (read.metadata.is_object())
            for (auto entry = read.metadata.begin(); entry != read.metadata.end(); ++entry)
                unresolved[entry.key()] = entry.value();
        review.document.blocks.push_back(ScriptBlock{id, Type::action, content.text, ScriptMetadata(std::move(unresolved))});
        review.unresolved.push_back(FdxUnresolvedParagraph{QString::fromUtf8(style), content.text, id});
        return content.holdsMore;
    });
    review.document.profile = stage ? ScriptFormatProfile::stage : ScriptFormatProfile::screen;
    return review;
}

ScreenplayTitlePageData FdxCodec::titlePageOf(const QByteArray &xml)
{
    pugi::xml_document document;
    parseScriptXml(xml, document, ScriptXmlText::embedded);
    ScreenplayTitlePageData typed;
    ScreenplayTitlePageData placed;
    forEachElement(document.child("FinalDraft").child("TitlePage"), [&](const pugi::xml_node &paragraph) {
        if (!named(paragraph, "Paragraph"))
            return true;
        const QString text = paragraphContent(paragraph).text.trimmed();
        if (text.isEmpty())
            return false;   // the blank lines that space the page out
        const char *type = paragraph.attribute("Type").value();
        for (const TitleParagraph &each : kTitleParagraphs)
            if (std::strcmp(type, each.type) == 0) {
                appendLine(typed.*each.field, text);
                return false;
            }
        const QString alignment = QString::fromUtf8(paragraph.attribute("Alignment").value());
        if (alignment == u"Center")
            appendLine(placed.title ? placed.credit : placed.title, text);
        else if (alignment == u"Right")
            appendLine(placed.draftDate, text);
        else
            appendLine(placed.contact, text);
        return false;
    });
    for (const TitleParagraph &each : kTitleParagraphs)
        if (!(typed.*each.field))
            typed.*each.field = placed.*each.field;
    return typed;
}

QString FdxCodec::titledAs(const QString &xml, const QString &title)
{
    const QByteArray bytes = xml.toUtf8();
    if (title.trimmed().isEmpty() || titlePageOf(bytes).title)
        return xml;
    pugi::xml_document document;
    parseScriptXml(bytes, document);
    pugi::xml_node root = document.child("FinalDraft");
    if (!root)
        return xml;
    pugi::xml_node page = root.child("TitlePage");
    if (!page)
        page = root.prepend_child("TitlePage");
    pugi::xml_node content = page.child("Content");
    if (!content)
        content = page.append_child("Content");
    pugi::xml_node paragraph = content.prepend_child("Paragraph");
    paragraph.append_attribute("Type") = "Title";
    paragraph.append_attribute("Alignment") = "Center";
    paragraph.append_child("Text").append_child(pugi::node_pcdata).set_value(title.trimmed().toStdString().c_str());
    std::ostringstream written;
    document.save(written, "  ", pugi::format_default, pugi::encoding_utf8);
    return QString::fromStdString(written.str());
}

FdxExportResult FdxCodec::encodeWithWarnings(const ScriptDocument &document, const ScreenplayTitlePageData &titlePage)
{
    FdxExportResult result;
    QString &xml = result.xml;
    const auto text = [](const QString &value) { return escapeXml(value, XmlQuotes::keep); };
    const auto attribute = [](const QString &value) { return escapeXml(value, XmlQuotes::escape); };
    xml += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<FinalDraft DocumentType=\"Script\" Template=\"No\" Version=\"1.0\">\n"
                          "  <TitlePage>\n");
    // One paragraph a line, as the page shows it.
    QString page;
    for (const TitleParagraph &each : kTitleParagraphs)
        for (const QString &line : (titlePage.*each.field).value_or(QString()).split(u'\n'))
            if (!line.trimmed().isEmpty())
                page += QStringLiteral("      <Paragraph Type=\"") + QLatin1StringView(each.type) + QStringLiteral("\" Alignment=\"")
                    + QLatin1StringView(each.alignment) + QStringLiteral("\">\n        <Text>") + text(line.trimmed())
                    + QStringLiteral("</Text>\n      </Paragraph>\n");
    xml += page.isEmpty() ? QStringLiteral("    <Content />\n") : QStringLiteral("    <Content>\n") + page + QStringLiteral("    </Content>\n");
    xml += QStringLiteral("  </TitlePage>\n");
    if (document.blocks.isEmpty())
        xml += QStringLiteral("  <Content />\n");
    else
        xml += QStringLiteral("  <Content>\n");
    for (const ScriptBlock &block : document.blocks) {
        const Written written = writtenType(block.type, document.profile);
        xml += QStringLiteral("    <Paragraph Type=\"") + QLatin1StringView(written.name) + QStringLiteral("\" Number=\"")
            + attribute(block.id) + u'"';
        const auto extra = block.metadata.json().find("fdxAttributes");
        if (extra != block.metadata.json().end() && extra->is_object())
            for (auto entry = extra->begin(); entry != extra->end(); ++entry) {
                const std::string &key = entry.key();
                if (key.empty() || entry.value().is_null() || key == "Type" || key == "Number")
                    continue;
                // A name XML cannot hold would make the whole file unreadable.
                const QString name = QString::fromStdString(key);
                if (!isXmlName(name))
                    continue;
                xml += u' ' + name + QStringLiteral("=\"") + attribute(attributeValueText(entry.value())) + u'"';
            }
        xml += QStringLiteral(">\n      <Text>") + text(block.text) + QStringLiteral("</Text>\n    </Paragraph>\n");
        if (written.general)
            result.warnings.push_back({elementTypeName(block.type) + QStringLiteral(" has no direct Final Draft paragraph in the ")
                                       + profileName(document.profile) + QStringLiteral(" profile and is exported as General text.")});
        else if (written.song)
            result.warnings.push_back({QStringLiteral("song/lyric formatting cannot be represented losslessly in Final Draft; "
                                                      "the text is retained as a Song paragraph.")});
    }
    if (!document.blocks.isEmpty())
        xml += QStringLiteral("  </Content>\n");
    xml += QStringLiteral("</FinalDraft>\n");
    return result;
}

} // namespace brevadine::screenplay
