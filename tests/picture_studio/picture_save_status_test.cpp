// tests/picture_studio/picture_save_status_test.cpp: what the top bar's save status says over a
// picture book open in the studio, offscreen against the local server: "Unsaved changes" while an
// edit waits for its save, and "Auto-saved" once the server has it.
#include "tests/picture_studio/picture_studio_fixture.h"

#include "app/shell/top_window_bar.h"

namespace brevadine::app::testing {
namespace {

TEST_F(PictureStudio, TheTopBarSaysAutoSavedOnlyOnceTheServerHasTheBook)
{
    SaveOrOfflineIndicator indicator(*container);
    const PictureBookDocument book = makeBook(QStringLiteral("Owl Night"), {spreadOf(0, 1)});
    openStudio(book.id);
    EXPECT_TRUE(indicator.text().startsWith(QStringLiteral("Auto-saved"))) << indicator.text().toStdString();
    press("addTextButton");
    EXPECT_EQ(indicator.text(), QStringLiteral("Unsaved changes"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(indicator.text().startsWith(QStringLiteral("Auto-saved"))) << indicator.text().toStdString();

    // The tab closed with an edit still to send: it is sent, and a studio gone holds the bar no more.
    press("addTextButton");
    delete std::exchange(studio, nullptr);
    ASSERT_TRUE(spinUntil([&] { return serverSpreads(book.id).front().pages->front().elements->size() == 2u; }));
    EXPECT_TRUE(indicator.text().startsWith(QStringLiteral("Auto-saved"))) << indicator.text().toStdString();
}

} // namespace
} // namespace brevadine::app::testing
