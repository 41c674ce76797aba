// protocol/screenplay_page_count.cpp
#include "protocol/screenplay_page_count.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace brevadine::protocol {

namespace {

double widthInches(const QString &type)
{
    if (type == u"character")
        return 3.0;
    if (type == u"dialogue")
        return 3.5;
    if (type == u"parenthetical")
        return 2.5;
    if (type == u"transition")
        return 2.0;
    return 6.0;
}

int charsPerLine(const QString &type)
{
    return std::max(1, int(std::lround(widthInches(type) * 10)));
}

bool keepsWithNext(const QString &type)
{
    return type == u"sceneHeading" || type == u"character" || type == u"parenthetical" || type == u"act" || type == u"scene";
}

// One block still to place, or the part of it not placed yet.
struct Item
{
    QString type;
    QString text;
    int lines = 1;
};

struct BuiltPage
{
    std::size_t next = 0;
    bool split = false;             // a block was split: the page placed part of the item at `next`
    std::optional<Item> carry;      // the cue to place at the top of the next page
};

// The first `count` lines joined as the placed part; the item keeps the rest.
void splitItem(Item &item, const QStringList &lines, int count)
{
    item.text = lines.mid(count).join(u' ');
    item.lines = int(lines.size()) - count;
}

BuiltPage buildPage(std::vector<Item> &items, std::size_t start, const std::optional<Item> &carry)
{
    int used = 0;
    bool holdsBlock = false;
    bool speakerKnown = false;
    std::optional<Item> firstCue;   // the first cue on the page, the carried one when there is one
    if (carry) {
        used = 1;
        holdsBlock = true;
        speakerKnown = true;
        firstCue = carry;
    }
    const auto place = [&](const Item &item, int after) {
        holdsBlock = true;
        used = after;
        if (item.type == u"character") {
            speakerKnown = true;
            if (!firstCue)
                firstCue = item;
        }
    };
    std::size_t position = start;
    while (position < items.size()) {
        Item &item = items[position];
        const int after = used + item.lines + (holdsBlock ? 1 : 0);
        const bool hasNext = position + 1 < items.size();
        if (keepsWithNext(item.type) && hasNext && after + 1 + items[position + 1].lines > kScriptLinesPerPage) {
            if (item.type == u"character" && items[position + 1].type == u"dialogue" && kScriptLinesPerPage - after >= 2) {
                place(item, after);   // the speech that follows is split below
                ++position;
                continue;
            }
            break;
        }
        if (after > kScriptLinesPerPage) {
            const QStringList lines = wrapScriptText(item.text, charsPerLine(item.type));
            if (!holdsBlock && lines.size() > kScriptLinesPerPage) {
                splitItem(item, lines, kScriptLinesPerPage);
                return BuiltPage{position, true, carry};
            }
            const int room = kScriptLinesPerPage - used - 1;
            if (holdsBlock && item.type == u"dialogue" && speakerKnown && room >= 2 && lines.size() > room) {
                splitItem(item, lines, room);
                return BuiltPage{position, true, firstCue};
            }
            break;
        }
        place(item, after);
        ++position;
    }
    return BuiltPage{position, false, carry};
}

} // namespace

QStringList wrapScriptText(const QString &text, int width)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList lines;
    QString line;
    for (QString word : text.split(space, Qt::SkipEmptyParts)) {
        while (word.size() > width) {
            if (!line.isEmpty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.left(width));
            word = word.mid(width);
        }
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += u' ' + word;
        else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.isEmpty())
        lines.push_back(line);
    if (lines.isEmpty())
        lines.push_back(QString());
    return lines;
}

int screenplayPageCount(const std::vector<ScreenplayBlock> &blocks)
{
    std::vector<Item> items;
    items.reserve(blocks.size());
    for (const ScreenplayBlock &block : blocks)
        items.push_back(Item{block.elementType, block.text, int(wrapScriptText(block.text, charsPerLine(block.elementType)).size())});
    int pages = 0;
    std::size_t start = 0;
    std::optional<Item> carry;
    while (start < items.size()) {
        BuiltPage page = buildPage(items, start, carry);
        if (page.next == start && !page.split) {
            // A page that would take nothing of its own: the cue is not carried onto it, and
            // when even an empty page takes nothing (a heading before a block that fills a
            // page), the first item goes on it regardless.
            page = buildPage(items, start, std::nullopt);
            if (page.next == start && !page.split)
                page.next = start + 1;
        }
        ++pages;
        carry = page.carry;
        start = page.next;
    }
    return std::max(pages, 1);
}

} // namespace brevadine::protocol
