// tests/dialogs/visual_book_dialogs_test.cpp: the new comic and picture book dialogs: the page-size
// presets and what they write in the fields, the inches read into points, the checks, and the
// documents the local server stores.
#include "app/dialogs/page_size_presets.h"
#include "app/dialogs/visual_book_dialogs.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/case_row_printer.h"

namespace brevadine::app::testing {
namespace {

using testing_support::PrintTo;

// ---- the presets and the reading of inches

TEST(PageSizePresets, TheComicDialogKeepsTheFractionAndThePictureBookDropsAWholeOne)
{
    // The same kind of value is written in two ways: a whole 5 becomes "5.0" for the comic, while
    // a whole 11 stays "11" for the picture book. Fractions such as 6.625 keep all their digits.
    EXPECT_EQ(comicInchesText(5), QStringLiteral("5.0"));
    EXPECT_EQ(comicInchesText(7.5), QStringLiteral("7.5"));
    EXPECT_EQ(comicInchesText(8.27), QStringLiteral("8.27"));
    EXPECT_EQ(comicInchesText(6.625), QStringLiteral("6.625"));
    EXPECT_EQ(pictureBookInchesText(8.5), QStringLiteral("8.5"));
    EXPECT_EQ(pictureBookInchesText(11), QStringLiteral("11"));
    EXPECT_EQ(pictureBookInchesText(10), QStringLiteral("10"));
    // The labels are UTF-8 bytes with a middle dot and a multiplication sign, so they need
    // fromUtf8(); fromLatin1() would turn each sign into two characters.
    EXPECT_EQ(QString::fromUtf8(kComicPresets[1].label), QStringLiteral("Manga \u00B7 5 \u00D7 7.5 in"));
    EXPECT_EQ(QString::fromUtf8(kPictureBookPresets[3].label), QStringLiteral("US Letter \u00B7 8.5 \u00D7 11 in"));
    // The last preset of each table has no width, so it has no size to put in the fields.
    EXPECT_FALSE(kComicPresets.back().widthInches);
    EXPECT_FALSE(kPictureBookPresets.back().widthInches);
}

// One typed text and the number it should give, with nullopt for a text that must be refused. The
// name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct InchesCase
{
    const char *name;
    const char *text;
    std::optional<double> inches;
};

class Inches : public ::testing::TestWithParam<InchesCase> {};

TEST_P(Inches, AreReadAsAPlainDecimalNumber)
{
    // Compares the whole optional, so a refusal and a number are checked alike. Exact comparison
    // is fine here because the expected numbers, such as 6.625, have an exact binary form.
    EXPECT_EQ(parseInches(QString::fromUtf8(GetParam().text)), GetParam().inches);
}

// Reading and judging are separate steps: "-1" is read as -1.0 here, and the geometry check
// refuses negative measures later. A unit or a comma spoils the whole text, so "2.5k" does not
// count as 2.5. Infinity and not-a-number are refused although a double can hold both.
INSTANTIATE_TEST_SUITE_P(Texts, Inches, ::testing::Values(
    InchesCase{"decimal", "2.5", 2.5},
    InchesCase{"spaces_around", "  6.625 ", 6.625},
    InchesCase{"whole", "12", 12.0},
    InchesCase{"exponent", "1e1", 10.0},
    InchesCase{"negative", "-1", -1.0},
    InchesCase{"unit_after", "2.5k", std::nullopt},
    InchesCase{"inch_sign", "8in", std::nullopt},
    InchesCase{"decimal_comma", "2,5", std::nullopt},
    InchesCase{"empty", "", std::nullopt},
    InchesCase{"infinity", "inf", std::nullopt},
    InchesCase{"not_a_number", "nan", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Four measures as typed, in the order pageGeometryFromInches() takes them, and the points they
// should give. A single bad measure makes the whole result nullopt, never a partly filled
// geometry.
struct GeometryCase
{
    const char *name;
    const char *width;
    const char *height;
    const char *bleed;
    const char *safeMargin;
    std::optional<PageGeometryPoints> points;
};

class PageGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PageGeometry, IsInPointsOrRefused)
{
    const GeometryCase &c = GetParam();
    EXPECT_EQ(pageGeometryFromInches(QString::fromLatin1(c.width), QString::fromLatin1(c.height), QString::fromLatin1(c.bleed),
                                     QString::fromLatin1(c.safeMargin)),
              c.points);
}

// An inch is 72 points, so 12 by 9 inches gives 864 by 648, a bleed of 0.125 gives 9 and a margin
// of 0.25 gives 18. Width and height must be above zero, while bleed and margin may be zero. The
// margin is not measured against the page: 1.5 inches on a 2 inch page is accepted as 108 points.
INSTANTIATE_TEST_SUITE_P(Measurements, PageGeometry, ::testing::Values(
    GeometryCase{"custom_comic", "12", "9", "0.125", "0.25", PageGeometryPoints{864, 648, 9, 18}},
    GeometryCase{"us_comic", "6.625", "10.25", "0.125", "0.25", PageGeometryPoints{477, 738, 9, 18}},
    GeometryCase{"zero_bleed_and_margin", "8", "8", "0", "0", PageGeometryPoints{576, 576, 0, 0}},
    GeometryCase{"margin_beyond_half_the_page", "2", "2", "0", "1.5", PageGeometryPoints{144, 144, 0, 108}},
    GeometryCase{"zero_width", "0", "8", "0.125", "0.5", std::nullopt},
    GeometryCase{"negative_width", "-8", "8", "0.125", "0.5", std::nullopt},
    GeometryCase{"zero_height", "8", "0", "0.125", "0.5", std::nullopt},
    GeometryCase{"negative_bleed", "8", "8", "-0.1", "0.5", std::nullopt},
    GeometryCase{"negative_margin", "8", "8", "0.1", "-0.5", std::nullopt},
    GeometryCase{"unit_in_the_bleed", "8", "8", "2.5k", "0.5", std::nullopt},
    GeometryCase{"infinite_width", "inf", "8", "0", "0", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the dialogs against the local server

class VisualBookDialogs : public DialogFixture
{
protected:
    // Asks through the author's client and not through the dialog's container, so the answer is
    // what the server stored. The server has to be running when this is called.
    RecordList<ComicBookDocument> serverComics() { return finish(author->client->comicBook.getDocumentsForProject(projectId)); }
    RecordList<PictureBookDocument> serverPictureBooks()
    {
        return finish(author->client->pictureBook.getDocumentsForProject(projectId));
    }
    // A hidden label counts as no error, so the tests see what the author sees even if an old text
    // is still set. A dialog with an errorLine label must be open.
    QString errorLine() { return dialog()->findChild<QLabel *>(QStringLiteral("errorLine"))->isVisible()
                                     ? dialog()->findChild<QLabel *>(QStringLiteral("errorLine"))->text()
                                     : QString(); }
    // Selects the first entry whose text starts with textStart, so callers can leave out the size
    // that follows the name in a preset's label. It returns void because ASSERT_TRUE needs that,
    // and a failure there ends this helper but not the calling test.
    static void choose(QComboBox *box, const QString &textStart)
    {
        // The keyboard walks the drop-down to the entry.
        box->setFocus();
        // Starting from the first entry makes entries above the current one reachable, since the
        // loop only moves down.
        QTest::keyClick(box, Qt::Key_Home);
        // Bounded by the number of entries, so a text that matches none ends the loop and fails
        // the check below instead of spinning forever.
        for (int i = 0; i < box->count() && !box->currentText().startsWith(textStart); ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_TRUE(box->currentText().startsWith(textStart)) << textStart.toStdString();
    }

    // Set while the fixture is constructed, after the DialogFixture base and before SetUp(), so
    // serverTree() must already answer by then. Each test gets a new fixture and so reads its own
    // project id.
    Uuid projectId = serverTree()->id;
};

TEST_F(VisualBookDialogs, TheDefaultComicIsAUsComicReadLeftToRight)
{
    const auto outcome = open(NewComicBookDialog::show(*container, &window, projectId));
    EXPECT_EQ(QApplication::focusWidget(), field("titleField"));
    EXPECT_EQ(field<QComboBox>("pageSizeField")->currentText(), QString::fromUtf8(kComicPresets[0].label));
    EXPECT_EQ(field("widthField")->text(), QStringLiteral("6.625"));
    EXPECT_EQ(field("heightField")->text(), QStringLiteral("10.25"));
    EXPECT_FALSE(field("widthField")->isEnabled());   // only a custom size is typed
    EXPECT_EQ(field("bleedField")->text(), QStringLiteral("0.125"));
    EXPECT_EQ(field("safeMarginField")->text(), QStringLiteral("0.25"));
    QTest::keyClicks(field("titleField"), QStringLiteral("  Night Watch "));
    screenshot(QStringLiteral("new_comic_book_dialog"));
    pressEnter(field("titleField"));
    // The dialog gives back the created document itself, which lets the test match its id with the
    // stored one.
    const std::optional<ComicBookDocument> made = resultOf(outcome);
    ASSERT_TRUE(made);
    const RecordList<ComicBookDocument> stored = serverComics();
    ASSERT_EQ(stored.size(), 1u);
    const ComicBookDocument &comic = stored.front();
    EXPECT_EQ(comic.id, made->id);
    EXPECT_EQ(comic.title, QStringLiteral("Night Watch"));
    // 6.625 inches times 72 is 477 points, and 10.25 times 72 is 738.
    EXPECT_DOUBLE_EQ(comic.trimWidthPt, 477);
    EXPECT_DOUBLE_EQ(comic.trimHeightPt, 738);
    EXPECT_DOUBLE_EQ(comic.bleedPt, 9);
    EXPECT_DOUBLE_EQ(comic.safeMarginPt, 18);
    EXPECT_EQ(comic.readingDirection, QStringLiteral("leftToRight"));
    EXPECT_EQ(comic.language, QStringLiteral("en"));
    EXPECT_EQ(comic.defaultBackground, QStringLiteral("#FFFFFF"));
}

TEST_F(VisualBookDialogs, PresetsFillTheSizeAndACustomSizeIsTypedInInches)
{
    const auto outcome = open(NewComicBookDialog::show(*container, &window, projectId));
    // Differs from the default of 0.125, so a preset that reset the bleed would be noticed.
    typeInto(field("bleedField"), QStringLiteral("0.2"));
    choose(field<QComboBox>("pageSizeField"), QStringLiteral("Manga"));
    EXPECT_EQ(field("widthField")->text(), QStringLiteral("5.0"));
    EXPECT_EQ(field("heightField")->text(), QStringLiteral("7.5"));
    EXPECT_EQ(field("bleedField")->text(), QStringLiteral("0.2"));   // a preset leaves the bleed alone
    choose(field<QComboBox>("pageSizeField"), QStringLiteral("European"));
    EXPECT_EQ(field("widthField")->text(), QStringLiteral("8.27"));
    EXPECT_EQ(field("heightField")->text(), QStringLiteral("11.69"));
    choose(field<QComboBox>("pageSizeField"), QStringLiteral("Custom"));
    // The custom entry carries no size, so the European 8.27 stays in the field as a starting
    // point for typing.
    EXPECT_EQ(field("widthField")->text(), QStringLiteral("8.27"));   // kept, now editable
    ASSERT_TRUE(field("widthField")->isEnabled());
    typeInto(field("widthField"), QStringLiteral("12"));
    typeInto(field("heightField"), QStringLiteral("9"));
    typeInto(field("bleedField"), QStringLiteral("0.125"));
    choose(field<QComboBox>("readingDirectionField"), QStringLiteral("Right to left"));
    typeInto(field("titleField"), QStringLiteral("Wide"));
    screenshot(QStringLiteral("new_comic_book_dialog_custom"));
    click(button(QStringLiteral("Create")));
    // The result has to be in before the server is asked, or the new comic might not be stored
    // yet.
    ASSERT_TRUE(resultOf(outcome));
    const ComicBookDocument comic = serverComics().front();
    // The typed 12 by 9 inches arrive as 864 by 648 points, and the bleed is 9 because 0.125
    // replaced the earlier 0.2.
    EXPECT_DOUBLE_EQ(comic.trimWidthPt, 864);
    EXPECT_DOUBLE_EQ(comic.trimHeightPt, 648);
    EXPECT_DOUBLE_EQ(comic.bleedPt, 9);
    EXPECT_DOUBLE_EQ(comic.safeMarginPt, 18);
    // The label "Right to left" is for the author; the document stores this fixed word instead.
    EXPECT_EQ(comic.readingDirection, QStringLiteral("rightToLeft"));
}

TEST_F(VisualBookDialogs, AComicIsRefusedForABlankTitleOrABadMeasureAndTellsAFailedCall)
{
    const auto outcome = open(NewComicBookDialog::show(*container, &window, projectId));
    QTest::keyClicks(field("titleField"), QStringLiteral("   "));
    pressEnter(field("titleField"));
    EXPECT_EQ(errorLine(), QStringLiteral("Enter a title and valid page dimensions."));
    typeInto(field("titleField"), QStringLiteral("Ink"));
    // The title is valid by now, so the same message can only come from the bleed, which has a
    // letter after its number.
    typeInto(field("bleedField"), QStringLiteral("2.5k"));
    click(button(QStringLiteral("Create")));
    EXPECT_EQ(errorLine(), QStringLiteral("Enter a title and valid page dimensions."));
    screenshot(QStringLiteral("new_comic_book_dialog_refused"));
    EXPECT_FALSE(outcome->done);
    // The refusals happen before any request, so the server has no comic. This has to be asked
    // before stopServer().
    EXPECT_TRUE(serverComics().empty());

    // Zero is a valid bleed, so the next attempt passes the checks and gets as far as the call.
    typeInto(field("bleedField"), QStringLiteral("0"));
    stopServer();
    click(button(QStringLiteral("Create")));
    EXPECT_EQ(errorLine(), QString());   // cleared as the call starts
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    pressEnter(field("titleField"));   // busy: nothing more
    // The failure arrives through the event loop, so the error line can be read only once the
    // dialog is no longer busy.
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(errorLine().startsWith(QStringLiteral("Could not create comic: "))) << errorLine().toStdString();
    EXPECT_EQ(notice(), QString());   // told in the dialog, not as a notice
    EXPECT_EQ(field("titleField")->text(), QStringLiteral("Ink"));
    screenshot(QStringLiteral("new_comic_book_dialog_error"));
    restartServer();
    // Nothing is typed again: the fields kept their content through the failure, and the same
    // dialog can send once more.
    click(button(QStringLiteral("Create")));
    ASSERT_TRUE(resultOf(outcome));
    // Exactly one comic shows that neither the failed call nor the Enter pressed while busy led to
    // a second one.
    EXPECT_EQ(serverComics().size(), 1u);
}

TEST_F(VisualBookDialogs, TheDefaultPictureBookIsAnEightInchSquareAndLetterFillsItsSize)
{
    const auto square = open(NewPictureBookDialog::show(*container, &window, projectId));
    // Uses findChild() directly because the field is expected to be missing, and findChild()
    // answers nullptr for that. A picture book offers no reading direction.
    EXPECT_EQ(dialog()->findChild<QComboBox *>(QStringLiteral("readingDirectionField")), nullptr);
    EXPECT_EQ(field("widthField")->text(), QStringLiteral("8"));
    EXPECT_EQ(field("safeMarginField")->text(), QStringLiteral("0.5"));
    QTest::keyClicks(field("titleField"), QStringLiteral(" Little Fox "));
    screenshot(QStringLiteral("new_picture_book_dialog"));
    pressEnter(field("titleField"));
    ASSERT_TRUE(resultOf(square));
    // Read while the project holds a single picture book, so front() is certain to be this one.
    const PictureBookDocument fox = serverPictureBooks().front();
    EXPECT_EQ(fox.title, QStringLiteral("Little Fox"));
    // 8 inches times 72 is 576 points on both sides, and the margin of 0.5 inches becomes 36.
    EXPECT_DOUBLE_EQ(fox.trimWidthPt, 576);
    EXPECT_DOUBLE_EQ(fox.trimHeightPt, 576);
    EXPECT_DOUBLE_EQ(fox.bleedPt, 9);
    EXPECT_DOUBLE_EQ(fox.safeMarginPt, 36);

    const auto letter = open(NewPictureBookDialog::show(*container, &window, projectId));
    choose(field<QComboBox>("pageSizeField"), QStringLiteral("US Letter"));
    EXPECT_EQ(field("widthField")->text(), QStringLiteral("8.5"));
    EXPECT_EQ(field("heightField")->text(), QStringLiteral("11"));
    choose(field<QComboBox>("pageSizeField"), QStringLiteral("Portrait"));
    EXPECT_EQ(field("widthField")->text(), QStringLiteral("8"));
    EXPECT_EQ(field("heightField")->text(), QStringLiteral("10"));
    typeInto(field("titleField"), QStringLiteral("Tall"));
    click(button(QStringLiteral("Create")));
    // Checks the returned document and not the server's list, which now holds two picture books
    // and would need a search.
    const std::optional<PictureBookDocument> tall = resultOf(letter);
    ASSERT_TRUE(tall);
    // Portrait is 10 inches high, and 10 times 72 is 720.
    EXPECT_DOUBLE_EQ(tall->trimHeightPt, 720);
}

// The picture book tells the author what the comic dialog tells: a blank title and a failure.
TEST_F(VisualBookDialogs, APictureBookTellsABlankTitleABadMeasureAndAFailedCall)
{
    const auto outcome = open(NewPictureBookDialog::show(*container, &window, projectId));
    QTest::keyClicks(field("titleField"), QStringLiteral("  "));
    pressEnter(field("titleField"));
    // Unlike the comic dialog, which has one message for both, this one tells a blank title and a
    // bad measure apart.
    EXPECT_EQ(errorLine(), QStringLiteral("Enter a picture book title."));
    typeInto(field("titleField"), QStringLiteral("Moon"));
    // Reads as a number, so it is refused for its sign, where the comic test used a text that is
    // no number.
    typeInto(field("bleedField"), QStringLiteral("-0.1"));
    pressEnter(field("titleField"));
    EXPECT_EQ(errorLine(), QStringLiteral("Enter valid positive page dimensions."));
    EXPECT_FALSE(outcome->done);

    typeInto(field("bleedField"), QStringLiteral("0.125"));
    stopServer();
    pressEnter(field("titleField"));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(errorLine().startsWith(QStringLiteral("Could not create picture book: "))) << errorLine().toStdString();
    // A failed call must not cost the author what was typed.
    EXPECT_EQ(field("titleField")->text(), QStringLiteral("Moon"));
    screenshot(QStringLiteral("new_picture_book_dialog_error"));
    click(button(QStringLiteral("Cancel")));
    // Cancel works again after the failure, and nullopt shows that the failed attempt left no
    // document as the result.
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

} // namespace
} // namespace brevadine::app::testing
