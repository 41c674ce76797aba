// import/rtf/rtf_to_rich.cpp
#include "import/rtf/rtf_to_rich.h"

#include "import/errors.h"
#include "import/text/delta_ops.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace brevadine::importer {

namespace {

// A group whose text is gathered apart from the body's: a footnote, a comment (annotation) or
// a field's instruction.
enum class Gather { none, note, comment, instruction };

struct Fmt
{
    InlineStyle style;
    bool ignored = false;     // a skipped destination: its text and control words produce nothing
    bool deleted = false;     // text under a tracked deletion: no longer part of the document
    Gather gathers = Gather::none;   // what this very group is; set on the group alone, not copied in
    bool inInstruction = false;      // inside a field's instruction: its text is read for a link
    QString linkId;           // this very field links a comment or footnote kept apart ("scrivcmt://ID")
    qsizetype linkStart = 0;  // where the linked field's result starts in the ops
    int fallbackCount = 1;    // characters after a Unicode escape that stand in for it ("uc")
    bool holdsPicture = false;   // a group wrapping a macOS picture, whose mark follows it
};

// A macOS text (TextEdit, Scrivener) writes a picture as {{\NeXTGraphic name \width..}¬}: the
// file's name inside, then one mark for the picture where it stands, "¬" or U+FFFC.
bool isPictureMark(char32_t code)
{
    return code == 0x00AC || code == 0xFFFC;
}

// Headers and footers, list numbers drawn before a paragraph, index and contents entries and
// a comment's marks are not text of the document body.
constexpr std::array<const char *, 36> kSkippedDestinations = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "listtable", "listoverridetable",
    "rsidtbl", "generator", "expandedcolortbl", "colorschememapping", "themedata",
    "mmathPr", "pgdsctbl", "revtbl", "header", "headerl", "headerr", "headerf", "footer", "footerl",
    "footerr", "footerf", "listtext", "pntext", "pntxta", "pntxtb", "xe", "tc", "atnid",
    "atnauthor", "nonesttables", "nonshppict", "ftnsep", "NeXTGraphic"};

// Characters written as control words.
struct SymbolWord
{
    const char *name;
    char16_t character;
};
constexpr std::array<SymbolWord, 15> kSymbolWords = {{
    {"emdash", 0x2014}, {"endash", 0x2013}, {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C},
    {"rdblquote", 0x201D}, {"bullet", 0x2022}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
    {"zwj", 0x200D}, {"zwnj", 0x200C}, {"zwbo", 0x200B}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F}}};

// The underline words besides "ul" itself; "ulc" (its colour) is none of them.
constexpr std::array<const char *, 16> kUnderlineWords = {
    "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash",
    "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"};

// Code page 1252 at 128 to 159; its unassigned positions keep their codes.
constexpr std::array<char16_t, 32> kWin1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t win1252(int code)
{
    return code >= 128 && code < 160 ? char32_t(kWin1252High[std::size_t(code - 128)]) : char32_t(code);
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct ControlWord
{
    QByteArray name;
    std::optional<qint64> parameter;
};

// The link a field's instruction makes to a comment or footnote kept apart: Scrivener anchors
// its linked ones as HYPERLINK "scrivcmt://<ID>"; empty for any other field.
QString commentLink(const QString &instruction)
{
    static const QString scheme = QStringLiteral("scrivcmt://");
    const QString text = instruction.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    const qsizetype at = text.indexOf(scheme, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString id = text.mid(at + scheme.size());
    const qsizetype end = id.indexOf(u'"');
    return (end < 0 ? id : id.left(end)).trimmed();
}

class RtfParser
{
public:
    RtfParser(const QByteArray &bytes, const QHash<QString, LinkedNote> &linked, ParseControl *control)
        : m_bytes(bytes), m_linked(linked), m_control(control)
    {
    }

    [[nodiscard]] std::vector<AnchoredComment> takeComments() { return std::move(m_comments); }
    [[nodiscard]] QStringList takePlacedLinks() { return std::move(m_placedLinks); }

    QString parse()
    {
        while (m_pos < m_bytes.size() && m_bytes.at(m_pos) != '{')
            ++m_pos;
        if (m_pos >= m_bytes.size())
            return emptyDeltaJson();
        ++m_pos;
        parseContent();
        while (!m_outerOps.empty())   // the input ended inside a footnote or a comment
            closeOuter();
        flushBuf();
        while (!m_ops.empty() && m_ops.back().text == QLatin1String("\n"))
            m_ops.pop_back();
        m_ops.push_back({QStringLiteral("\n"), {}});
        return deltaJson(m_ops);
    }

private:
    [[nodiscard]] bool atEnd() const { return m_pos >= m_bytes.size(); }
    [[nodiscard]] char peek() const { return m_bytes.at(m_pos); }

    // Groups are kept on an explicit stack rather than the call stack, so deep nesting costs
    // memory in proportion to the input and never overflows.
    void parseContent()
    {
        while (!atEnd()) {
            if (m_control && m_pos >= m_nextReport) {
                m_control->step(m_pos, m_bytes.size());
                m_nextReport = m_pos + kReportEvery;
            }
            const char c = peek();
            if (c == '\n' || c == '\r') {
                ++m_pos;
            } else if (c == '\\') {
                parseControlWord();
            } else if (c == '{') {
                ++m_pos;
                m_stack.push_back(m_current);
                m_current.gathers = Gather::none;
                m_current.linkId.clear();
                parseGroupHead();
            } else if (c == '}') {
                if (m_stack.empty())
                    return;   // the outermost group ends the document
                ++m_pos;
                if (m_current.gathers != Gather::none)
                    closeGathered();
                if (!m_current.linkId.isEmpty())
                    closeLink();
                const QString link = m_closedLink;
                m_closedLink.clear();
                m_current = m_stack.back();
                m_stack.pop_back();
                if (!link.isEmpty() && m_linked.contains(link)) {   // its field's result is the anchor
                    flushBuf();
                    m_current.linkId = link;
                    m_current.linkStart = qsizetype(m_ops.size());
                }
            } else {
                parseText();
            }
        }
    }

    void parseGroupHead()
    {
        skipBlanks();
        if (atEnd() || peek() != '\\')
            return;
        ++m_pos;
        if (!atEnd() && peek() == '*') {
            ++m_pos;
            skipBlanks();
            QByteArray name;
            if (!atEnd() && peek() == '\\') {
                ++m_pos;
                name = consumeControlWordName();
            }
            if (name == "footnote")
                openGathered(Gather::note);
            else if (name == "annotation")
                openGathered(Gather::comment);
            else if (name == "fldinst")
                openGathered(Gather::instruction);
            else
                m_current.ignored = true;
            return;
        }
        if (atEnd() || !isLetter(peek())) {
            --m_pos;
            return;
        }
        const ControlWord word = readControlWord();
        if (word.name == "footnote" || word.name == "annotation" || word.name == "fldinst") {
            openGathered(word.name == "footnote" ? Gather::note : word.name == "annotation" ? Gather::comment : Gather::instruction);
            return;
        }
        if (word.name == "NeXTGraphic" && !m_stack.empty())
            m_stack.back().holdsPicture = true;   // the group around it, once this one closes
        for (const char *destination : kSkippedDestinations) {
            if (word.name == destination) {
                m_current.ignored = true;
                return;
            }
        }
        applyControl(word);
    }

    void parseControlWord()
    {
        ++m_pos;
        if (atEnd())
            return;
        const char c = peek();
        if (c == '\n' || c == '\r') {
            ++m_pos;
            if (c == '\r' && !atEnd() && peek() == '\n')
                ++m_pos;
            if (!m_current.ignored && !m_current.deleted) {
                flushBuf();
                m_ops.push_back({QStringLiteral("\n"), {}});
            }
        } else if (c == '\'') {
            ++m_pos;
            if (m_bytes.size() - m_pos < 2)
                return;
            const int high = hexValue(m_bytes.at(m_pos));
            const int low = hexValue(m_bytes.at(m_pos + 1));
            m_pos += 2;
            if (high >= 0 && low >= 0)
                appendChar(win1252(high * 16 + low));
        } else if (isLetter(c)) {
            applyControl(readControlWord());
        } else {
            ++m_pos;
            if (c == '~')
                appendChar(0x00A0);
            else if (c == '_')
                appendChar(0x2011);
            else if (c == '\\' || c == '{' || c == '}')
                appendChar(char32_t(c));
        }
    }

    void applyControl(const ControlWord &word)
    {
        // Binary data is skipped by its length whatever group it is in: its bytes may hold
        // braces that would otherwise end groups, or the document.
        if (word.name == "bin" && word.parameter) {
            m_pos += qsizetype(std::clamp<qint64>(*word.parameter, 0, m_bytes.size() - m_pos));
            return;
        }
        if (m_current.ignored)
            return;
        const bool on = !word.parameter || *word.parameter != 0;
        InlineStyle &style = m_current.style;
        for (const SymbolWord &symbol : kSymbolWords) {
            if (word.name == symbol.name) {
                appendChar(symbol.character);
                return;
            }
        }
        for (const char *underline : kUnderlineWords) {
            if (word.name == underline) {
                flushBuf();
                style.underline = on;
                return;
            }
        }
        if (word.name == "b") {
            flushBuf();
            style.bold = on;
        } else if (word.name == "i") {
            flushBuf();
            style.italic = on;
        } else if (word.name == "ul") {
            flushBuf();
            style.underline = on;
        } else if (word.name == "ulnone") {
            flushBuf();
            style.underline = false;
        } else if (word.name == "strike" || word.name == "striked") {
            flushBuf();
            style.strike = on;
        } else if (word.name == "pard") {
            flushBuf();
            style = {};
        } else if (word.name == "plain") {
            flushBuf();
            style = {};
            m_current.deleted = false;
        } else if (word.name == "deleted") {
            flushBuf();
            m_current.deleted = on;
        } else if (word.name == "uc" && word.parameter) {
            m_current.fallbackCount = int(std::clamp<qint64>(*word.parameter, 0, 16));
        } else if (word.name == "cell" || word.name == "nestcell") {
            endCell();
        } else if (word.name == "row" || word.name == "nestrow") {
            endRow();
        } else if ((word.name == "par" || word.name == "line") && !m_current.deleted) {
            flushBuf();
            m_ops.push_back({QStringLiteral("\n"), {}});
        } else if (word.name == "tab") {
            appendChar(U'\t');
        } else if (word.name == "u" && word.parameter) {
            const qint64 code = *word.parameter < 0 ? *word.parameter + 65536 : *word.parameter;
            if (code < 0 || code > 0x10FFFF)
                throw RangeError(QStringLiteral("Invalid Unicode escape in RTF: %1").arg(*word.parameter));
            appendChar(char32_t(code));
            for (int i = 0; i < m_current.fallbackCount; ++i)
                skipOneFallback();
        }
    }

    // Table cells are apart by a tab and a row ends its line; a cell's last paragraph break is
    // no line of its own.
    void endCell()
    {
        flushBuf();
        if (!m_ops.empty() && m_ops.back().text == QLatin1String("\n") && !m_ops.back().style.any())
            m_ops.pop_back();
        m_ops.push_back({QStringLiteral("\t"), {}});
    }

    void endRow()
    {
        flushBuf();
        if (!m_ops.empty() && m_ops.back().text == QLatin1String("\t"))
            m_ops.pop_back();
        m_ops.push_back({QStringLiteral("\n"), {}});
    }

    // A footnote's text is gathered apart and lands as the editor's footnote mark where the
    // note stood; a comment's goes to the comments, and a field's instruction is read for a link.
    void openGathered(Gather kind)
    {
        if (m_current.ignored)
            return;
        if (kind == Gather::instruction) {   // read apart, the text around it runs on as it is
            m_current.gathers = kind;
            m_current.inInstruction = true;
            m_instruction.clear();
            return;
        }
        flushBuf();
        m_outerOps.push_back(std::move(m_ops));
        m_outerKinds.push_back(kind);
        m_ops.clear();
        m_current.gathers = kind;
        m_current.style = {};
    }

    void closeGathered()
    {
        if (m_current.gathers == Gather::instruction) {
            m_closedLink = commentLink(m_instruction);
            m_instruction.clear();
            return;
        }
        closeOuter();
    }

    // Back to the text around the innermost footnote or comment, with what it gathered.
    void closeOuter()
    {
        flushBuf();
        const QString text = textOf(0);
        m_ops = std::move(m_outerOps.back());
        m_outerOps.pop_back();
        const Gather kind = m_outerKinds.back();
        m_outerKinds.pop_back();
        if (kind == Gather::note && !text.trimmed().isEmpty())
            m_ops.push_back(footnoteMark(text));
        else if (kind == Gather::comment && !text.trimmed().isEmpty())
            m_comments.push_back({QString(), text.trimmed()});
    }

    // The end of a field linking a comment or footnote kept apart: the footnote's mark follows
    // the field's text, the comment is kept with that text as its anchor.
    void closeLink()
    {
        flushBuf();
        const auto linked = m_linked.constFind(m_current.linkId);
        if (linked == m_linked.cend())
            return;   // never set for an id without a note
        m_placedLinks << m_current.linkId;
        if (linked->text.trimmed().isEmpty())
            return;
        if (linked->footnote)
            m_ops.push_back(footnoteMark(linked->text));
        else
            m_comments.push_back({textOf(std::min(m_current.linkStart, qsizetype(m_ops.size()))).trimmed(), linked->text.trimmed()});
    }

    // The text of the ops from this one on, footnote marks left out.
    [[nodiscard]] QString textOf(qsizetype first) const
    {
        QString text;
        for (auto op = m_ops.begin() + first; op != m_ops.end(); ++op)
            text += op->footnote.isEmpty() ? op->text : QString();
        return text;
    }

    void parseText()
    {
        while (!atEnd()) {
            const char c = peek();
            if (c == '\n' || c == '\r' || c == '\\' || c == '{' || c == '}')
                return;
            ++m_pos;
            if (!m_current.ignored)
                appendChar(char32_t(static_cast<unsigned char>(c)));
        }
    }

    void appendChar(char32_t code)
    {
        if (m_current.ignored || m_current.deleted)
            return;
        if (m_current.inInstruction) {
            if (m_instruction.size() < kMaxInstruction)
                m_instruction += code >= 0x10000 ? QString::fromUcs4(&code, 1) : QString(QChar(char16_t(code)));
            return;
        }
        if (m_current.holdsPicture) {
            m_current.holdsPicture = false;   // one mark per picture; what follows it is text
            if (isPictureMark(code))
                return;
        }
        if (!m_buffer.isEmpty() && !(m_runStyle == m_current.style))
            flushBuf();
        if (m_buffer.isEmpty())
            m_runStyle = m_current.style;
        if (code >= 0x10000) {
            m_buffer += QChar(QChar::highSurrogate(code));
            m_buffer += QChar(QChar::lowSurrogate(code));
        } else {
            m_buffer += QChar(char16_t(code));
        }
    }

    void flushBuf()
    {
        if (m_buffer.isEmpty())
            return;
        m_ops.push_back({m_buffer, m_runStyle});
        m_buffer.clear();
        m_runStyle = {};
    }

    // The one fallback character after a Unicode escape. A brace is never taken for it, so the
    // grouping of what follows stays intact.
    void skipOneFallback()
    {
        skipBlanks();
        if (atEnd())
            return;
        const char c = peek();
        if (c == '{' || c == '}')
            return;
        ++m_pos;
        if (c != '\\')
            return;
        if (!atEnd() && peek() == '\'') {
            m_pos = std::min(m_pos + 3, m_bytes.size());
            return;
        }
        if (!atEnd() && isLetter(peek()))
            readControlWord();
    }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t'))
            ++m_pos;
    }

    QByteArray consumeControlWordName()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isLetter(peek()))
            ++m_pos;
        return m_bytes.mid(start, m_pos - start);
    }

    std::optional<qint64> consumeOptionalNumber()
    {
        const qsizetype start = m_pos;
        const bool negative = !atEnd() && peek() == '-';
        if (negative)
            ++m_pos;
        qint64 value = 0;
        bool any = false;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            const int digit = peek() - '0';
            if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
                throw FormatError(QStringLiteral("Invalid number in RTF."));
            value = value * 10 + digit;
            any = true;
            ++m_pos;
        }
        if (!any) {
            m_pos = start;
            return std::nullopt;
        }
        return negative ? -value : value;
    }

    void consumeOptionalSpace()
    {
        if (!atEnd() && peek() == ' ')
            ++m_pos;
    }

    ControlWord readControlWord()
    {
        ControlWord word;
        word.name = consumeControlWordName();
        word.parameter = consumeOptionalNumber();
        consumeOptionalSpace();
        return word;
    }

    static constexpr qsizetype kReportEvery = 1 << 16;
    static constexpr qsizetype kMaxInstruction = 4096;   // a link's instruction is short; the rest is never read

    const QByteArray &m_bytes;
    const QHash<QString, LinkedNote> &m_linked;
    ParseControl *m_control;
    qsizetype m_nextReport = 0;
    qsizetype m_pos = 0;
    std::vector<Fmt> m_stack;
    Fmt m_current;
    std::vector<InsertOp> m_ops;
    std::vector<std::vector<InsertOp>> m_outerOps;   // the text around each open footnote or comment
    std::vector<Gather> m_outerKinds;                // what each of them is
    std::vector<AnchoredComment> m_comments;
    QStringList m_placedLinks;
    QString m_closedLink;                            // the link of the instruction that just closed
    QString m_instruction;                           // the text of the field instruction being read
    QString m_buffer;
    InlineStyle m_runStyle;
};

} // namespace

QString RtfToRich::convert(const QByteArray &bytes, ParseControl *control)
{
    const QHash<QString, LinkedNote> none;
    RtfParser parser(bytes, none, control);
    return parser.parse();
}

RichWithComments RtfToRich::convertWithComments(const QByteArray &bytes, const QHash<QString, LinkedNote> &linked, ParseControl *control)
{
    RtfParser parser(bytes, linked, control);
    RichWithComments result;
    result.delta = parser.parse();
    result.comments = parser.takeComments();
    result.placedLinks = parser.takePlacedLinks();
    return result;
}

} // namespace brevadine::importer
