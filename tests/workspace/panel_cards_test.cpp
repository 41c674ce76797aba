// tests/workspace/panel_cards_test.cpp: the writing panels' card pieces offscreen: the keys an author
// presses on their buttons, the highlight that settles on either look, and the stat card's bar.
#include "app/writing_panels/panel_cards.h"
#include "tests/workspace/controller_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Puts the pieces in one column of a single window and takes them through three stages: key
// presses on the buttons, a highlight flipped back and forth, and a picture of the result. The
// button callbacks raise local counters captured by reference, so the counters must outlive the
// presses. The window is shown and made active before the first key, because the focus set on a
// button takes effect only in an active window.
TEST(PanelCards, ButtonsAnswerTheKeyboardAndTheHighlightSettles)
{
    ToolbarLook look;
    look.accent = QColor(0xFF5C8A64);
    QWidget window;
    window.resize(320, 420);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, ToolbarLook::color(look.colors.interfaceBlue));
    window.setPalette(dark);
    window.setAutoFillBackground(true);
    auto *column = new QVBoxLayout(&window);

    int settingsRuns = 0;
    auto *today = new StatCard(look, QStringLiteral("Today"), [&] { ++settingsRuns; }, &window);
    // The bar's fraction is given apart from the words: 420 of 500 would be 0.84, while 1.7 goes
    // past the upper limit checked below.
    today->setValues(QStringLiteral("420"), QStringLiteral("of 500 words written"), 1.7);
    auto *plain = new StatCard(look, QStringLiteral("Manuscript"), {}, &window);
    plain->setValues(QStringLiteral("12,400"), QStringLiteral("of 80,000 words"), 0.155);
    auto *row = new MetricRow(look, QStringLiteral("Reading time"), QStringLiteral("3 min"), &window);
    auto *card = new PanelCard(look, 16, &window);
    card->setMinimumHeight(60);
    auto *ignore = new SmallButton(look, QStringLiteral("Ignore"), &window);
    auto *resolve = new ActionButton(look, QStringLiteral("close"), QStringLiteral("Resolve"), {}, &window);
    for (QWidget *piece : std::initializer_list<QWidget *>{today, plain, row, card, ignore, resolve})
        column->addWidget(piece);
    window.show();
    QApplication::setActiveWindow(&window);

    EXPECT_EQ(today->progress(), 1.0);   // over the goal the bar is full, not wider than its track
    // An empty callback leaves the card without a settings button, so callers have to expect null
    // here.
    EXPECT_EQ(plain->settingsButton(), nullptr);

    int ignores = 0, resolves = 0;
    QObject::connect(ignore, &QAbstractButton::clicked, [&] { ++ignores; });
    QObject::connect(resolve, &QAbstractButton::clicked, [&] { ++resolves; });
    const struct
    {
        QAbstractButton *button;
        Qt::Key key;
        int *count;
    } presses[] = {{today->settingsButton(), Qt::Key_Return, &settingsRuns}, {today->settingsButton(), Qt::Key_Space, &settingsRuns},
                   {ignore, Qt::Key_Enter, &ignores}, {ignore, Qt::Key_Space, &ignores}, {resolve, Qt::Key_Return, &resolves}};
    for (const auto &press : presses) {
        // Read afresh for each press because rows share a counter: settingsRuns goes from 0 to 1
        // with Return, then from 1 to 2 with Space.
        const int before = *press.count;
        press.button->setFocus();
        QTest::keyClick(press.button, press.key);
        EXPECT_EQ(*press.count, before + 1) << press.button->accessibleName().toStdString() << " key " << press.key;
    }
    EXPECT_EQ(resolve->toolTip(), QStringLiteral("Resolve"));

    // Highlighting and back again before the first change ends: the card settles on the last look.
    card->setHighlighted(true);
    card->setHighlighted(false);
    card->setHighlighted(true);
    // qWait keeps the event loop running, so the card's change can advance while the test waits.
    QTest::qWait(320);
    EXPECT_TRUE(card->isHighlighted());

    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    resolve->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(dir.filePath(QStringLiteral("panel-cards.png"))));
}

} // namespace
} // namespace brevadine::app
