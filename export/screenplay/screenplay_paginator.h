// export/screenplay/screenplay_paginator.h: how many pages a script fills in the usual
// monospaced layout: 55 lines a page, 10 characters to the inch, a fixed column per element
// type, a blank line between elements, headings and cues kept with what follows, and a long
// speech split across pages with its speaker's cue repeated on the next. The editor's page
// count, the export preflight, the beat board and the server's stored count all come from here.
#pragma once

#include "export/screenplay/script_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevadine::screenplay {

struct PageFragment
{
    // On a page that ends by splitting a speech, the cue of that speech; on the page that
    // continues it, the cue carried onto it; otherwise absent.
    std::optional<QString> continuedCharacter;
    // What the page holds, in order: the carried cue first, a split block's part as a copy
    // holding the lines that fit.
    QList<ScriptBlock> blocks;

    friend bool operator==(const PageFragment &, const PageFragment &) = default;
};

class ScreenplayPaginator
{
public:
    static constexpr int kLinesPerPage = 55;

    // Never empty: a script without blocks fills one page. Every page takes at least part of a
    // block, so any script ends.
    [[nodiscard]] static QList<PageFragment> paginate(const ScriptDocument &document);
    [[nodiscard]] static int pageCount(const ScriptDocument &document) { return int(paginate(document).size()); }

    [[nodiscard]] static double widthInches(ScriptElementType type);
    [[nodiscard]] static int charsPerLine(ScriptElementType type);
    // Words wrapped whole unless longer than a line; never empty.
    [[nodiscard]] static QStringList wrapText(const QString &text, int width);
    [[nodiscard]] static bool keepsWithNext(ScriptElementType type);
};

} // namespace brevadine::screenplay
