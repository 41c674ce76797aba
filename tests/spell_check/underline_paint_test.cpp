// tests/spell_check/underline_paint_test.cpp: the underlines as the author sees them: a paragraph
// typed into, painted while the check is due (no underlines) and after the pause (wavy red lines
// under the misspelled words only). The picture goes to build/screenshots/.
#include "checker_test_support.h"

#include "richtext/editor/widgets/text/line_stack.h"
#include "tests/richtext/editor/editor_test_support.h"

#include <QDir>
#include <QPainter>

namespace spell_test {
namespace {

using namespace std::chrono_literals;

// The document's lines with the checker's hook, painted into image at top; their height.
double paintLines(const Document &document, const RichSpellChecker &checker, QImage &image, double top)
{
    LineStack::Shared shared;
    shared.text.styles = editor_test::defaultStyles();
    shared.text.textSpanBuilder = checker.spanBuilder();
    shared.editable.inlineCodeStyle = *shared.text.styles->inlineCode;
    RenderEditor editor(nullptr, document, false, {}, {}, QMarginsF(), TextSelection(), Qt::LeftToRight);
    const LineStack stack(document, editor, shared);
    const double width = image.width() - 20;
    editor.layout(width, 0, image.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    editor.paint(painter, QPointF(10, top), QRectF(0, 0, width, image.height()));
    return editor.size().height();
}

// How many pixels of a row band are the underline's red.
int redPixels(const QImage &image, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.red() - std::max(pixel.green(), pixel.blue()) > 40;   // antialiased red, not grey or black
        }
    return count;
}

TEST_F(CheckerTest, TypedMisspellingsAreUnderlinedAfterThePause)
{
    open(R"([{"insert":"The cat sat on the "},{"insert":"mat","attributes":{"bold":true}},{"insert":".\n"}])");
    clock.advance(600ms);
    type(0, u"Yesterday "_s);
    for (const QChar letter : u" Teh dgo recieved a letter."_s)   // typed letter by letter, each a change
        type(controller->document().length() - 1, QString(letter));

    QImage image(560, 70, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const double typing = paintLines(controller->document(), *checker, image, 10);
    clock.advance(600ms);
    const double paused = paintLines(controller->document(), *checker, image, 20 + typing);

    EXPECT_EQ(checks.calls.size(), 2u);   // one check for the whole run of typing
    EXPECT_EQ(redPixels(image, 10, int(10 + typing)), 0);
    EXPECT_GT(redPixels(image, int(20 + typing), int(20 + typing + paused)), 60);
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("spell_check_underlines.png"))));
}

} // namespace
} // namespace spell_test
