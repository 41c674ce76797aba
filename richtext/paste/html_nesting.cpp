// richtext/paste/html_nesting.cpp
#include "richtext/paste/html_nesting.h"

#include <QHash>

#include <array>
#include <vector>

namespace brevadine::richtext {

namespace {

// These have no end tag. Counted as open, each "br" would stay on the stack and use up the depth.
constexpr std::array<QStringView, 14> kVoidTags{u"area", u"base", u"br", u"col", u"embed", u"hr", u"img",
                                                u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
constexpr std::array<QStringView, 9> kRawTextTags{u"script", u"style", u"textarea", u"title", u"xmp",
                                                  u"iframe", u"noembed", u"noframes", u"noscript"};
// Start tags that end an open element of the same name (an unclosed paragraph or item).
constexpr std::array<QStringView, 8> kSelfEndingTags{u"p", u"li", u"dt", u"dd", u"option", u"tr", u"td", u"th"};
// Start tags that end an open paragraph.
constexpr std::array<QStringView, 20> kParagraphEnders{
    u"address", u"article", u"aside", u"blockquote", u"div", u"dl", u"fieldset", u"footer", u"form", u"h1",
    u"h2", u"h3", u"h4", u"h5", u"h6", u"header", u"ol", u"pre", u"table", u"ul"};

template<size_t N>
bool holds(const std::array<QStringView, N> &tags, QStringView tag)
{
    return std::ranges::find(tags, tag) != tags.end();
}

// The colon belongs to the name, so "o:p" is one name and is not taken for "o".
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

// Copies nothing while nothing is dropped: the input comes back shared, and only the tags a drop
// cuts out split it into the pieces that are kept.
class NestingLimiter
{
public:
    // Only a reference to the input is kept, so the string must outlive the limiter.
    NestingLimiter(const QString &html, int maxDepth) : m_in(html), m_maxDepth(maxDepth) {}

    QString run()
    {
        while (m_at < m_in.size()) {
            if (m_in.at(m_at) != u'<') {
                const qsizetype tag = m_in.indexOf(u'<', m_at);
                m_at = tag < 0 ? m_in.size() : tag;
                continue;
            }
            // Tested before "<!", because a comment may hold ">" and ends only at "-->".
            if (startsWith(u"<!--")) {
                skipThrough(u"-->");
            } else if (startsWith(u"<!") || startsWith(u"<?")) {
                skipThrough(u">");
            } else if (startsWith(u"</") && m_at + 2 < m_in.size() && m_in.at(m_at + 2).isLetter()) {
                endTag();
            } else if (m_at + 1 < m_in.size() && m_in.at(m_at + 1).isLetter()) {
                startTag();
            } else {
                // A lone "<", as in "a < b", is text.
                ++m_at;
            }
        }
        if (!m_cut)
            return m_in;
        m_out += QStringView(m_in).mid(m_kept);
        return m_out;
    }

private:
    bool startsWith(QStringView prefix) const { return QStringView(m_in).mid(m_at).startsWith(prefix); }

    void skipThrough(QStringView end)
    {
        const qsizetype found = m_in.indexOf(end, m_at);
        m_at = found < 0 ? m_in.size() : found + end.size();
    }

    // Leaves [from, to) out of the result.
    void cut(qsizetype from, qsizetype to)
    {
        // Cuts only shorten the text, so the input's size is room enough.
        if (!m_cut)
            m_out.reserve(m_in.size());
        m_cut = true;
        // Cuts must come in ascending order, which holds because m_at only moves forward. Cutting
        // [5, 10) and then [20, 26) appends [0, 5) and [10, 20); run() adds the rest from 26.
        m_out += QStringView(m_in).mid(m_kept, from - m_kept);
        m_kept = to;
    }

    // From m_at (at "<"), past the tag's ">" outside quoted attribute values.
    qsizetype tagEnd(qsizetype from, bool *selfClosed) const
    {
        QChar quote;
        for (qsizetype i = from; i < m_in.size(); ++i) {
            const QChar c = m_in.at(i);
            // A null quote means outside a value. In title="a>b" the first ">" is passed over.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                *selfClosed = i > from && m_in.at(i - 1) == u'/';
                return i + 1;
            }
        }
        *selfClosed = false;
        return m_in.size();
    }

    QString nameAt(qsizetype from) const
    {
        qsizetype end = from;
        while (end < m_in.size() && isNameChar(m_in.at(end)))
            ++end;
        return m_in.mid(from, end - from).toLower();
    }

    void startTag()
    {
        const QString name = nameAt(m_at + 1);
        bool selfClosed = false;
        const qsizetype start = m_at;
        m_at = tagEnd(m_at + 1, &selfClosed);
        // Only the innermost open element is looked at, and before the depth is checked. In
        // "<p>a<p>b" the second "p" replaces the first, so a long run of unclosed paragraphs stays
        // at one level.
        if (!m_open.empty() && ((m_open.back() == name && holds(kSelfEndingTags, name))
                                || (m_open.back() == u"p" && holds(kParagraphEnders, name))))
            m_open.pop_back();
        const bool opens = !selfClosed && !holds(kVoidTags, name);
        // With a maxDepth of 2, "<div><div><div>x</div></div></div>" loses its third start tag and
        // its first end tag, leaving "<div><div>x</div></div>".
        if (opens && m_open.size() >= size_t(m_maxDepth)) {
            ++m_dropped[name];   // its end tag goes too
            cut(start, m_at);
        } else if (opens) {
            m_open.push_back(name);
        }
        if (opens && holds(kRawTextTags, name))
            rawText(name);
    }

    void endTag()
    {
        const QString name = nameAt(m_at + 2);
        bool selfClosed = false;
        const qsizetype start = m_at;
        m_at = tagEnd(m_at + 2, &selfClosed);
        auto dropped = m_dropped.find(name);
        // Dropped elements lie deeper than the kept ones, so the next end tag of that name belongs
        // to them first.
        if (dropped != m_dropped.end() && *dropped > 0) {
            --*dropped;
            cut(start, m_at);
            return;
        }
        // Searches from the innermost outwards and also closes what is still open inside the
        // match: "</div>" after "<div><b><i>" takes off all three. Without a match the stack stays
        // as it is, and the tag stays in the text.
        for (size_t i = m_open.size(); i > 0; --i)
            if (m_open[i - 1] == name) {
                m_open.resize(i - 1);
                break;
            }
    }

    // Script and style content is no markup: passed over up to its end tag, which is handled as one.
    void rawText(const QString &name)
    {
        // The name was lower-cased, so the search ignores case to find "</SCRIPT>" too. m_at stops
        // on the "<", and the next turn of run() hands the tag to endTag(). Without an end tag the
        // rest of the input is passed over.
        const QString closing = QStringLiteral("</") + name;
        const qsizetype found = m_in.indexOf(closing, m_at, Qt::CaseInsensitive);
        m_at = found < 0 ? m_in.size() : found;
    }

    const QString &m_in;
    const int m_maxDepth;
    QString m_out;
    qsizetype m_at = 0;
    qsizetype m_kept = 0;   // where the input is kept from after the last cut
    bool m_cut = false;
    // Names of the kept open elements, outermost first; its size is the current depth.
    std::vector<QString> m_open;
    // Per name, the dropped start tags whose end tags are still to come.
    QHash<QString, int> m_dropped;
};

} // namespace

QString limitHtmlNesting(const QString &html, int maxDepth)
{
    return NestingLimiter(html, maxDepth).run();
}

} // namespace brevadine::richtext
