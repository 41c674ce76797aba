// tests/server/book_format_methods_test.cpp: the authors' saved book formats through the real
// client: each author saves, reads, copies, deletes and assigns only their own; the public ones
// are everybody's to browse and copy; a format a writer could not lay out is refused.
#include "protocol/client/call_errors.h"
#include "server/formats/book_formats.h"
#include "tests/server/server_fixture.h"

#include <functional>

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// Runs two signed-in authors against one server, with formats planted straight into the server's
// records and then read, changed and refused through the authors' own clients. Planting skips the
// checks and resets of a save, so a test can start from a usage count or public flag of its
// choosing. Refusals are followed by a fresh listing, which shows that the stored data did not
// move. Books come from annsBook(), which also fills annsProject; a test that uses the project
// directly has to call it first.
class BookFormatMethods : public ServerFixture
{
protected:
    BookFormatMethods()
    {
        // With no server there is nobody to register with, and both authors stay null.
        if (!server)
            return;
        ann = registerAuthor(QStringLiteral("ann@example.com"));
        bob = registerAuthor(QStringLiteral("bob@example.com"));
    }

    // Writes past saveFormat, so nothing is trimmed, checked or reset. The size 11.5 and the count
    // 4 let the copy test tell a field that is carried over from one that starts again at 0.
    BookFormat storeFormat(const SignedInAuthor &owner, const QString &name, bool isPublic = false)
    {
        const BookFormat format{.authorId = owner.profile.id, .name = name, .isPublic = isPublic, .baseFontSizePt = 11.5,
                                .trimSize = QStringLiteral("sixByNine"), .usageCount = 4};
        // The place is worked out from the format itself, so a later put of the same format has to
        // compute it again the same way.
        server->records().put(format, formatPlace(format));
        return format;
    }
    // Keeps the order of the list, so comparing the names also checks the sorting.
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
        // Only the first call creates the project and its book; later calls just read, so a test
        // can call this again to see what the server holds now.
        if (!annsProject) {
            annsProject = finish(ann->client->projects.createProject(
                NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Harbour")}));
            finish(ann->client->projects.createBook(NewBookRequest{.project = *annsProject, .title = QStringLiteral("Tides")}));
        }
        // The first book is certain to be "Tides" only while the project has one book. The delete
        // test adds a second and from then on goes through the whole list itself.
        return finish(ann->client->projects.getBooksForProject(annsProject->id)).front();
    }

    std::unique_ptr<SignedInAuthor> ann;
    std::unique_ptr<SignedInAuthor> bob;
    // Empty until annsBook() has run once.
    std::optional<Project> annsProject;
};

TEST_F(BookFormatMethods, AnAuthorListsOnlyTheirOwnFormatsByName)
{
    // Stored in the reverse of the expected order, so the listing cannot pass by returning formats
    // as they were added.
    storeFormat(*ann, QStringLiteral("serif novel"));
    storeFormat(*ann, QStringLiteral("Airy"), true);
    storeFormat(*bob, QStringLiteral("Bob's"));
    EXPECT_EQ(namesOf(formatsOf(*ann)), (QStringList{QStringLiteral("Airy"), QStringLiteral("serif novel")}));
    EXPECT_EQ(namesOf(formatsOf(*bob)), QStringList{QStringLiteral("Bob's")});
    // Ann's id in the call does not help Bob: the signed-in author has to match the profile asked
    // for.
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
    // An id that names no format is answered as not found, unlike an existing format of somebody
    // else's, which is forbidden.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.deleteFormat(ann->profile.id, Uuid::random())));
    EXPECT_EQ(formatsOf(*ann).size(), 2u);
    EXPECT_EQ(formatsOf(*bob).size(), 1u);

    // A book that used the deleted format falls back to the built-in preset; one with another keeps it.
    const Book usingMine = annsBook();
    // Needs annsProject, which the annsBook() call just before has filled.
    const Book usingKept = finish(ann->client->projects.createBook(NewBookRequest{.project = *annsProject, .title = QStringLiteral("Ebb")}));
    finish(ann->client->bookFormat.assignFormatToBook(usingMine.id, mine.id));
    finish(ann->client->bookFormat.assignFormatToBook(usingKept.id, kept.id));
    finish(ann->client->bookFormat.deleteFormat(ann->profile.id, mine.id));
    EXPECT_EQ(namesOf(formatsOf(*ann)), QStringList{kept.name});
    // Deleting twice is an error, not a silent success.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.deleteFormat(ann->profile.id, mine.id)));
    // After the delete "Ebb" must still carry the id of "Kept", while "Tides" must carry none.
    for (const Book &book : finish(ann->client->projects.getBooksForProject(annsProject->id)))
        EXPECT_EQ(book.formatId, book.id == usingKept.id ? std::optional(kept.id) : std::nullopt) << book.title.toStdString();
}

TEST_F(BookFormatMethods, TheGalleryShowsPublicFormatsWithTheirAuthorsPenNameOnly)
{
    AuthorProfile profile = *server->records().find<AuthorProfile>(bob->profile.id);
    profile.penName = QStringLiteral("B. Quill");
    // Set so that a missing bio in the gallery means it was held back, not that there was none.
    profile.bio = QStringLiteral("private notes");
    // Put back at the place the profile already has, so only its contents change.
    server->records().put(profile, *server->records().placeOf(profile.id));
    storeFormat(*bob, QStringLiteral("Cozy Mystery"), true);
    storeFormat(*bob, QStringLiteral("Bob's draft"));
    storeFormat(*ann, QStringLiteral("Ann's Mystery"), true);

    // No search text lists every public format, Ann's own included; "Bob's draft" is private and
    // stays out.
    const RecordList<BookFormat> all = finish(ann->client->bookFormat.getPublicFormats(std::nullopt));
    EXPECT_EQ(namesOf(all), (QStringList{QStringLiteral("Ann's Mystery"), QStringLiteral("Cozy Mystery")}));
    // The search ignores outer spaces and case: " cozy " finds "Cozy Mystery" and leaves out
    // "Ann's Mystery".
    const RecordList<BookFormat> found = finish(ann->client->bookFormat.getPublicFormats(QStringLiteral(" cozy ")));
    ASSERT_EQ(namesOf(found), QStringList{QStringLiteral("Cozy Mystery")});
    // storeFormat sets only the author's id, so the author seen here was added for the gallery's
    // answer.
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
    // Both of Bob's formats remain: a copy adds a record and does not move the shared one.
    EXPECT_EQ(formatsOf(*bob).size(), 2u);

    EXPECT_TRUE(failureOf<ServerCallForbidden>(ann->client->bookFormat.saveCopy(ann->profile.id, hidden.id)));
    // Even a format of Bob's own cannot be copied by him into Ann's list.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.saveCopy(ann->profile.id, shared.id)));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.saveCopy(ann->profile.id, Uuid::random())));
    EXPECT_EQ(formatsOf(*ann).size(), 1u);
}

TEST_F(BookFormatMethods, AnAuthorSavesANewFormatAndLaterChangesIt)
{
    // What the server keeps for itself is ignored when sent: the owner, the author shown, the count.
    const BookFormat sent{.author = bob->profile, .authorId = bob->profile.id, .name = QStringLiteral("  Harbour Serif "),
                          .dropCapEnabled = true, .trimSize = QStringLiteral("5.5x8.5"), .usageCount = 9,
                          .createdAt = protocol::Timestamp()};
    const BookFormat created = finish(ann->client->bookFormat.saveFormat(ann->profile.id, sent));
    // The id chosen by the client is kept, which is what lets a later save with the same id count
    // as a change.
    EXPECT_EQ(created.id, sent.id);
    EXPECT_EQ(created.authorId, ann->profile.id);
    EXPECT_FALSE(created.author);
    EXPECT_EQ(created.name, u"Harbour Serif");
    EXPECT_EQ(created.usageCount, 0);
    ASSERT_TRUE(created.createdAt);
    // The sent date was a default timestamp, so a different one shows the server set its own.
    EXPECT_NE(*created.createdAt, protocol::Timestamp());
    ASSERT_EQ(formatsOf(*ann).size(), 1u);
    EXPECT_EQ(formatsOf(*ann)[0].trimSize, u"5.5x8.5");
    EXPECT_TRUE(formatsOf(*ann)[0].dropCapEnabled);
    EXPECT_TRUE(formatsOf(*bob).empty());
    EXPECT_TRUE(finish(bob->client->bookFormat.getPublicFormats(std::nullopt)).empty());

    // Shared: in the gallery, its count and its first date kept; unshared: out again.
    BookFormat counted = *server->records().find<BookFormat>(created.id);
    // Raised in the records because a count sent by a client is ignored. The change below sends 0,
    // and the 3 must survive it.
    counted.usageCount = 3;
    server->records().put(counted, formatPlace(counted));
    BookFormat change = created;
    change.isPublic = true;
    change.mirrorMargins = true;
    change.usageCount = 0;
    const BookFormat shared = finish(ann->client->bookFormat.saveFormat(ann->profile.id, change));
    EXPECT_EQ(shared.usageCount, 3);
    EXPECT_EQ(shared.createdAt, created.createdAt);
    EXPECT_TRUE(shared.updatedAt);
    EXPECT_EQ(namesOf(finish(bob->client->bookFormat.getPublicFormats(std::nullopt))), QStringList{created.name});
    // The rest of the change is sent again as it was, so mirrorMargins must still be on once the
    // format is private.
    change.isPublic = false;
    finish(ann->client->bookFormat.saveFormat(ann->profile.id, change));
    EXPECT_TRUE(finish(bob->client->bookFormat.getPublicFormats(std::nullopt)).empty());
    // Still one format after going public and back, so neither move left a second record behind.
    EXPECT_EQ(formatsOf(*ann).size(), 1u);
    EXPECT_TRUE(formatsOf(*ann)[0].mirrorMargins);

    // The nil id, which public formats hang below, is never a format's.
    BookFormat nil = sent;
    nil.id = Uuid();
    nil.name = QStringLiteral("Nil");
    // A nil id is replaced, not refused, and the format is stored as a new one beside the first,
    // making two.
    EXPECT_FALSE(finish(ann->client->bookFormat.saveFormat(ann->profile.id, nil)).id.isNil());
    EXPECT_EQ(formatsOf(*ann).size(), 2u);
}

TEST_F(BookFormatMethods, AnotherAuthorCannotChangeOrTakeOverAFormatOrSaveInAnothersName)
{
    const BookFormat mine = storeFormat(*ann, QStringLiteral("Mine"));
    const BookFormat shared = storeFormat(*ann, QStringLiteral("Shared"), true);
    // The copy carries the id of "Mine", so saving it would overwrite Ann's format.
    BookFormat taken = mine;
    taken.name = QStringLiteral("Taken");
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.saveFormat(bob->profile.id, taken)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.saveFormat(ann->profile.id, taken)));
    taken.id = shared.id;   // public to read and copy, still Ann's to change
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.saveFormat(bob->profile.id, taken)));
    // A fresh id has no stored owner to compare with, so this refusal rests on the profile id in
    // the call alone.
    const BookFormat fresh{.authorId = ann->profile.id, .name = QStringLiteral("In Ann's name")};
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.saveFormat(ann->profile.id, fresh)));
    EXPECT_EQ(namesOf(formatsOf(*ann)), (QStringList{QStringLiteral("Mine"), QStringLiteral("Shared")}));
    EXPECT_TRUE(formatsOf(*bob).empty());

    // An id that is some other record's is no format to overwrite.
    const Book book = annsBook();
    BookFormat overBook{.authorId = ann->profile.id, .name = QStringLiteral("Over the book")};
    overBook.id = book.id;
    // The book is Ann's own, so ownership is not the obstacle: the id simply names no format.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.saveFormat(ann->profile.id, overBook)));
    EXPECT_EQ(annsBook().title, u"Tides");
}

TEST_F(BookFormatMethods, AFormatNoWriterCouldLayOutIsRefusedWithItsReasonAndNothingIsStored)
{
    const BookFormat kept = storeFormat(*ann, QStringLiteral("Kept"));
    // Each case spoils a single field of an otherwise acceptable format, so the reason given can
    // only be about that field. The text lengths sit one past their limits: 81 characters against
    // 80, and 41 against 40.
    const struct
    {
        std::function<void(BookFormat &)> spoil;
        const char *reason;
    } cases[] = {
        {[](BookFormat &f) { f.name = QStringLiteral("   "); }, "A formatting theme needs a name"},
        {[](BookFormat &f) { f.name = QString(81, u'x'); }, "A formatting theme's name is at most 80 characters"},
        {[](BookFormat &f) { f.baseFontSizePt = 2; }, "The type size is 6 to 36 pt"},
        {[](BookFormat &f) { f.lineHeight = 0.5; }, "The line height is 0.8 to 3 times the type size"},
        {[](BookFormat &f) { f.marginInsidePt = -1; }, "Each margin is 0 to 216 pt"},
        {[](BookFormat &f) { f.marginBottomPt = 400; }, "Each margin is 0 to 216 pt"},
        {[](BookFormat &f) { f.dropCapLines = 7; }, "A drop cap spans 2 to 4 lines"},
        {[](BookFormat &f) { f.firstLineSmallCapsWords = -2; }, "Small capitals cover 0 to 12 words"},
        {[](BookFormat &f) { f.sceneBreakGlyph = QString(41, u'*'); }, "A scene break is at most 40 characters"},
    };
    for (const auto &each : cases) {
        // A new format and a change to a stored one must both be checked, or a bad value could
        // enter by the other way.
        for (const bool isNew : {true, false}) {
            // Works on a copy, so "kept" stays as stored for the comparison at the end.
            BookFormat format = isNew ? BookFormat{.authorId = ann->profile.id, .name = QStringLiteral("New")} : kept;
            each.spoil(format);
            const auto refused = failureOf<ServerCallBadRequest>(ann->client->bookFormat.saveFormat(ann->profile.id, format));
            ASSERT_TRUE(refused) << each.reason;
            EXPECT_TRUE(refused->body().contains(QString::fromUtf8(each.reason))) << refused->body().toStdString();
        }
    }
    ASSERT_EQ(formatsOf(*ann).size(), 1u);
    // Comparing the whole JSON catches a change to any field after the 18 refused saves, nine
    // cases each tried twice.
    EXPECT_EQ(formatsOf(*ann)[0].toJson(), kept.toJson());
}

TEST_F(BookFormatMethods, AnAuthorGivesTheirOwnFormatToTheirOwnBookOrTakesItAway)
{
    const BookFormat mine = storeFormat(*ann, QStringLiteral("Mine"));
    const BookFormat bobs = storeFormat(*bob, QStringLiteral("Bob's"), true);
    const Book book = annsBook();

    finish(ann->client->bookFormat.assignFormatToBook(book.id, mine.id));
    EXPECT_EQ(annsBook().formatId, mine.id);
    // Assigning a format leaves the rest of the book alone.
    EXPECT_EQ(annsBook().title, u"Tides");

    // Another author's format, even a public one, and another author's book are refused.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(ann->client->bookFormat.assignFormatToBook(book.id, bobs.id)));
    // The format is Bob's own here, so it is the ownership of the book that refuses him.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.assignFormatToBook(book.id, bobs.id)));
    // Taking a format away is a change to the book too, and needs the same ownership.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->bookFormat.assignFormatToBook(book.id, std::nullopt)));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.assignFormatToBook(book.id, Uuid::random())));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->bookFormat.assignFormatToBook(Uuid::random(), mine.id)));
    // None of the refused calls replaced or cleared the format assigned first.
    EXPECT_EQ(annsBook().formatId, mine.id);

    finish(ann->client->bookFormat.assignFormatToBook(book.id, std::nullopt));
    EXPECT_FALSE(annsBook().formatId);
}

} // namespace
} // namespace brevadine::server::testing
