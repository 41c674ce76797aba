// tests/comic_studio/comic_save_status_test.cpp: what the top bar's save status says over a comic
// open in the studio, offscreen against the local server: "Unsaved changes" while an edit waits
// for its save, the conflict while another device's save stands in the way, and "Auto-saved"
// only once the server has the layout.
#include "tests/comic_studio/comic_studio_fixture.h"

#include "app/shell/top_window_bar.h"

namespace brevadine::app::testing {
namespace {

class ComicSaveStatus : public ComicStudioFixture
{
protected:
    void saveElsewhere()
    {
        const ComicBookLayout latest = finish(ComicBookActions::fetchLatest(*container, comicId));
        ComicBookSpread theirs{.documentId = comicId, .sortOrder = 0, .layout = u"single"_s};
        theirs.pages = RecordList<ComicBookPage>{ComicBookPage{.spreadId = theirs.id, .sortOrder = 0}};
        finish(author->client->comicBook.saveDocumentLayout(latest.document, RecordList<ComicBookSpread>{theirs}));
    }
};

TEST_F(ComicSaveStatus, TheTopBarSaysAutoSavedOnlyOnceTheServerHasTheComic)
{
    SaveOrOfflineIndicator indicator(*container);
    open();
    click(named("addFirstSpreadButton"));
    EXPECT_EQ(indicator.text(), u"Unsaved changes"_s);
    saved();
    EXPECT_TRUE(indicator.text().startsWith(u"Auto-saved"_s)) << indicator.text().toStdString();

    saveElsewhere();
    state().insertElement(ComicElementType::balloon);
    ASSERT_TRUE(spinUntil([&] { return state().autosave().hasConflict(); }));
    EXPECT_EQ(indicator.text(), u"Not saved — conflict to resolve"_s);

    // The tab closed: the comic no longer holds the bar.
    delete entry.data();
    EXPECT_TRUE(indicator.text().startsWith(u"Auto-saved"_s)) << indicator.text().toStdString();
}

} // namespace
} // namespace brevadine::app::testing
