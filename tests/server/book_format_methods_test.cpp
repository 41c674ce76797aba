// tests/server/book_format_methods_test.cpp: the authors' saved book formats through the real
// client: each author reads, copies, deletes and assigns only their own; the public ones are
// everybody's to browse and copy.
#include "protocol/client/call_errors.h"
#include "server/formats/book_formats.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

class BookFormatMethods : public ServerFixture
{
protected:
    BookFormatMethods()
    {
        if (!server)
            return;
        ann = registerAuthor(QStringLiteral("ann@example.com"));
        bob = registerAuthor(QStringLiteral("bob@example.com"));
    }

    BookFormat storeFormat(const SignedInAuthor &owner, const QString &name, bool isPublic = false)
    {
        const BookFormat format{.authorId = owner.profile.id, .name = name, .isPublic = isPublic, .baseFontSizePt = 11.5,
                                .trimSize = QStringLiteral("sixByNine"), .usageCount = 4};
        server->records().put(format, formatPlace(format));
        return format;
    }
    static QStringList namesOf(const RecordList<BookFormat> &formats)
    {
        QStringList names;
        for (const BookFormat &format : formats)
            names << format.name;
        return names;
    }
    RecordList<BookFormat> formatsOf(const SignedInAuthor &author)
    {
        return finish(author.client->bookFormat.listMyFormats(author.profile.id));
    }
    // Ann's project with one book, as the server has it.
    Book annsBook()
    {
        if (!annsProject) {
            annsProject = finish(ann->client->projects.createProject(
                NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Harbour")}));
            finish(ann->client->projects.createBook(NewBookRequest{.project = *annsProject, .title = QStringLiteral("Tides")}));
        }
        return finish(ann->client->projects.getBooksForProject(annsProject->id)).front();
    }

    std::unique_ptr<SignedInAuthor> ann;
    std::unique_ptr<SignedInAuthor> bob;
    std::optional<Project> annsProject;
};

TEST_F(BookFormatMethods, AnAuthorListsOnlyTheirOwnFormatsByName)
{
    storeFormat(*ann, QStringLiteral("serif novel"));
    storeFormat(*ann, QStringLiteral("Airy"), true);
    storeFormat(*bob, QStringLiteral("Bob's"));
    EXPECT_EQ(namesOf(formatsOf(*ann)), (QStringList{QStringLiteral("Airy"), QStringLiteral("serif novel")}));
    EXPECT_EQ(namesOf(formatsOf(*bob)), QStringList{QStringLiteral("Bob's")});
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.listMyFormats(ann->profile.id)));
}

TEST_F(BookFormatMethods, ADeleteRemovesTheAuthorsOwnFormatAndRefusesAnyOther)
{
    const BookFormat mine = storeFormat(*ann, QStringLiteral("Mine"));
    const BookFormat kept = storeFormat(*ann, QStringLiteral("Kept"));
    const BookFormat bobs = storeFormat(*bob, QStringLiteral("Bob's"), true);
    // Bob in his own name or in Ann's, and Ann on Bob's public format: all refused, nothing gone.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.deleteFormat(bob->profile.id, mine.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.deleteFormat(ann->profile.id, mine.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(ann->client->bookFormat.deleteFormat(ann->profile.id, bobs.id)));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.deleteFormat(ann->profile.id, Uuid::random())));
    EXPECT_EQ(formatsOf(*ann).size(), 2u);
    EXPECT_EQ(formatsOf(*bob).size(), 1u);

    // A book that used the deleted format falls back to the built-in preset; one with another keeps it.
    const Book usingMine = annsBook();
    const Book usingKept = finish(ann->client->projects.createBook(NewBookRequest{.project = *annsProject, .title = QStringLiteral("Ebb")}));
    finish(ann->client->bookFormat.assignFormatToBook(usingMine.id, mine.id));
    finish(ann->client->bookFormat.assignFormatToBook(usingKept.id, kept.id));
    finish(ann->client->bookFormat.deleteFormat(ann->profile.id, mine.id));
    EXPECT_EQ(namesOf(formatsOf(*ann)), QStringList{kept.name});
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.deleteFormat(ann->profile.id, mine.id)));
    for (const Book &book : finish(ann->client->projects.getBooksForProject(annsProject->id)))
        EXPECT_EQ(book.formatId, book.id == usingKept.id ? std::optional(kept.id) : std::nullopt) << book.title.toStdString();
}

TEST_F(BookFormatMethods, TheGalleryShowsPublicFormatsWithTheirAuthorsPenNameOnly)
{
    AuthorProfile profile = *server->records().find<AuthorProfile>(bob->profile.id);
    profile.penName = QStringLiteral("B. Quill");
    profile.bio = QStringLiteral("private notes");
    server->records().put(profile, *server->records().placeOf(profile.id));
    storeFormat(*bob, QStringLiteral("Cozy Mystery"), true);
    storeFormat(*bob, QStringLiteral("Bob's draft"));
    storeFormat(*ann, QStringLiteral("Ann's Mystery"), true);

    const RecordList<BookFormat> all = finish(ann->client->bookFormat.getPublicFormats(std::nullopt));
    EXPECT_EQ(namesOf(all), (QStringList{QStringLiteral("Ann's Mystery"), QStringLiteral("Cozy Mystery")}));
    const RecordList<BookFormat> found = finish(ann->client->bookFormat.getPublicFormats(QStringLiteral(" cozy ")));
    ASSERT_EQ(namesOf(found), QStringList{QStringLiteral("Cozy Mystery")});
    ASSERT_TRUE(found[0].author);
    EXPECT_EQ(found[0].author->id, bob->profile.id);
    EXPECT_EQ(found[0].author->penName, std::optional(QStringLiteral("B. Quill")));
    EXPECT_FALSE(found[0].author->bio);   // the rest of Bob's profile is his
    EXPECT_FALSE(found[0].author->authUser);
    EXPECT_EQ(found[0].trimSize, u"sixByNine");
}

TEST_F(BookFormatMethods, ACopyOfAPublicFormatBecomesTheAuthorsOwnAndPrivate)
{
    const BookFormat shared = storeFormat(*bob, QStringLiteral("Cozy Mystery"), true);
    const BookFormat hidden = storeFormat(*bob, QStringLiteral("Bob's draft"));
    const BookFormat copy = finish(ann->client->bookFormat.saveCopy(ann->profile.id, shared.id));
    EXPECT_NE(copy.id, shared.id);
    EXPECT_EQ(copy.authorId, ann->profile.id);
    EXPECT_FALSE(copy.isPublic);
    EXPECT_EQ(copy.usageCount, 0);
    EXPECT_EQ(copy.baseFontSizePt, 11.5);
    EXPECT_EQ(namesOf(formatsOf(*ann)), QStringList{QStringLiteral("Cozy Mystery")});
    EXPECT_EQ(formatsOf(*bob).size(), 2u);

    EXPECT_TRUE(failureOf<ServerCallForbidden>(ann->client->bookFormat.saveCopy(ann->profile.id, hidden.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.saveCopy(ann->profile.id, shared.id)));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.saveCopy(ann->profile.id, Uuid::random())));
    EXPECT_EQ(formatsOf(*ann).size(), 1u);
}

TEST_F(BookFormatMethods, AnAuthorGivesTheirOwnFormatToTheirOwnBookOrTakesItAway)
{
    const BookFormat mine = storeFormat(*ann, QStringLiteral("Mine"));
    const BookFormat bobs = storeFormat(*bob, QStringLiteral("Bob's"), true);
    const Book book = annsBook();

    finish(ann->client->bookFormat.assignFormatToBook(book.id, mine.id));
    EXPECT_EQ(annsBook().formatId, mine.id);
    EXPECT_EQ(annsBook().title, u"Tides");

    // Another author's format, even a public one, and another author's book are refused.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(ann->client->bookFormat.assignFormatToBook(book.id, bobs.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.assignFormatToBook(book.id, bobs.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.assignFormatToBook(book.id, std::nullopt)));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.assignFormatToBook(book.id, Uuid::random())));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.assignFormatToBook(Uuid::random(), mine.id)));
    EXPECT_EQ(annsBook().formatId, mine.id);

    finish(ann->client->bookFormat.assignFormatToBook(book.id, std::nullopt));
    EXPECT_FALSE(annsBook().formatId);
}

} // namespace
} // namespace brevadine::server::testing
