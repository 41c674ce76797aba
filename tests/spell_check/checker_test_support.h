// tests/spell_check/checker_test_support.h: an editor's checker on a hand-driven clock, with a
// check whose answers the test holds back or lets fail.
#pragma once

#include "spell_test_support.h"

#include "app/spell_check/rich_spell_checker.h"
#include "app/spell_check/spell_words.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/richtext/controller_test_support.h"

#include <coroutine>
#include <memory>
#include <vector>

namespace spell_test {

using namespace brevadine::richtext;

// Flags every word of two letters or more that is not in its small list.
class FakeCheck
{
public:
    // One started check. The test and the suspended coroutine share this record, so what release()
    // writes is what the coroutine reads when it goes on.
    struct Call
    {
        QString text;
        bool done = false;
        bool fail = false;
        std::coroutine_handle<> waiting;
    };
    // Both switches are read when a check starts; flipping them later leaves checks already under
    // way as they were.
    bool holdAnswers = false;
    bool failAnswers = false;
    std::vector<std::shared_ptr<Call>> calls;

    RichSpellChecker::CheckText function()
    {
        // The function captures this object by pointer, so the object must outlive the checker
        // that holds the function.
        return [this](QString text) { return run(std::move(text)); };
    }
    void release(size_t index, bool fail = false)
    {
        // A copy of the pointer, because the resumed code may start another check, and that grows
        // the vector. Both flags are set before the resume, since the coroutine reads them at
        // once. The handle is emptied first, so a second release of the same call resumes nothing.
        const std::shared_ptr<Call> call = calls.at(index);
        call->done = true;
        call->fail = fail;
        if (call->waiting)
            std::exchange(call->waiting, {}).resume();
    }
    // Words are looked up in lower case, so "The" is known, while "Teh cat" gives the range {0,
    // 3}.
    [[nodiscard]] static SpellRanges answerFor(const QString &text)
    {
        static const QSet<QString> known{u"the"_s, u"cat"_s, u"sat"_s, u"on"_s, u"mat"_s, u"yesterday"_s, u"letter"_s, u"receive"_s, u"see"_s};
        return misspelledRanges(text, [](const QString &word) { return known.contains(word.toLower()); });
    }

private:
    struct Wait
    {
        std::shared_ptr<Call> call;
        // A call that is not held is done already, so its coroutine goes on without suspending and
        // no release is needed.
        bool await_ready() const { return call->done; }
        void await_suspend(std::coroutine_handle<> handle) { call->waiting = handle; }
        void await_resume() const {}
    };
    QCoro::Task<SpellRanges> run(QString text)
    {
        auto call = std::make_shared<Call>();
        call->text = text;
        call->done = !holdAnswers;
        call->fail = failAnswers;
        // Recorded before the wait, so a test can see the call and its text while the answer is
        // still held back.
        calls.push_back(call);
        Wait wait{call};   // a named local: g++ 12 miscompiles aggregate temporaries across a co_await
        co_await wait;
        if (call->fail)
            throw std::runtime_error("the checker failed");
        co_return answerFor(text);
    }
};

class CheckerTest : public ::testing::Test
{
protected:
    // Comes first in a test, since the other helpers use the controller and the checker made here.
    // The controller is built first because the checker is constructed on it.
    void open(const char *storedJson)
    {
        controller = std::make_unique<RichController>(std::make_shared<Document>(richtext_test::document(storedJson)), clipboard);
        checker = std::make_unique<RichSpellChecker>(*controller, checks.function(), clock);
        checker->addListener([this] { ++notifications; });
    }
    void type(qsizetype at, const QString &text)
    {
        controller->replaceText(at, 0, text, TextSelection::collapsed(at + text.size()));
    }
    [[nodiscard]] const RichText &leafAt(qsizetype offset) const
    {
        // The cast is unchecked: the offset must lie in a text leaf.
        return static_cast<const RichText &>(*controller->queryNode(offset));
    }
    // The pieces the hook makes of a whole leaf, as (text, underlined).
    [[nodiscard]] QList<std::pair<QString, bool>> piecesOf(qsizetype offsetInLeaf, qsizetype pieceOffset = 0) const
    {
        const RichText &leaf = leafAt(offsetInLeaf);
        const TextSpan span = checker->buildSpan(leaf, pieceOffset, leaf.text().mid(pieceOffset), TextStyle(), nullptr);
        QList<std::pair<QString, bool>> pieces;
        // A leaf without a split comes back as one span with no children; it is wrapped in a list
        // so that both shapes are read alike.
        const QList<TextSpan> parts = span.children.isEmpty() ? QList<TextSpan>{span} : span.children;
        for (const TextSpan &part : parts)
            pieces.append({part.text, part.style && part.style->decorationStyle == TextDecorationStyle::Wavy});
        return pieces;
    }

    // Members are destroyed from the last to the first, so the checker goes before the controller,
    // the checks and the clock it was given. Keep this order.
    brevadine::protocol::testing::ManualClock clock;
    FakeCheck checks;
    std::shared_ptr<SharedClipboard> clipboard = std::make_shared<SharedClipboard>(std::make_shared<richtext_test::FakeClipboard>());
    std::unique_ptr<RichController> controller;
    std::unique_ptr<RichSpellChecker> checker;
    int notifications = 0;
};

using Pieces = QList<std::pair<QString, bool>>;

} // namespace spell_test
