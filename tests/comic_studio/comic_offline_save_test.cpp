// tests/comic_studio/comic_offline_save_test.cpp: a comic edited while the connection is gone,
// offscreen against the local server: the refused save says so, and the changes go to the
// server by themselves once the connection returns, as the offline banner promises.
#include "tests/comic_studio/comic_studio_fixture.h"

namespace brevadine::app::testing {
namespace {

class ComicOfflineSave : public ComicStudioFixture
{
protected:
    size_t serverElements()
    {
        size_t count = 0;
        for (const ComicBookSpread &spread : serverSpreads())
            for (const ComicBookPage &page : spread.pages.value_or(RecordList<ComicBookPage>()))
                count += page.elements.value_or(RecordList<ComicElement>()).size();
        return count;
    }
};

TEST_F(ComicOfflineSave, ChangesRefusedOfflineAreSavedWhenTheConnectionReturns)
{
    open();
    click(named("addFirstSpreadButton"));
    state().applyTemplate(comic_books::ComicPanelTemplate::single);
    state().insertElement(ComicElementType::balloon);
    saved();
    ASSERT_EQ(serverElements(), 1u);

    setOnline(false);
    state().insertElement(ComicElementType::caption);
    ASSERT_TRUE(spinUntil([&] { return state().message().has_value() && !state().isSaving(); }));
    EXPECT_TRUE(state().message()->contains(u"needs a connection"_s)) << state().message()->toStdString();
    EXPECT_TRUE(state().isDirty());
    picture(u"comic_offline_save_refused"_s);

    setOnline(true);   // no press of Retry
    saved();
    EXPECT_EQ(serverElements(), 2u);
    EXPECT_FALSE(state().message().has_value());
}

} // namespace
} // namespace brevadine::app::testing
