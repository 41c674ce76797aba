// tests/social/social_fixture.h: three authors against one local server, each with a client of
// their own: a state container signed in as the author and a window showing the Social section.
// Ann (A) and Bob (B) are authors; Mo is the moderator, as the server's stored profile says.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/events/app_event.h"
#include "app/local/clock_provider.h"
#include "app/platform/app_config.h"
#include "app/social/social_section.h"
#include "app/state/app_context.h"
#include "app/state/navigation_state.h"
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "server/storage/record_store.h"
#include "tests/server/server_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace brevadine::app::testing {

using namespace protocol;
using protocol::testing::finish;
using protocol::testing::spinUntil;

// One author's client: state container and window.
struct SocialClient
{
    // `through`: a client of the author's own session on another way to the server; `clock`: the
    // application's clock, else the container's own.
    SocialClient(server::testing::SignedInAuthor &signedIn, const AuthorProfile &profile, const QString &serverUrl,
                 Client *through = nullptr, Clock *clock = nullptr)
        : author(signedIn)
    {
        if (clock)
            container.overrideWithValue(clockProvider, clock);
        container.overrideWithValue(clientProvider, through ? through : signedIn.client.get());
        container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(profile)));
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini"))));
        container.overrideWithValue(appConfigProvider, AppConfig{.apiUrl = serverUrl,
                                                                 .webUrl = QStringLiteral("https://brevadine.example/")});
        appContext(container).authorProfile = profile;
        eventWatch = appEventBus(container).listen([this](const std::shared_ptr<const AppEvent> &event) { events << event->toString(); });
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("QWidget#window { background: #EDEEF8; }"));
        window.resize(1200, 780);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        section = new SocialSection(container, &window);
        column->addWidget(section);
        window.show();
        QApplication::processEvents();
    }

    void open(SocialSubSection page)
    {
        socialSubSectionProvider.notifier(container).set(page);
        QApplication::processEvents();
    }
    template<typename W>
    W *page()
    {
        return qobject_cast<W *>(section->page());
    }
    // The widgets of a kind and name now shown on the page.
    template<typename W = QWidget>
    QList<W *> shown(const char *name)
    {
        QList<W *> visible;
        for (W *each : window.findChildren<W *>(QString::fromLatin1(name)))
            if (each->isVisibleTo(&window))
                visible << each;
        return visible;
    }
    template<typename W = QWidget>
    W *one(const char *name)
    {
        const QList<W *> all = shown<W>(name);
        return all.isEmpty() ? nullptr : all.front();
    }
    // The values of a property over the shown widgets of that name, in order.
    QStringList propertyOf(const char *name, const char *property)
    {
        QStringList values;
        for (QWidget *each : shown(name))
            values << each->property(property).toString();
        return values;
    }
    QStringList textsOf(const char *name)
    {
        QStringList texts;
        for (QLabel *each : shown<QLabel>(name))
            texts << each->text();
        return texts;
    }
    BrevadineDialog *dialog()
    {
        for (BrevadineDialog *each : window.findChildren<BrevadineDialog *>())
            if (each->isVisible() && each->isShown())
                return each;
        return nullptr;
    }

    // The window, with a dialog over it drawn where it sits.
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        if (QWidget *layout = dialog(); layout && layout->layout())
            layout->layout()->activate();
        QApplication::processEvents();
        QPixmap picture = window.grab();
        if (BrevadineDialog *shownDialog = dialog()) {
            QPainter painter(&picture);
            painter.drawPixmap(window.mapFromGlobal(shownDialog->pos()), shownDialog->grab());
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(QStringLiteral("social-") + name + QStringLiteral(".png"))));
    }

    server::testing::SignedInAuthor &author;
    QTemporaryDir folder;
    ProviderContainer container;
    QStringList events;   // the activity texts of the app events fired, in order
    std::shared_ptr<void> eventWatch;
    QWidget window;   // after the container: its pages go first
    SocialSection *section = nullptr;
};

class SocialFixture : public server::testing::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ann = registerAuthor(QStringLiteral("ann@example.org"));
        bob = registerAuthor(QStringLiteral("bob@example.org"));
        mo = registerAuthor(QStringLiteral("mo@example.org"));
        setPublicProfile(*ann, QStringLiteral("Ann Vale"));
        setPublicProfile(*bob, QStringLiteral("Bob Marsh"));
        setPublicProfile(*mo, QStringLiteral("Mo Reyes"));
        AuthorProfile moderator = *server->records().find<AuthorProfile>(mo->profile.id);
        moderator.isModerator = true;
        server->records().put(moderator, server::RecordPlace{.ownerId = moderator.id});
        loadProfile(*ann);
        loadProfile(*bob);
        loadProfile(*mo);
    }
    void TearDown() override
    {
        clients.clear();
        ServerFixture::TearDown();
    }

    void setPublicProfile(server::testing::SignedInAuthor &author, const QString &penName, std::optional<QString> bio = std::nullopt,
                          std::optional<QString> website = std::nullopt)
    {
        finish(author.client->author.updateProfile(author.profile.id, penName, std::nullopt, bio, website, true));
    }

    SocialClient &clientOf(server::testing::SignedInAuthor &author, Client *through = nullptr, Clock *appClock = nullptr)
    {
        clients.push_back(std::make_unique<SocialClient>(author, author.profile, server->baseUrl(), through, appClock));
        return *clients.back();
    }

    // Keys go to the author's own window, as to the window in front.
    static void activate(QWidget *widget)
    {
        QApplication::setActiveWindow(widget->window());
        widget->setFocus();
    }
    static void typeInto(QWidget *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        activate(field);
        QTest::keyClicks(field, text);
    }
    static void press(QWidget *widget, Qt::Key key = Qt::Key_Return, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(widget, nullptr);
        activate(widget);
        QTest::keyClick(widget, key, modifiers);
    }
    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    std::unique_ptr<server::testing::SignedInAuthor> ann;
    std::unique_ptr<server::testing::SignedInAuthor> bob;
    std::unique_ptr<server::testing::SignedInAuthor> mo;
    std::vector<std::unique_ptr<SocialClient>> clients;
};

} // namespace brevadine::app::testing
