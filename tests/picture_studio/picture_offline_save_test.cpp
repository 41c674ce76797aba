// tests/picture_studio/picture_offline_save_test.cpp: a picture book edited while the connection
// is gone, offscreen against the local server: the changes go to the server by themselves once
// the connection returns, as the offline banner promises.
#include "tests/picture_studio/picture_studio_fixture.h"

namespace brevadine::app::testing {
namespace {

TEST_F(PictureStudio, ChangesRefusedOfflineAreSavedWhenTheConnectionReturns)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Owl Night"), {spreadOf(0, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    const auto serverElements = [&] {
        size_t count = 0;
        for (const PictureBookSpread &spread : serverSpreads(book.id))
            for (const PictureBookPage &page : spread.pages.value_or(RecordList<PictureBookPage>()))
                count += page.elements.value_or(RecordList<PictureBookPageElement>()).size();
        return count;
    };

    setOnline(false);
    press("addTextButton");
    ASSERT_TRUE(spinUntil([&] { return s.savesOnRequestOnly() && !s.isSaving(); }));   // the save was refused
    EXPECT_EQ(serverElements(), 0u);
    shot(QStringLiteral("picture_offline_save_refused"));

    setOnline(true);   // no press of Save
    ASSERT_TRUE(settled());
    EXPECT_EQ(serverElements(), 1u);
    EXPECT_FALSE(s.savesOnRequestOnly());
}

} // namespace
} // namespace brevadine::app::testing
