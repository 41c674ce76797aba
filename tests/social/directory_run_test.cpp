// tests/social/directory_run_test.cpp: the author directory through the real page against the
// local server: found by pen name and by genre, the public profile with its works and blog, a web
// site that is no web address left unopened, and the stars and the favourites panel following
// each other; wide and narrow.
#include "app/social/authors_tab.h"
#include "app/social/social_widgets.h"
#include "app/state/community_state.h"
#include "app/state/update_state.h"
#include "tests/social/social_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

// Three signed-in authors share one local server here: Ann with two works and a blog, Mo with one
// work and a web site, and Bob, whose client window the tests drive. SetUp writes that data
// through Ann's and Mo's own clients; a test then calls bobsDirectory, waits for three tiles and
// works the page by mouse and keyboard. The helpers read the page back from the widgets shown at
// that moment, and addresses the page opens are collected in a list instead of reaching a browser.
class Directory : public SocialFixture
{
protected:
    void SetUp() override
    {
        SocialFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here. Without the check the lines below could use authors that were
        // never set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        setPublicProfile(*ann, QStringLiteral("Ann Vale"), QStringLiteral("Sea stories and storms."), QStringLiteral("javascript:alert(1)"));
        setPublicProfile(*mo, QStringLiteral("Mo Reyes"), std::nullopt, QStringLiteral("https://mo.example"));
        addWork(*ann, QStringLiteral("Tides"), QStringLiteral("Fantasy"), QStringLiteral("https://shop.example/tides"));
        addWork(*ann, QStringLiteral("Undertow"), QStringLiteral("Horror"), QStringLiteral("file:///etc/passwd"));
        addWork(*mo, QStringLiteral("Courting"), QStringLiteral("Romance"), std::nullopt);
        const Blog blog = finish(ann->client->blog.createBlog(ann->profile.id, QStringLiteral("Sea Notes"), std::nullopt));
        // Title and slug go back as the server returned them. The slug ends the address the first
        // test expects for the blog link, /blog/sea-notes.
        finish(ann->client->blog.updateBlog(ann->profile.id, blog.id, blog.title, std::nullopt, blog.slug, true));
        loadProfile(*bob);
    }
    void addWork(server::testing::SignedInAuthor &author, const QString &title, const QString &genre, std::optional<QString> link)
    {
        PublishedWork work;
        work.title = title;
        work.genre = genre;
        work.year = 2024;
        work.purchaseUrl = std::move(link);
        finish(author.client->social.addPublishedWork(author.profile.id, work));
    }
    SocialClient &bobsDirectory()
    {
        SocialClient &b = clientOf(*bob);
        // The opener is replaced before the page is opened, and returns true as if the address had
        // been opened. The function keeps a pointer to this fixture, so it must not be called once
        // the fixture is gone.
        b.container.overrideWithValue(urlOpenerProvider, std::function<bool(const QUrl &)>([this](const QUrl &url) {
                                          opened << url;
                                          return true;
                                      }));
        b.open(SocialSubSection::authors);
        return b;
    }
    // Gives the pen names in the order the tiles are shown. Pending events run first, so a poll
    // sees the tiles as last updated. Every authorTile must hold a tileName label, since the
    // result of findChild is used unchecked.
    static QStringList listed(SocialClient &client)
    {
        QApplication::processEvents();
        QStringList names;
        for (QWidget *tile : client.shown("authorTile"))
            names << tile->findChild<QLabel *>(QStringLiteral("tileName"))->text();
        return names;
    }
    // The name chooses the list (authorTile) or the favourites panel (favoriteTile); the author is
    // matched by id. Returns null while no such tile is shown, so wait for the tile before using
    // the result.
    static QWidget *tileOf(SocialClient &client, const char *name, const AuthorProfile &author)
    {
        for (QWidget *tile : client.shown(name))
            if (tile->property("authorId").toString() == author.id.toString())
                return tile;
        return nullptr;
    }
    // One entry for each star of this author now on show, so the length tells in how many places
    // the author appears and the values whether those places agree.
    static QList<bool> starsOf(SocialClient &client, const AuthorProfile &author)
    {
        QList<bool> stars;
        for (FavouriteStar *star : client.shown<FavouriteStar>("favouriteStar"))
            if (star->property("authorId").toString() == author.id.toString())
                stars << star->isFavourite();
        return stars;
    }

    // Addresses in the order they were opened. It is not cleared within a test, so the expected
    // size grows: 0, then 2, then 3 in the first test.
    QList<QUrl> opened;
};

TEST_F(Directory, FindsAnAuthorByPenNameAndByGenreAndShowsTheirPublicProfile)
{
    SocialClient &b = bobsDirectory();
    ASSERT_TRUE(spinUntil([&] { return listed(b).size() == 3; }));
    // Bob finds himself in the directory too, though he has no works.
    EXPECT_EQ(listed(b), (QStringList{QStringLiteral("Ann Vale"), QStringLiteral("Bob Marsh"), QStringLiteral("Mo Reyes")}));
    EXPECT_EQ(tileOf(b, "authorTile", ann->profile)->findChild<QLabel *>(QStringLiteral("tileGenres"))->text(), u"Fantasy · Horror");
    // Without works the genre label is absent, not merely empty.
    EXPECT_EQ(tileOf(b, "authorTile", bob->profile)->findChild<QLabel *>(QStringLiteral("tileGenres")), nullptr);
    b.screenshot(QStringLiteral("directory-wide"));

    typeInto(b.one("authorSearch"), QStringLiteral("vale"));
    ASSERT_TRUE(spinUntil([&] { return listed(b) == QStringList{QStringLiteral("Ann Vale")}; }));
    typeInto(b.one("authorSearch"), QStringLiteral("nobody"));
    ASSERT_TRUE(spinUntil([&] { return b.textsOf("emptyText").contains(QStringLiteral("No authors match your search.")); }));
    // Empties the search so that the genre alone decides what is listed next.
    b.one<QLineEdit>("authorSearch")->clear();
    // The genre from the keyboard: "Horror" is the sixth after "All genres".
    auto *genre = b.one<QComboBox>("genreChoice");
    for (int i = 0; i < 6; ++i)
        press(genre, Qt::Key_Down);
    EXPECT_EQ(genre->currentText(), u"Horror");
    ASSERT_TRUE(spinUntil([&] { return listed(b) == QStringList{QStringLiteral("Ann Vale")}; }));

    press(tileOf(b, "authorTile", ann->profile));
    ASSERT_TRUE(spinUntil([&] { return b.one<QLabel>("profileName") != nullptr; })) << b.textsOf("profileError").join(u'|').toStdString();
    EXPECT_EQ(b.one<QLabel>("profileName")->text(), u"Ann Vale");
    EXPECT_EQ(b.one<QLabel>("profileBio")->text(), u"Sea stories and storms.");
    EXPECT_EQ(b.textsOf("workTitle"), (QStringList{QStringLiteral("Tides"), QStringLiteral("Undertow")}));
    b.screenshot(QStringLiteral("author-profile-wide"));

    // The web site is no web address: shown as text, never opened.
    QWidget *website = b.one("websiteLink");
    // The name websiteLink serves both forms: a plain label for an address that may not be opened,
    // a push button for one that may. The widget's type is what tells them apart.
    ASSERT_NE(qobject_cast<QLabel *>(website), nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(website)->text(), u"javascript:alert(1)");
    click(website);
    // A purchase link of another scheme cannot be pressed; an https one opens.
    const QList<QPushButton *> buy = b.shown<QPushButton>("buyButton");
    // The buttons follow the order of the works: the first is the https link of Tides, the second
    // the file link of Undertow.
    ASSERT_EQ(buy.size(), 2);
    EXPECT_TRUE(buy[0]->isEnabled());
    EXPECT_FALSE(buy[1]->isEnabled());
    click(buy[1]);
    // Covers both clicks above, on the web site's label and on the disabled button.
    EXPECT_TRUE(opened.isEmpty());
    press(buy[0], Qt::Key_Space);
    press(b.one("blogLink"), Qt::Key_Space);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(), u"https://shop.example/tides");
    EXPECT_EQ(opened[1].toString(), u"https://brevadine.example/blog/sea-notes");

    // Mo's web site is one.
    genre->setCurrentIndex(0);
    ASSERT_TRUE(spinUntil([&] { return listed(b).size() == 3; }));
    press(tileOf(b, "authorTile", mo->profile));
    // Ann's profile showed a label under this name, so waiting for a button cannot be satisfied by
    // her page still being up.
    ASSERT_TRUE(spinUntil([&] { return b.one<QPushButton>("websiteLink") != nullptr; }));
    EXPECT_EQ(b.one("blogLink"), nullptr);   // Mo has no blog
    press(b.one("websiteLink"), Qt::Key_Space);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2].toString(), u"https://mo.example");
}

TEST_F(Directory, TheStarAddsAndRemovesAFavouriteAndEveryStarAndThePanelFollow)
{
    SocialClient &b = bobsDirectory();
    ASSERT_TRUE(spinUntil([&] { return listed(b).size() == 3; }));
    ASSERT_TRUE(spinUntil([&] { return b.textsOf("emptyText").contains(QStringLiteral("Star an author to add them here.")); }));
    press(tileOf(b, "authorTile", ann->profile), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return b.one<QLabel>("profileName") != nullptr; }));
    EXPECT_EQ(starsOf(b, ann->profile), (QList<bool>{false, false}));   // the list's and the profile's

    // Looked up inside the detail, because the list's star has the same name. The pointer is used
    // again after the press, so the test also relies on the star changing in place.
    FavouriteStar *headerStar = b.one("authorDetail")->findChild<FavouriteStar *>(QStringLiteral("favouriteStar"));
    EXPECT_EQ(headerStar->toolTip(), u"Add to favorites");
    press(headerStar, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return tileOf(b, "favoriteTile", ann->profile) != nullptr; }));
    EXPECT_EQ(starsOf(b, ann->profile), (QList<bool>{true, true, true}));   // list, profile, favourites
    EXPECT_EQ(headerStar->toolTip(), u"Remove from favorites");
    // Asks the server itself, so a star that changed only on the page would not pass.
    EXPECT_EQ(finish(bob->client->social.getMyFavorites(bob->profile.id)).size(), 1u);
    b.screenshot(QStringLiteral("directory-favourite"));

    // A tap on the favourite selects its author; its star takes the favourite away again.
    press(tileOf(b, "authorTile", mo->profile));
    ASSERT_TRUE(spinUntil([&] { return b.one<QLabel>("profileName") && b.one<QLabel>("profileName")->text() == u"Mo Reyes"; }));
    press(tileOf(b, "favoriteTile", ann->profile));
    ASSERT_TRUE(spinUntil([&] { return b.one<QLabel>("profileName") && b.one<QLabel>("profileName")->text() == u"Ann Vale"; }));
    press(tileOf(b, "favoriteTile", ann->profile)->findChild<FavouriteStar *>(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return b.textsOf("emptyText").contains(QStringLiteral("Star an author to add them here.")); }));
    // Two stars again: the third went away with its tile in the panel.
    EXPECT_EQ(starsOf(b, ann->profile), (QList<bool>{false, false}));
    EXPECT_TRUE(finish(bob->client->social.getMyFavorites(bob->profile.id)).empty());
}

TEST_F(Directory, TheNarrowLayoutHasNoFavouritesPanelAndAStarInItsTopBar)
{
    SocialClient &b = bobsDirectory();
    ASSERT_TRUE(spinUntil([&] { return listed(b).size() == 3; }));
    // 600 pixels is the smallest wide layout and 599 the largest narrow one, so both sides of the
    // limit are checked.
    b.window.resize(600, 760);
    protocol::testing::settle();
    EXPECT_NE(b.one("favoritesPanel"), nullptr);
    b.window.resize(599, 760);
    protocol::testing::settle();
    EXPECT_EQ(b.one("favoritesPanel"), nullptr);
    EXPECT_EQ(b.one("authorDetailArea"), nullptr);
    b.screenshot(QStringLiteral("directory-narrow"));
    press(tileOf(b, "authorTile", ann->profile));
    ASSERT_TRUE(spinUntil([&] { return b.one<QLabel>("profileName") != nullptr; }));
    // In the narrow layout the profile takes the place of the list. With the favourites panel gone
    // as well, two stars remain below, where the wide layout had three.
    EXPECT_EQ(b.one("authorsLeftPanel"), nullptr);
    EXPECT_EQ(b.one<QLabel>("detailBarTitle")->property("fullText").toString(), u"Ann Vale");
    FavouriteStar *barStar = b.one("socialDetailBar")->findChild<FavouriteStar *>();
    press(barStar, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return barStar->isFavourite(); }));
    EXPECT_EQ(starsOf(b, ann->profile), (QList<bool>{true, true}));   // the bar's and the profile's
    b.screenshot(QStringLiteral("author-profile-narrow"));
    press(b.one("backButton"), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return b.one("authorsLeftPanel") != nullptr; }));
    // Going back also drops the selection; it does not just bring the list into view again.
    EXPECT_FALSE(b.page<AuthorsTab>()->selected());
}

} // namespace
} // namespace brevadine::app::testing
