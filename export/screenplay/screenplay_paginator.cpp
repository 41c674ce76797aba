// export/screenplay/screenplay_paginator.cpp
#include "export/screenplay/screenplay_paginator.h"


#include <cmath>
#include <vector>

namespace brevadine::screenplay {

namespace {

using Type = ScriptElementType;
constexpr int kPage = ScreenplayPaginator::kLinesPerPage;

// One block still to place, or the part of it not placed yet.
struct Item
{
    ScriptBlock block;
    int lines = 1;
};

struct BuiltPage
{
    std::size_t next = 0;
    bool splitDialogue = false;
    std::optional<QString> continuedCharacter;
    std::optional<ScriptBlock> carry;   // the cue to repeat at the top of the next page
    QList<ScriptBlock> blocks;
};

// Calls `onWord` with each run of non-space characters. Scans the text itself: the page count
// runs over the whole script on every keystroke.
template<typename OnWord>
void forEachWord(QStringView text, OnWord onWord)
{
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        while (at < size && text[at].isSpace())
            ++at;
        const qsizetype start = at;
        while (at < size && !text[at].isSpace())
            ++at;
        if (at > start)
            onWord(text.sliced(start, at - start));
    }
}

// Calls `onParagraph` with each line the author ended with a line break, as FDX keeps them; a
// blank one in the middle is a blank line, blank ones at the end are none.
template<typename OnParagraph>
void forEachParagraph(QStringView text, OnParagraph onParagraph)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text = text.first(end);
    for (const QStringView paragraph : text.tokenize(u'\n'))
        onParagraph(paragraph);
}

// One paragraph's line count; wrapText's, without making the lines.
int paragraphLineCount(QStringView text, int width)
{
    int lines = 0;
    qsizetype line = 0;   // the current line's length; 0 while it is empty
    forEachWord(text, [&](QStringView word) {
        qsizetype length = word.size();
        while (length > width) {
            if (line > 0) {
                ++lines;
                line = 0;
            }
            ++lines;
            length -= width;
        }
        if (line == 0)
            line = length;
        else if (line + 1 + length <= width)
            line += 1 + length;
        else {
            ++lines;
            line = length;
        }
    });
    if (line > 0)
        ++lines;
    return std::max(lines, 1);
}

// One paragraph's words wrapped whole unless longer than a line; one blank line for none.
QStringList wrapParagraph(QStringView text, int width)
{
    QStringList lines;
    QString line;
    forEachWord(text, [&](QStringView word) {
        while (word.size() > width) {
            if (!line.isEmpty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.first(width).toString());
            word = word.sliced(width);
        }
        if (line.isEmpty())
            line = word.toString();
        else if (line.size() + 1 + word.size() <= width)
            line += u' ' + word.toString();
        else {
            lines.push_back(line);
            line = word.toString();
        }
    });
    if (!line.isEmpty())
        lines.push_back(line);
    if (lines.isEmpty())
        lines.push_back(QString());
    return lines;
}

int lineCount(const ScriptBlock &block)
{
    const int width = ScreenplayPaginator::charsPerLine(block.type);
    int lines = 0;
    forEachParagraph(block.text, [&](QStringView paragraph) { lines += paragraphLineCount(paragraph, width); });
    return std::max(lines, 1);
}

// The first `count` lines go on the page; the item keeps the rest for the next.
ScriptBlock splitOff(Item &item, int count)
{
    const QStringList lines = ScreenplayPaginator::wrapText(item.block.text, ScreenplayPaginator::charsPerLine(item.block.type));
    ScriptBlock placed = item.block.copyWith({.text = lines.first(count).join(u'\n')});   // the lines as wrapped: they wrap the same again
    item.block = item.block.copyWith({.text = lines.mid(count).join(u'\n')});
    item.lines = int(lines.size()) - count;
    return placed;
}

BuiltPage buildPage(std::vector<Item> &items, std::size_t start, const std::optional<ScriptBlock> &carry)
{
    BuiltPage page;
    int used = 0;
    bool placedOwn = false;   // a block of this page's own, not the carried cue
    std::optional<ScriptBlock> firstCue;
    std::optional<QString> speaker;
    if (carry) {
        used = 1;
        page.blocks.push_back(*carry);
        firstCue = carry;
        speaker = carry->text;
        page.continuedCharacter = carry->text;
    }
    const auto holdsBlock = [&] { return !page.blocks.isEmpty(); };
    const auto place = [&](const ScriptBlock &block, int after) {
        page.blocks.push_back(block);
        placedOwn = true;
        used = after;
        if (block.type == Type::character) {
            speaker = block.text;
            if (!firstCue)
                firstCue = block;
        }
    };
    const auto end = [&](std::size_t position) {
        page.next = position;
        return std::move(page);
    };
    // Said when a page would otherwise end with nothing of its own: the item goes on it
    // anyway, split to the room left when it is longer, so that every page moves on.
    const auto force = [&](std::size_t position) {
        Item &item = items[position];
        const int gap = holdsBlock() ? 1 : 0;
        const int room = kPage - used - gap;
        if (item.lines <= room) {
            place(item.block, used + item.lines + gap);
            return false;
        }
        place(splitOff(item, room), kPage);
        return true;
    };

    std::size_t position = start;
    while (position < items.size()) {
        Item &item = items[position];
        const int after = used + item.lines + (holdsBlock() ? 1 : 0);
        const bool hasNext = position + 1 < items.size();
        if (ScreenplayPaginator::keepsWithNext(item.block.type) && hasNext && after + 1 + items[position + 1].lines > kPage) {
            const bool cueBeforeSpeech = item.block.type == Type::character && items[position + 1].block.type == Type::dialogue;
            if ((cueBeforeSpeech && kPage - after >= 2) || !placedOwn) {
                if (after > kPage) {   // a heading longer than the room: split like any block
                    if (force(position))
                        return end(position);
                } else {
                    place(item.block, after);
                }
                ++position;
                continue;
            }
            break;
        }
        if (after > kPage) {
            if (!holdsBlock() && item.lines > kPage) {
                place(splitOff(item, kPage), kPage);
                return end(position);
            }
            const int room = kPage - used - 1;
            if (holdsBlock() && item.block.type == Type::dialogue && speaker && room >= 2 && item.lines > room) {
                page.blocks.push_back(splitOff(item, room));
                page.splitDialogue = true;
                page.continuedCharacter = speaker;
                page.carry = firstCue;
                return end(position);
            }
            if (!placedOwn) {
                if (force(position))
                    return end(position);
                ++position;
                continue;
            }
            break;
        }
        place(item.block, after);
        ++position;
    }
    // A carried cue belongs to the page that continues the split speech only.
    return end(position);
}

} // namespace

double ScreenplayPaginator::widthInches(ScriptElementType type)
{
    switch (type) {
    case Type::character:
        return 3.0;
    case Type::dialogue:
        return 3.5;
    case Type::parenthetical:
        return 2.5;
    case Type::transition:
        return 2.0;
    default:
        return 6.0;
    }
}

int ScreenplayPaginator::charsPerLine(ScriptElementType type)
{
    return std::max(1, int(std::lround(widthInches(type) * 10)));
}

bool ScreenplayPaginator::keepsWithNext(ScriptElementType type)
{
    return type == Type::sceneHeading || type == Type::character || type == Type::parenthetical || type == Type::act
        || type == Type::scene;
}

QStringList ScreenplayPaginator::wrapText(const QString &text, int width)
{
    QStringList lines;
    forEachParagraph(text, [&](QStringView paragraph) { lines += wrapParagraph(paragraph, width); });
    if (lines.isEmpty())
        lines.push_back(QString());
    return lines;
}

QList<PageFragment> ScreenplayPaginator::paginate(const ScriptDocument &document)
{
    std::vector<Item> items;
    items.reserve(std::size_t(document.blocks.size()));
    for (const ScriptBlock &block : document.blocks) {
        items.push_back(Item{block, lineCount(block)});
    }
    QList<PageFragment> pages;
    std::size_t start = 0;
    std::optional<ScriptBlock> carry;
    while (start < items.size()) {
        BuiltPage page = buildPage(items, start, carry);
        pages.push_back(PageFragment{page.continuedCharacter, std::move(page.blocks)});
        carry = page.carry;
        start = page.next;
    }
    if (pages.isEmpty())
        pages.push_back(PageFragment{});
    return pages;
}

} // namespace brevadine::screenplay
