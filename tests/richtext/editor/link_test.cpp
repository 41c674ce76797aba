// tests/richtext/editor/link_test.cpp: links prepared for the dialog and written back; selections
// cut down to a node.
#include "editor_test_support.h"

#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/editor/widgets/link.h"
#include "richtext/editor/widgets/text/text_selection.h"

namespace editor_test {
namespace {

// The link functions below are handed only the controller, so the selection under test has to be
// set on it first.
std::unique_ptr<RichController> controllerOf(const char *delta, TextSelection selection)
{
    auto controller = std::make_unique<RichController>(std::make_shared<Document>(documentOf(delta)), std::make_shared<SharedClipboard>());
    controller->updateSelection(selection);
    return controller;
}

// "go " plain, then one link to x.org over "here" (plain) and "!" (bold), then " end".
const char *kSplitLink = R"([{"insert":"go "},{"insert":"here","attributes":{"link":"x.org"}},{"insert":"!","attributes":{"link":"x.org","bold":true}},{"insert":" end\n"}])";

// In kSplitLink "go " covers offsets 0 to 3, "here" 3 to 7, "!" 7 to 8, and " end" follows. The
// caret at 4 is therefore inside the first of the link's two leaves.
TEST(RichTextLinkTest, ACaretInASplitLinkPreparesItsLeafAndSubmitReplacesTheWholeLink)
{
    auto controller = controllerOf(kSplitLink, TextSelection::collapsed(4));
    const RichTextLink prepared = RichTextLink::prepare(*controller);
    EXPECT_EQ(prepared, RichTextLink(QStringLiteral("here"), QStringLiteral("x.org")));
    EXPECT_TRUE(RichTextLink::isSelected(*controller));
    // The range runs over both leaves, though the prepared text above came from one: it starts at
    // 3 and ends before 8.
    EXPECT_EQ(getLinkRange(*controller->document().querySegmentLeafNode(4).leaf), (TextRange{3, 8}));

    RichTextLink(QStringLiteral("there"), QStringLiteral("y.org")).submit(*controller);
    // The "!" is gone too, which shows that 3 to 8 was replaced. Replacing the leaf alone would
    // have left "there!".
    EXPECT_EQ(controller->document().toPlainText(), QStringLiteral("go there end\n"));
    // collectStyle takes an offset and a length, so (3, 5) is the whole of "there".
    EXPECT_EQ(controller->document().collectStyle(3, 5).attribute(keys::link)->value(), Json("y.org"));
}

TEST(RichTextLinkTest, PlainTextBecomesALinkAndALinkCanBeRemoved)
{
    auto plain = controllerOf(R"([{"insert":"hello world\n"}])", TextSelection(0, 5));
    const RichTextLink prepared = RichTextLink::prepare(*plain);
    EXPECT_EQ(prepared, RichTextLink(QStringLiteral("hello"), std::nullopt));
    RichTextLink(prepared.text(), QStringLiteral("https://a.b")).submit(*plain);
    EXPECT_EQ(plain->document().collectStyle(0, 5).attribute(keys::link)->value(), Json("https://a.b"));
    // Offset 5 with length 6 is " world": the new link must not spread past the text that was
    // selected.
    EXPECT_FALSE(plain->document().collectStyle(5, 6).containsKey(keys::link));

    auto linked = controllerOf(kSplitLink, TextSelection::collapsed(5));
    // No link value means the link is removed. The text is given in full as "here!" because submit
    // puts it in place of both leaves.
    RichTextLink(QStringLiteral("here!"), std::nullopt).submit(*linked);
    EXPECT_EQ(linked->document().toPlainText(), QStringLiteral("go here! end\n"));
    EXPECT_FALSE(linked->document().collectStyle(3, 5).containsKey(keys::link));

    auto emptied = controllerOf(kSplitLink, TextSelection::collapsed(4));
    // An empty text deletes the linked words even though a link is given. The spaces on both sides
    // stay, hence the two in a row.
    RichTextLink(QString(), QStringLiteral("x.org")).submit(*emptied);
    EXPECT_EQ(emptied->document().toPlainText(), QStringLiteral("go  end\n"));
}

TEST(RichTextLinkTest, MixedOrDifferentLinksAreNotSelected)
{
    // Offsets 1 to 5 take in "o " without a link and "he" with one.
    EXPECT_FALSE(RichTextLink::isSelected(*controllerOf(kSplitLink, TextSelection(1, 5))));
    const char *two = R"([{"insert":"a","attributes":{"link":"x.org"}},{"insert":"b","attributes":{"link":"y.org"}},{"insert":"\n"}])";
    // Both characters are linked here, but to different targets, so being linked throughout is not
    // enough.
    EXPECT_FALSE(RichTextLink::isSelected(*controllerOf(two, TextSelection(0, 2))));
    EXPECT_EQ(linkMenuActionName(defaultLinkActionPickerDelegate(QStringLiteral("x.org"), nullptr)), QStringLiteral("LinkMenuAction.none"));
}

TEST(RichTextLinkTest, ALinkedEmbedPreparesTheObjectReplacementCharacter)
{
    auto controller = controllerOf(R"([{"insert":"a"},{"insert":{"image":"p.png"},"attributes":{"link":"x.org"}},{"insert":"\n"}])",
                                   TextSelection(1, 2));
    // An embed takes up one offset, so 1 to 2 selects just the image, and U+FFFC stands in for it
    // as text.
    EXPECT_EQ(RichTextLink::prepare(*controller).text(), QString(QChar(0xFFFC)));
}

TEST(LocalSelectionTest, ClampsToTheLineAndComesBackForward)
{
    Document document = documentOf(R"([{"insert":"ab\ncdef\ngh\n"}])");
    const Line &middle = *lineAt(document, 1);   // offsets 3 to 7, its newline at 7
    // Subtracting the line's start, 3, gives -2 to 7, which is cut to 0 to 4. The end stops before
    // the newline, at the length of "cdef".
    EXPECT_EQ(localSelection(middle, TextSelection(1, 10), false), TextSelection(0, 4));
    // The base, 6, lies after the extent, 4. The result is ordered from low to high: 4 - 3 = 1 and
    // 6 - 3 = 3.
    EXPECT_EQ(localSelection(middle, TextSelection(6, 4), false), TextSelection(1, 3));
    const TextSelection drag = TextSelection::drag(4, 9, true);
    // Cutting 4 to 9 down to the line must keep the drag's own state, both its first flag and its
    // being a drag.
    const TextSelection local = localSelection(middle, drag, false);
    EXPECT_EQ(local.first(), std::optional<bool>(true));
    EXPECT_TRUE(local.isDrag());
    // copyWith changes the offsets and the affinity here and must carry the first flag over as
    // well.
    EXPECT_EQ(drag.copyWith(4, 5, TextAffinity::Upstream).first(), std::optional<bool>(true));
}

} // namespace
} // namespace editor_test
