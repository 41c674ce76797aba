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
    Type type;
    QString text;
    int lines = 1;
};

struct BuiltPage
{
    std::size_t next = 0;
    bool splitDialogue = false;
    std::optional<QString> continuedCharacter;
    std::optional<Item> carry;   // the cue to repeat at the top of the next page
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

// wrapText's line count without making the lines.
int lineCount(const Item &item)
{
    const int width = ScreenplayPaginator::charsPerLine(item.type);
    int lines = 0;
    qsizetype line = 0;   // the current line's length; 0 while it is empty
    forEachWord(item.text, [&](QStringView word) {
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

// The first `count` lines stay on this page; the item keeps the rest for the next.
void keepRemainder(Item &item, const QStringList &lines, int count)
{
    item.text = lines.mid(count).join(u' ');
    item.lines = int(lines.size()) - count;
}

BuiltPage buildPage(std::vector<Item> &items, std::size_t start, const std::optional<Item> &carry)
{
    int used = 0;
    bool holdsBlock = false;
    bool placedOwn = false;   // a block of this page's own, not the carried cue
    std::optional<Item> firstCue;
    std::optional<QString> speaker;
    std::optional<QString> continuation;
    if (carry) {
        used = 1;
        holdsBlock = true;
        firstCue = carry;
        speaker = carry->text;
        continuation = carry->text;
    }
    const auto place = [&](const Item &item, int after) {
        holdsBlock = true;
        placedOwn = true;
        used = after;
        if (item.type == Type::character) {
            speaker = item.text;
            if (!firstCue)
                firstCue = item;
        }
    };
    // Said when a page would otherwise end with nothing of its own: the item goes on it
    // anyway, split to the room left when it is longer.
    const auto force = [&](std::size_t position) -> std::optional<BuiltPage> {
        Item &item = items[position];
        const int room = kPage - used - (holdsBlock ? 1 : 0);
        if (item.lines <= room) {
            place(item, used + item.lines + (holdsBlock ? 1 : 0));
            return std::nullopt;
        }
        keepRemainder(item, ScreenplayPaginator::wrapText(item.text, ScreenplayPaginator::charsPerLine(item.type)), room);
        return BuiltPage{position, false, continuation, std::nullopt};
    };

    std::size_t position = start;
    while (position < items.size()) {
        Item &item = items[position];
        const int after = used + item.lines + (holdsBlock ? 1 : 0);
        const bool hasNext = position + 1 < items.size();
        if (ScreenplayPaginator::keepsWithNext(item.type) && hasNext && after + 1 + items[position + 1].lines > kPage) {
            const bool cueBeforeSpeech = item.type == Type::character && items[position + 1].type == Type::dialogue;
            if ((cueBeforeSpeech && kPage - after >= 2) || !placedOwn) {
                if (after > kPage) {   // a heading longer than the room: split like any block
                    if (auto page = force(position))
                        return *page;
                } else {
                    place(item, after);
                }
                ++position;
                continue;
            }
            break;
        }
        if (after > kPage) {
            const auto lines = [&] { return ScreenplayPaginator::wrapText(item.text, ScreenplayPaginator::charsPerLine(item.type)); };
            if (!holdsBlock && item.lines > kPage) {
                keepRemainder(item, lines(), kPage);
                return BuiltPage{position, false, continuation, std::nullopt};
            }
            const int room = kPage - used - 1;
            if (holdsBlock && item.type == Type::dialogue && speaker && room >= 2 && item.lines > room) {
                keepRemainder(item, lines(), room);
                return BuiltPage{position, true, speaker, firstCue};
            }
            if (!placedOwn) {
                if (auto page = force(position))
                    return *page;
                ++position;
                continue;
            }
            break;
        }
        place(item, after);
        ++position;
    }
    // A carried cue belongs to the page that continues the split speech only.
    return BuiltPage{position, false, continuation, std::nullopt};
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

QList<PageFragment> ScreenplayPaginator::paginate(const ScriptDocument &document)
{
    std::vector<Item> items;
    items.reserve(std::size_t(document.blocks.size()));
    for (const ScriptBlock &block : document.blocks) {
        Item item{block.type, block.text, 1};
        item.lines = lineCount(item);
        items.push_back(std::move(item));
    }
    QList<PageFragment> pages;
    std::size_t start = 0;
    std::optional<Item> carry;
    while (start < items.size()) {
        BuiltPage page = buildPage(items, start, carry);
        pages.push_back(PageFragment{page.continuedCharacter});
        carry = page.carry;
        start = page.next;
    }
    if (pages.isEmpty())
        pages.push_back(PageFragment{});
    return pages;
}

} // namespace brevadine::screenplay
