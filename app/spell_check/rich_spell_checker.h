// app/spell_check/rich_spell_checker.h: spell checking of one rich-text editor. Watches the
// editor's controller, checks the whole plain text 600 ms after the text stops changing, keeps
// the misspelled ranges and draws them as wavy red underlines through the text lines' span hook.
// Underlines are drawn only for ranges found in the text as it is now: while a check is due, or
// when an answer came for an older text, the lines show none rather than ranges at stale offsets.
// It keeps digests of the texts it compares, not the texts: a copy held here would keep each
// scene's plain text alive after its document has let it go.
#pragma once

#include "app/spell_check/spell_range.h"
#include "app/spell_check/spell_range_index.h"
#include "common/lifetime_guard.h"
#include "protocol/clock.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/editor/widgets/text/text_line.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brevadine::app {

class RichSpellChecker
{
public:
    // The service's check, or a stand-in; it may fail, which leaves the last ranges as they were.
    using CheckText = std::function<QCoro::Task<SpellRanges>(QString text)>;
    using Listener = std::function<void()>;
    using ListenerId = quint64;
    static constexpr std::chrono::milliseconds kDebounce{600};
    struct TextDigest
    {
        size_t first = 0;
        size_t second = 0;
        qsizetype length = -1;
        friend bool operator==(const TextDigest &, const TextDigest &) = default;
    };

    RichSpellChecker(richtext::RichController &controller, CheckText check, protocol::Clock &clock);
    ~RichSpellChecker();
    RichSpellChecker(const RichSpellChecker &) = delete;
    RichSpellChecker &operator=(const RichSpellChecker &) = delete;

    // The ranges of the last finished check, in document offsets.
    [[nodiscard]] const SpellRanges &misspelled() const { return m_misspelled; }
    [[nodiscard]] bool isPending() const { return m_pending; }
    [[nodiscard]] bool underlinesEnabled() const { return m_underlinesEnabled; }
    void setUnderlinesEnabled(bool enabled);
    // Whether the span hook draws underlines now: switched on, no check due, ranges that fit the text.
    [[nodiscard]] bool drawsUnderlines() const;
    // The drawn range that holds the selection (a caret inside or at either end of the word).
    [[nodiscard]] std::optional<SpellRange> underlinedRangeAt(const richtext::TextSelection &selection) const;
    // Expires when the checker is disposed or goes: what a view or a task holds beyond its owner.
    [[nodiscard]] common::LifetimeToken lifetime() const { return m_alive.token(); }

    // The document's text at the range; none once the text is shorter than the range's end.
    [[nodiscard]] std::optional<QString> wordFor(const SpellRange &range) const;
    // Replaces the range as typing would, without moving the selection, but only while the text
    // there is still the word that was checked; false (and nothing done) otherwise.
    bool applyCorrection(const SpellRange &range, const QString &replacement);
    void forceRecheck();   // drops the pending wait and checks now

    // The text lines' span hook: the piece of a leaf at pieceOffset, cut where underlines start and end.
    [[nodiscard]] richtext::TextSpan buildSpan(const richtext::RichText &leaf, qsizetype pieceOffset, const QString &text,
                                               const std::optional<richtext::TextStyle> &style,
                                               const std::shared_ptr<richtext::TapRecognizer> &recognizer) const;
    // buildSpan bound to this checker, for TextLineConfig::textSpanBuilder; valid while it lives.
    [[nodiscard]] richtext::TextSpanBuilder spanBuilder() const;
    // What a misspelling adds to the run's style.
    [[nodiscard]] static richtext::TextStyle underlineStyle();

    // Told when the ranges, the pending state or the underline switch change.
    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    void dispose();   // stops the timer and the controller listener; an answer still due is dropped

private:
    void onControllerChange();
    void schedule();
    QCoro::Task<> check();
    void notifyListeners();

    richtext::RichController *m_controller;
    CheckText m_check;
    protocol::Clock &m_clock;
    richtext::RichController::ListenerId m_controllerListener = 0;
    SpellRanges m_misspelled;
    SpellRangeIndex m_index;   // m_misspelled by start: each line's pieces find theirs in it
    QList<size_t> m_misspelledWords;   // hashes of the checked text's words at m_misspelled, in its order
    TextDigest m_checkedDigest;      // of the text m_misspelled was found in
    TextDigest m_lastDigest;
    qsizetype m_lastLength = 0;
    bool m_checkDue = false;   // the debounce timer runs
    bool m_rangesFitText = false;   // the checked text is the last one: kept so the span hook compares nothing
    bool m_pending = false;
    bool m_underlinesEnabled = true;
    std::unique_ptr<protocol::ClockTimer> m_debounce;
    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_nextListenerId = 1;
    bool m_disposed = false;
    common::LifetimeGuard m_alive;
};

} // namespace brevadine::app
