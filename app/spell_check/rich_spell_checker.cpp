// app/spell_check/rich_spell_checker.cpp
#include "app/spell_check/rich_spell_checker.h"

#include <QHashFunctions>

#include <algorithm>

namespace brevadine::app {

using richtext::RichText;
using richtext::SpanCursor;
using richtext::TapRecognizer;
using richtext::TextSpan;
using richtext::TextStyle;

namespace {

constexpr size_t kWordSeed = 0x165667B19E3779F9;   // the flagged words' hashes

// Two seeded hashes tell texts apart as surely as comparing them would for a text that changes
// by accident, never by design, at a fraction of a keystroke's time even in a long scene.
RichSpellChecker::TextDigest digestOf(const QString &text)
{
    return {qHash(QStringView(text), size_t(0x9E3779B97F4A7C15)), qHash(QStringView(text), size_t(0xC2B2AE3D27D4EB4F)),
            text.size()};
}

} // namespace

RichSpellChecker::RichSpellChecker(richtext::RichController &controller, CheckText check, protocol::Clock &clock)
    : m_controller(&controller), m_check(std::move(check)), m_clock(clock)
{
    const QString text = controller.document().toPlainText();
    m_lastDigest = digestOf(text);
    m_lastLength = text.size();
    m_controllerListener = controller.addListener([this] { onControllerChange(); });
    schedule();
}

RichSpellChecker::~RichSpellChecker()
{
    dispose();
}

void RichSpellChecker::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_debounce.reset();
    m_alive.end();
    m_controller->removeListener(m_controllerListener);
    m_listeners.clear();
}

void RichSpellChecker::setUnderlinesEnabled(bool enabled)
{
    if (enabled == m_underlinesEnabled)
        return;
    m_underlinesEnabled = enabled;
    notifyListeners();
}

void RichSpellChecker::onControllerChange()
{
    if (m_disposed)
        return;
    const richtext::Document &document = m_controller->document();
    if (m_pending) {
        // Hidden and due already, so only the wait restarts, and a new length tells of a text
        // change without building the text: typing into a long chapter stays cheap. A change that
        // keeps the length (a format, a caret move, a replaced letter) leaves the wait as it is;
        // the check reads the text when it runs.
        if (document.length() != m_lastLength) {
            m_lastLength = document.length();
            schedule();
        }
        return;
    }
    const QString text = document.toPlainText();
    const TextDigest digest = digestOf(text);
    if (digest == m_lastDigest)
        return;   // a caret move or a format change
    m_lastDigest = digest;
    m_lastLength = text.size();
    m_rangesFitText = false;
    m_pending = true;
    notifyListeners();   // the underlines go at once
    schedule();
}

void RichSpellChecker::schedule()
{
    m_checkDue = true;
    m_debounce = m_clock.startTimer(kDebounce, [this] { check(); });
}

void RichSpellChecker::forceRecheck()
{
    if (m_disposed)
        return;
    m_debounce.reset();
    check();
}

QCoro::Task<> RichSpellChecker::check()
{
    const common::LifetimeToken alive = m_alive.token();
    m_checkDue = false;
    const QString text = m_controller->document().toPlainText();
    const TextDigest digest = digestOf(text);
    m_lastDigest = digest;
    m_lastLength = text.size();
    const CheckText checkText = m_check;
    std::optional<SpellRanges> found;
    try {
        found = co_await checkText(text);
    } catch (const std::exception &) {
        found.reset();   // the last ranges stay
    }
    if (alive.expired())
        co_return;
    const QString now = m_controller->document().toPlainText();
    if (digestOf(now) != digest) {
        // The text moved on, so these offsets no longer fit: its own check follows.
        if (!m_checkDue)
            schedule();
        co_return;
    }
    if (found) {
        m_misspelled = std::move(*found);
        m_index = SpellRangeIndex(m_misspelled);
        // Hashes, not copies: a long chapter's check finds thousands of words.
        m_misspelledWords.clear();
        m_misspelledWords.reserve(m_misspelled.size());
        for (const SpellRange &range : std::as_const(m_misspelled))
            m_misspelledWords.append(range.start >= 0 && range.length >= 0 && range.end() <= now.size()
                                         ? qHash(QStringView(now).mid(range.start, range.length), kWordSeed) : 0);
        m_checkedDigest = digest;
    }
    m_rangesFitText = m_checkedDigest == digest;   // after a failure, old ranges fit only an unchanged text
    m_pending = false;
    notifyListeners();
}

std::optional<QString> RichSpellChecker::wordFor(const SpellRange &range) const
{
    const QString text = m_controller->document().toPlainText();
    if (range.start < 0 || range.length < 0 || range.end() > text.size())
        return std::nullopt;
    return text.mid(range.start, range.length);
}

bool RichSpellChecker::applyCorrection(const SpellRange &range, const QString &replacement)
{
    // Only a range the check found: its word is what the check saw there.
    const qsizetype found = m_misspelled.indexOf(range);
    if (m_disposed || range.length <= 0 || found < 0)
        return false;
    const std::optional<QString> now = wordFor(range);
    if (!now || qHash(QStringView(*now), kWordSeed) != m_misspelledWords.value(found))
        return false;   // an edit since the check changed what stands there
    m_controller->replaceText(range.start, range.length, replacement, std::nullopt);
    return true;
}

bool RichSpellChecker::drawsUnderlines() const
{
    return !m_disposed && !m_pending && m_underlinesEnabled && !m_misspelled.isEmpty() && m_rangesFitText;
}

std::optional<SpellRange> RichSpellChecker::underlinedRangeAt(const richtext::TextSelection &selection) const
{
    if (!drawsUnderlines())
        return std::nullopt;
    return m_index.holding(selection.start(), selection.end());
}

TextStyle RichSpellChecker::underlineStyle()
{
    TextStyle style;
    style.decoration = richtext::TextDecoration{true, false};
    style.decorationColor = QColor(0xD3, 0x2F, 0x2F);
    style.decorationStyle = richtext::TextDecorationStyle::Wavy;
    style.decorationThickness = 2.0;
    return style;
}

TextSpan RichSpellChecker::buildSpan(const RichText &leaf, qsizetype pieceOffset, const QString &text,
                                     const std::optional<TextStyle> &style,
                                     const std::shared_ptr<TapRecognizer> &recognizer) const
{
    const auto piece = [&](const QString &pieceText, bool underlined) {
        TextSpan span;
        span.text = pieceText;
        span.style = style;
        if (underlined) {
            TextStyle marked = style.value_or(TextStyle()).merge(underlineStyle());
            if (style && style->decoration)   // a struck-out word stays struck out
                marked.decoration = richtext::TextDecoration::combine(*style->decoration, *marked.decoration);
            span.style = marked;
        }
        span.recognizer = recognizer;
        span.cursor = recognizer ? SpanCursor::Click : SpanCursor::Defer;
        return span;
    };
    if (text.isEmpty() || !drawsUnderlines())
        return piece(text, false);
    const qsizetype start = leaf.documentOffset() + pieceOffset;
    const qsizetype end = start + text.size();
    // Only the ranges over this piece: a scene of a hundred thousand paragraphs builds each of
    // them, and a walk over all its misspellings for every one froze the window for minutes.
    const std::vector<SpellRange> touching = m_index.overlapping(start, end);
    if (touching.empty())
        return piece(text, false);
    QList<qsizetype> cuts{0, text.size()};
    for (const SpellRange &range : touching) {
        cuts.append(std::clamp<qsizetype>(range.start - start, 0, text.size()));
        cuts.append(std::clamp<qsizetype>(range.end() - start, 0, text.size()));
    }
    std::ranges::sort(cuts);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    QList<TextSpan> pieces;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const qsizetype a = cuts[i];
        const qsizetype b = cuts[i + 1];
        const bool underlined = std::ranges::any_of(touching, [&](const SpellRange &range) {
            return range.start <= start + a && range.end() >= start + b;
        });
        pieces.append(piece(text.mid(a, b - a), underlined));
    }
    if (pieces.size() == 1)
        return pieces.first();
    TextSpan holder;
    holder.children = std::move(pieces);
    return holder;
}

richtext::TextSpanBuilder RichSpellChecker::spanBuilder() const
{
    return [this](const RichText &leaf, qsizetype pieceOffset, const QString &text, const std::optional<TextStyle> &style,
                  const std::shared_ptr<TapRecognizer> &recognizer) {
        return buildSpan(leaf, pieceOffset, text, style, recognizer);
    };
}

RichSpellChecker::ListenerId RichSpellChecker::addListener(Listener listener)
{
    if (m_disposed)
        return 0;
    const ListenerId id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void RichSpellChecker::removeListener(ListenerId id)
{
    m_listeners.erase(id);
}

void RichSpellChecker::notifyListeners()
{
    const auto listeners = m_listeners;   // a listener may remove itself
    for (const auto &[id, listener] : listeners)
        listener();
}

} // namespace brevadine::app
