// tests/social/blog_editor_test.cpp: the blog-post editor against the local server: stored bodies
// that are no Delta open as their text and stay as stored until the author saves; the tag
// editor's rules; a save or a publish held on its way, with typing meanwhile; the blog's texts.
#include "app/social/blog_post_body.h"
#include "app/social/blog_post_editor.h"
#include "app/social/social_texts.h"
#include "app/social/social_widgets.h"
#include "app/state/community_state.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/world/world_node_tag_editor.h"
#include "richtext/editor/raw_editor/raw_editor.h"
#include "tests/social/held_answers_proxy.h"
#include "tests/social/social_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Gives each test a blog of Ann's, and helpers that write posts straight through her client, open
// them in an editor and read back what the server holds.
class BlogEditor : public SocialFixture
{
protected:
    void SetUp() override
    {
        SocialFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before `ann` is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        blog = finish(ann->client->blog.createBlog(ann->profile.id, QStringLiteral("Sea Notes"), std::nullopt));
    }
    // Makes a post without the editor: an empty one first, then an update that fills it. The body
    // goes in as the given string, which lets a test store text that is no Delta. The title is
    // "Tides" in each post made here, and there is no excerpt.
    BlogPost postWith(const QString &body, std::vector<QString> tags = {})
    {
        const BlogPost made = finish(ann->client->blog.createPost(blog.id, {}));
        return finish(ann->client->blog.updatePost(made.id, QStringLiteral("Tides"), body, std::move(tags), std::nullopt));
    }
    std::unique_ptr<BlogPostEditor> open(SocialClient &client, const BlogPost &post)
    {
        auto editor = std::make_unique<BlogPostEditor>(client.container, nullptr, post.id, QStringLiteral("blogPost:") + post.id.toString());
        editor->resize(1000, 820);
        editor->show();
        // An EXPECT, because gtest's ASSERT macros need a function that returns void. After a
        // timeout the editor is still returned, with no post loaded.
        EXPECT_TRUE(spinUntil([&] { return editor->loadedPost().has_value(); }));
        return editor;
    }
    // Reads the server's own records, so neither the editor's state nor a client's cached copy can
    // stand in for a real save.
    QString storedBody(const Uuid &postId) { return server->records().find<BlogPost>(postId)->body; }
    // Waits for the save to end, not for it to succeed. Callers check isDirty() or the stored
    // record to learn which it was.
    static void saveAndWait(BlogPostEditor &editor)
    {
        click(editor.saveButton());
        ASSERT_TRUE(spinUntil([&] { return !editor.isSaving(); }));
    }

    Blog blog;
};

// What each stored body opens as; `savedAfterEdit`, when given, is what a save after an edit of
// the title stores (else: a Delta of the same text).
struct BodyCase
{
    const char *name;
    QString stored;
    // The document's text ends with a newline even when the stored text does not: "Second line" is
    // shown as "Second line\n", and an empty body as "\n".
    QString shown;
    std::optional<QString> savedAfterEdit;
};

// Each body is opened twice: once to look and leave, once to edit the title and save.
class StoredBodies : public BlogEditor, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(StoredBodies, OpenAsThePostSaysAndStayAsStoredUntilTheAuthorSaves)
{
    const BodyCase &c = GetParam();
    const BlogPost post = postWith(c.stored);
    SocialClient &a = clientOf(*ann);
    std::unique_ptr<BlogPostEditor> editor = open(a, post);
    EXPECT_EQ(editor->controller().document().toPlainText(), c.shown);
    EXPECT_FALSE(editor->isDirty());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    editor.reset();   // a view that goes unedited writes nothing
    // Gives a mistaken write time to reach the server; without the wait the check below could pass
    // too early.
    protocol::testing::settle();
    EXPECT_EQ(storedBody(post.id), c.stored);

    editor = open(a, post);
    // Only the title is edited, so a change in the stored body comes from the save itself and not
    // from typing in the text.
    typeInto(editor->titleField(), QStringLiteral("!"));
    ASSERT_TRUE(editor->saveButton()->isEnabled());
    saveAndWait(*editor);
    ASSERT_FALSE(editor->isDirty());
    const QString saved = storedBody(post.id);
    if (c.savedAfterEdit)
        EXPECT_EQ(saved, *c.savedAfterEdit);
    // Holds for each case, whatever the stored form was. The body "{}" comes back as a list whose
    // text is "{}\n": the characters are kept as words and no longer read as an object.
    EXPECT_TRUE(common::parseJson(saved.toUtf8()).is_array()) << saved.toStdString();
    EXPECT_EQ(readBlogPostBody(saved).toPlainText(), c.shown) << "saved as a Delta of the same words";
}

// Being valid JSON is not enough to be read as a Delta. "[]", a list with only a retain and a list
// of bare strings open as the characters they are written with. Only the last case is a list of
// inserts, and it keeps its bold run through the save.
INSTANTIATE_TEST_SUITE_P(
    Bodies, StoredBodies,
    ::testing::Values(BodyCase{"empty", QString(), QStringLiteral("\n"), QStringLiteral(R"([{"insert":"\n"}])")},
                      BodyCase{"plain_lines", QStringLiteral("First line\nSecond line"), QStringLiteral("First line\nSecond line\n"), {}},
                      BodyCase{"json_object", QStringLiteral("{}"), QStringLiteral("{}\n"), {}},
                      BodyCase{"json_string", QStringLiteral(R"("a string")"), QStringLiteral("\"a string\"\n"), {}},
                      BodyCase{"empty_list", QStringLiteral("[]"), QStringLiteral("[]\n"), {}},
                      BodyCase{"retain_list", QStringLiteral(R"([{"retain":3}])"), QStringLiteral("[{\"retain\":3}]\n"), {}},
                      BodyCase{"list_of_words", QStringLiteral(R"(["kept", "words"])"), QStringLiteral("[\"kept\", \"words\"]\n"), {}},
                      BodyCase{"delta", QStringLiteral(R"([{"insert":"Bold","attributes":{"bold":true}},{"insert":" words\n"}])"),
                               QStringLiteral("Bold words\n"),
                               QStringLiteral(R"([{"insert":"Bold","attributes":{"bold":true}},{"insert":" words\n"}])")}),
    [](const auto &info) { return std::string(info.param.name); });

// Keys typed into the tag field, in turn: a step ending in "\n" ends with Return.
struct TagCase
{
    const char *name;
    // Tags the post already has on the server before the editor opens.
    std::vector<QString> start;
    QStringList steps;
    QStringList tags;
};

class TagRules : public BlogEditor, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagRules, ReturnOrACommaAddsTheTrimmedTextOnce)
{
    const TagCase &c = GetParam();
    SocialClient &a = clientOf(*ann);
    std::unique_ptr<BlogPostEditor> editor = open(a, postWith(QString(), c.start));
    QLineEdit *input = editor->tagEditor()->input();
    for (const QString &step : c.steps) {
        // The "\n" only marks the step: it is cut off and sent as a Return key. "  craft  \n"
        // types the word with its spaces, then presses Return, and the tag becomes "craft".
        typeInto(input, step.endsWith(u'\n') ? step.chopped(1) : step);
        if (step.endsWith(u'\n'))
            QTest::keyClick(input, Qt::Key_Return);
    }
    EXPECT_EQ(editor->tags(), c.tags);
    EXPECT_EQ(editor->tagEditor()->tags(), c.tags) << "the chips show the editor's list";
    // Dirty means that the list differs from the stored one, not that keys were pressed. Typing
    // "sea" again into a post tagged "sea" leaves it clean.
    EXPECT_EQ(editor->isDirty(), c.tags != QStringList(c.start.begin(), c.start.end()));
}

// A comma acts as soon as it is typed and empties the field: "sea,tide," adds "sea" at the first
// comma and "tide" at the second. Duplicates are compared with letter case, so "sea" joins "Sea".
// Text that trims to nothing adds no tag.
INSTANTIATE_TEST_SUITE_P(
    Steps, TagRules,
    ::testing::Values(TagCase{"return_adds_trimmed", {}, {QStringLiteral("  craft  \n")}, {QStringLiteral("craft")}},
                      TagCase{"comma_adds_and_goes", {}, {QStringLiteral("sea,tide,")}, {QStringLiteral("sea"), QStringLiteral("tide")}},
                      TagCase{"present_is_kept_once", {QStringLiteral("sea")}, {QStringLiteral("sea\n"), QStringLiteral("sea,")},
                              {QStringLiteral("sea")}},
                      TagCase{"letter_case_counts", {QStringLiteral("Sea")}, {QStringLiteral("sea\n")},
                              {QStringLiteral("Sea"), QStringLiteral("sea")}},
                      TagCase{"blank_adds_nothing", {}, {QStringLiteral("   \n"), QStringLiteral(",")}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BlogEditor, DeletingAChipRemovesThatTagAndMarksThePostUnsaved)
{
    SocialClient &a = clientOf(*ann);
    std::unique_ptr<BlogPostEditor> editor = open(a, postWith(QString(), {QStringLiteral("one"), QStringLiteral("two")}));
    QWidget *chip = nullptr;
    // The chips share one object name, so the `tag` property tells them apart.
    for (QWidget *each : editor->tagEditor()->findChildren<QWidget *>(QStringLiteral("tagChip")))
        if (each->property("tag").toString() == u"one")
            chip = each;
    ASSERT_NE(chip, nullptr);
    click(chip->findChild<QToolButton *>(QStringLiteral("removeTag")));
    EXPECT_EQ(editor->tags(), QStringList{QStringLiteral("two")});
    EXPECT_TRUE(editor->isDirty());
    saveAndWait(*editor);
    // The record is read after the save, which shows that the removal reached the server and not
    // just the chips.
    EXPECT_EQ(server->records().find<BlogPost>(editor->loadedPost()->id)->tags, std::vector<QString>{QStringLiteral("two")});
}

TEST_F(BlogEditor, APostTheBlogDoesNotListLeavesTheProgressIndicator)
{
    SocialClient &a = clientOf(*ann);
    // A random id, so Ann's blog lists no such post.
    BlogPostEditor editor(a.container, nullptr, Uuid::random(), QStringLiteral("blogPost:none"));
    editor.show();
    // The list must have arrived first. Before that the spinner would only mean that loading goes
    // on, and the test would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return a.container.read(myBlogPostsProvider(blog.id)).hasData(); }));
    protocol::testing::settle();
    EXPECT_FALSE(editor.loadedPost());
    EXPECT_TRUE(editor.findChild<QWidget *>(QStringLiteral("socialSpinner"))->isVisible());
    editor.save();   // nothing loaded: nothing sent
    EXPECT_FALSE(editor.isSaving());
}

TEST_F(BlogEditor, AViewThatGoesUnaskedStillSavesItsEditsUnlessTheyWereDiscarded)
{
    SocialClient &a = clientOf(*ann);
    const BlogPost kept = postWith(QString());
    std::unique_ptr<BlogPostEditor> editor = open(a, kept);
    typeInto(editor->titleField(), QStringLiteral(" at dusk"));
    editor.reset();   // as when another project's workspace takes the view away
    // The editor is already destroyed here, so the save it started has to finish without it.
    // Typing lands at the end of the title: "Tides" becomes "Tides at dusk".
    ASSERT_TRUE(spinUntil([&] { return server->records().find<BlogPost>(kept.id)->title == u"Tides at dusk"; }));

    const BlogPost dropped = postWith(QString());
    editor = open(a, dropped);
    typeInto(editor->titleField(), QStringLiteral(" lost"));
    // This has to come before the reset, since destroying an editor with edits saves them.
    editor->discardUnsavedChanges();   // the author's answer to the close question
    editor.reset();
    protocol::testing::settle();
    EXPECT_EQ(server->records().find<BlogPost>(dropped.id)->title, u"Tides");
}

// Freezes one call between the server and the editor, so a test can look at both sides while the
// answer is under way.
class HeldBlogCalls : public BlogEditor
{
protected:
    // Ann's client reaches the server through a relay that holds the first answer to `method`.
    SocialClient &annThroughRelay(const QByteArray &method)
    {
        // `held` stays true after the first match, so one answer is held per test and a later call
        // of the same method passes at once. The match is on the bytes of the request, so `method`
        // must be a name that appears in them.
        relay = std::make_unique<HeldAnswersProxy>(server->port(), [this, method](const QByteArray &request) {
            if (held || !request.contains(method))
                return false;
            held = true;
            return true;
        });
        relayed = std::make_unique<Client>(relay->baseUrl(), clock);
        ann->sessions->attach(*relayed);
        return clientOf(*ann, relayed.get());
    }
    // Declared before `relayed`, so the client that talks through the relay is destroyed first.
    std::unique_ptr<HeldAnswersProxy> relay;
    std::unique_ptr<Client> relayed;
    bool held = false;
};

TEST_F(HeldBlogCalls, WordsTypedWhileASaveIsOnItsWayStayUnsaved)
{
    SocialClient &a = annThroughRelay(QByteArrayLiteral("updatePost"));
    // Written through Ann's direct client, so the updatePost inside postWith does not use up the
    // one answer to be held.
    const BlogPost post = postWith(QString());
    std::unique_ptr<BlogPostEditor> editor = open(a, post);
    richtext::RichRawEditor &body = editor->bodyEditor()->rawEditor();
    click(&body);
    typeInto(&body, QStringLiteral("Low tide"));
    click(editor->saveButton());
    // From here the server has answered the save but the editor has not heard of it.
    ASSERT_TRUE(spinUntil([&] { return relay->holding() == 1; }));
    EXPECT_FALSE(editor->saveButton()->isEnabled()) << "one save at a time from the button";
    typeInto(&body, QStringLiteral(" at noon"));
    relay->release();
    ASSERT_TRUE(spinUntil([&] { return !editor->isSaving(); }));
    // The first save stored the text as it was when the button was clicked, without the words
    // typed later.
    EXPECT_EQ(readBlogPostBody(storedBody(post.id)).toPlainText(), u"Low tide\n");
    EXPECT_TRUE(editor->isDirty()) << "the words typed meanwhile are not on the server";
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    // This second updatePost is not held, so it ends without another release.
    saveAndWait(*editor);
    EXPECT_FALSE(editor->isDirty());
    EXPECT_EQ(readBlogPostBody(storedBody(post.id)).toPlainText(), u"Low tide at noon\n");
}

TEST_F(HeldBlogCalls, PublishSavesTheEditsFirstAndTheBadgeWaitsForTheAnswer)
{
    SocialClient &a = annThroughRelay(QByteArrayLiteral("publishPost"));
    const BlogPost post = postWith(QString());
    std::unique_ptr<BlogPostEditor> editor = open(a, post);
    typeInto(editor->excerptField(), QStringLiteral("A short one."));
    click(editor->publishButton());
    ASSERT_TRUE(spinUntil([&] { return relay->holding() == 1; }));
    // The held answer belongs to publishPost, so an excerpt already stored at this point proves
    // the order: the save first, then the publish.
    EXPECT_EQ(server->records().find<BlogPost>(post.id)->excerpt, std::optional<QString>(QStringLiteral("A short one.")))
        << "saved before the publish went out";
    EXPECT_FALSE(editor->isDirty());
    EXPECT_TRUE(editor->isToggling());
    EXPECT_FALSE(editor->publishButton()->isEnabled());
    // The badge does not run ahead of the answer, even though the request has already gone out.
    EXPECT_EQ(editor->statusBadge()->text(), u"Draft");
    relay->release();
    ASSERT_TRUE(spinUntil([&] { return !editor->isToggling(); }));
    EXPECT_EQ(editor->statusBadge()->text(), u"Published");
    EXPECT_EQ(editor->publishButton()->text(), u"Unpublish");
}

struct DateCase
{
    const char *name;
    // Carries its own offset from UTC, so the result does not depend on the time zone of the
    // machine running the test.
    QDateTime time;
    QString text;
};

class BlogPostDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(BlogPostDates, AreTheUtcDayWithPaddedMonthAndDay)
{
    EXPECT_EQ(blogPostDate(GetParam().time), GetParam().text);
}

// At five hours behind UTC, 22:00 on 1 January is 03:00 on 2 January, so the later day is shown.
// Month and day are padded to two digits, but the year is not: 999 stays "999".
INSTANTIATE_TEST_SUITE_P(
    Days, BlogPostDates,
    ::testing::Values(DateCase{"padded", QDateTime(QDate(2026, 3, 7), QTime(9, 0), Qt::UTC), QStringLiteral("2026-03-07")},
                      DateCase{"two_digits", QDateTime(QDate(2026, 12, 25), QTime(23, 59), Qt::UTC), QStringLiteral("2026-12-25")},
                      DateCase{"utc_day_not_local", QDateTime(QDate(2026, 1, 1), QTime(22, 0), Qt::OffsetFromUTC, -5 * 3600),
                               QStringLiteral("2026-01-02")},
                      DateCase{"early_year", QDateTime(QDate(999, 1, 2), QTime(0, 0), Qt::UTC), QStringLiteral("999-01-02")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BlogSiteHost, IsTheHostWithAnyPortAndNothingElse)
{
    EXPECT_EQ(blogSiteHost(QStringLiteral("https://brevadine.example/")), u"brevadine.example");
    EXPECT_EQ(blogSiteHost(QStringLiteral("http://127.0.0.1:8080/")), u"127.0.0.1:8080");
    EXPECT_EQ(blogSiteHost(QStringLiteral("not an address")), u"");
    EXPECT_EQ(blogSiteHost(std::nullopt), u"");
}

} // namespace
} // namespace brevadine::app::testing
