// tests/richtext/editor/text_line_test.cpp: the spans a line builds: scripts, composition, embeds,
// and the taps of links and of the app's own attributes.
#include "editor_test_support.h"

#include "richtext/editor/widgets/keyboard_listener.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>

namespace editor_test {
namespace {

// The leaf spans of a span tree, in order.
void leaves(const TextSpan &span, QList<const TextSpan *> &out)
{
    // A span with no text of its own is not listed, but its children are still visited. A span
    // with both comes before its children, which keeps the list in reading order.
    if (!span.text.isEmpty())
        out.append(&span);
    for (const TextSpan &child : span.children)
        leaves(child, out);
}

// The pointers lead into the span passed in, so the built content must outlive the list. Tests
// that use the list over several statements therefore keep the result of build() in a local first.
QList<const TextSpan *> leavesOf(const TextSpan &span)
{
    QList<const TextSpan *> out;
    leaves(span, out);
    return out;
}

// The script is sized from the line's 16: the glyph is 0.7 of it, 11.2, and the shift is -0.4 of
// it, -6.4. A negative shift raises the glyph, a positive one lowers it.
TEST(ScriptTest, OneCharacterSuperscriptIsOneRaisedPlaceholder)
{
    LaidOutLine laid(R"([{"insert":"x"},{"insert":"2","attributes":{"script":"super"}},{"insert":"\n"}])");
    const ParagraphContent content = laid.text->build();
    ASSERT_EQ(content.span.children.size(), 2);
    const TextSpan &script = content.span.children[1];
    ASSERT_TRUE(script.placeholder.has_value());
    EXPECT_TRUE(script.children.isEmpty());
    EXPECT_EQ(script.placeholder->style.size, 16 * 0.7);
    EXPECT_EQ(script.placeholder->style.weight, 500);
    EXPECT_EQ(script.placeholder->style.fontFeatures, QStringList());
    EXPECT_DOUBLE_EQ(script.placeholder->shift, -0.4 * 16);
    // The row keeps the line's height; the script adds no width beyond its own glyph.
    EXPECT_NEAR(laid.editable->size().height(), 16 * 1.15, 0.01);
}

// The same digit is drawn twice so that the two tops can be compared directly. Image rows count
// downwards, so the higher ink has the smaller y.
TEST(ScriptTest, ASuperscriptIsDrawnAboveTheBaseline)
{
    // The ink of a raised "1" starts higher than the ink of an ordinary one.
    LaidOutLine laid(R"([{"insert":"1"},{"insert":"1","attributes":{"script":"super"}},{"insert":"\n"}])");
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    laid.editable->paint(painter, {});
    // Painting must be finished before the pixels are read.
    painter.end();
    // The caret between the two digits marks the x where the first ends and the raised one begins,
    // whatever the font's widths are.
    const double split = laid.editable->getOffsetForCaret({1}).x();
    // Scans from the top row down and returns the first row with a pixel darker than mid grey, so
    // faint antialiased edges do not count as ink.
    const auto inkTop = [&](int from, int to) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < to; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return y;
        // No ink at all gives the image's height, one past the last row, which no real ink can
        // give.
        return image.height();
    };
    const int normal = inkTop(0, int(split));
    // The cut is truncated to a whole pixel, so that column may hold ink of both digits. Starting
    // one further on keeps the first digit out of the second measurement.
    const int raised = inkTop(int(split) + 1, 60);
    EXPECT_LT(raised, normal);
    EXPECT_LT(raised, image.height());
}

// The run is split by character, giving one placeholder for each of "a", "b" and "c". Bold raises
// the script's weight from the 500 of the plain superscript to 800, and the shift is 0.14 of 16,
// or 2.24 downwards.
TEST(ScriptTest, ASubscriptOfThreeCharactersIsThreeLoweredPlaceholdersAndHeavierWeight)
{
    LaidOutLine laid(R"([{"insert":"abc","attributes":{"script":"sub","bold":true}},{"insert":"\n"}])");
    const ParagraphContent content = laid.text->build();
    const QList<const TextSpan *> pieces = leavesOf(content.span);
    ASSERT_EQ(pieces.size(), 3);
    for (const TextSpan *piece : pieces) {
        ASSERT_TRUE(piece->placeholder.has_value());
        EXPECT_DOUBLE_EQ(piece->placeholder->shift, 0.14 * 16);
        EXPECT_EQ(piece->placeholder->style.weight, 800);
    }
}

// The first leaf covers offsets 0 to 4. The range 1 to 3 lies within it and cuts it in three,
// whereas 3 to 6 crosses into the bold leaf, so neither leaf is cut and the line keeps its two
// spans.
TEST(CompositionTest, ComposingInsideOneLeafIsUnderlinedAcrossTwoIsNot)
{
    const char *delta = R"([{"insert":"abcd"},{"insert":"efgh","attributes":{"bold":true}},{"insert":"\n"}])";
    LaidOutLine inside(delta, 400, 0, [](TextLineConfig &config) { config.composingRange = {1, 3}; });
    const ParagraphContent composed = inside.text->build();
    const QList<const TextSpan *> pieces = leavesOf(composed.span);
    ASSERT_EQ(pieces.size(), 4);   // "a", "bc", "d", "efgh"
    EXPECT_EQ(pieces[1]->text, QStringLiteral("bc"));
    EXPECT_EQ(pieces[1]->style->decoration, (TextDecoration{true, false}));
    EXPECT_EQ(pieces[0]->text, QStringLiteral("a"));
    // Only the composed piece is underlined. Its neighbours, cut from the same leaf, keep their
    // decoration unset.
    EXPECT_FALSE(pieces[0]->style->decoration.has_value());

    LaidOutLine across(delta, 400, 0, [](TextLineConfig &config) { config.composingRange = {3, 6}; });
    const ParagraphContent straddling = across.text->build();
    const QList<const TextSpan *> whole = leavesOf(straddling.span);
    ASSERT_EQ(whole.size(), 2);
    for (const TextSpan *span : whole)
        EXPECT_NE(span->style->decoration, (TextDecoration{true, false}));
}

// The builder is called for the whole leaf first and then for each piece the composing range cuts
// from it, so an app's builder must bear being given the same text twice.
TEST(CompositionTest, TheSpanBuilderSeesEveryPieceAtItsOffset)
{
    // Declared before the line because the builder captures it by reference and is called for as
    // long as the line can be built.
    QList<std::pair<qsizetype, QString>> calls;
    LaidOutLine laid(R"([{"insert":"abcd"},{"insert":"\n"}])", 400, 0, [&](TextLineConfig &config) {
        config.composingRange = {1, 3};
        config.textSpanBuilder = [&](const RichText &leaf, qsizetype offset, const QString &text, const std::optional<TextStyle> &style,
                                     const std::shared_ptr<TapRecognizer> &tap) {
            calls.append({offset, text});
            return defaultSpanBuilder(leaf, offset, text, style, tap);
        };
    });
    // Setting up the laid-out line has already run the builder, so those calls are dropped and the
    // list holds one build only.
    calls.clear();
    (void)laid.text->build();
    // The range 1 to 3 cuts "abcd" into "a" at 0, "bc" at 1 and "d" at 3, after the call for the
    // leaf as a whole.
    const QList<std::pair<qsizetype, QString>> expected{{0, "abcd"}, {0, "a"}, {1, "bc"}, {3, "d"}};
    EXPECT_EQ(calls, expected);
}

// Two letters, one embed and two letters make 5 characters and 3 spans. Offsets in the document
// and in the laid-out text agree only while an embed counts as exactly one.
TEST(EmbedTest, AnEmbedTakesOneCharacterBetweenItsTextGroups)
{
    LaidOutLine laid(R"([{"insert":"ab"},{"insert":{"image":"x.png"}},{"insert":"cd"},{"insert":"\n"}])");
    EXPECT_EQ(laid.body().text().size(), 5);
    EXPECT_EQ(laid.text->build().span.children.size(), 3);
    // A custom embed holds its data as a string that is itself JSON, hence the escaped quotes
    // inside the value.
    LaidOutLine alone(R"([{"insert":{"custom":"{\"note\":\"hi\"}"}},{"insert":"\n"}])");
    EXPECT_EQ(alone.body().text().size(), 1);
    LaidOutLine broken(R"([{"insert":{"custom":"not json"}},{"insert":"\n"}])");   // shown undecoded
    EXPECT_EQ(broken.body().text().size(), 1);
}

const char *kLinkLine = R"([{"insert":"see "},{"insert":"example.com","attributes":{"link":"  example.com "}},{"insert":"\n"}])";

// The line is made directly rather than through the laid-out helper, because it needs the pressed
// keys and a callback to ask for a rebuild.
TEST(LinkTapTest, AnEditableLineOpensLinksOnlyWhileControlIsHeld)
{
    // Declared ahead of the line, and so destroyed after it, since the line is given a pointer to
    // the listener's keys.
    RichKeyboardListener listener;
    QList<QUrl> opened;
    Document document = documentOf(kLinkLine);
    TextLineConfig config;
    config.line = lineAt(document, 0);
    config.styles = defaultStyles();
    config.launchUrl = [&](const QUrl &url) { opened.append(url); };
    int rebuilds = 0;
    // The callback only counts the requests. The line does not rebuild itself here, so the test
    // calls build() after each change.
    TextLine line(config, &listener.pressedKeys(), [&](TextLine &) { ++rebuilds; });

    const ParagraphContent unheld = line.build();
    const QList<const TextSpan *> plain = leavesOf(unheld.span);
    EXPECT_FALSE(plain[1]->recognizer);
    EXPECT_EQ(plain[1]->cursor, SpanCursor::Defer);
    EXPECT_EQ(plain[1]->style->decoration, (TextDecoration{true, false}));   // drawn as a link all the same

    // The key goes to a bare object with no connection to the line: the listener notices it
    // wherever it is sent.
    QObject target;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(&target, &press);
    EXPECT_TRUE(listener.pressedKeys().controlPressed());
    EXPECT_EQ(rebuilds, 1);
    const ParagraphContent held = line.build();
    const QList<const TextSpan *> tappable = leavesOf(held.span);
    ASSERT_TRUE(tappable[1]->recognizer);
    EXPECT_EQ(tappable[1]->cursor, SpanCursor::Click);
    tappable[1]->recognizer->onTap();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.com")});

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &release);
    EXPECT_FALSE(listener.pressedKeys().controlPressed());
    EXPECT_EQ(rebuilds, 2);
    EXPECT_FALSE(leavesOf(line.build().span)[1]->recognizer);
}

// A read-only line needs no key held. The document offsets 4 to 8 are "mail", so a point just
// right of the caret at 5 hits the link, and one just right of the caret at 1 hits "see ".
TEST(LinkTapTest, AReadOnlyLineOpensLinksAndAClickOnTheRunReachesTheTap)
{
    QList<QUrl> opened;
    LaidOutLine laid(R"([{"insert":"see "},{"insert":"mail","attributes":{"link":"mailto:a@b.c"}},{"insert":"\n"}])", 400, 0,
                     [&](TextLineConfig &config) {
                         config.readOnly = true;
                         config.launchUrl = [&](const QUrl &url) { opened.append(url); };
                     });
    // The caret's position lies on the edge between two letters. One pixel right and five down
    // moves the point onto the letter after it.
    const QPointF onLink = laid.editable->getOffsetForCaret({5}) + QPointF(1, 5);
    const LineHit hit = laid.editable->hitTest(onLink);
    ASSERT_TRUE(hit.span && hit.span->recognizer);
    hit.span->recognizer->onTap();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("mailto:a@b.c")});
    EXPECT_FALSE(laid.editable->hitTest(laid.editable->getOffsetForCaret({1}) + QPointF(1, 5)).span->recognizer);

    // Flipping read-only drops every recogniser and lays the paragraph out anew.
    const int layouts = laid.body().layoutCount();
    TextLineConfig config = laid.text->config();
    config.readOnly = false;
    laid.text->setConfig(config);
    // The old recognisers go as soon as the config is set, before anything is built again, so
    // spans from the earlier build must not be tapped after this.
    EXPECT_EQ(laid.text->recognizerCount(), 0);
    laid.editable->setBody(laid.text->build());
    // The width is the same 400 as before, so the one extra layout counted below comes from the
    // new body.
    laid.editable->layout(400);
    EXPECT_EQ(laid.body().layoutCount(), layouts + 1);
}

TEST(LinkTapTest, OnlyWebAndMailLinksOpen)
{
    QList<QUrl> opened;
    LaidOutLine laid(R"([{"insert":"a","attributes":{"link":"file:///etc/passwd"}},{"insert":"b","attributes":{"link":"tel:123"}},
        {"insert":"c","attributes":{"link":"skype:someone"}},{"insert":"d","attributes":{"link":"javascript:void"}},
        {"insert":"e","attributes":{"link":"HTTP://example.org"}},{"insert":"f","attributes":{"link":"mailto:a@b.c"}},{"insert":"g","attributes":{"link":"example.com:8080"}},{"insert":"\n"}])",
                     400, 0, [&](TextLineConfig &config) {
                         config.readOnly = true;
                         config.launchUrl = [&](const QUrl &url) { opened.append(url); };
                     });
    const ParagraphContent built = laid.text->build();   // kept: the leaves point into it
    // A link may be refused by having no recogniser or by a tap that opens nothing. Tapping
    // whatever is there and comparing the opened addresses covers both.
    for (const TextSpan *leaf : leavesOf(built.span))
        if (leaf->recognizer)
            leaf->recognizer->onTap();
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("HTTP://example.org"), QUrl("mailto:a@b.c"), QUrl("https://example.com:8080")}));
}

// One run carries a link and two attributes the app handles. The app's recogniser is used instead
// of the link's, even though x.org could be opened as a web address.
TEST(LinkTapTest, TheAppsRecognisersWinOverLinks)
{
    QList<QString> tapped;
    QList<QUrl> opened;
    LaidOutLine laid(R"([{"insert":"Mira","attributes":{"link":"x.org","worldNode":"n1","footnote":"note"}},{"insert":"\n"}])", 400, 0,
                     [&](TextLineConfig &config) {
                         config.readOnly = true;
                         config.launchUrl = [&](const QUrl &url) { opened.append(url); };
                         // Null means the app does not handle the attribute. The builder returns
                         // it for the link, which leaves the two keys of its own to compete.
                         config.customRecognizerBuilder = [&](const Attribute &attribute, const Leaf &) -> std::shared_ptr<TapRecognizer> {
                             if (attribute.key() != u"worldNode" && attribute.key() != u"footnote")
                                 return nullptr;
                             // The key is copied into the tap's closure because the tap runs
                             // later, when the attribute passed in may be gone.
                             const QString key = attribute.key();
                             return std::make_shared<TapRecognizer>(TapRecognizer{[&tapped, key] { tapped.append(key); }});
                         };
                     });
    // The built content is a temporary, but it lives to the end of this statement, so the leaf is
    // still valid when it is tapped.
    leavesOf(laid.text->build().span)[0]->recognizer->onTap();
    EXPECT_EQ(tapped, QList<QString>{QStringLiteral("footnote")});   // the later attribute of the run
    EXPECT_TRUE(opened.isEmpty());
}

// Three presses give two notifications: one for Control, one for Meta and none for the letter,
// which changes neither state. Lines ask for a rebuild on these changes, so a notification per
// keystroke would rebuild them while typing.
TEST(PressedKeysTest, ControlAndMetaNotifyOncePerChange)
{
    RichKeyboardListener listener;
    int changes = 0;
    QObject::connect(&listener.pressedKeys(), &RichPressedKeys::changed, [&] { ++changes; });
    QObject anyWidget;
    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QKeyEvent meta(QEvent::KeyPress, Qt::Key_Meta, Qt::ControlModifier | Qt::MetaModifier);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::MetaModifier);
    QCoreApplication::sendEvent(&anyWidget, &control);
    QCoreApplication::sendEvent(&anyWidget, &meta);
    QCoreApplication::sendEvent(&anyWidget, &letter);
    EXPECT_TRUE(listener.pressedKeys().controlPressed());
    EXPECT_TRUE(listener.pressedKeys().metaPressed());
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace editor_test
