// tests/spell_check/long_scene_underline_test.cpp: a scene of a hundred thousand paragraphs that
// reaches the spell-checked editor at once, as a restored or reloaded scene (a new document) or a
// paste: after the pause the misspellings in view carry their underlines, and so do those where
// the author scrolls to; typing takes the underlines in view away until the next pause.
#include "checker_test_support.h"

#include "app/spell_check/spell_checked_rich_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

namespace spell_test {
namespace {

using namespace std::chrono_literals;

constexpr int kParagraphs = 100'000;

// Every third paragraph holds one word the fake check refuses.
QString longScene()
{
    QString text;
    text.reserve(kParagraphs * 24);
    for (int i = 0; i < kParagraphs; ++i)
        text += i % 3 == 0 ? u"The cat sat on the mta.\n"_s : u"The cat sat on the mat.\n"_s;
    return text;
}

// The texts of a line's pieces that carry the wavy underline, in order.
void collectWavy(const TextSpan &span, QStringList &into)
{
    if (span.style && span.style->decorationStyle == TextDecorationStyle::Wavy && !span.text.isEmpty())
        into.append(span.text);
    for (const TextSpan &child : span.children)
        collectWavy(child, into);
}

bool waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer deadline;
    deadline.start();
    while (!condition()) {
        if (deadline.hasExpired(60'000))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

struct ArrivalCase
{
    const char *name;
    bool asNewDocument;   // a restored or reloaded scene; else a paste
};

class LongSceneUnderlines : public CheckerTest, public ::testing::WithParamInterface<ArrivalCase>
{
protected:
    void SetUp() override
    {
        open(R"([{"insert":"\n"}])");
        container.overrideWithValue(spellCheckServiceProvider,
                                    std::make_shared<SpellCheckService>(
                                        MethodChannel(std::make_shared<PlatformChannels>(), QString::fromLatin1(kSpellCheckChannel)), nullptr));
        editor = std::make_unique<SpellCheckedRichEditor>(container, *controller, RichEditorConfig(), checker.get());
        editor->resize(600, 400);
        editor->show();
    }
    void TearDown() override { editor.reset(); }   // before the checker and the controller

    RichRawEditor &raw() { return editor->rawEditor(); }
    // The wavy pieces of the lines in view, as painted now, beside the words the check flagged there.
    std::pair<QStringList, QStringList> shownAndFlagged()
    {
        editor->grab();
        RenderEditor &render = raw().renderEditor();
        const double top = raw().verticalScrollBar()->value();
        const auto [first, end] = render.childrenBetween(top, top + raw().viewport()->height());
        QStringList shown;
        QStringList flagged;
        const QString text = controller->document().toPlainText();
        for (qsizetype i = first; i < end; ++i) {
            collectWavy(dynamic_cast<RenderEditableTextLine &>(render.childAt(i)).body().content().span, shown);
            const qsizetype lineStart = render.childStart(i);
            const qsizetype lineEnd = render.childStart(i + 1);
            for (const SpellRange &range : checker->misspelled())
                if (range.start >= lineStart && range.end() <= lineEnd)
                    flagged.append(text.mid(range.start, range.length));
        }
        return {shown, flagged};
    }

    ProviderContainer container;
    std::unique_ptr<SpellCheckedRichEditor> editor;
};

TEST_P(LongSceneUnderlines, TheMisspellingsInViewAreUnderlinedAfterThePause)
{
    const QString scene = longScene();
    if (GetParam().asNewDocument) {
        Delta delta;
        delta.insert(scene);
        controller->setDocument(std::make_shared<Document>(Document::fromDelta(delta)));
    } else {
        controller->replaceText(0, 0, scene, TextSelection::collapsed(0));
    }
    ASSERT_TRUE(checker->isPending());
    clock.advance(RichSpellChecker::kDebounce);
    ASSERT_TRUE(waitUntil([&] { return checker->drawsUnderlines(); }));
    ASSERT_EQ(checker->misspelled().size(), (kParagraphs + 2) / 3);

    ASSERT_TRUE(waitUntil([&] { return !shownAndFlagged().first.isEmpty(); })) << "no underline at the top";
    auto [shown, flagged] = shownAndFlagged();
    EXPECT_EQ(shown, flagged);
    EXPECT_GT(shown.size(), 3);
    EXPECT_TRUE(std::ranges::all_of(shown, [](const QString &word) { return word == u"mta"_s; }));

    // Deep in the scene, where the author scrolls to.
    QScrollBar *bar = raw().verticalScrollBar();
    for (const int at : {bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(at);
        std::tie(shown, flagged) = shownAndFlagged();
        EXPECT_EQ(shown, flagged) << "scrolled to " << at;
        EXPECT_GT(shown.size(), 3) << "scrolled to " << at;
    }

    // A keystroke in view: no line in view keeps an underline while the check is due.
    const qsizetype inView = raw().renderEditor().childStart(raw().renderEditor().childrenBetween(bar->value(), bar->value() + 1).first);
    controller->replaceText(inView, 0, u"A "_s, TextSelection::collapsed(inView + 2));
    ASSERT_TRUE(checker->isPending());
    EXPECT_TRUE(waitUntil([&] { return shownAndFlagged().first.isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(Arrivals, LongSceneUnderlines, ::testing::Values(
    ArrivalCase{"restored_as_a_new_document", true},
    ArrivalCase{"pasted", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace spell_test
