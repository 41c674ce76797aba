// tests/support_dialogs/support_fixture.h: an author signed in against the local server, with a
// state container of their own and a window the support and feedback dialogs open over; files to
// attach in a folder of the test's own, picked through the real file dialog.
#pragma once

#include "app/platform/app_config.h"
#include "app/state/app_context.h"
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "app/components/snack_bar.h"
#include "app/support/feedback_dialog.h"
#include "app/support/support_dialog.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "richtext/editor/raw_editor/raw_editor.h"
#include "richtext/editor/rich_editor.h"
#include "tests/server/server_fixture.h"
#include "tests/support/file_dialog_keys.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace brevadine::app::testing {

using namespace protocol;
using protocol::testing::finish;
using protocol::testing::spinUntil;

// Takes the server from its base class and adds the client side: author, container, window and
// files. Tests open a dialog with openSupport() or openFeedback(), drive it with the static
// helpers and read it with shown(), one() and notice().
class SupportFixture : public server::testing::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A fatal failure in the base's SetUp() ends only that function, so it is asked for here;
        // everything below needs a running server.
        if (IsSkipped() || HasFatalFailure())
            return;
        ann = registerAuthor(QStringLiteral("ann@example.org"));
        finish(ann->client->author.updateProfile(ann->profile.id, QStringLiteral("Ann Vale"), std::nullopt, std::nullopt, std::nullopt, false));
        // The name was changed on the server, so the profile is loaded again before it is copied
        // into the container and the app context below.
        loadProfile(*ann);
        // The container gets a plain pointer; the client stays owned by `ann`, which therefore has
        // to outlive the container.
        container.overrideWithValue(clientProvider, ann->client.get());
        container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(ann->profile)));
        // Preferences go to a file in the temporary folder, so a run neither reads nor changes the
        // settings of whoever runs it.
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(files.filePath(QStringLiteral("prefs.ini"))));
        container.overrideWithValue(appConfigProvider, AppConfig{.apiUrl = server->baseUrl(), .webUrl = std::nullopt});
        appContext(container).authorProfile = ann->profile;
        window.setObjectName(QStringLiteral("window"));
        // The selector names this one widget, so the background does not spread to the dialogs
        // that are its children.
        window.setStyleSheet(QStringLiteral("QWidget#window { background: #EDEEF8; }"));
        window.resize(1200, 780);
        window.show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        for (QDialog *open : window.findChildren<QDialog *>())
            delete open;
        // Only after the dialogs are gone, so none of them is left working against a server that
        // is being taken down.
        ServerFixture::TearDown();
    }

    template<typename D>
    D *open(QSize windowSize = QSize(1200, 780))
    {
        // Sized before the dialog is built, so the dialog finds the window as the test wants it
        // from the start.
        window.resize(windowSize);
        // The window owns the dialog, and TearDown() deletes those still open; a test does not
        // delete them itself.
        auto *dialog = new D(container, &window);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    SupportDialog *openSupport(QSize windowSize = QSize(1200, 780))
    {
        SupportDialog *dialog = open<SupportDialog>(windowSize);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // After a timeout the test goes on with the dialog as it is.
        EXPECT_TRUE(spinUntil([&] { return !dialog->isLoadingTickets(); }));
        return dialog;
    }
    BugReportsDialog *openFeedback(QSize windowSize = QSize(1200, 780))
    {
        BugReportsDialog *dialog = open<BugReportsDialog>(windowSize);
        EXPECT_TRUE(spinUntil([&] { return !dialog->isLoadingReports(); }));
        return dialog;
    }

    // A file of the test's own, `size` bytes of `fill`.
    QString fileOf(const QString &name, qint64 size, char fill = 'a')
    {
        // A file of the same name is overwritten. The file is closed on return, so its bytes are
        // on disk when the caller uses the path.
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.write(QByteArray(size, fill)) == size);
        return path;
    }

    // Picks the named files of the test's folder with the real file dialog: "Add Attachment",
    // the names typed as the dialog takes several, Enter.
    static void pickWithDialog(QWidget *dialog, QPushButton *addAttachment, const QString &folder, const QStringList &names)
    {
        click(addAttachment);
        QPointer<QFileDialog> picker;   // the dialog deletes the picker once it is answered
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // pendingFiles() afterwards.
        ASSERT_TRUE(spinUntil([&] {
            picker = dialog->findChild<QFileDialog *>(QStringLiteral("attachmentPicker"));
            return picker && picker->isVisible();
        }));
        // Makes bare file names enough in the name field.
        picker->setDirectory(folder);
        auto *name = picker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QStringList quoted;
        // Several names are each put in quotes and parted by blanks, as in "log.txt" "shot.png"; a
        // single name is typed as it is.
        for (const QString &each : names)
            quoted << u'"' + each + u'"';
        activate(name);
        QTest::keyClicks(name, names.size() == 1 ? names.front() : quoted.join(u' '));
        ASSERT_TRUE(test_support::enterUntilTheFileDialogCloses(name));
        QApplication::processEvents();
    }

    static void activate(QWidget *widget)
    {
        // Focus works only within the active window, and typed keys depend on it, so the window is
        // made active first.
        QApplication::setActiveWindow(widget->window());
        widget->setFocus();
    }
    static void typeInto(QWidget *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        activate(field);
        QTest::keyClicks(field, text);
    }
    static void typeIntoBox(RichEditorBox *box, const QString &text)
    {
        // Keys have to reach the raw editor inside the box. The text goes in at the cursor and
        // replaces nothing but a selection.
        richtext::RichRawEditor &raw = box->editor()->rawEditor();
        activate(&raw);
        QTest::keyClicks(&raw, text);
    }
    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    template<typename W = QWidget>
    static QList<W *> shown(QWidget *in, const char *name)
    {
        QList<W *> visible;
        // isVisibleTo() asks whether the widget would show if `in` did, so widgets on a hidden
        // pane are left out even though findChildren() finds them.
        for (W *each : in->findChildren<W *>(QString::fromLatin1(name)))
            if (each->isVisibleTo(in))
                visible << each;
        return visible;
    }
    template<typename W = QWidget>
    static W *one(QWidget *in, const char *name)
    {
        const QList<W *> all = shown<W>(in, name);
        return all.isEmpty() ? nullptr : all.front();
    }
    static QString notice(QWidget *dialog) { return SnackBar::current(dialog) ? SnackBar::current(dialog)->text() : QString(); }

    // The window with the dialog drawn where it sits.
    void screenshot(QWidget *dialog, const QString &name)
    {
        QApplication::processEvents();
        // Grabbing the window leaves out the dialog, which is a window of its own, so it is drawn
        // on top. The painter's block ends before the picture is saved.
        QPixmap picture = window.grab();
        {
            QPainter painter(&picture);
            painter.drawPixmap(window.mapFromGlobal(dialog->pos()), dialog->grab());
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // Stops the server: calls fail as they do with no connection. restartServer() brings it back
    // on the same port with the same data.
    void stopServer()
    {
        // Options and the real port are taken while the server still exists. The port must be kept
        // because the client and the container hold the old address.
        stoppedOptions = server->options();
        stoppedOptions.port = server->port();
        server.reset();
    }
    void restartServer() { restartOnTheSamePort(stoppedOptions); }

    // Declared before the container and so destroyed after it, which keeps the client alive for as
    // long as the container points to it.
    std::unique_ptr<server::testing::SignedInAuthor> ann;
    QTemporaryDir files;
    server::ServerOptions stoppedOptions;
    ProviderContainer container;
    QWidget window;   // after the container: its dialogs go first
};

} // namespace brevadine::app::testing
