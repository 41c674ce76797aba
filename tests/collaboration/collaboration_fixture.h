// tests/collaboration/collaboration_fixture.h: two authors against one local server, each with
// the state layer of a device of their own and a window of their own: Ada (the fixture's signed-in
// author, whose project is "Winter Book") and Bea. Screens, dialogs and sheets are found in the
// window that shows them; each picture lands in build/screenshots/.
#pragma once

#include "app/collaboration/collaboration_section.h"
#include "app/components/bottom_sheet.h"
#include "app/state/team_state.h"
#include "tests/profile/profile_fixture.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app::testing {

// Prepares two signed-in authors for a test and gives it helpers to look into either window and
// act on it. SetUp readies Ada's container and profile, then makes Bea's author, container and
// window. Sections are mounted later by showSection(), so a test can still change server data or
// overrides first. The finders walk the window's object tree at each call and return borrowed
// pointers or null, so a test can poll them while the screens rebuild.
class CollaborationFixture : public ProfileFixture
{
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // A skip or fatal failure in the base returns only from the base's SetUp, so it is checked
        // again here before author is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The new name goes to the server first; author->profile is copied into the container only
        // after loadProfile().
        finish(author->client->author.updateProfile(author->profile.id, QStringLiteral("Ada"), std::nullopt, std::nullopt, std::nullopt, false));
        loadProfile(*author);
        appContext(*container).authorProfile = author->profile;
        container->overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(author->profile)));
        bea = namedAuthor(QStringLiteral("bea@example.org"), QStringLiteral("Bea"));
        beaContainer = deviceOf(*bea, beaFolder);
        // The style sheet selects by this name, so the background applies to the window and is not
        // inherited as a rule by its children.
        beaWindow.setObjectName(QStringLiteral("window"));
        beaWindow.setStyleSheet(QStringLiteral("QWidget#window { background: #EDEEF8; }"));
        beaWindow.resize(1100, 780);
        beaWindow.move(40, 40);
    }

    void TearDown() override
    {
        // The views go before the containers they listen to.
        for (QWidget *shown : {&window, &beaWindow})
            qDeleteAll(shown->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        // Events still queued are handled here while the containers exist.
        QApplication::processEvents();
        ProfileFixture::TearDown();
    }

    // The state layer of another author's device, with its cache in `folder`.
    std::unique_ptr<ProviderContainer> deviceOf(server::testing::SignedInAuthor &who, const QTemporaryDir &folder,
                                                protocol::Clock *deviceClock = nullptr)
    {
        auto device = std::make_unique<ProviderContainer>();
        device->overrideWithValue(cacheStoreProvider, CacheStore::open(folder.path()));
        // Without a clock the provider keeps its default. The clock and the client are passed as
        // raw pointers, so both must outlive the device.
        if (deviceClock)
            device->overrideWithValue(clockProvider, deviceClock);
        device->overrideWithValue(clientProvider, who.client.get());
        device->overrideWithValue(authorProfileProvider, AsyncValue<std::optional<AuthorProfile>>::data(std::optional(who.profile)));
        device->overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
        appContext(*device).authorProfile = who.profile;
        return device;
    }

    CollaborationSection *showSection(ProviderContainer &on, QWidget &in)
    {
        // A widget takes one layout only, so a second call for the same window adds its section to
        // the layout already there.
        auto *layout = in.layout() ? in.layout() : new QVBoxLayout(&in);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *section = new CollaborationSection(on, &in);
        layout->addWidget(section);
        in.show();
        QApplication::processEvents();
        return section;
    }

    template<typename W = QWidget>
    static QList<W *> shown(QWidget &in, const char *name)
    {
        QList<W *> visible;
        for (W *each : in.findChildren<W *>(QString::fromLatin1(name)))
            if (each->isVisibleTo(&in) && each->parentWidget())
                visible << each;
        return visible;
    }
    // Null means none or several: two shown matches also give nullptr.
    template<typename W = QWidget>
    static W *only(QWidget &in, const char *name)
    {
        const QList<W *> found = shown<W>(in, name);
        return found.size() == 1 ? found.front() : nullptr;
    }
    // The card whose property `teamName` or `bookTitle` is the text.
    static QWidget *card(QWidget &in, const char *name, const QString &title)
    {
        // A property the widget lacks reads as an empty string, so one search serves both kinds of
        // card, but an empty title would match any card lacking either.
        for (QWidget *each : shown(in, name))
            if (each->property("teamName").toString() == title || each->property("bookTitle").toString() == title)
                return each;
        return nullptr;
    }
    static QStringList labelTexts(QWidget &in, const char *name)
    {
        QStringList texts;
        for (QLabel *each : shown<QLabel>(in, name))
            texts << each->text();
        return texts;
    }
    static BrevadineDialog *dialogIn(QWidget &in)
    {
        for (BrevadineDialog *each : in.findChildren<BrevadineDialog *>())
            if (each->isVisible() && each->isShown())
                return each;
        return nullptr;
    }
    static DialogButton *dialogButton(QWidget &in, const QString &label)
    {
        BrevadineDialog *open = dialogIn(in);
        if (!open)
            return nullptr;
        for (DialogButton *each : open->findChildren<DialogButton *>())
            if (each->text() == label)
                return each;
        return nullptr;
    }
    static BottomSheet *sheetIn(QWidget &in)
    {
        for (BottomSheet *each : in.findChildren<BottomSheet *>())
            if (!each->isClosed())
                return each;
        return nullptr;
    }
    // Presses a button from the keyboard: focus, then Space.
    static void press(QAbstractButton *button)
    {
        // A fatal assertion returns from press() alone; the calling test carries on.
        ASSERT_NE(button, nullptr);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    static QString noticeIn(QWidget &in) { return SnackBar::current(&in) ? SnackBar::current(&in)->text() : QString(); }

    void shoot(QWidget &in, const QString &name)
    {
        QApplication::processEvents();
        QPixmap picture = in.grab();
        if (BrevadineDialog *open = dialogIn(in)) {
            // Applies a pending layout now, so that the dialog is grabbed at its final sizes.
            if (open->layout())
                open->layout()->activate();
            QApplication::processEvents();
            QPainter painter(&picture);
            // The grab of a window leaves out other top-level windows, so the dialog is painted
            // on. Its position is taken as global: with the window's contents at (40, 40), a
            // dialog at (340, 240) is drawn at (300, 200).
            painter.drawPixmap(in.mapFromGlobal(open->pos()), open->grab());
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // Creates the folder itself with any missing parents, since save() does not.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // Members are destroyed in reverse order: the window, the container, its cache folder, and
    // last the author whose client the container points to. Keep this order.
    std::unique_ptr<server::testing::SignedInAuthor> bea;
    QTemporaryDir beaFolder;
    std::unique_ptr<ProviderContainer> beaContainer;
    QWidget beaWindow;
};

} // namespace brevadine::app::testing
