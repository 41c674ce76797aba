// tests/richtext/richtext_test_support.h: Deltas written as JSON in tests and in failure messages.
#pragma once

#include "richtext/document/document.h"
#include "richtext/document/node.h"
#include "richtext/document/stored_format.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <ostream>
#include <string>

namespace brevadine::richtext {

// GoogleTest prints a Delta as its JSON, so a failing comparison shows the operations.
inline void PrintTo(const Delta &delta, std::ostream *out)
{
    *out << common::writeJson(deltaToJson(delta));
}

inline void PrintTo(const Style &style, std::ostream *out)
{
    *out << style.toString().toStdString();
}

inline void PrintTo(const HistoryChanged &changed, std::ostream *out)
{
    *out << "{changed " << changed.changed << ", offset " << changed.offset << "}";
}

} // namespace brevadine::richtext

namespace richtext_test {

using namespace brevadine::richtext;

namespace {
using testing_support::PrintTo;
} // namespace

// Any Delta from JSON text, changes included.
inline Delta delta(const char *json)
{
    return deltaFromJson(brevadine::common::parseJson(json));
}

inline std::string json(const Delta &delta)
{
    return brevadine::common::writeJson(deltaToJson(delta));
}

inline Style styleOf(const char *attributesJson)
{
    return Style::fromJson(AttributeMap::fromJson(brevadine::common::parseJson(attributesJson)));
}

inline std::string jsonOf(const Style &style)
{
    return brevadine::common::writeJson(style.toJson().toJson());
}

// Names a case table's rows after their name field in test listings.
inline constexpr auto rowName = [](const auto &info) { return std::string(info.param.name); };

// A stored document loaded into a tree.
inline std::unique_ptr<Root> tree(const char *storedJson)
{
    return Root::fromDelta(readStoredDelta(std::string_view(storedJson)));
}

// A stored document opened as a Document; the clock is its history's.
inline Document document(const char *storedJson, History::Clock clock = History::systemClock())
{
    return Document::fromJson(brevadine::common::parseJson(storedJson), std::move(clock));
}

// Where a document's tree, its operation list and its plain text disagree, or a text leaf is
// empty; empty when they agree.
inline std::string treeFault(const Document &document)
{
    if (document.root().toDelta() != document.toDelta())
        return "tree " + json(document.root().toDelta()) + " differs from operations " + json(document.toDelta());
    // Read once, the document's plain text follows each change on its own.
    if (document.toPlainText() != document.root().toPlainText())
        return "plain text \"" + document.toPlainText().toStdString() + "\" differs from the tree's \"" +
               document.root().toPlainText().toStdString() + "\"";
    for (const Line *line = document.queryChild(0).line; line != nullptr; line = line->nextLine()) {
        for (const Node *leaf = line->first(); leaf != nullptr; leaf = leaf->next()) {
            if (leaf->length() == 0)
                return "empty leaf in " + line->toString().toStdString();
        }
    }
    const Delta operations = document.toDelta();
    if (operations.isEmpty() || !operations.at(operations.size() - 1).text().endsWith(QLatin1Char('\n')))
        return "the document does not end in a newline: " + json(operations);
    return {};
}

} // namespace richtext_test
