// tests/shell/shell_run_fixture.h: the application started as main() starts it, on a fresh
// profile in a temporary folder, against the embedded server on a free loopback port; helpers to
// find the visible widgets, type into fields and save screenshots under build/screenshots/.
#pragma once

#include "app/screens/sign_in_form.h"
#include "app/screens/sign_in_screen.h"
#include "app/shell/home_page.h"
#include "app/shell/main_app.h"
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "server/local_server.h"
#include "server/storage/record_store.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brevadine::app::shell_run {

using protocol::testing::spinUntil;

inline constexpr auto kEmail = "ann@example.com";
inline constexpr auto kPassword = "WinterBook2027!";

// One store for all runs: what the keychain keeps between two starts.
class SharedSessionStore final : public protocol::SessionStore
{
public:
    explicit SharedSessionStore(std::shared_ptr<protocol::testing::MemorySessionStore> inner) : m_inner(std::move(inner)) {}
    QCoro::Task<std::optional<QString>> read() override { return m_inner->read(); }
    QCoro::Task<> write(QString text) override { return m_inner->write(std::move(text)); }
    QCoro::Task<> remove() override { return m_inner->remove(); }
private:
    std::shared_ptr<protocol::testing::MemorySessionStore> m_inner;
};

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline void screenshot(QWidget &window, const QString &name)
{
    QApplication::processEvents();
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    dir.mkpath(QFileInfo(name).path());   // a name may hold a folder of its own
    EXPECT_TRUE(window.grab().save(dir.filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

// A dialog is a window of its own: it is drawn over the main window's picture where it sits.
inline void screenshotWithDialog(QWidget &window, QWidget &dialog, const QString &name)
{
    QApplication::processEvents();
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    const QPixmap over = dialog.grab();
    painter.drawPixmap((picture.width() - over.width()) / 2, (picture.height() - over.height()) / 2, over);
    painter.end();
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    EXPECT_TRUE(picture.save(dir.filePath(name + QStringLiteral(".png"))));
}

template<typename W>
W *find(QWidget &root, const QString &name)
{
    for (W *widget : root.findChildren<W *>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

inline void type(QLineEdit *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    edit->insert(text);   // as typing does: textEdited, then textChanged
    emit edit->textEdited(edit->text());
}

class ShellRun : public ::testing::Test
{
protected:
    std::unique_ptr<MainApp> start(std::chrono::milliseconds limit = ShellSettings::kBootstrapLimit)
    {
        StartOptions options;
        options.config = AppConfig{QStringLiteral("http://127.0.0.1:%1/").arg(port), std::nullopt};
        options.applicationSupportFolder = dir.path();
        options.preferences = preferences;
        options.shell.sessionStore = sessionStore ? sessionStore : [this] { return std::make_unique<SharedSessionStore>(sessions); };
        options.shell.bootstrapLimit = limit;
        options.shell.embeddedServer.passwordIterations = 1000;   // the real count only slows the runs
        options.shell.embeddedServer.logToStderr = false;
        if (adjust)
            adjust(options);
        auto app = std::make_unique<MainApp>(std::move(options));
        if (!offerSetupWizard)
            app->container().overrideWithValue(setupWizardProvider, SetupWizard());   // a new account's wizard stays away
        app->window().resize(1200, 780);
        app->window().show();
        return app;
    }

    static SignInScreen *signInScreen(MainApp &app)
    {
        return app.window().findChild<SignInScreen *>();
    }

    // Registers as a newcomer does, with the code the embedded server logs, and waits for the main window.
    void enter(MainApp &app)
    {
        ShellWindow &window = app.window();
        ASSERT_TRUE(spinUntil([&] { return app.bootstrap().phase() == AppBootstrap::Phase::Root; }));
        SignInForm *form = signInScreen(app)->form();
        find<QPushButton>(window, QStringLiteral("signUpLink"))->click();
        type(find<QLineEdit>(window, QStringLiteral("emailField")), QString::fromLatin1(kEmail));
        QPushButton *sendCode = find<QPushButton>(window, QStringLiteral("startRegistrationButton"));
        ASSERT_TRUE(spinUntil([&] { return sendCode->isEnabled(); }));
        sendCode->click();
        ASSERT_TRUE(spinUntil([&] { return form->page() == SignInForm::Page::RegisterCode; }));
        type(find<QLineEdit>(window, QStringLiteral("codeField")), codeFromLog(*app.bootstrap().embeddedServer().server()));
        find<QPushButton>(window, QStringLiteral("verifyButton"))->click();
        ASSERT_TRUE(spinUntil([&] { return form->page() == SignInForm::Page::RegisterPassword; }));
        type(find<QLineEdit>(window, QStringLiteral("newPasswordField")), QString::fromLatin1(kPassword));
        find<QPushButton>(window, QStringLiteral("finishButton"))->click();
        ASSERT_TRUE(spinUntil([&] { return showsMainWindow(app) && currentProfile(app.container().read(authorProfileProvider)); }));
    }

    static QString codeFromLog(const server::LocalServer &server)
    {
        QFile log(server.logPath());
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(QString::fromLatin1(kEmail))));
        QString code;
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        return code;
    }

    // The scene's text as the embedded server stores it.
    static std::optional<QString> serverText(MainApp &app, const protocol::Scene &scene)
    {
        server::RecordStore &records = app.bootstrap().embeddedServer().server()->records();
        const std::optional<protocol::Scene> stored = records.find<protocol::Scene>(scene.id);
        const std::optional<protocol::SceneContent> content = stored ? records.find<protocol::SceneContent>(stored->contentId) : std::nullopt;
        return content ? content->content : std::nullopt;
    }

    static bool showsMainWindow(MainApp &app)
    {
        auto *home = app.window().findChild<MyHomePage *>();
        return home && home->isVisible() && !home->showsSplash();
    }

    // What the runs keep the session in; the store every run shares unless a test says otherwise.
    std::function<std::unique_ptr<protocol::SessionStore>()> sessionStore;
    std::function<void(StartOptions &)> adjust;   // what a test changes in the start options
    bool offerSetupWizard = false;                 // the runs that drive the first-run wizard turn it on
    QTemporaryDir dir;
    quint16 port = freePort();
    std::shared_ptr<protocol::testing::MemorySessionStore> sessions = std::make_shared<protocol::testing::MemorySessionStore>();
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::settingsFile(dir.filePath(QStringLiteral("preferences.ini")));
};

} // namespace brevadine::app::shell_run
