// tests/manuscript/keys_applied_test.cpp: the text a scene would have with keys held back from it,
// as its recovery copy keeps it, worked on a copy of its document.
#include "app/components/manuscript/keys_applied.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/document/document.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;

// One scene and the keys held back from it. The selection's offsets count from the start of the
// text, and the expected text leaves the final line break out just as the given one does, because
// the test adds it to both.
struct HeldKeysCase
{
    const char *name;
    QString text;                    // the scene's, its final line break left out
    richtext::TextSelection selection;
    std::vector<HeldKey> keys;
    QString expected;
};

class KeysApplied : public ::testing::TestWithParam<HeldKeysCase> {};

TEST_P(KeysApplied, GiveTheTextTheKeysWouldMakeAndLeaveTheSceneAsItIs)
{
    const HeldKeysCase &row = GetParam();
    auto document = std::make_shared<richtext::Document>(
        richtext::Document::fromDelta(richtext::Delta().insert(row.text + u'\n')));
    // The controller works on the very document checked below, so a key that reached it instead of
    // the copy would show in its text or its undo history.
    richtext::RichController controller(document, nullptr);
    controller.updateSelection(row.selection);
    const richtext::OperationChunks applied = withKeysApplied(controller, row.keys);
    // The result comes as chunks, so it is built into a second document to have a plain text to
    // compare.
    EXPECT_EQ(richtext::Document::fromDelta(applied.toDelta()).toPlainText(), row.expected + u'\n');
    EXPECT_EQ(document->toPlainText(), row.text + u'\n') << "the scene's own text changed";
    EXPECT_EQ(controller.selection(), row.selection);
    EXPECT_FALSE(document->hasUndo()) << "the scene's history took the keys";
}

// BackspaceAndDelete, traced: with the caret at 4, Backspace takes the space at 3, Delete takes
// the b that moved to 3, and the minus goes in there, which gives "Ice-roke.". The names become
// part of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysApplied,
    ::testing::Values(
        HeldKeysCase{"TypedAtTheCaret", u"Ice broke."_s, richtext::TextSelection::collapsed(3),
                     {{Qt::Key_Space, u" "_s}, {Qt::Key_T, u"t"_s}, {Qt::Key_H, u"h"_s}}, u"Ice th broke."_s},
        HeldKeysCase{"OverTheSelection", u"Ice broke."_s, richtext::TextSelection(4, 9), {{Qt::Key_M, u"m"_s}}, u"Ice m."_s},
        HeldKeysCase{"EnterBreaksTheLine", u"Ice"_s, richtext::TextSelection::collapsed(3),
                     {{Qt::Key_Return, u"\r"_s}, {Qt::Key_A, u"a"_s}}, u"Ice\na"_s},
        HeldKeysCase{"BackspaceAndDelete", u"Ice broke."_s, richtext::TextSelection::collapsed(4),
                     {{Qt::Key_Backspace, {}}, {Qt::Key_Delete, {}}, {Qt::Key_Minus, u"-"_s}}, u"Ice-roke."_s},
        HeldKeysCase{"BackspaceAtTheStart", u"Ice"_s, richtext::TextSelection::collapsed(0), {{Qt::Key_Backspace, {}}}, u"Ice"_s},
        HeldKeysCase{"DeleteAtTheEndKeepsTheLastLineBreak", u"Ice"_s, richtext::TextSelection::collapsed(3), {{Qt::Key_Delete, {}}}, u"Ice"_s}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
