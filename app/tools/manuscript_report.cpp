// app/tools/manuscript_report.cpp
#include "app/tools/manuscript_report.h"

#include "common/json_text.h"

#include <stdexcept>

namespace brevadine::app {

using common::Json;

namespace {

// A value of the wrong kind under a known key: the answer is shown whole instead.
struct WrongKind : std::runtime_error
{
    // Thrown by textOf and listOf and caught in parse, so a single mismatched key gives up the
    // whole object, including the keys already read.
    WrongKind() : std::runtime_error("wrong kind of value") {}
};

// A missing key and a null both read as empty text, while a number or a list under the key throws.
QString textOf(const Json &object, const char *key)
{
    const auto at = object.find(key);
    if (at == object.end() || at->is_null())
        return {};
    if (!at->is_string())
        throw WrongKind();
    return QString::fromStdString(at->get<std::string>());
}

// The pointer leads into the given object and holds only while that object lives. Null means there
// is nothing to read, which callers treat as an empty list.
const Json *listOf(const Json &object, const char *key)
{
    const auto at = object.find(key);
    if (at == object.end() || at->is_null())
        return nullptr;
    if (!at->is_array())
        throw WrongKind();
    return &*at;
}

// Numbers and other values as their JSON text; nulls and blank texts dropped, kept ones untrimmed.
QStringList itemsOf(const Json &object, const char *key)
{
    QStringList items;
    const Json *list = listOf(object, key);
    if (!list)
        return items;
    for (const Json &item : *list) {
        if (item.is_null())
            continue;
        const QString text = QString::fromStdString(item.is_string() ? item.get<std::string>() : common::writeJson(item));
        if (!text.trimmed().isEmpty())
            items << text;
    }
    return items;
}

ManuscriptReport reportFrom(const Json &object)
{
    ManuscriptReport report;
    report.summary = textOf(object, "summary");
    report.strengths = itemsOf(object, "strengths");
    report.concerns = itemsOf(object, "concerns");
    if (const Json *sections = listOf(object, "sections"))
        for (const Json &item : *sections) {
            // A stray entry is skipped here, whereas a wrong kind of title or assessment inside a
            // section still throws.
            if (!item.is_object())
                continue;
            // Only a missing or null title becomes "Notes"; an empty title text stays empty.
            const auto title = item.find("title");
            ReportSection section{.title = title == item.end() || title->is_null() ? QStringLiteral("Notes") : textOf(item, "title"),
                                  .assessment = textOf(item, "assessment")};
            // A section without an assessment is dropped even when it has a title.
            if (!section.assessment.isEmpty())
                report.sections.push_back(std::move(section));
        }
    report.nextSteps = itemsOf(object, "nextSteps");
    return report;
}

} // namespace

ManuscriptReport ManuscriptReport::parse(const QString &answer)
{
    // For the answer: Sure {"summary":"ok"} done, first is 5 and last is 20, so the 16 characters
    // of the object are cut out and the prose on both sides is left behind.
    const qsizetype first = answer.indexOf(u'{');
    const qsizetype last = answer.lastIndexOf(u'}');
    if (first >= 0 && last > first) {
        try {
            const Json object = common::parseJson(escapeJsonStringControlChars(answer.mid(first, last - first + 1)).toStdString());
            if (object.is_object())
                return reportFrom(object);
        } catch (const std::exception &) {
            // Malformed or of the wrong shape: the answer is the summary.
        }
    }
    ManuscriptReport whole;
    whole.summary = answer.trimmed();
    return whole;
}

QString escapeJsonStringControlChars(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    // Walks UTF-16 units; both halves of a surrogate pair lie above 32 and are copied unchanged.
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        if (!inString) {
            out += unit;
            inString = c == u'"';
        } else if (escaped) {
            // The unit after a backslash is copied unread, so an escaped quote does not end the
            // string.
            out += unit;
            escaped = false;
        } else if (c == u'\\') {
            out += unit;
            escaped = true;
        } else if (c == u'"') {
            out += unit;
            inString = false;
        } else if (c < 32) {
            switch (c) {
            case 8: out += QStringLiteral("\\b"); break;
            case 9: out += QStringLiteral("\\t"); break;
            case 10: out += QStringLiteral("\\n"); break;
            case 12: out += QStringLiteral("\\f"); break;
            case 13: out += QStringLiteral("\\r"); break;
            default: out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
            }
        } else {
            out += unit;
        }
    }
    return out;
}

} // namespace brevadine::app
