// tests/export_dialogs/format_builder_test.cpp: the formatting-theme builder driven by keyboard
// from the book's theme dialog against the local server: a theme started from a preset, set,
// saved and listed; edited and saved through the question that guards a close; assigned and
// exported, the written document showing its settings; a refused save keeps what the author set.
#include "app/dialogs/book_format_dialog.h"
#include "app/export/docx_export_dialog.h"
#include "app/settings/format_builder_screen.h"
#include "app/settings/format_page_preview.h"
#include "tests/export_dialogs/export_fixture.h"

#include "export/format/format_presets.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Key presses and a few clicks drive the theme builder, and the outcome is checked in its fields
// and preview, in the themes stored on the server and in an exported document. The helpers look
// widgets up afresh on each call, because builders and dialogs come and go during a test. Keys go
// to whichever widget has the focus, so a window is activated before its fields are reached by
// Tab. The first test carries one theme through creating, editing, assigning and exporting, each
// stage relying on the one before; the second follows a save that fails and the ways of closing.
class FormatBuilderTest : public ExportFixture
{
protected:
    // Skips hidden builders, since a closed one may still be a child of the window. Gives null
    // while none is open, so it can be polled.
    FormatBuilderScreen *builder()
    {
        for (FormatBuilderScreen *shown : window.findChildren<FormatBuilderScreen *>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }
    // The default type suits the plain text fields; others name their widget class. A missing
    // field is recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    template<typename W = QLineEdit>
    W *builderField(const char *name)
    {
        W *found = builder() ? builder()->findChild<W *>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    BookFormatDialog *themes() { return window.findChild<BookFormatDialog *>(); }
    // The window with its dialogs and the builder over it, as the author sees them.
    void picture(const QString &name)
    {
        // Lets pending layout and paint work finish before the window is captured.
        QApplication::processEvents();
        QPixmap shot = window.grab();
        QPainter painter(&shot);
        // Grabbing a window leaves out dialogs that are windows of their own, so each visible one
        // is grabbed separately and painted over the picture.
        for (QWidget *each : window.findChildren<QWidget *>()) {
            if (!each->isWindow() || !each->isVisible() || each == &window)
                continue;
            // Applies a layout change that is still waiting, so the grab shows the final
            // positions.
            if (each->layout())
                each->layout()->activate();
            // The position of a top-level widget is in screen coordinates and has to be mapped
            // into the main window's.
            painter.drawPixmap(window.mapFromGlobal(each->pos()), each->grab());
        }
        // The painter must let go of the pixmap before it is saved.
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(shot.save(folder.filePath(name + QStringLiteral(".png"))));
    }
    // Activation comes through the event loop, so this waits for it; until then the focus may be
    // missing or still in another window.
    static void activate(QWidget *shown)
    {
        shown->activateWindow();
        ASSERT_TRUE(spinUntil([&] { return QApplication::activeWindow() == shown; }));
    }
    static void tabTo(QWidget *target)
    {
        // The limit of 80 steps turns a target that Tab cannot reach into a failed test instead of
        // an endless loop.
        for (int step = 0; step < 80 && QApplication::focusWidget() != target; ++step) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), target);
    }
    static void press(QWidget *target)
    {
        // A fatal failure inside a helper leaves only that helper. The wrapper makes this function
        // return too, so Space is not sent to a target without the focus.
        ASSERT_NO_FATAL_FAILURE(tabTo(target));
        QTest::keyClick(target, Qt::Key_Space);
    }
    void openBuilderFrom(QWidget *starter)
    {
        ASSERT_NO_FATAL_FAILURE(press(starter));
        ASSERT_TRUE(spinUntil([&] { return builder() != nullptr; }));
        activate(builder());
    }
    // Matches by the visible text, which therefore has to be the full label, the ellipsis
    // included.
    QAbstractButton *startButton(const QString &label)
    {
        for (DialogButton *each : themes()->findChildren<DialogButton *>())
            if (each->text() == label)
                return each;
        ADD_FAILURE() << "no button " << label.toStdString();
        return nullptr;
    }
    // Gives null without recording a failure, so callers can poll until the theme is listed.
    // Visibility is judged relative to the dialog, so a row hidden inside it does not count.
    QRadioButton *row(const QString &theme)
    {
        for (QRadioButton *each : themes()->findChildren<QRadioButton *>())
            if (each->isVisibleTo(themes()) && each->text() == theme)
                return each;
        return nullptr;
    }
    static void typeKeys(QLineEdit *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        ASSERT_NO_FATAL_FAILURE(tabTo(edit));
        // The typed text replaces what the field held instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void saveByKeys()
    {
        // The shortcut is sent to the focused widget, so the focus has to be inside the builder
        // when this is called.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    }
    void waitClosed(const QPointer<FormatBuilderScreen> &shown)
    {
        // The pointer turns null when the screen is deleted, so a hidden screen and a deleted one
        // both count as closed.
        ASSERT_TRUE(spinUntil([&] { return !shown || !shown->isVisible(); }));
    }
    // Asks through the author's client, so it shows what was stored and not what a dialog still
    // holds.
    std::optional<BookFormat> stored(const QString &name)
    {
        for (const BookFormat &format : finish(author->client->bookFormat.listMyFormats(author->profile.id)))
            if (format.name == name)
                return format;
        return std::nullopt;
    }
    std::optional<QByteArray> documentXml(const QString &path)
    {
        if (!hasTool(u"unzip"_s))
            return std::nullopt;
        QProcess process;
        // The -p option writes the named entry to standard output, so nothing has to be unpacked
        // to disk.
        process.start(QStandardPaths::findExecutable(u"unzip"_s), {u"-p"_s, path, u"word/document.xml"_s});
        process.waitForFinished();
        return process.readAllStandardOutput();
    }
};

TEST_F(FormatBuilderTest, AnAuthorCreatesAThemeEditsItAndExportsABookWithIt)
{
    bookFormatsProvider.notifier(*container).setState({});
    const auto themesShown = open(BookFormatDialog::show(*container, &window, book));
    ASSERT_TRUE(spinUntil([&] { return themes() && themes()->isVisible(); }));
    activate(themes());

    // A new theme starts as the first preset; another preset replaces the settings, not the name.
    ASSERT_NO_FATAL_FAILURE(openBuilderFrom(startButton(QStringLiteral("New theme…"))));
    // A guarded pointer, because the screen may be deleted once it closes and waitClosed looks at
    // it afterwards.
    QPointer<FormatBuilderScreen> created = builder();
    EXPECT_EQ(created->windowTitle(), u"New Formatting Theme");
    // The builder covers the main window exactly; both rectangles are in screen coordinates.
    EXPECT_EQ(created->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
    // The name field has the focus on opening, so the author can type at once.
    ASSERT_EQ(QApplication::focusWidget(), builderField("themeName"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Harbour Serif"));
    EXPECT_EQ(builderField<QComboBox>("startFrom")->currentText(), exporter::FormatPresets::all().front().label);
    // Expected values are read from the preset itself, so a change to its fonts does not break
    // this test.
    const exporter::FormatPreset &fantasy = exporter::FormatPresets::byKey(u"fantasy");
    chooseByKeys(builderField<QComboBox>("startFrom"), fantasy.label);
    EXPECT_EQ(builderField<QComboBox>("bodyFont")->currentText(), fantasy.spec.bodyFont.label);
    EXPECT_EQ(builderField("themeName")->text(), u"Harbour Serif");

    chooseByKeys(builderField<QComboBox>("bodyFont"), u"EB Garamond"_s);
    chooseByKeys(builderField<QComboBox>("sceneBreakStyle"), u"Text"_s);
    ASSERT_NO_FATAL_FAILURE(typeKeys(builderField("sceneBreakGlyph"), u"~ ~ ~"_s));
    chooseByKeys(builderField<QComboBox>("trimSize"), u"6\" × 9\""_s);
    QCheckBox *dropCap = builderField<QCheckBox>("dropCap");
    // Space toggles, so pressing a box the preset had already ticked would turn the drop cap off.
    if (!dropCap->isChecked())
        ASSERT_NO_FATAL_FAILURE(press(dropCap));
    ASSERT_NO_FATAL_FAILURE(press(builderField<QCheckBox>("sharePublicly")));
    EXPECT_TRUE(builderField<QSpinBox>("dropCapLines")->isEnabled());
    // The page follows the fields.
    EXPECT_TRUE(created->preview()->spec().dropCapEnabled);
    EXPECT_EQ(created->preview()->spec().trimSize, exporter::TrimSize::s6x9);
    EXPECT_EQ(created->preview()->spec().sceneBreakText(), u"~ ~ ~");
    picture(QStringLiteral("format_builder_new"));
    saveByKeys();
    ASSERT_NO_FATAL_FAILURE(waitClosed(created));

    // The server holds keys, not the labels picked in the form: "EB Garamond" is stored as
    // ebGaramond and the trim size 6" × 9" as 6x9.
    std::optional<BookFormat> saved = stored(u"Harbour Serif"_s);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->bodyFontKey, u"ebGaramond");
    EXPECT_EQ(saved->trimSize, u"6x9");
    EXPECT_EQ(saved->sceneBreakGlyph, std::optional(u"~ ~ ~"_s));
    EXPECT_TRUE(saved->dropCapEnabled);
    EXPECT_TRUE(saved->isPublic);
    // The theme still records the preset it started from, although its font, break and trim size
    // were changed afterwards.
    EXPECT_EQ(saved->genrePreset, std::optional(fantasy.key));
    EXPECT_EQ(saved->headingFontKey, fantasy.spec.headingFont.key);   // what the author left as the preset set it
    EXPECT_EQ(notice(), u"Saved \"Harbour Serif\".");
    // Listed in the dialog it was started from, which did not load anything itself.
    ASSERT_TRUE(spinUntil([&] { return row(u"Harbour Serif"_s) != nullptr; }));

    // Edit: a change, then Escape; the question's Save stores it.
    activate(themes());
    // The button is looked for beside this theme's own row, because its object name alone does not
    // say which theme it edits.
    QToolButton *edit = row(u"Harbour Serif"_s)->parentWidget()->findChild<QToolButton *>(QStringLiteral("editTheme"));
    ASSERT_NO_FATAL_FAILURE(openBuilderFrom(edit));
    QPointer<FormatBuilderScreen> edited = builder();
    EXPECT_EQ(edited->windowTitle(), u"Edit Formatting Theme");
    EXPECT_EQ(builderField("themeName")->text(), u"Harbour Serif");
    EXPECT_EQ(builderField<QComboBox>("trimSize")->currentText(), u"6\" × 9\"");
    // Filling the fields from the stored theme must not count as a change, or closing an untouched
    // theme would raise the question.
    EXPECT_FALSE(edited->hasChanges());
    QSpinBox *capLines = builderField<QSpinBox>("dropCapLines");
    ASSERT_NO_FATAL_FAILURE(tabTo(capLines));
    // One step down has to end at 2, the number looked for later in the stored theme and as
    // w:lines in the document.
    QTest::keyClick(capLines, Qt::Key_Down);
    ASSERT_EQ(capLines->value(), 2);
    // Sharing was turned on when the theme was created, so this press turns it off.
    ASSERT_NO_FATAL_FAILURE(press(builderField<QCheckBox>("sharePublicly")));
    EXPECT_TRUE(edited->hasChanges());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    BrevadineDialog *question = nullptr;
    // Each round looks the question up again and keeps it in the variable, which is set by the
    // time the wait succeeds.
    ASSERT_TRUE(spinUntil([&] { return (question = edited->findChild<BrevadineDialog *>()) && question->isVisible(); }));
    picture(QStringLiteral("format_builder_unsaved_question"));
    activate(question);
    // Save has the focus when the question opens, so Space alone answers it.
    ASSERT_EQ(QApplication::focusWidget(), question->findChild<DialogButton *>(QStringLiteral("saveCloseButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(waitClosed(edited));
    saved = stored(u"Harbour Serif"_s);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dropCapLines, 2);
    EXPECT_FALSE(saved->isPublic);
    // Still one theme: saving an edit updates the stored one and does not add a second.
    EXPECT_EQ(finish(author->client->bookFormat.listMyFormats(author->profile.id)).size(), 1u);

    // Assigned to the book by keyboard, then the export takes it by default.
    activate(themes());
    ASSERT_TRUE(spinUntil([&] { return row(u"Harbour Serif"_s) != nullptr; }));
    // The choices are one group: Tab reaches the chosen one, the arrow moves the choice.
    ASSERT_NO_FATAL_FAILURE(tabTo(row(u"Default (built-in preset at export)"_s)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(row(u"Harbour Serif"_s)->isChecked());
    ASSERT_NO_FATAL_FAILURE(press(startButton(QStringLiteral("Assign to book"))));
    ASSERT_TRUE(spinUntil([&] { return themesShown->done; }));
    // Compares with the book as the server has it, so the assignment is known to be stored and not
    // just shown.
    EXPECT_EQ(serverTree()->books->front().formatId, std::optional(saved->id));
    // Waits for the book load before the export dialog opens, since that dialog is expected to
    // offer the assigned theme by itself.
    finish(futureOf(*container, initialLoadProvider));

    const auto exporting = open(DocxExportDialog::show(*container, &window));
    waitUntilReady();
    EXPECT_EQ(box("themeField")->currentText(), u"Harbour Serif (saved)");
    // A saved theme is identified by its id as text, while the label carries the suffix "(saved)".
    EXPECT_EQ(exportDialog()->themeKey(), saved->id.toString());
    // Sets the answer to the save question, so it has to come before runExport.
    const QString path = savePath(QStringLiteral("harbour.docx"));
    runExport();
    ASSERT_TRUE(QFileInfo::exists(path));
    const std::optional<QByteArray> document = documentXml(path);
    // The skip comes after the checks on the builder, the assignment and the written file, so
    // those have run even without the tool.
    if (!document)
        GTEST_SKIP() << "unzip is not installed: the DOCX was written but not opened";
    EXPECT_TRUE(document->contains("~ ~ ~"));                          // the break text typed in the builder
    EXPECT_TRUE(document->contains("w:dropCap=\"drop\" w:lines=\"2\""));  // the drop cap as edited
    EXPECT_TRUE(document->contains("w:ascii=\"Garamond\""));            // the body font chosen
}

TEST_F(FormatBuilderTest, ARefusedSaveKeepsWhatTheAuthorSetAndClosingAsksBeforeDroppingIt)
{
    // Without a theme to edit, the builder opens for a new one.
    const auto shown = open(FormatBuilderScreen::show(*container, &window, std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return builder() != nullptr; }));
    QPointer<FormatBuilderScreen> screen = builder();
    activate(screen);

    // Without a name nothing is sent.
    saveByKeys();
    EXPECT_EQ(builderField<QLabel>("nameMessage")->text(), u"Give your theme a name.");
    EXPECT_TRUE(builderField<QLabel>("nameMessage")->isVisible());
    // The refused save puts the focus in the name field, so the typing below goes there without a
    // Tab.
    EXPECT_EQ(QApplication::focusWidget(), builderField("themeName"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Quayside"));
    EXPECT_FALSE(builderField<QLabel>("nameMessage")->isVisible());
    QDoubleSpinBox *size = builderField<QDoubleSpinBox>("typeSize");
    ASSERT_NO_FATAL_FAILURE(tabTo(size));
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("11"));
    // Fatal, because the check after the failed save means something only if 11 was really entered
    // first.
    ASSERT_EQ(size->value(), 11.0);
    // The connection goes before the save is tried, so a theme with a valid name is turned down
    // for that reason alone.
    setOnline(false);
    saveByKeys();
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(screen) && SnackBar::current(screen)->isVisible(); }));
    EXPECT_EQ(SnackBar::current(screen)->text(),
              u"Failed to save theme: Saving a formatting theme needs a connection. Try again when you are online."_s);
    picture(QStringLiteral("format_builder_save_failed"));
    EXPECT_TRUE(screen->isVisible());
    // The failed save has ended, so the builder is ready for another try.
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(builderField("themeName")->text(), u"Quayside");
    EXPECT_EQ(size->value(), 11.0);
    EXPECT_FALSE(stored(u"Quayside"_s));

    // Escape asks; Cancel keeps the builder and the fields; Discard closes with nothing stored.
    const auto answer = [&](const char *button) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        BrevadineDialog *question = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (question = screen->findChild<BrevadineDialog *>()) && question->isVisible(); }));
        // Watches for the question being deleted, which is what the wait below depends on.
        QPointer<BrevadineDialog> asked = question;
        QTest::mouseClick(question->findChild<DialogButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return !asked; }));   // gone: the builder has had the answer
    };
    ASSERT_NO_FATAL_FAILURE(answer("cancelCloseButton"));
    ASSERT_TRUE(screen && screen->isVisible());
    EXPECT_EQ(builderField("themeName")->text(), u"Quayside");
    // The question had taken the activation, and the next Escape has to reach a widget in the
    // builder.
    activate(screen);
    ASSERT_NO_FATAL_FAILURE(answer("discardCloseButton"));
    ASSERT_TRUE(spinUntil([&] { return shown->done; }));
    // An empty result tells the caller that no theme was saved.
    EXPECT_EQ(shown->get(), std::nullopt);
    setOnline(true);
    EXPECT_FALSE(stored(u"Quayside"_s));

    // Opened and closed with nothing changed: no question.
    const auto untouched = open(FormatBuilderScreen::show(*container, &window, std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return builder() != nullptr; }));
    activate(builder());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Had a question appeared, the builder would still be waiting for an answer and this wait
    // would fail.
    ASSERT_TRUE(spinUntil([&] { return untouched->done; }));
    EXPECT_EQ(untouched->get(), std::nullopt);
}

} // namespace
} // namespace brevadine::app::testing
