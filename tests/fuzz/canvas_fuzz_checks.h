// tests/fuzz/canvas_fuzz_checks.h: what the fuzzers of the stored canvas formats check of one
// input: the editor's reader refuses it with its own errors or accepts it; what it accepts writes
// a text that reads back to the same text; and the project export's reader accepts exactly the
// same inputs, with the same number of items.
#pragma once

#include "common/json_fields.h"
#include "common/json_text.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace canvas_fuzz {

[[noreturn]] inline void fault(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// Content: the editor's document; Exported: the export's view; count: items of either, as pairs.
template<typename Content, typename Exported, typename Count, typename ExportCount>
void checkText(const QString &text, Count count, ExportCount exportCount)
{
    std::optional<Content> read;
    try {
        read = Content::deserialize(text);
    } catch (const brevadine::common::JsonTextError &) {
    } catch (const brevadine::common::JsonFieldError &) {
    } catch (const std::exception &error) {
        fault("the reader threw something else", error.what());
    }
    const Exported exported = Exported::deserialize(text);
    if (!read) {
        if (exportCount(exported) != std::pair<size_t, size_t>(0, 0))
            fault("the export read a text the editor refuses", text.toStdString());
        return;
    }
    if (count(*read) != exportCount(exported))
        fault("the export read other items than the editor", text.toStdString());
    QString written;
    try {
        written = read->serialize();
    } catch (const std::exception &error) {
        fault("an accepted document cannot be written", error.what());
    }
    try {
        if (Content::deserialize(written).serialize() != written)
            fault("a written text does not read back to itself", written.toStdString());
    } catch (const std::exception &error) {
        fault("a written text is refused", std::string(error.what()) + "\n" + written.toStdString());
    }
}

} // namespace canvas_fuzz
