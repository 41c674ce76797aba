// tests/workspace/one_scene_on_two_devices.h: one author on two devices, the desk and the laptop,
// against one local server, and the scene they both write in: "Thaw" in the chapter "Snow" of the
// book "One", holding "The river froze.". Each device's window is made by the test that needs it;
// whatever a window still holds is saved before the server goes.
#pragma once

#include "tests/workspace/device_window.h"

#include <memory>

namespace brevadine::app::testing {

class OneSceneOnTwoDevices : public server::testing::ServerFixture
{
public:
    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        desk = registerAuthor(u"ada@example.org"_s);
        const Project project = finish(desk->client->projects.createProject(
            NewProjectRequest{.authorProfile = desk->profile, .name = u"Winter Book"_s}));
        const Book book = finish(desk->client->projects.createBook(NewBookRequest{.project = project, .title = u"One"_s}));
        finish(desk->client->projects.setAuthorCurrentProject(desk->profile, project.id));
        const Chapter chapter = finish(desk->client->projects.createChapter(
            NewChapterRequest{.draftId = book.drafts->front().id, .title = u"Snow"_s, .skipInitialScene = true}));
        sceneId = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = u"Thaw"_s}))->id;
        finish(desk->client->projects.saveSceneContent(sceneId, deltaOf(u"The river froze."_s), 3, 3, 16));
        projectId = project.id;
        chapterId = chapter.id;
        laptop = logIn(u"ada@example.org"_s);
        loadProfile(*desk);
    }
    void TearDown() override
    {
        for (DeviceWindow *device : {deskWindow.get(), laptopWindow.get()})
            if (device && device->editor() && server)
                finish(device->editor()->state().saveAll());
        laptopWindow.reset();
        deskWindow.reset();
    }

    std::unique_ptr<server::testing::SignedInAuthor> desk;
    std::unique_ptr<server::testing::SignedInAuthor> laptop;
    std::unique_ptr<DeviceWindow> deskWindow;
    std::unique_ptr<DeviceWindow> laptopWindow;
    Uuid projectId;
    Uuid chapterId;
    Uuid sceneId;
};

} // namespace brevadine::app::testing
