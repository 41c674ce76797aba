// tests/import_dialogs/fdx_import_dialog_test.cpp: the review of a Final Draft import, driven
// from the keyboard against the local server: a clean file imports at once; a file with styles
// of its own waits for a choice on every row (two rows of one style are chosen apart) and the
// server then holds the script with those types; the buttons rest while the import runs; a
// failed import keeps the choices; a file that is no FDX says why and imports nothing.
#include "app/import/fdx_import_dialog.h"
#include "app/state/screenplay_actions.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>

#include <QCoroTimer>

namespace brevadine::app::testing {
namespace {

using namespace std::chrono_literals;

QString fixture(const char *name)
{
    QFile file(QStringLiteral(BREVADINE_SOURCE_DIR "/tests/import_dialogs/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

class FdxImport : public DialogFixture
{
protected:
    FdxImport() : projectId(serverTree()->id) {}

    FdxImportDialog::ImportFunction serverImport()
    {
        return [this](QString xml, StringMap resolutions) {
            return ScreenplayActions::importFdx(*container, projectId, std::move(resolutions), std::move(xml));
        };
    }
    QString text(const char *name) { return field<QLabel>(name)->text(); }
    QComboBox *choice(int row) { return field<QComboBox>(QStringLiteral("fdx-resolve-%1").arg(row).toLatin1().constData()); }
    // Down on the closed drop-down moves to the next type, as the keyboard chooses one.
    static void chooseByKeys(QComboBox *box, int downs)
    {
        box->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
    DialogButton *confirm() { return dialog()->findChild<DialogButton *>(QStringLiteral("fdx-import-confirm")); }

    Uuid projectId;
};

TEST_F(FdxImport, ACleanFileImportsAtOnce)
{
    const QString xml = QStringLiteral(R"(<FinalDraft><Content>
<Paragraph Type="Scene Heading"><Text>INT. BARN - NIGHT</Text></Paragraph>
<Paragraph Type="Action"><Text>Water at the door.</Text></Paragraph></Content></FinalDraft>)");
    const auto outcome = open(FdxImportDialog::show(*container, &window, serverImport(), xml));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Import FDX"));
    EXPECT_EQ(text("fdxSummary"), QStringLiteral("2 script blocks / 0 unresolved import styles"));
    EXPECT_TRUE(confirm()->isEnabled());
    screenshot(QStringLiteral("fdx-import-01-clean"));
    confirm()->setFocus();
    pressEnter(confirm());
    const std::optional<ScreenplayDocument> imported = resultOf(outcome);
    ASSERT_TRUE(imported);
    const ScreenplayDocument stored = finish(author->client->screenplay.getDocument(imported->id));
    ASSERT_EQ(stored.blocks->size(), 2u);
    EXPECT_EQ(stored.blocks->front().elementType, QStringLiteral("sceneHeading"));
}

TEST_F(FdxImport, EveryRowNeedsItsOwnChoiceAndTheServerKeepsThem)
{
    auto gate = std::make_shared<bool>(false);
    auto failOnce = std::make_shared<bool>(true);
    FdxImportDialog::ImportFunction held = [this, gate, failOnce](QString xml, StringMap resolutions) -> QCoro::Task<ScreenplayDocument> {
        while (!*gate)
            co_await QCoro::sleepFor(10ms);
        if (*failOnce) {
            *failOnce = false;
            throw std::runtime_error("the server is away");
        }
        co_return co_await ScreenplayActions::importFdx(*container, projectId, std::move(resolutions), std::move(xml));
    };
    const auto outcome = open(FdxImportDialog::show(*container, &window, held, fixture("flood.fdx")));
    EXPECT_EQ(text("fdxSummary"), QStringLiteral("7 script blocks / 3 unresolved import styles"));
    const QList<QLabel *> chips = dialog()->findChildren<QLabel *>(QStringLiteral("fdxStyleChip"));
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[0]->text(), QStringLiteral("General"));
    EXPECT_EQ(chips[1]->text(), QStringLiteral("Lyrics"));
    EXPECT_EQ(choice(0)->currentIndex(), -1);
    EXPECT_EQ(choice(0)->placeholderText(), QStringLiteral("Resolve…"));
    EXPECT_FALSE(confirm()->isEnabled());
    screenshot(QStringLiteral("fdx-import-02-unresolved"));

    chooseByKeys(choice(0), 2);   // Scene Heading, then Action
    EXPECT_EQ(choice(0)->currentText(), QStringLiteral("Action"));
    EXPECT_EQ(choice(2)->currentIndex(), -1);   // the other "General" row is its own choice
    chooseByKeys(choice(1), 12);   // the last type
    EXPECT_EQ(choice(1)->currentText(), QStringLiteral("Song / Lyric"));
    EXPECT_FALSE(confirm()->isEnabled());
    chooseByKeys(choice(2), 4);
    EXPECT_EQ(choice(2)->currentText(), QStringLiteral("Dialogue"));
    ASSERT_TRUE(confirm()->isEnabled());
    screenshot(QStringLiteral("fdx-import-03-resolved"));

    // While the import runs nothing can be pressed; a failure is told and the choices stay.
    click(confirm());
    EXPECT_TRUE(confirm()->isLoading());
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    EXPECT_FALSE(choice(0)->isEnabled());
    screenshot(QStringLiteral("fdx-import-04-importing"));
    *gate = true;
    ASSERT_TRUE(spinUntil([&] { return field<QLabel>("fdxImportError")->isVisible(); }));
    EXPECT_EQ(text("fdxImportError"), QStringLiteral("Import failed: the server is away"));
    EXPECT_EQ(choice(1)->currentText(), QStringLiteral("Song / Lyric"));
    EXPECT_TRUE(confirm()->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Cancel"))->isEnabled());
    screenshot(QStringLiteral("fdx-import-05-failed"));

    confirm()->setFocus();
    pressEnter(confirm());
    const std::optional<ScreenplayDocument> imported = resultOf(outcome);
    ASSERT_TRUE(imported);
    const ScreenplayDocument stored = finish(author->client->screenplay.getDocument(imported->id));
    QStringList types;
    for (const ScreenplayBlock &each : *stored.blocks)
        types << each.elementType;
    EXPECT_EQ(types, (QStringList{"sceneHeading", "action", "character", "dialogue", "songLyric", "dialogue", "transition"}));
    EXPECT_EQ(stored.blocks->at(4).text, QStringLiteral("Rain, rain, on the old farm road"));
    EXPECT_EQ(stored.profile, QStringLiteral("screen"));
}

TEST_F(FdxImport, AFileThatIsNoFdxSaysWhyAndImportsNothing)
{
    bool called = false;
    const auto outcome = open(FdxImportDialog::show(
        *container, &window, [&called](QString, StringMap) -> QCoro::Task<ScreenplayDocument> { called = true; co_return ScreenplayDocument{}; },
        QStringLiteral("<FinalDraft><Content><Paragraph>")));
    EXPECT_TRUE(text("fdxReadError").startsWith(QStringLiteral("Could not read this FDX file: not well-formed XML")))
        << text("fdxReadError").toStdString();
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("fdxSummary")), nullptr);
    EXPECT_FALSE(confirm()->isEnabled());
    screenshot(QStringLiteral("fdx-import-06-read-error"));
    QTest::keyClick(dialog(), Qt::Key_Escape);
    EXPECT_EQ(resultOf(outcome), std::nullopt);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace brevadine::app::testing
