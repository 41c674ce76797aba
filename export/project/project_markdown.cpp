// export/project/project_markdown.cpp
#include "export/project/project_markdown.h"

#include "export/errors.h"
#include "export/text/delta_convert.h"

#include "common/json_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brevadine::exporter {
namespace {

// Drops white space of any kind, line breaks included, from the end only. Text of nothing but
// white space becomes empty.
QString trimEnd(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

// The writers end each piece with a blank line without knowing whether another follows; this cuts
// the surplus. "# Title\n\n" becomes "# Title\n".
QString finished(const QString &text)
{
    return trimEnd(text) + u'\n';
}

// Treats a missing, an empty and an all-white-space value alike. Callers dereference the optional
// only after this has returned false.
bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

QString hashes(int level)
{
    return QString(level, u'#');
}

// A missing list gives an empty result, so callers can loop without testing for it. The pointers
// refer into the record, which must outlive them, and equal keys keep their stored order.
template<typename T>
std::vector<const T *> sortedBy(const std::optional<protocol::RecordList<T>> &list, auto key)
{
    std::vector<const T *> items;
    if (list) {
        for (const T &item : *list)
            items.push_back(&item);
    }
    std::ranges::stable_sort(items, {}, [&key](const T *item) { return key(*item); });
    return items;
}

// A leading "[" is not proof enough: "[Night] She waits" is no JSON, so the parser throws and the
// answer is false. Only the outer array is checked here, not what it holds.
bool isDeltaList(const QString &trimmed)
{
    try {
        return common::parseJson(trimmed.toUtf8()).is_array();
    } catch (const common::JsonTextError &) {
        return false;
    }
}

// Chapters get the given heading level and their scenes the next one. The chapters may arrive in
// any order, since they are sorted here.
void writePlotChapters(QString &text, const std::vector<const protocol::PlotChapter *> &chapters, int level)
{
    std::vector<const protocol::PlotChapter *> sorted = chapters;
    std::ranges::stable_sort(sorted, {}, &protocol::PlotChapter::sortOrder);
    for (const protocol::PlotChapter *chapter : sorted) {
        text += hashes(level) + u' ' + chapter->title;
        if (!isBlank(chapter->actLabel))
            text += QStringLiteral(" — ") + *chapter->actLabel;
        text += QLatin1String("\n\n");
        if (!isBlank(chapter->summary))
            text += *chapter->summary + QLatin1String("\n\n");
        for (const protocol::PlotScene *scene : sortedBy(chapter->scenes, [](const protocol::PlotScene &s) { return s.sortOrder; })) {
            text += hashes(level + 1) + u' ' + scene->title + QLatin1String("\n\n");
            // The order of this table is the order of the bullets. It holds pointers to the
            // optionals, which avoids copying the texts and is why the value is dereferenced twice
            // below.
            const std::pair<const char *, const std::optional<QString> *> items[] = {
                {"**POV:** ", &scene->povCharacter}, {"**Beat:** ", &scene->beatTag}, {"**Goal:** ", &scene->goal},
                {"**Conflict:** ", &scene->conflict}, {"**Outcome:** ", &scene->outcome}};
            bool anyBullet = false;
            for (const auto &[label, value] : items) {
                if (isBlank(*value))
                    continue;
                text += QLatin1String("- ") + QLatin1String(label) + **value + u'\n';
                anyBullet = true;
            }
            // The blank line ends the list. Without it Markdown would read the scene summary below
            // as a continuation of the last bullet.
            if (anyBullet)
                text += u'\n';
            if (!isBlank(scene->summary))
                text += *scene->summary + QLatin1String("\n\n");
        }
    }
}

// The chapters of one scope (a plot book, or the plot itself) under its parts: each part's own
// chapters one level deeper, then the chapters in no part. A chapter of another part is left out.
void writePlotScope(QString &text, const std::vector<const protocol::PlotChapter *> &chapters,
                    const std::vector<const protocol::PlotPart *> &parts, int level)
{
    // Without parts in this scope every chapter is written, also one that still carries a part id.
    if (parts.empty()) {
        writePlotChapters(text, chapters, level);
        return;
    }
    std::vector<const protocol::PlotPart *> sortedParts = parts;
    std::ranges::stable_sort(sortedParts, {}, &protocol::PlotPart::sortOrder);
    // A part without chapters keeps its heading.
    for (const protocol::PlotPart *part : sortedParts) {
        text += hashes(level) + QLatin1String(" Part: ") + part->title;
        if (!isBlank(part->subtitle))
            text += QLatin1String(": ") + *part->subtitle;
        text += QLatin1String("\n\n");
        std::vector<const protocol::PlotChapter *> inPart;
        std::ranges::copy_if(chapters, std::back_inserter(inPart),
                             [part](const protocol::PlotChapter *c) { return c->plotPartId == part->id; });
        writePlotChapters(text, inPart, level + 1);
    }
    // These follow the last part at the parts' own heading level, with no heading to introduce
    // them.
    std::vector<const protocol::PlotChapter *> inNoPart;
    std::ranges::copy_if(chapters, std::back_inserter(inNoPart), [](const protocol::PlotChapter *c) { return !c->plotPartId; });
    writePlotChapters(text, inNoPart, level);
}

// Leaves the stored order alone, because writePlotScope and writePlotChapters sort what they are
// given.
template<typename T>
std::vector<const T *> pointers(const std::optional<protocol::RecordList<T>> &list)
{
    std::vector<const T *> items;
    if (list) {
        for (const T &item : *list)
            items.push_back(&item);
    }
    return items;
}

} // namespace

QString storedTextMarkdown(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The cheap tests come first, so ordinary prose is returned without being parsed as JSON.
    if (trimmed.isEmpty() || !trimmed.startsWith(u'[') || !isDeltaList(trimmed))
        return trimmed;
    // An array may still not be a Delta: "[1, 2]" passes isDeltaList. If the converter throws an
    // ExportError, the author's text is kept as it stands instead of being lost.
    try {
        return DeltaConvert::toMarkdown(trimmed);
    } catch (const ExportError &) {
        return trimmed;
    }
}

QString chapterMarkdown(const protocol::Chapter &chapter, const SceneContents &contents)
{
    QString text = QLatin1String("# ") + chapter.title + QLatin1String("\n\n");
    bool first = true;
    for (const protocol::Scene *scene : sortedBy(chapter.scenes, [](const protocol::Scene &s) { return s.sortOrder; })) {
        // A rule stands between scenes and not after the last: three scenes get two. The blank
        // line that ends each scene matters, since Markdown reads "---" directly under a line of
        // text as a heading mark.
        if (!first)
            text += QLatin1String("---\n\n");
        first = false;
        text += QLatin1String("## ") + scene->title + QLatin1String("\n\n");
        // A scene without stored text yields an empty string here and keeps its heading alone.
        const QString body = storedTextMarkdown(contents.value(scene->id));
        if (!body.isEmpty())
            text += body + QLatin1String("\n\n");
    }
    return finished(text);
}

QString worldNodeMarkdown(const protocol::WorldNode &node)
{
    QString text = QLatin1String("# ") + node.name + QLatin1String("\n\n");
    text += QLatin1String("**Type:** ") + protocol::enumName(node.type) + QLatin1String("\n\n");
    const QString notes = storedTextMarkdown(node.notes.value_or(QString()));
    if (!notes.isEmpty())
        text += notes + QLatin1String("\n\n");
    // The table is left out for missing and for empty fields alike, so no header stands without
    // rows.
    if (node.extraFields && !node.extraFields->isEmpty()) {
        text += QLatin1String("## Details\n\n| Field | Value |\n| --- | --- |\n");
        // Keys and values both go through markdownCell: a raw "|" would open another column and a
        // line break would end the row.
        for (const auto &[key, value] : *node.extraFields)
            text += QLatin1String("| ") + markdownCell(key) + QLatin1String(" | ") + markdownCell(value) + QLatin1String(" |\n");
        text += u'\n';
    }
    if (node.tags && !node.tags->empty()) {
        QStringList tags(node.tags->begin(), node.tags->end());
        text += QLatin1String("**Tags:** ") + tags.join(QLatin1String(", ")) + QLatin1String("\n\n");
    }
    return finished(text);
}

QString plotMarkdown(const protocol::Plot &plot)
{
    QString text = QLatin1String("# ") + plot.name + QLatin1String("\n\n");
    if (!isBlank(plot.structureTemplate))
        text += QLatin1String("**Structure:** ") + *plot.structureTemplate + QLatin1String("\n\n");
    if (!isBlank(plot.description))
        text += *plot.description + QLatin1String("\n\n");
    const std::vector<const protocol::PlotPart *> parts = pointers(plot.parts);
    // The plot keeps the parts of all its books in one list, and this picks those of one scope.
    // Two empty optionals compare equal, so nullopt selects the parts that belong to no book.
    const auto partsOf = [&parts](const std::optional<protocol::Uuid> &bookId) {
        std::vector<const protocol::PlotPart *> scoped;
        std::ranges::copy_if(parts, std::back_inserter(scoped), [&bookId](const protocol::PlotPart *p) { return p->plotBookId == bookId; });
        return scoped;
    };
    // The heading shows the stored number and not the position, so books 1 and 3 read "Book 1" and
    // "Book 3".
    const std::vector<const protocol::PlotBook *> books = sortedBy(plot.books, [](const protocol::PlotBook &b) { return b.bookNumber; });
    for (const protocol::PlotBook *book : books) {
        text += QLatin1String("## Book ") + QString::number(book->bookNumber) + QLatin1String(": ") + book->title + QLatin1String("\n\n");
        // At level 3, a book with parts reaches level 5: part 3, chapter 4, scene 5. Markdown has
        // six heading levels, so one is left.
        writePlotScope(text, pointers(book->chapters), partsOf(book->id), 3);
    }
    const std::vector<const protocol::PlotChapter *> chapters = pointers(plot.chapters);
    // Chapters held by the plot itself. Beside books they need a heading of their own and go one
    // level below it; without books they move up to level 2 directly under the title.
    if (!chapters.empty()) {
        if (!books.empty())
            text += QLatin1String("## Chapters\n\n");
        writePlotScope(text, chapters, partsOf(std::nullopt), books.empty() ? 2 : 3);
    }
    return finished(text);
}

QString noteMarkdown(const protocol::Note &note)
{
    QString text = QLatin1String("# ") + note.name + QLatin1String("\n\n");
    const QString body = storedTextMarkdown(note.content.value_or(QString()));
    // No line break is needed here, since finished adds it. An empty note becomes its heading
    // alone.
    if (!body.isEmpty())
        text += body;
    return finished(text);
}

QString markdownCell(const QString &text)
{
    QString cell = text;
    // "a|b", a line break and "c" become "a\|b c" on one line.
    cell.replace(u'|', QLatin1String("\\|"));
    return cell.simplified();
}

} // namespace brevadine::exporter
