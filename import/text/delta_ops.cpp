// import/text/delta_ops.cpp
#include "import/text/delta_ops.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

namespace brevadine::importer {

namespace {

// A JSON string as the compact writer puts it: the two-letter escapes, \u00xx for the other
// control characters, everything else as it is; a lone surrogate becomes "?", as Qt writes it in
// UTF-8.
void appendDeltaString(QString &out, const QString &text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += u'"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        // Each escape ends in continue, which goes on with the next character of the loop. Only
        // characters without a two-letter escape reach the tests below the switch.
        switch (c) {
        case u'"': out += QLatin1String("\\\""); continue;
        case u'\\': out += QLatin1String("\\\\"); continue;
        case u'\b': out += QLatin1String("\\b"); continue;
        case u'\f': out += QLatin1String("\\f"); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        default: break;
        }
        if (c < 0x20) {
            out += QLatin1String("\\u00");
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 0xf]);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // Both halves of a valid pair are copied in one turn. The ++i steps past the low half;
            // without it the next turn would meet that half alone and write "?" after the pair.
            out += text[i];
            out += text[++i];
        } else if (QChar::isSurrogate(c)) {
            out += u'?';
        } else {
            out += text[i];
        }
    }
    out += u'"';
}

} // namespace

// Written straight into the text: a book's thousands of scenes are not built as JSON values first.
QString deltaJson(const std::vector<InsertOp> &ops)
{
    QString out;
    // An estimate to save regrowing: 2 for the brackets, and 16 per operation for the 13
    // characters of {"insert":""} and a comma, with two to spare. Attributes and escapes are not
    // counted, so the string may still grow past it.
    qsizetype size = 2;
    for (const InsertOp &op : ops)
        size += op.text.size() + 16;
    out.reserve(size);
    out += u'[';
    for (const InsertOp &op : ops) {
        // Before the first operation the text holds only "[", so a length above 1 means that
        // another one stands in front.
        if (out.size() > 1)
            out += u',';
        out += QLatin1String("{\"insert\":");
        appendDeltaString(out, op.text);
        // An indent alone does not open the object, because it is written only together with a
        // list. So an "attributes" object always has at least one key.
        if (op.style.any() || !op.footnote.isEmpty() || !op.list.isEmpty()) {
            out += QLatin1String(",\"attributes\":{");
            bool first = true;
            // Writes the comma, when one is due, and the quoted name with its colon; the caller
            // appends the value right after. All keys must go through here, or the commas go
            // wrong.
            const auto key = [&](QLatin1String name) {
                if (!first)
                    out += u',';
                first = false;
                out += u'"';
                out += name;
                out += QLatin1String("\":");
            };
            // Written in this order, which stored scenes and the table test pin.
            static constexpr std::pair<const char *, bool InlineStyle::*> kFlags[] = {
                {"bold", &InlineStyle::bold},
                {"italic", &InlineStyle::italic},
                {"underline", &InlineStyle::underline},
                {"strike", &InlineStyle::strike},
            };
            // Only flags that are set are written: bold and strike give "bold":true,"strike":true,
            // and a false flag leaves no key.
            for (const auto &[name, flag] : kFlags)
                if (op.style.*flag) {
                    key(QLatin1String(name));
                    out += QLatin1String("true");
                }
            if (!op.footnote.isEmpty()) {
                key(QLatin1String("footnote"));
                appendDeltaString(out, op.footnote);
            }
            if (!op.list.isEmpty()) {
                key(QLatin1String("list"));
                appendDeltaString(out, op.list);
            }
            // Level 0 is expressed by leaving the key out, so a first-level item carries "list"
            // alone.
            if (!op.list.isEmpty() && op.indent > 0) {
                key(QLatin1String("indent"));
                out += QString::number(op.indent);
            }
            out += u'}';
        }
        out += u'}';
    }
    out += u']';
    return out;
}

InsertOp footnoteMark(const QString &note)
{
    // Filled by position as text, style and footnote, so the order of the fields in InsertOp
    // matters here. A note of white space alone trims to empty, and deltaJson then writes a plain
    // "*" without attributes.
    return {QStringLiteral("*"), {}, note.trimmed()};
}

QString emptyDeltaJson()
{
    // The same text deltaJson gives for one unstyled "\n". In the raw literal the backslash and
    // the n stay two characters, which is the JSON escape for the line end.
    return QStringLiteral(R"([{"insert":"\n"}])");
}

std::vector<QString> textInserts(const QString &json, bool *ok)
{
    std::vector<QString> texts;
    // With exceptions turned off, malformed JSON gives a discarded value, which is no array. It
    // therefore leaves by the same path as valid JSON of another kind.
    const nlohmann::json list = nlohmann::json::parse(json.toStdString(), nullptr, false);
    // Tells an unreadable text from an empty list, since both return no texts.
    if (ok)
        *ok = list.is_array();
    if (!list.is_array())
        return texts;
    for (const nlohmann::json &op : list) {
        if (!op.is_object())
            continue;
        const auto insert = op.find("insert");
        if (insert != op.end() && insert->is_string())
            texts.push_back(QString::fromStdString(insert->get<std::string>()));
    }
    return texts;
}

int countWords(const QString &text)
{
    // A word starts where white space ends; no list of pieces is made, a book's text is long.
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        // Adds 1 only on the step from white space into a word: "ab  cd" counts at "a" and at "c",
        // so 2.
        words += !space && !inWord;
        inWord = !space;
    }
    return words;
}

qsizetype countNonSpace(const QString &text)
{
    return std::ranges::count_if(text, [](QChar c) { return !c.isSpace(); });
}

int deltaWordCount(const QString &json)
{
    QString joined;
    // Nothing is put between the inserts, so a word whose formatting changes midway, as "wo" then
    // "rd", counts once. A line end still parts words, because it has become a space.
    for (const QString &text : textInserts(json))
        joined += QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    joined = joined.trimmed();
    return joined.isEmpty() ? 0 : countWords(joined);
}

int deltaCharCount(const QString &json)
{
    int count = 0;
    // Only "\n" is taken off, other white space counts: "a b\n" gives 3. A character outside the
    // basic plane, such as an emoji, gives 2.
    for (const QString &text : textInserts(json))
        count += int(text.size() - text.count(QLatin1Char('\n')));
    return count;
}

} // namespace brevadine::importer
