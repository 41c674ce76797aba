// import/text/delta_ops.cpp
#include "import/text/delta_ops.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace brevadine::importer {

QString deltaJson(const std::vector<InsertOp> &ops)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const InsertOp &op : ops) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["insert"] = op.text.toStdString();
        if (op.style.any() || !op.footnote.isEmpty() || !op.list.isEmpty()) {
            nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
            if (op.style.bold)
                attributes["bold"] = true;
            if (op.style.italic)
                attributes["italic"] = true;
            if (op.style.underline)
                attributes["underline"] = true;
            if (op.style.strike)
                attributes["strike"] = true;
            if (!op.footnote.isEmpty())
                attributes["footnote"] = op.footnote.toStdString();
            if (!op.list.isEmpty())
                attributes["list"] = op.list.toStdString();
            if (!op.list.isEmpty() && op.indent > 0)
                attributes["indent"] = op.indent;
            item["attributes"] = std::move(attributes);
        }
        list.push_back(std::move(item));
    }
    return QString::fromStdString(list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

InsertOp footnoteMark(const QString &note)
{
    return {QStringLiteral("*"), {}, note.trimmed()};
}

QString emptyDeltaJson()
{
    return QStringLiteral(R"([{"insert":"\n"}])");
}

std::vector<QString> textInserts(const QString &json, bool *ok)
{
    std::vector<QString> texts;
    const nlohmann::json list = nlohmann::json::parse(json.toStdString(), nullptr, false);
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
    for (const QString &text : textInserts(json))
        joined += QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    joined = joined.trimmed();
    return joined.isEmpty() ? 0 : countWords(joined);
}

int deltaCharCount(const QString &json)
{
    int count = 0;
    for (const QString &text : textInserts(json))
        count += int(text.size() - text.count(QLatin1Char('\n')));
    return count;
}

} // namespace brevadine::importer
