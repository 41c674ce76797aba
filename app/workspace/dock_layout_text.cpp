// app/workspace/dock_layout_text.cpp: the text form of the docking layout, stored per project.
// "V1:", the number of areas, ":", then the areas in pre-order, each as
// number(kind;id length;id;weight[;maximised][;children]). The reader refuses anything that is
// not a sound tree: a child named twice, a cycle, an area nobody names, a count that does not
// match, so a damaged text never reaches the docking view.
#include "app/workspace/dock_layout.h"

#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string>

namespace brevadine::app {
namespace {

// Deeper than any arrangement an author makes; keeps the reader and the view off the stack's end.
constexpr int kMaxDepth = 64;

QChar kindLetter(DockAreaKind kind)
{
    switch (kind) {
    case DockAreaKind::item: return u'I';
    case DockAreaKind::tabGroup: return u'T';
    case DockAreaKind::row: return u'R';
    case DockAreaKind::column: return u'C';
    }
    return u'I';
}

// Numbers the areas in pre-order and writes each once its children have their numbers.
int writeArea(const DockArea &area, std::vector<QString> &entries)
{
    const int number = int(entries.size()) + 1;
    entries.emplace_back();
    QStringList children;
    for (const DockArea &child : area.children)
        children.push_back(QString::number(writeArea(child, entries)));
    QString entry = QString::number(number) + u'(' + kindLetter(area.kind) + u';' + QString::number(area.id.size()) + u';' + area.id
                    + u';' + (area.weight ? common::realNumberQText(*area.weight) : QString());
    if (area.kind == DockAreaKind::item || area.kind == DockAreaKind::tabGroup)
        entry += area.maximised ? QStringLiteral(";T") : QStringLiteral(";F");
    if (area.kind != DockAreaKind::item)
        entry += u';' + children.join(u',');
    entries[size_t(number - 1)] = entry + u')';
    return number;
}

struct ParsedArea
{
    DockArea area;   // without its children
    std::vector<int> children;
};

class Reader
{
public:
    explicit Reader(QStringView text) : m_text(text) {}

    bool literal(QChar c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }
    bool literal(QStringView word)
    {
        if (!m_text.sliced(m_at).startsWith(word))
            return false;
        m_at += word.size();
        return true;
    }
    std::optional<qsizetype> number()
    {
        qsizetype value = 0;
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at].isDigit() && m_text[m_at].unicode() < 128) {
            if (m_at - start >= 9)
                return std::nullopt;   // no layout holds a billion of anything
            value = value * 10 + (m_text[m_at].unicode() - '0');
            ++m_at;
        }
        return m_at == start ? std::nullopt : std::optional(value);
    }
    std::optional<QStringView> take(qsizetype length)
    {
        if (length > m_text.size() - m_at)
            return std::nullopt;
        const QStringView part = m_text.sliced(m_at, length);
        m_at += length;
        return part;
    }
    // The text up to the next ";" or ")", which stays unread.
    QStringView field()
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != u';' && m_text[m_at] != u')')
            ++m_at;
        return m_text.sliced(start, m_at - start);
    }
    std::optional<QChar> next()
    {
        if (m_at >= m_text.size())
            return std::nullopt;
        return m_text[m_at++];
    }
    [[nodiscard]] bool atEnd() const { return m_at == m_text.size(); }
    [[nodiscard]] qsizetype remaining() const { return m_text.size() - m_at; }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

std::optional<double> weightOf(QStringView text)
{
    const std::string latin = text.toLatin1().toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(latin.data(), latin.data() + latin.size(), value);
    if (error != std::errc() || end != latin.data() + latin.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

std::optional<bool> flag(Reader &reader)
{
    const std::optional<QChar> c = reader.next();
    if (c == u'T')
        return true;
    if (c == u'F')
        return false;
    return std::nullopt;
}

std::optional<ParsedArea> readArea(Reader &reader)
{
    ParsedArea parsed;
    if (!reader.literal(u'('))
        return std::nullopt;
    const std::optional<QChar> letter = reader.next();
    if (letter == u'I')
        parsed.area.kind = DockAreaKind::item;
    else if (letter == u'T')
        parsed.area.kind = DockAreaKind::tabGroup;
    else if (letter == u'R')
        parsed.area.kind = DockAreaKind::row;
    else if (letter == u'C')
        parsed.area.kind = DockAreaKind::column;
    else
        return std::nullopt;
    if (!reader.literal(u';'))
        return std::nullopt;
    const std::optional<qsizetype> length = reader.number();
    if (!length || !reader.literal(u';'))
        return std::nullopt;
    const std::optional<QStringView> id = reader.take(*length);
    if (!id || !reader.literal(u';'))
        return std::nullopt;
    // Only items have ids, and every item has one.
    if ((parsed.area.kind == DockAreaKind::item) == id->isEmpty())
        return std::nullopt;
    parsed.area.id = id->toString();
    if (const QStringView weight = reader.field(); !weight.isEmpty()) {
        parsed.area.weight = weightOf(weight);
        if (!parsed.area.weight)
            return std::nullopt;
    }
    if (parsed.area.kind == DockAreaKind::item || parsed.area.kind == DockAreaKind::tabGroup) {
        const std::optional<bool> maximised = reader.literal(u';') ? flag(reader) : std::nullopt;
        if (!maximised)
            return std::nullopt;
        parsed.area.maximised = *maximised;
    }
    if (parsed.area.kind != DockAreaKind::item) {
        if (!reader.literal(u';'))
            return std::nullopt;
        do {
            const std::optional<qsizetype> child = reader.number();
            if (!child)
                return std::nullopt;   // also a parent without children
            parsed.children.push_back(int(*child));
        } while (reader.literal(u','));
    }
    if (!reader.literal(u')'))
        return std::nullopt;
    return parsed;
}

// Builds the subtree of area `number`; each area may be reached once, from one parent.
std::optional<DockArea> assemble(std::vector<ParsedArea> &areas, int number, std::vector<bool> &used, int depth)
{
    if (number < 1 || size_t(number) > areas.size() || used[size_t(number - 1)] || depth > kMaxDepth)
        return std::nullopt;
    used[size_t(number - 1)] = true;
    ParsedArea &parsed = areas[size_t(number - 1)];
    DockArea area = parsed.area;
    for (int child : parsed.children) {
        std::optional<DockArea> built = assemble(areas, child, used, depth + 1);
        if (!built || (area.kind == DockAreaKind::tabGroup && built->kind != DockAreaKind::item))
            return std::nullopt;
        area.children.push_back(std::move(*built));
    }
    return area;
}

int countMaximised(const DockArea &area)
{
    int count = area.maximised ? 1 : 0;
    for (const DockArea &child : area.children)
        count += countMaximised(child);
    return count;
}

} // namespace

QString DockLayout::toText() const
{
    if (!m_root)
        return {};
    std::vector<QString> entries;
    writeArea(*m_root, entries);
    QString text = QStringLiteral("V1:") + QString::number(entries.size()) + u':';
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? QStringLiteral(",") : QString()) + entries[i];
    return text;
}

std::optional<DockLayout> DockLayout::fromText(QStringView text)
{
    Reader reader(text);
    if (!reader.literal(u"V1:"))
        return std::nullopt;
    const std::optional<qsizetype> count = reader.number();
    // Every area takes more than eight characters: a larger count cannot be honest.
    if (!count || *count < 1 || !reader.literal(u':') || *count > reader.remaining() / 8 + 1)
        return std::nullopt;
    std::vector<ParsedArea> areas;
    for (qsizetype number = 1; number <= *count; ++number) {
        if (number > 1 && !reader.literal(u','))
            return std::nullopt;
        if (reader.number() != number)
            return std::nullopt;
        std::optional<ParsedArea> area = readArea(reader);
        if (!area)
            return std::nullopt;
        areas.push_back(std::move(*area));
    }
    if (!reader.atEnd())
        return std::nullopt;
    std::vector<bool> used(areas.size(), false);
    std::optional<DockArea> root = assemble(areas, 1, used, 0);
    if (!root || std::ranges::find(used, false) != used.end() || countMaximised(*root) > 1)
        return std::nullopt;   // an area nobody names is a count that does not match
    return DockLayout(std::move(root));
}

} // namespace brevadine::app
