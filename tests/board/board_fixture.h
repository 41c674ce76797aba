// tests/board/board_fixture.h: Ada's book on the local server, laid out for the boards: the
// chapter "Arrival" with "The Station" (1200 words, a synopsis of spaces, the status
// "in_progress"), "Night" with "Frost" and "Ice" (Ice moved before Frost), and the empty
// "Later"; her device, which can go offline, and a window to show a board in.
#pragma once

#include "app/components/snack_bar.h"
#include "app/state/preference_store.h"
#include "app/workspace/workspace_controller.h"
#include "tests/app/device_fixture.h"
#include "tests/manuscript/shown_dialogs.h"

#include <QTest>
#include <QVBoxLayout>

namespace brevadine::app::testing {

inline QString deltaText(const QString &text)
{
    return QString::fromStdString(common::Json::array({common::Json{{"insert", (text + u'\n').toStdString()}}}).dump());
}

class BoardFixture : public DeviceFixture
{
protected:
    BoardFixture()
    {
        Client &client = *author->client;
        const RecordList<Chapter> chapters = finish(client.projects.getChaptersAndScenesForDraft(draftId));
        const Chapter &first = chapters.front();
        finish(client.projects.renameChapter(first.id, QStringLiteral("Arrival")));
        station = first.scenes->front();
        finish(client.projects.renameScene(station.id, QStringLiteral("The Station")));
        finish(client.projects.saveSceneContent(station.id, deltaText(QStringLiteral("The train was late.")), 1200, 1200, 5000));
        finish(client.projects.updateSceneSynopsis(station.id, QStringLiteral("   "), QStringLiteral("in_progress")));
        const Chapter night = finish(client.projects.createChapter(
            NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Night"), .skipInitialScene = true}));
        frost = *finish(client.projects.createScene(NewSceneRequest{.chapterId = night.id, .name = QStringLiteral("Frost")}));
        ice = *finish(client.projects.createScene(NewSceneRequest{.chapterId = night.id, .name = QStringLiteral("Ice")}));
        finish(client.projects.reorderScene(ice.id, true));
        finish(client.projects.createChapter(NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Later"), .skipInitialScene = true}));
        projectId = serverTree()->id;
        startApp();
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
    }
    ~BoardFixture() override
    {
        window.reset();
        protocol::testing::settle();
    }

    // The board in a window of its own, shown and active, so that keys reach it.
    template<typename View>
    View *show(View *view)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window->resize(1180, 760);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return view;
    }

    template<typename T = QWidget>
    T *findShown(const QString &name, const std::function<bool(T *)> &which = {}) const
    {
        T *found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (T *each : window->findChildren<T *>(name))
                if (each->isVisible() && (!which || which(each)))
                    found = each;
            return found != nullptr;
        })) << "nothing named " << name.toStdString() << " is shown";
        return found;
    }

    // The notice at the foot of the window once one is shown; empty when none came.
    QString notice() const
    {
        QString text;
        EXPECT_TRUE(spinUntil([&] {
            const SnackBar *shown = SnackBar::current(window.get());
            text = shown && shown->isVisible() ? shown->text() : QString();
            return !text.isEmpty();
        })) << "no notice came";
        return text;
    }

    static void press(QWidget *widget, Qt::Key key = Qt::Key_Space)
    {
        ASSERT_NE(widget, nullptr);
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, key);
    }
    // Types into whatever has the focus once it is the widget named.
    static void typeInto(const QString &name, const QString &text)
    {
        ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == name; })) << name.toStdString();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    Scene storedScene(const Uuid &id)
    {
        for (const Chapter &chapter : finish(author->client->projects.getChaptersAndScenesForDraft(draftId)))
            for (const Scene &scene : listOf(chapter.scenes))
                if (scene.id == id)
                    return scene;
        ADD_FAILURE() << "no such scene";
        return {};
    }

    QTemporaryDir prefsFolder;
    Scene station, frost, ice;
    Uuid projectId;
    std::unique_ptr<QWidget> window;
};

} // namespace brevadine::app::testing
