// tests/cover_composer/prose_cover_service_test.cpp: the prose cover service's rules over a backend
// of its own: the draft it chooses, the pagination status, the interior fingerprint and the page
// count it reuses, a preparation overtaken by a newer one, and what apply and remove send.
#include "app/prose_covers/prose_cover_fingerprint.h"
#include "app/prose_covers/prose_cover_service.h"
#include "app/export/export_services.h"
#include "export/cover/canonical_json.h"
#include "export/errors.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/qt_printers.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using exporter::CoverComposition;
using exporter::CoverPageCountMode;
using protocol::Book;
using protocol::Draft;
using protocol::testing::finish;

// The id is left as Draft's own construction gives it. The draft choice cases need two drafts made
// here to have different ids, or a stored preference for the second would match the first.
Draft draft(bool active, const char *name)
{
    Draft made;
    made.name = QString::fromLatin1(name);
    made.isActive = active;
    return made;
}

// One saveCover call as the backend received it. The pictures are kept as present or not, since no
// test here looks at their bytes.
struct SavedCover
{
    // No value means the design was cleared, which is how a removal differs from a save.
    std::optional<QString> text;
    bool front = false;
    bool back = false;
    double trimWidthPt = 0;
};

// Answers from memory; each load waits one turn of the event loop, as a server call does.
class MemoryBackend final : public ProseCoverBackend
{
public:
    QCoro::Task<std::vector<protocol::Chapter>> loadChapters(Draft) override
    {
        // Of this backend's methods only this one hands control back to the event loop. A second
        // prepare can start while the first waits here, and the test of a newer preparation
        // overtaking an older one depends on that.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        std::vector<protocol::Chapter> copy = chapters;   // co_return of a member would move it away
        co_return copy;
    }
    QCoro::Task<std::vector<protocol::FrontMatterPage>> loadFrontMatter(Book) override
    {
        std::vector<protocol::FrontMatterPage> copy = matter;
        co_return copy;
    }
    QCoro::Task<QList<protocol::IllustrationAsset>> loadAssets(Book) override { co_return {}; }
    QCoro::Task<exporter::PdfSceneContents> loadSceneContent(std::vector<protocol::Chapter>) override
    {
        // Copied at the moment of the call, so a scene text changed between two preparations is
        // seen by the second.
        exporter::PdfSceneContents copy = texts;
        co_return copy;
    }
    exporter::FormatSpec resolveFormat(const Book &) override { return format; }
    QCoro::Task<std::optional<QByteArray>> download(QString) override { co_return std::nullopt; }
    QCoro::Task<exporter::ProsePdfResult> generateInterior(ProseInteriorInput) override
    {
        // Counted on each run, so a test can tell a reused page count from a fresh layout even
        // when both give the same number.
        ++layouts;
        co_return exporter::ProsePdfResult{QByteArray("%PDF-1.4"), pages};
    }
    // Records what was sent, then hands back the book with the new design text in it. A test
    // passes that returned book to the next prepare as the saved one; the fixture's own book stays
    // without a design. The picture paths of the returned book are left as they came.
    QCoro::Task<Book> saveCover(Book book, std::optional<QString> text, std::optional<QByteArray> front, std::optional<QByteArray> back,
                                double trimWidthPt, double) override
    {
        saved.push_back(SavedCover{text, front.has_value(), back.has_value(), trimWidthPt});
        book.printCoverJson = text;
        co_return book;
    }
    QCoro::Task<protocol::IllustrationAsset> uploadLegacyCover(Book, QByteArray, QString) override { co_return protocol::IllustrationAsset{}; }
    std::optional<QString> authorName() override { return QStringLiteral("Mara Quill"); }
    QCoro::Task<Book> loadBook(Book book) override { co_return book; }
    QCoro::Task<> coverSaved(Book) override
    {
        // Stays at 0 when apply fails before its save, and goes up once a removal has gone
        // through.
        ++refreshes;
        co_return;
    }
    QCoro::Task<QByteArray> rasterize(QByteArray) override { co_return QByteArray("PNG"); }

    std::vector<protocol::Chapter> chapters;
    std::vector<protocol::FrontMatterPage> matter;
    exporter::PdfSceneContents texts;
    exporter::FormatSpec format;
    // Read when the layout runs, not when the service is built. Changing it between two
    // preparations shows whether the second one laid the book out again.
    std::int64_t pages = 180;
    int layouts = 0;
    int refreshes = 0;
    std::vector<SavedCover> saved;
};

// The smallest book that can be prepared here: one active draft, and a backend holding one chapter
// with one scene of text. The book has no stored design, so each test starts without a page count
// to reuse.
class ProseCoverServiceTest : public ::testing::Test
{
protected:
    ProseCoverServiceTest()
    {
        auto owned = std::make_unique<MemoryBackend>();
        // The plain pointer has to be taken before the move below empties `owned`. The service
        // owns the backend from then on, so `backend` is valid only as long as `service` lives.
        backend = owned.get();
        protocol::Chapter chapter;
        chapter.title = QStringLiteral("One");
        protocol::Scene scene;
        // The scene list is optional and has to be created before anything can be added to it; the
        // same goes for the book's drafts below.
        chapter.scenes.emplace();
        chapter.scenes->push_back(scene);
        backend->chapters = {chapter};
        backend->texts[scene.id] = QStringLiteral(R"([{"insert":"Snow.\n"}])");
        // Kept so that a test can replace the text of exactly this scene, which the map finds by
        // its id.
        sceneId = scene.id;
        service = std::make_unique<ProseCoverService>(container, std::move(owned), container.read(pdfFontsProvider));
        book.title = QStringLiteral("The Salt Road");
        book.drafts.emplace();
        book.drafts->push_back(draft(true, "First"));
    }

    // Declared before the service that is built on it, so it is destroyed after it.
    ProviderContainer container;
    MemoryBackend *backend;
    std::unique_ptr<ProseCoverService> service;
    Book book;
    protocol::Uuid sceneId;
};

// --- Choices without a server ----------------------------------------------------------------

struct DraftCase { const char *name; std::vector<std::pair<bool, const char *>> drafts; int preferred; const char *chosen; };
class DraftChoice : public ::testing::TestWithParam<DraftCase> {};

TEST_P(DraftChoice, PrefersTheStoredDraftThenTheActiveOneThenTheFirst)
{
    Book book;
    book.drafts.emplace();
    for (const auto &[active, name] : GetParam().drafts)
        book.drafts->push_back(draft(active, name));
    // The case's number is an index into its drafts when it is 0 or more, -1 for no stored
    // preference and -2 for an id that none of the drafts has.
    std::optional<QString> preferred;
    if (GetParam().preferred >= 0)
        preferred = book.drafts->at(size_t(GetParam().preferred)).id.toString().toUpper();   // ids compare without case
    else if (GetParam().preferred == -2)
        preferred = protocol::Uuid::random().toString();   // a draft that no longer exists
    EXPECT_EQ(ProseCoverService::chooseDraft(book, preferred).name, QString::fromLatin1(GetParam().chosen));
}

// In the first case A is active but the stored id is that of B, so B wins. In the second the
// stored id matches nothing and the choice falls to B, the active one. In the third neither helps
// and A is taken for being first.
INSTANTIATE_TEST_SUITE_P(Drafts, DraftChoice, ::testing::Values(
    DraftCase{"stored_preference", {{true, "A"}, {false, "B"}}, 1, "B"},
    DraftCase{"gone_preference_takes_the_active", {{false, "A"}, {true, "B"}}, -2, "B"},
    DraftCase{"no_active_takes_the_first", {{false, "A"}, {false, "B"}}, -1, "A"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProseCoverDrafts, ABookWithoutDraftsCannotBeDesigned)
{
    // A missing list and an empty one are different values of the optional, and both must end in
    // the same message.
    for (const bool emptyList : {false, true}) {
        Book book;
        if (emptyList)
            book.drafts.emplace();
        try {
            (void)ProseCoverService::chooseDraft(book, std::nullopt);
            // Reached only if a draft was returned. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "chosen";
        } catch (const exporter::StateError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Create a manuscript draft before designing its cover."));
        }
    }
}

struct StatusCase { const char *name; std::optional<std::int64_t> manual; std::int64_t layout; CoverPaginationStatus expected; };
class PaginationStatus : public ::testing::TestWithParam<StatusCase> {};

// The first number of the expected status is the author's count if there is one, otherwise the
// layout's; the last is the layout's count set beside a manual one. A manual 200 against a layout
// of 212 gives mismatch with 200 and 212, while 212 without a manual count gives automatic with no
// second number.
TEST_P(PaginationStatus, ComparesTheAuthorsCountWithTheLayout)
{
    CoverComposition composition;
    if (GetParam().manual) {
        exporter::ProseCoverPagination manual;
        manual.mode = CoverPageCountMode::manual;
        manual.manualPageCount = GetParam().manual;
        composition.prosePagination = manual;
    }
    EXPECT_EQ(ProseCoverService::paginationStatusFor(composition, GetParam().layout), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, PaginationStatus, ::testing::Values(
    StatusCase{"manual_equal", 200, 200, {CoverPaginationStatusKind::manual, 200, 200}},
    StatusCase{"manual_differs", 200, 212, {CoverPaginationStatusKind::mismatch, 200, 212}},
    StatusCase{"automatic", std::nullopt, 212, {CoverPaginationStatusKind::automatic, 212, std::nullopt}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProseCoverDecoding, BlankTextIsNoDesignAndOtherJsonThanAnObjectIsRefused)
{
    for (const std::optional<QString> &blank : {std::optional<QString>(), std::optional(QString()), std::optional(QStringLiteral("  \n")) })
        EXPECT_FALSE(ProseCoverService::decodeComposition(blank));
    // An empty array is valid JSON and not blank, so it must raise an error instead of passing for
    // a book without a design.
    EXPECT_THROW((void)ProseCoverService::decodeComposition(QStringLiteral("[]")), exporter::TypeError);
    const CoverComposition design;
    // Compared with the validated form because that is what comes back from the stored text.
    EXPECT_EQ(ProseCoverService::decodeComposition(ProseCoverService::encodeComposition(design)), design.validated());
}

// --- The fingerprint ---------------------------------------------------------------------------

TEST(ProseCoverFingerprint, WholeRealNumbersKeepTheirPointAndAnyKeyOrderGivesOneText)
{
    const std::string format = exporter::canonicalJson(interiorFormatJson(exporter::FormatSpec{}));
    EXPECT_NE(format.find("\"baseFontSizePt\":12.0"), std::string::npos) << format;
    // The comma is part of the check: 3.0 would not match it.
    EXPECT_NE(format.find("\"dropCapLines\":3,"), std::string::npos) << format;   // an integer stays one
    EXPECT_NE(format.find("\"trimSize\":\"letter\""), std::string::npos) << format;
    // Pins the number of keys, so a format setting added to or dropped from the fingerprint's JSON
    // shows up here.
    EXPECT_EQ(interiorFormatJson(exporter::FormatSpec{}).size(), 31u);
}

TEST_F(ProseCoverServiceTest, TheFingerprintFollowsWhatTheLayoutReads)
{
    ProseInteriorInput input;
    input.draft = book.drafts->front();
    input.chapters = backend->chapters;
    input.sceneContents = backend->texts;
    input.authorName = QStringLiteral("Mara Quill");
    const QString base = interiorFingerprint(input);
    EXPECT_EQ(base.size(), 64);
    EXPECT_EQ(base, base.toLower());
    EXPECT_EQ(interiorFingerprint(input), base);   // the same input, the same digest
    // Each change is made alone on a fresh copy of the input, so a failure names the one part that
    // the digest misses.
    const std::vector<std::pair<const char *, std::function<void(ProseInteriorInput &)>>> changes{
        {"scene text", [&](ProseInteriorInput &in) { in.sceneContents[sceneId] = QStringLiteral(R"([{"insert":"Rain.\n"}])"); }},
        {"trim size", [](ProseInteriorInput &in) { in.format.trimSize = exporter::TrimSize::s6x9; }},
        {"matter page", [](ProseInteriorInput &in) { in.frontMatter.push_back(protocol::FrontMatterPage{}); }},
        {"pen name", [](ProseInteriorInput &in) { in.authorName.reset(); }},
        {"scene-break picture path", [](ProseInteriorInput &in) { in.format.sceneBreakCustomImagePath = QStringLiteral("star.png"); }}};
    for (const auto &[name, change] : changes) {
        ProseInteriorInput changed = input;
        change(changed);
        EXPECT_NE(interiorFingerprint(changed), base) << name;
    }
    ProseInteriorInput picture = input;
    // New bytes under an unchanged path therefore keep the digest, and with it a stored page
    // count.
    picture.sceneBreakImage = QByteArray("bytes");   // the picture counts by its path only
    EXPECT_EQ(interiorFingerprint(picture), base);
}

// --- Preparing, applying, removing ------------------------------------------------------------

TEST_F(ProseCoverServiceTest, OnlyASavedDesignCarriesTheCountThatSkipsTheLayout)
{
    // The count and the fingerprint it was calculated from travel together in the composition.
    // Reuse depends on that pair being stored with the design.
    const ProseCoverSession first = finish(service->prepare(book));
    EXPECT_EQ(backend->layouts, 1);
    EXPECT_EQ(first.paginationStatus, (CoverPaginationStatus{CoverPaginationStatusKind::automatic, 180, std::nullopt}));
    ASSERT_TRUE(first.composition.prosePagination && first.composition.prosePagination->lastCalculated);
    EXPECT_EQ(first.composition.prosePagination->lastCalculated->inputFingerprint, first.fingerprint);
    (void)finish(service->prepare(book));
    EXPECT_EQ(backend->layouts, 2);   // nothing saved in between: laid out again

    // Apply returns the book carrying the stored calculation, 180 pages with its fingerprint. The
    // next prepare finds the same fingerprint and reports 180 as cached, although a layout would
    // now give 999.
    const Book saved = finish(service->apply(first, first.composition));
    backend->pages = 999;   // would show if the layout ran
    const ProseCoverSession again = finish(service->prepare(saved));
    EXPECT_EQ(backend->layouts, 2);
    EXPECT_EQ(again.paginationStatus, (CoverPaginationStatus{CoverPaginationStatusKind::cached, 180, std::nullopt}));

    // A changed scene lays it out again.
    backend->texts[sceneId] = QStringLiteral(R"([{"insert":"Rain.\n"}])");
    // The saved design still holds 180, but its fingerprint no longer matches the new text, so the
    // count comes from a third layout.
    const ProseCoverSession changed = finish(service->prepare(saved));
    EXPECT_EQ(backend->layouts, 3);
    EXPECT_EQ(changed.automaticPageCount, 999);
}

TEST_F(ProseCoverServiceTest, AManualCountIsNeverCached)
{
    CoverComposition manual;
    exporter::ProseCoverPagination pagination;
    pagination.mode = CoverPageCountMode::manual;
    pagination.manualPageCount = 200;
    manual.prosePagination = pagination;
    const ProseCoverSession first = finish(service->prepare(book));
    const Book saved = finish(service->apply(first, manual));
    const ProseCoverSession again = finish(service->prepare(saved));
    // The author's 200 is set against the layout's 180. The two differ, so the status is a
    // mismatch carrying both, and not cached even though the design was saved.
    EXPECT_EQ(again.paginationStatus, (CoverPaginationStatus{CoverPaginationStatusKind::mismatch, 200, 180}));
}

TEST_F(ProseCoverServiceTest, ANewerPreparationOvertakesTheOlderOne)
{
    // Both are started before either is waited for, so the second call comes while the first is
    // still loading its chapters.
    auto older = protocol::testing::start(service->prepare(book));
    auto newer = protocol::testing::start(service->prepare(book));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return older->done && newer->done; }));
    EXPECT_THROW(older->get(), ProseCoverPreparationCancelled);
    EXPECT_STREQ(ProseCoverPreparationCancelled().what(), "");   // nothing to tell the author
    EXPECT_NO_THROW((void)newer->get());
    EXPECT_EQ(backend->layouts, 1);   // the older one stopped before its layout
}

TEST_F(ProseCoverServiceTest, ApplyStopsBeforeSavingOnAFrontFindingAndRemoveSendsOnlyTheTrimSize)
{
    const ProseCoverSession session = finish(service->prepare(book));
    CoverComposition overflowing;
    exporter::CoverTextElement title;
    title.id = QStringLiteral("00000000-0000-4000-8000-000000000001");
    title.surface = exporter::CoverSurface::front;
    title.x = 0.1;
    title.y = 0.1;
    title.width = 0.2;
    title.height = 0.02;
    // 300 wide letters cannot fit a box this small, which gives the front cover the finding that
    // must stop apply.
    title.text = QString(300, u'W');
    overflowing.elements = {title};
    EXPECT_ANY_THROW((void)finish(service->apply(session, overflowing)));
    EXPECT_TRUE(backend->saved.empty());
    EXPECT_EQ(backend->refreshes, 0);

    (void)finish(service->remove(session));
    // Exactly one entry also proves that the failed apply before it recorded nothing. The same
    // session still serves for the removal.
    ASSERT_EQ(backend->saved.size(), 1u);
    EXPECT_FALSE(backend->saved.front().text);
    EXPECT_FALSE(backend->saved.front().front);
    EXPECT_FALSE(backend->saved.front().back);
    // The trim width goes along even when there is no design or picture to send, and it comes from
    // the format the session was prepared with.
    EXPECT_DOUBLE_EQ(backend->saved.front().trimWidthPt, exporter::widthPt(session.format.trimSize));
    EXPECT_EQ(backend->refreshes, 1);
}

} // namespace
} // namespace brevadine::app
