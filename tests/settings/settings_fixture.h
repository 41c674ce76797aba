// tests/settings/settings_fixture.h: the Settings section in a window on a device signed in
// against the local server, with the profile loaded from the server as at sign-in (so switches
// that change it are seen coming back) and preferences in a file of the test's own, which a
// restart of the application reads again.
#pragma once

#include "app/settings/appearance_pickers.h"
#include "app/settings/settings_section.h"
#include "app/state/author_profile_state.h"
#include "app/state/preference_store.h"
#include "server/storage/record_store.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brevadine::app::testing {

class SettingsFixture : public DialogFixture
{
protected:
    SettingsFixture()
    {
        layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        restartApp();
    }
    ~SettingsFixture() override { closeSection(); }

    // A new container as at the application's start: preferences from the same file, the
    // profile fetched from the server.
    void restartApp()
    {
        closeSection();
        queueState.close();
        container.reset();
        container = std::make_unique<ProviderContainer>();
        container->overrideWithValue(cacheStoreProvider, store);
        container->overrideWithValue(clientProvider, author->client.get());
        container->overrideWithValue(sessionManagerProvider, author->sessions.get());
        container->overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
        container->overrideWithValue(localModelKeysProvider, deviceKeys);
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(preferencesPath()));
        installAuthorProfileLoad(*container);
        ASSERT_TRUE(finish(futureOf(*container, authorProfileProvider)));
    }
    QString preferencesPath() const { return deviceFolder.filePath(QStringLiteral("preferences.ini")); }

    SettingsSection *openSection()
    {
        section = new SettingsSection(*container, &window);
        layout->addWidget(section);
        QApplication::processEvents();
        return section;
    }
    void closeSection()
    {
        delete section;
        section = nullptr;
    }

    // The card of that title.
    SectionCard *card(const QString &title) const
    {
        for (SectionCard *each : section->findChildren<SectionCard *>())
            if (each->title() == title)
                return each;
        ADD_FAILURE() << "no card " << title.toStdString();
        return nullptr;
    }
    template<typename W>
    W *inSection(const char *name) const
    {
        W *found = section->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    protocol::AuthorProfile serverProfile() const
    {
        return *server->records().find<protocol::AuthorProfile>(author->profile.id);
    }

    // Scrolls the card into view and saves the window.
    void shootCard(const QString &title, const QString &name)
    {
        SectionCard *shown = card(title);
        ASSERT_NE(shown, nullptr);
        section->scrollArea()->ensureWidgetVisible(shown, 0, 24);
        shootWindow(name);
    }
    void shootWindow(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }
    // The shown dialog of that kind, above or below others.
    template<typename D>
    D *shown() const
    {
        for (D *each : window.findChildren<D *>())
            if (each->isVisible() && each->isShown())
                return each;
        return nullptr;
    }
    // The window with these dialogs drawn where they sit, the last one on top.
    void shootDialogs(std::initializer_list<QWidget *> dialogs, const QString &name)
    {
        QApplication::processEvents();
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        for (QWidget *shownDialog : dialogs)
            painter.drawPixmap(window.mapFromGlobal(shownDialog->pos()), shownDialog->grab());
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }
    static void press(QWidget *widget, Qt::Key key = Qt::Key_Space)
    {
        ASSERT_NE(widget, nullptr);
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, key);
    }

    QVBoxLayout *layout = nullptr;
    SettingsSection *section = nullptr;
};

} // namespace brevadine::app::testing
