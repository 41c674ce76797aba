// tests/dialogs/book_format_dialog_test.cpp: a book's formatting theme chosen from the author's
// saved themes against the local server: the opening choice, assigning by keyboard, deleting the
// chosen theme and another one, failures told, an empty list, and the way in from the book editor.
#include "app/dialogs/book_format_dialog.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/edit_book_dialog.h"
#include "app/settings/format_builder_screen.h"
#include "app/settings/shared_formats_gallery.h"
#include "app/state/book_formats.h"
#include "server/formats/book_formats.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QRadioButton>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using protocol::testing::Outcome;
using ThemeOutcome = std::shared_ptr<Outcome<void>>;

// Opens the theme chooser for the server's first book, works it by keyboard or click, and reads
// the book's formatId back as the result. Themes are written straight into the server's records,
// so loadThemes has to run after saveTheme and before the dialog opens for its rows to show them.
// The row helpers read the radio buttons afresh, since the list changes after a delete.
// Asynchronous steps are followed by a wait, and a notice that is still showing can satisfy a
// later wait unless it is hidden first.
class BookFormatDialogTest : public DialogFixture
{
protected:
    // Writes the record without telling the app, whose loaded list stays as it was until
    // loadThemes runs.
    BookFormat saveTheme(const QString &name)
    {
        const BookFormat format{.authorId = author->profile.id, .name = name};
        server->records().put(format, server::formatPlace(format));
        return format;
    }
    void loadThemes() { finish(bookFormatsProvider.notifier(*container).load()); }
    // Reads the server's tree on each call, so it shows a new theme as soon as the assignment has
    // been stored.
    Book book() { return serverTree()->books->front(); }
    void assignOnServer(const std::optional<Uuid> &formatId) { finish(author->client->bookFormat.assignFormatToBook(book().id, formatId)); }
    // Null when the dialog on show is another one.
    BookFormatDialog *themes() { return qobject_cast<BookFormatDialog *>(dialog()); }
    ThemeOutcome openThemes() { return open(BookFormatDialog::show(*container, &window, book())); }

    QList<QRadioButton *> rowButtons()
    {
        QList<QRadioButton *> shown;
        // Visibility is asked relative to the dialog, which leaves out hidden rows without
        // depending on the dialog itself being on screen.
        for (QRadioButton *each : themes()->findChildren<QRadioButton *>())
            if (each->isVisibleTo(themes()))
                shown << each;
        return shown;
    }
    QStringList rows()
    {
        QStringList texts;
        for (QRadioButton *each : rowButtons())
            texts << each->text();
        return texts;
    }
    QStringList checkedRows()
    {
        // A list and not a single text, so that no choice, or two at once, would show in a
        // comparison.
        QStringList texts;
        for (QRadioButton *each : rowButtons())
            if (each->isChecked())
                texts << each->text();
        return texts;
    }
    QToolButton *rowButton(const QString &theme, const char *name)
    {
        for (QRadioButton *each : rowButtons())
            if (each->text() == theme)
                return each->parentWidget()->findChild<QToolButton *>(QString::fromLatin1(name));
        ADD_FAILURE() << "no row " << theme.toStdString();
        return nullptr;
    }
    // Tab from the focused widget until the target has the focus, as an author reaches it.
    static void tabTo(QWidget *target)
    {
        // The limit of 30 steps ends the loop when Tab never reaches the target; the check after
        // it then fails.
        for (int step = 0; step < 30 && QApplication::focusWidget() != target; ++step) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), target);
    }
    ConfirmDeleteDialog *question()
    {
        for (ConfirmDeleteDialog *shown : window.findChildren<ConfirmDeleteDialog *>())
            if (shown->isVisible() && shown->isShown())
                return shown;
        return nullptr;
    }
    // Deletes the theme from its row by keyboard and answers the question.
    void deleteByKeyboard(const QString &theme, bool takeScreenshot = false)
    {
        // A fatal failure inside tabTo returns from tabTo alone, so the macro is needed to stop
        // here as well.
        ASSERT_NO_FATAL_FAILURE(tabTo(rowButton(theme, "deleteTheme")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return question() != nullptr; }));
        QStringList texts;
        for (QLabel *each : question()->findChildren<QLabel *>())
            texts << each->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Delete formatting theme?")));
        // For the theme Noir the label reads "Noir" will be permanently removed, with the name in
        // quotes.
        EXPECT_TRUE(texts.contains(u'"' + theme + QStringLiteral("\" will be permanently removed.")));
        if (takeScreenshot)
            screenshotAll(QStringLiteral("book_format_dialog_delete_question"));
        for (DialogButton *each : question()->findChildren<DialogButton *>())
            if (each->text() == u"Delete")
                click(each);
        // The question closes first; whether the delete went through is settled by the last wait.
        ASSERT_TRUE(spinUntil([&] { return question() == nullptr; }));
        // What the window manager does when the question goes: the dialog under it is active again.
        themes()->activateWindow();
        // Without an active window there is no focus widget, and the next tabTo would fail at its
        // first step. The wait after this one accepts either ending: the theme's row is gone from
        // a list that is filled again, or a notice is showing. An empty list does not count, as
        // the default row is expected to come back.
        ASSERT_TRUE(spinUntil([&] { return QApplication::activeWindow() == themes(); }));
        // Deleted and listed again, or refused and told.
        ASSERT_TRUE(spinUntil([&] { return (!rows().isEmpty() && !rows().contains(theme)) || (SnackBar::current(&window) && SnackBar::current(&window)->isVisible()); }));
    }
    // The window with every dialog shown over it, in the order they opened.
    void screenshotAll(const QString &name)
    {
        QApplication::processEvents();
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        for (BrevadineDialog *shown : window.findChildren<BrevadineDialog *>()) {
            // Closed dialogs may still be children of the window and are left out of the picture.
            if (!shown->isVisible() || !shown->isShown())
                continue;
            // Applies pending layout changes, so the grab shows the rows at their final places.
            if (shown->layout())
                shown->layout()->activate();
            painter.drawPixmap(window.mapFromGlobal(shown->pos()), shown->grab());
        }
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }
    QString defaultRow() const { return QStringLiteral("Default (built-in preset at export)"); }
    static void waitClosed(const ThemeOutcome &outcome)
    {
        // The outcome is read only after it is done; a dialog that never closes fails the wait
        // instead.
        ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
        outcome->get();
    }
    static QStringList namesOf(const RecordList<BookFormat> &formats)
    {
        QStringList names;
        for (const BookFormat &format : formats)
            names << format.name;
        return names;
    }
};

TEST_F(BookFormatDialogTest, ItOpensOnTheBooksThemeAndTheKeyboardAssignsAnother)
{
    const BookFormat cozy = saveTheme(QStringLiteral("Cozy Mystery"));
    const BookFormat airy = saveTheme(QStringLiteral("Airy Poetry"));
    assignOnServer(cozy.id);
    loadThemes();
    const ThemeOutcome outcome = openThemes();
    EXPECT_EQ(themes()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Formatting Theme — One"));
    // Cozy Mystery was saved first but is listed second: the rows are ordered by name, below the
    // default row.
    EXPECT_EQ(rows(), (QStringList{defaultRow(), QStringLiteral("Airy Poetry"), QStringLiteral("Cozy Mystery")}));
    EXPECT_EQ(checkedRows(), QStringList{QStringLiteral("Cozy Mystery")});
    EXPECT_EQ(rowButton(QStringLiteral("Airy Poetry"), "editTheme")->toolTip(), QStringLiteral("Edit"));
    EXPECT_EQ(rowButton(QStringLiteral("Airy Poetry"), "deleteTheme")->toolTip(), QStringLiteral("Delete"));
    EXPECT_EQ(themes()->findChild<QLabel *>(QStringLiteral("noThemesText")), nullptr);

    // The chosen row has the focus; the arrow moves the choice with it.
    ASSERT_EQ(QApplication::focusWidget(), rowButtons().back());
    // The last row is Cozy Mystery, so one step up lands on Airy Poetry and checks it too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(checkedRows(), QStringList{QStringLiteral("Airy Poetry")});
    EXPECT_EQ(themes()->selected(), std::optional(airy.id));
    screenshot(QStringLiteral("book_format_dialog"));
    ASSERT_NO_FATAL_FAILURE(tabTo(button(QStringLiteral("Assign to book"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Checked right after the key press, while the assignment is still under way and both buttons
    // await its end.
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("Assign to book"))->isLoading());   // no progress indicator
    waitClosed(outcome);
    EXPECT_EQ(book().formatId, std::optional(airy.id));
}

TEST_F(BookFormatDialogTest, DeletingTheChosenThemeFallsBackToTheDefaultRowAndAssigningItClearsTheBooksTheme)
{
    const BookFormat airy = saveTheme(QStringLiteral("Airy Poetry"));
    const BookFormat cozy = saveTheme(QStringLiteral("Cozy Mystery"));
    saveTheme(QStringLiteral("Noir"));
    // The theme chosen at the opening is Cozy Mystery, so deleting Noir tests a row that is not
    // the chosen one.
    assignOnServer(cozy.id);
    loadThemes();
    const ThemeOutcome outcome = openThemes();

    // Another theme goes: the choice stays.
    deleteByKeyboard(QStringLiteral("Noir"));
    EXPECT_EQ(rows(), (QStringList{defaultRow(), QStringLiteral("Airy Poetry"), QStringLiteral("Cozy Mystery")}));
    EXPECT_EQ(checkedRows(), QStringList{QStringLiteral("Cozy Mystery")});

    // The chosen one goes: the default row takes its place.
    deleteByKeyboard(QStringLiteral("Cozy Mystery"), true);
    EXPECT_EQ(rows(), (QStringList{defaultRow(), QStringLiteral("Airy Poetry")}));
    EXPECT_EQ(checkedRows(), QStringList{defaultRow()});
    // No value stands for the default row, and assigning it below clears the book's formatId.
    EXPECT_EQ(themes()->selected(), std::nullopt);
    // Asked of the server, to show that both themes are gone there and not just from the rows.
    EXPECT_EQ(namesOf(finish(author->client->bookFormat.listMyFormats(author->profile.id))), QStringList{airy.name});
    screenshot(QStringLiteral("book_format_dialog_after_delete"));
    click(button(QStringLiteral("Assign to book")));
    waitClosed(outcome);
    EXPECT_EQ(book().formatId, std::nullopt);
}

TEST_F(BookFormatDialogTest, AssigningTheDefaultRowTakesTheBooksThemeAway)
{
    const BookFormat cozy = saveTheme(QStringLiteral("Cozy Mystery"));
    assignOnServer(cozy.id);
    loadThemes();
    const ThemeOutcome outcome = openThemes();
    // Cozy Mystery is the only saved theme, so the row above it is the default one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(checkedRows(), QStringList{defaultRow()});
    click(button(QStringLiteral("Assign to book")));
    waitClosed(outcome);
    EXPECT_EQ(book().formatId, std::nullopt);
}

TEST_F(BookFormatDialogTest, AFailedDeleteIsToldAndLeavesTheListAndTheChoice)
{
    const BookFormat cozy = saveTheme(QStringLiteral("Cozy Mystery"));
    const BookFormat gone = saveTheme(QStringLiteral("Gone Elsewhere"));
    assignOnServer(cozy.id);
    loadThemes();
    const ThemeOutcome outcome = openThemes();

    setOnline(false);
    // Offline the row stays, so the helper's last wait ends through the notice.
    deleteByKeyboard(QStringLiteral("Cozy Mystery"));
    ASSERT_TRUE(spinUntil([&] { return !notice().isEmpty(); }));
    EXPECT_EQ(notice(), QStringLiteral("Failed to delete: Deleting a formatting theme needs a connection. Try again when you are online."));
    screenshot(QStringLiteral("book_format_dialog_delete_failed"));
    EXPECT_EQ(rows(), (QStringList{defaultRow(), QStringLiteral("Cozy Mystery"), QStringLiteral("Gone Elsewhere")}));
    EXPECT_EQ(checkedRows(), QStringList{QStringLiteral("Cozy Mystery")});
    EXPECT_EQ(themes()->selected(), std::optional(cozy.id));

    // Online again, a theme another device deleted meanwhile: the server's refusal is told too.
    setOnline(true);
    // Deleted through the client behind the dialog's back: its list still has the row, which is
    // what makes the second refusal possible.
    finish(author->client->bookFormat.deleteFormat(author->profile.id, gone.id));
    // Hides the offline notice, which would otherwise end the waits before the server has
    // answered.
    SnackBar::current(&window)->hide();
    deleteByKeyboard(QStringLiteral("Gone Elsewhere"));
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Failed to delete: ") && SnackBar::current(&window)->isVisible(); }));
    EXPECT_EQ(checkedRows(), QStringList{QStringLiteral("Cozy Mystery")});
    EXPECT_TRUE(themes()->isShown());
    click(button(QStringLiteral("Cancel")));
    waitClosed(outcome);
    // Neither failed delete nor the cancel has touched the theme assigned to the book.
    EXPECT_EQ(book().formatId, std::optional(cozy.id));
}

TEST_F(BookFormatDialogTest, AFailedAssignIsToldAndTheDialogStaysOpenAndPressable)
{
    const BookFormat cozy = saveTheme(QStringLiteral("Cozy Mystery"));
    loadThemes();
    const ThemeOutcome outcome = openThemes();
    // With one saved theme, the last row is Cozy Mystery.
    click(rowButtons().back());
    setOnline(false);
    click(button(QStringLiteral("Assign to book")));
    ASSERT_TRUE(spinUntil([&] { return !notice().isEmpty(); }));
    EXPECT_EQ(notice(), QStringLiteral("Failed to assign: Assigning a formatting theme needs a connection. Try again when you are online."));
    EXPECT_TRUE(themes()->isShown());
    EXPECT_TRUE(button(QStringLiteral("Assign to book"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Cancel"))->isEnabled());
    EXPECT_EQ(themes()->selected(), std::optional(cozy.id));
    screenshot(QStringLiteral("book_format_dialog_assign_failed"));
    setOnline(true);
    // The second try needs no new choice, because the failed one left the selection in place.
    click(button(QStringLiteral("Assign to book")));
    waitClosed(outcome);
    EXPECT_EQ(book().formatId, std::optional(cozy.id));
}

TEST_F(BookFormatDialogTest, WithoutSavedThemesOnlyTheDefaultRowAndTheHintShow)
{
    // Nothing is saved or loaded here, so the list is empty.
    const ThemeOutcome outcome = openThemes();
    EXPECT_EQ(rows(), QStringList{defaultRow()});
    EXPECT_EQ(checkedRows(), QStringList{defaultRow()});
    const auto *hint = themes()->findChild<QLabel *>(QStringLiteral("noThemesText"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(),
              QStringLiteral("No saved themes yet. Create one with \"New theme…\" or save a copy from the shared gallery."));
    screenshot(QStringLiteral("book_format_dialog_empty"));
    // The builder opens over it and closes back to it.
    click(button(QStringLiteral("New theme…")));
    ASSERT_TRUE(spinUntil([&] { return window.findChild<FormatBuilderScreen *>() != nullptr; }));
    FormatBuilderScreen *builder = window.findChild<FormatBuilderScreen *>();
    ASSERT_TRUE(spinUntil([&] { return builder->isVisible(); }));
    QTest::keyClick(builder, Qt::Key_Escape);
    // Waits until the builder no longer exists, not merely until it is hidden, before the next
    // window opens over the chooser.
    ASSERT_TRUE(spinUntil([&] { return window.findChild<FormatBuilderScreen *>() == nullptr; }));
    EXPECT_TRUE(themes()->isShown());
    // The gallery opens over it and closes back to it.
    click(button(QStringLiteral("Browse shared…")));
    ASSERT_TRUE(spinUntil([&] { return window.findChild<SharedFormatsGallery *>() != nullptr; }));
    SharedFormatsGallery *gallery = window.findChild<SharedFormatsGallery *>();
    // The message appears when the gallery's search has come back empty, so Escape is pressed
    // after loading has ended.
    ASSERT_TRUE(spinUntil([&] { return gallery->frame()->message() == QStringLiteral("No shared formats found."); }));
    QTest::keyClick(gallery, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return window.findChild<SharedFormatsGallery *>() == nullptr; }));
    QTest::keyClick(themes(), Qt::Key_Escape);
    waitClosed(outcome);
}

TEST_F(BookFormatDialogTest, AThemeTheListDoesNotHoldShowsNoChoiceAndAssigningKeepsIt)
{
    const BookFormat later = saveTheme(QStringLiteral("Made Elsewhere"));   // saved after the list was loaded
    assignOnServer(later.id);
    // Opened without loadThemes, so the book's theme is unknown to the list.
    const ThemeOutcome outcome = openThemes();
    EXPECT_EQ(rows(), QStringList{defaultRow()});
    // The default row must not be checked either: it would mean that the book has no theme, and
    // assigning it would take the theme away.
    EXPECT_TRUE(checkedRows().isEmpty());
    click(button(QStringLiteral("Assign to book")));
    waitClosed(outcome);
    // Assigning with no row checked leaves the book's own theme id in place.
    EXPECT_EQ(book().formatId, std::optional(later.id));
}

TEST_F(BookFormatDialogTest, TheBookEditorOpensItAndItsSaveKeepsTheThemeChosenThere)
{
    const BookFormat cozy = saveTheme(QStringLiteral("Cozy Mystery"));
    loadThemes();
    const DialogOutcome editor = open(EditBookDialog::show(*container, &window, book()));
    click(field<QPushButton>("formattingTheme"));
    ASSERT_TRUE(spinUntil([&] { return window.findChild<BookFormatDialog *>() != nullptr; }));
    // Searched by type in the window, because the editor is open as well.
    BookFormatDialog *chooser = window.findChild<BookFormatDialog *>();
    for (QRadioButton *each : chooser->findChildren<QRadioButton *>())
        if (each->text() == cozy.name)
            click(each);
    screenshotAll(QStringLiteral("book_editor_formatting_theme"));
    for (DialogButton *each : chooser->findChildren<DialogButton *>())
        if (each->text() == u"Assign to book")
            click(each);
    // The chooser goes away after its assignment has been stored, so the server already has the
    // theme while the editor is still open.
    ASSERT_TRUE(spinUntil([&] { return window.findChild<BookFormatDialog *>() == nullptr; }));
    EXPECT_EQ(book().formatId, std::optional(cozy.id));

    // The editor was opened before the theme changed; its save does not put the old one back.
    typeInto(field("subtitleField"), QStringLiteral("A Sea Story"));
    click(button(QStringLiteral("Save Changes")));
    EXPECT_EQ(resultOf(editor), std::optional(true));
    EXPECT_EQ(book().subtitle, std::optional(QStringLiteral("A Sea Story")));
    // The editor's copy was taken when the book had no theme; the save brings the new subtitle
    // without writing that missing theme back.
    EXPECT_EQ(book().formatId, std::optional(cozy.id));
}

} // namespace
} // namespace brevadine::app::testing
