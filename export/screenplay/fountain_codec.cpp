// export/screenplay/fountain_codec.cpp
#include "export/screenplay/fountain_codec.h"

#include "export/screenplay/script_lines.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <array>

namespace brevadine::screenplay {

namespace {

using Type = ScriptElementType;

// Turns Fountain text into script blocks and a title page, and writes both back. decode skips the
// title page that titleBlockEnd measures, then tries the tests for each kind of block in a fixed
// order and takes what is left as action, while a BlockMaker hands out the ids. titlePageOf reads
// just the part that decode skips. encode writes an id comment and then the text for every block,
// and places its blank lines where decode needs them to tell a speech from the block after it.
const QRegularExpression &titlePageKey()
{
    static const QRegularExpression pattern(QStringLiteral("^(Title|Credit|Author|Source|Draft date|Contact):"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

std::optional<QString> commentId(const QString &line)
{
    static const QRegularExpression pattern(QStringLiteral("^/\\*\\s*@brevadine:(.+?)\\s*\\*/$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

bool isCentered(const QString &line)
{
    return line.startsWith(u'>') && line.endsWith(u'<');
}

// Any case passes, so "cut to:" counts like "CUT TO:". The space before "TO:" is part of the test;
// "INTO:" does not pass.
bool isTransition(const QString &line)
{
    const QString upper = line.toUpper();
    return upper.endsWith(QStringLiteral(" TO:")) || upper == u"FADE OUT.";
}

// Other readers take a line as a transition only when it ends in "TO:"; any other is forced.
bool isForcedTransition(const QString &line)
{
    return line.startsWith(u'>') && !line.endsWith(u'<');
}

// A cue has no mark of its own, so the line below decides: "MARA" over "Wait." is a cue, "MARA"
// over an empty line is not and ends up as action. Id comments between the two are stepped over,
// because encode puts one between a cue and its speech. A line without letters equals its own
// upper case, so "1947" over text is a cue as well.
bool isCharacter(const QString &line, const QStringList &lines, qsizetype index)
{
    if (line.startsWith(u'(') || line.contains(u':') || line != line.toUpper() || line.size() > 45)
        return false;
    qsizetype next = index + 1;
    while (next < lines.size() && commentId(lines[next].trimmed()))
        ++next;
    if (next >= lines.size())
        return false;
    const QString following = lines[next].trimmed();
    return !following.isEmpty() && !startsLikeSceneHeading(line) && !isTransition(line);
}

// Gives blocks the id of the comment before them, or the next free number; an id met twice in
// a file is given once, so ids stay unique in the document.
class BlockMaker
{
public:
    void setPending(const QString &id) { m_pending = id; }

    void make(Type type, const QString &text)
    {
        QString id;
        // With "1" already used, a second comment asking for "1" falls through to the counter,
        // which skips every used id and gives "2" if that is free.
        if (m_pending && !m_used.contains(*m_pending))
            id = *m_pending;
        else
            do
                id = QString::number(++m_counter);
            while (m_used.contains(id));
        // Cleared even when the id was refused, so it can't reach a later block.
        m_pending.reset();
        m_used.insert(id);
        m_blocks.push_back(ScriptBlock{id, type, text, {}});
    }

    // Moves the list out, so it is called once, after the last make.
    [[nodiscard]] QList<ScriptBlock> take() { return std::move(m_blocks); }

private:
    QList<ScriptBlock> m_blocks;
    QSet<QString> m_used;
    std::optional<QString> m_pending;
    int m_counter = 0;
};

// The title page: key lines and their indented values at the very top, up to the first empty
// line. Key lines elsewhere are script text.
qsizetype titleBlockEnd(const QStringList &lines)
{
    qsizetype first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty())
        ++first;
    // 0 means there is no title page: decode then starts at the first line and the loop in
    // titlePageOf does not run. Only the first filled line has to be a known key; the lines under
    // it belong to the page whatever they hold.
    if (first >= lines.size() || !titlePageKey().match(lines[first].trimmed()).hasMatch())
        return 0;
    qsizetype end = first;
    while (end < lines.size() && !lines[end].trimmed().isEmpty())
        ++end;
    return end;
}

using TitleField = std::optional<QString> ScreenplayTitlePageData::*;

// Ties a key to its field by member pointer, so reading and writing share one table. Whichever key
// is written first has to open the title page again, so each name here must also be in the
// titlePageKey pattern.
struct TitleKey
{
    const char *name;   // as written; read in any case
    TitleField field;
};

// In the order the writer puts them.
constexpr std::array<TitleKey, 4> kTitleKeys{{
    {"Title", &ScreenplayTitlePageData::title},
    {"Credit", &ScreenplayTitlePageData::credit},
    {"Draft date", &ScreenplayTitlePageData::draftDate},
    {"Contact", &ScreenplayTitlePageData::contact},
}};

// Skipping empty text keeps a key with its value on the lines below, such as "Contact:", from
// starting the field with a line break. A field that never gets text stays absent.
void appendLine(std::optional<QString> &field, const QString &line)
{
    if (line.isEmpty())
        return;
    field = field ? *field + u'\n' + line : line;
}

// A value of one line stays on its key's line; more go below it, indented, as Fountain has them.
// A blank line would end the title page, so none is written.
void writeTitleKey(QStringList &out, const char *key, const std::optional<QString> &value)
{
    QStringList lines;
    for (const QString &line : value.value_or(QString()).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    if (lines.isEmpty())
        return;
    if (lines.size() == 1) {
        out << QLatin1StringView(key) + QStringLiteral(": ") + lines.front();
        return;
    }
    out << QLatin1StringView(key) + u':';
    // Four spaces pass the reader's test for an indented line, so a value such as "Phone: none" is
    // not taken for a key.
    for (const QString &line : lines)
        out << QStringLiteral("    ") + line;
}

QString parenthetical(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(u'(') ? trimmed : u'(' + trimmed + u')';
}

QString writtenLine(const ScriptBlock &block)
{
    switch (block.type) {
    case Type::sceneHeading:
    case Type::character:
    case Type::scene:
        return block.text.toUpper();
    case Type::parenthetical:
        return parenthetical(block.text);
    case Type::transition: {
        const QString upper = block.text.trimmed().toUpper();
        // "cut to:" goes out as "CUT TO:", which isTransition knows by its ending. "Smash cut"
        // goes out as "> SMASH CUT", and decode takes the mark off again.
        return upper.endsWith(QStringLiteral(" TO:")) ? upper : QStringLiteral("> ") + upper;
    }
    case Type::centeredText:
        return QStringLiteral("> ") + block.text + QStringLiteral(" <");
    default:
        return block.text;
    }
}

bool isSpeech(Type type)
{
    return type == Type::parenthetical || type == Type::dialogue;
}

} // namespace

ScriptDocument FountainCodec::decode(const QString &text)
{
    const QStringList lines = scriptLines(text);

    BlockMaker blocks;
    qsizetype index = titleBlockEnd(lines);
    while (index < lines.size()) {
        // Keeps the indentation at the start of the line, which action text retains; the tests
        // below use the fully trimmed form.
        const QString raw = trimmedEnd(lines[index]);
        const QString line = raw.trimmed();
        // Blank lines and separators make no block and leave a pending id waiting for the next
        // one.
        if (line.isEmpty() || line == u"===" || line == u"***") {
            ++index;
            continue;
        }
        if (const auto id = commentId(line)) {
            blocks.setPending(*id);
            ++index;
            continue;
        }
        // A leading dot forces a heading and is dropped: ".ROOFTOP" becomes "ROOFTOP". A dot alone
        // has no heading text, so it is not forced.
        const bool forced = line.startsWith(u'.') && line.size() >= 2;
        const QString heading = forced ? line.mid(1).trimmed() : line;
        if (forced || startsLikeSceneHeading(heading)) {
            blocks.make(Type::sceneHeading, heading);
            ++index;
            continue;
        }
        if (isCentered(line)) {
            blocks.make(Type::centeredText, line.mid(1, line.size() - 2).trimmed());
            ++index;
            continue;
        }
        if (isForcedTransition(line) || isTransition(line)) {
            blocks.make(Type::transition, isForcedTransition(line) ? line.mid(1).trimmed() : line);
            ++index;
            continue;
        }
        if (isCharacter(line, lines, index)) {
            blocks.make(Type::character, line);
            // Every line up to the next blank one belongs to the speech and becomes a block of its
            // own, without being tested as a heading or transition. A dialogue text of two lines
            // therefore reads back as two blocks, the second with a new number for its id.
            for (++index; index < lines.size(); ++index) {
                const QString speech = lines[index].trimmed();
                if (speech.isEmpty())
                    break;
                if (const auto id = commentId(speech))
                    blocks.setPending(*id);
                else
                    blocks.make(speech.startsWith(u'(') ? Type::parenthetical : Type::dialogue, speech);
            }
            // The index already stands on the blank line or past the end, so it is not advanced
            // again.
            continue;
        }
        // An id comment inside the paragraph belonged to a block that reads back as part of
        // this one; it is no script text.
        QStringList paragraph{raw};
        // Only a blank line ends the paragraph; a line inside it that looks like a heading stays
        // action text.
        for (++index; index < lines.size() && !lines[index].trimmed().isEmpty(); ++index)
            if (!commentId(lines[index].trimmed()))
                paragraph.push_back(trimmedEnd(lines[index]));
        blocks.make(Type::action, paragraph.join(u'\n'));
    }
    return ScriptDocument{ScriptFormatProfile::screen, blocks.take()};
}

ScreenplayTitlePageData FountainCodec::titlePageOf(const QString &text)
{
    static const QRegularExpression keyLine(QStringLiteral("^([A-Za-z ]+):(.*)$"));
    const QStringList lines = scriptLines(text);
    ScreenplayTitlePageData page;
    std::optional<QString> *current = nullptr;
    std::optional<QString> ignored;
    for (qsizetype i = 0, end = titleBlockEnd(lines); i < end; ++i) {
        const QString &line = lines[i];
        // An indented line is a value even when it holds a colon. It gets an empty match, which
        // sends it to the key above.
        const bool indented = line.startsWith(u'\t') || line.startsWith(QStringLiteral("   "));
        const QRegularExpressionMatch match = indented ? QRegularExpressionMatch() : keyLine.match(line.trimmed());
        if (!match.hasMatch()) {
            if (current)
                appendLine(*current, line.trimmed());
            continue;
        }
        const QString key = match.captured(1).trimmed();
        // Unknown keys and Source write to a throwaway field. Without it, their indented lines
        // would be added to the key before them.
        current = &ignored;
        // Both spellings add to the credit: "Credit: Written by" followed by "Author: A. Writer"
        // gives two lines in one field.
        if (key.compare(QStringLiteral("Author"), Qt::CaseInsensitive) == 0 || key.compare(QStringLiteral("Authors"), Qt::CaseInsensitive) == 0)
            current = &page.credit;
        for (const TitleKey &each : kTitleKeys)
            if (key.compare(QLatin1StringView(each.name), Qt::CaseInsensitive) == 0)
                current = &(page.*each.field);
        appendLine(*current, match.captured(2).trimmed());
    }
    return page;
}

QString FountainCodec::encode(const ScriptDocument &document, const ScreenplayTitlePageData &titlePage)
{
    QStringList out;
    for (const TitleKey &each : kTitleKeys)
        writeTitleKey(out, each.name, titlePage.*each.field);
    // The first empty line ends the title page for the reader; without it the first blocks would
    // be read as part of the page.
    if (!out.isEmpty())
        out << QString() << QString();
    const QList<ScriptBlock> &blocks = document.blocks;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const ScriptBlock &block = blocks[i];
        out << QStringLiteral("/* @brevadine:") + block.id + QStringLiteral(" */") << writtenLine(block);
        const bool speechFollows = i + 1 < blocks.size() && isSpeech(blocks[i + 1].type);
        const bool inSpeech = block.type == Type::character || isSpeech(block.type);
        // No blank line may fall inside a speech, since decode ends it there. For a cue, a
        // parenthetical, dialogue and then action, the one blank line among them follows the
        // dialogue.
        if (!(inSpeech && speechFollows))
            out << QString();
    }
    return trimmedEnd(out.join(u'\n')) + u'\n';
}

} // namespace brevadine::screenplay
