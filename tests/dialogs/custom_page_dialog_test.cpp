// tests/dialogs/custom_page_dialog_test.cpp: which page types a matter page may take, and the page
// dialog creating and editing pages on the local server, plain-text content included.
#include "app/dialogs/custom_page_dialog.h"
#include "app/dialogs/rich_text_box.h"
#include "app/state/matter_pages.h"
#include "richtext/editor/rich_editor.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/case_row_printer.h"

#include <QComboBox>

namespace brevadine::app::testing {
namespace {

using testing_support::PrintTo;
using T = FrontMatterPageType;

// Checks first which page types are offered, as a table over availableMatterPageTypes, and then
// the dialog that uses such a choice. The dialog tests open it over the local server, press Create
// or Save, wait for the outcome and read the pages back through pages(), so they judge what was
// stored and not what the dialog claims. Content is stored as a JSON list of inserts ending in a
// newline, also when the page held plain text before. The last test stops the server to see where
// a failed save is reported.
struct PageTypeCase
{
    const char *name;
    // May hold types of both sides of the book; those of the other side take nothing off the list.
    std::set<T> existing;
    bool isBackMatter;
    // The type of the page being edited. It stays on offer although existing contains it, since
    // the page that uses it is this one.
    std::optional<T> edited;
    // Compared as a vector, so the order of the entries counts too.
    std::vector<T> expected;
};
class MatterPageTypes : public ::testing::TestWithParam<PageTypeCase> {};
TEST_P(MatterPageTypes, OfferEachNamedTypeOnceAndBlankAndCustomAlways)
{
    EXPECT_EQ(availableMatterPageTypes(GetParam().existing, GetParam().isBackMatter, GetParam().edited), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Books, MatterPageTypes, ::testing::Values(
    PageTypeCase{"front_of_a_new_book", {}, false, std::nullopt,
                 {T::titlePage, T::copyright, T::dedication, T::epigraph, T::tableOfContents, T::foreword, T::preface,
                  T::acknowledgements, T::introduction, T::prologue, T::blank, T::custom}},
    PageTypeCase{"front_with_dedication_and_copyright", {T::dedication, T::copyright, T::epilogue}, false, std::nullopt,
                 {T::titlePage, T::epigraph, T::tableOfContents, T::foreword, T::preface, T::acknowledgements, T::introduction,
                  T::prologue, T::blank, T::custom}},
    PageTypeCase{"back_with_an_epilogue", {T::epilogue, T::dedication}, true, std::nullopt, {T::afterword, T::aboutAuthor, T::blank, T::custom}},
    PageTypeCase{"editing_the_dedication", {T::dedication}, false, T::dedication,
                 {T::titlePage, T::copyright, T::dedication, T::epigraph, T::tableOfContents, T::foreword, T::preface,
                  T::acknowledgements, T::introduction, T::prologue, T::blank, T::custom}},
    PageTypeCase{"blank_and_custom_repeat", {T::blank, T::custom, T::epilogue, T::afterword, T::aboutAuthor}, true, std::nullopt,
                 {T::blank, T::custom}},
    PageTypeCase{"an_edited_front_type_on_the_back", {T::dedication}, true, T::dedication, {T::epilogue, T::afterword, T::aboutAuthor, T::blank, T::custom}}),
    [](const auto &info) { return std::string(info.param.name); });

class CustomPageDialogTest : public DialogFixture
{
protected:
    CustomPageDialogTest() : book(serverTree()->books->front()) {}
    RecordList<FrontMatterPage> pages()
    {
        // Drops the cached list first; otherwise the provider could answer with the pages as they
        // were before the save.
        container->invalidate(frontMatterPagesProvider(book.id));
        return finish(futureOf(*container, frontMatterPagesProvider(book.id)));
    }
    // The labels in the order the drop-down shows them, so a test can check the order as well as
    // the presence of an entry.
    QStringList typeLabels()
    {
        QStringList labels;
        auto *box = field<QComboBox>("pageTypeField");
        for (int i = 0; i < box->count(); ++i)
            labels << box->itemText(i);
        return labels;
    }
    void typeInEditor(const QString &text)
    {
        auto *editor = dialog()->findChild<richtext::RichEditor *>();
        // The raw editor inside RichEditor is the widget that takes the keys, so both the focus
        // and the typing are aimed at it.
        editor->rawEditor().setFocus();
        QTest::keyClicks(&editor->rawEditor(), text);
    }

    Book book;
};

TEST_F(CustomPageDialogTest, ABareNewPageIsTitledByItsTypeAndHoldsAnEmptyDocument)
{
    // Without a page in the inputs the dialog creates one. isBackMatter is left at its default,
    // and the placement check at the end shows that this means the front.
    const auto outcome = open(NewCustomPageDialog::show(*container, &window, CustomPageDialogInputs{
        .bookId = book.id, .bookTitle = book.title, .existingTypes = {T::dedication, T::copyright}, .initialSortOrder = 3}));
    EXPECT_EQ(field<QLabel>("dialogTitle")->text(), QStringLiteral("New Front Matter Page"));
    EXPECT_EQ(field<QComboBox>("pageTypeField")->currentText(), QStringLiteral("Custom"));
    EXPECT_FALSE(typeLabels().contains(QStringLiteral("Dedication")));
    EXPECT_TRUE(typeLabels().contains(QStringLiteral("Blank Page")));
    // The placeholder announces the title that an empty field leads to: nothing is typed here, and
    // the page is stored as "Custom".
    EXPECT_EQ(field("titleField")->placeholderText(), QStringLiteral("Custom"));
    screenshot(QStringLiteral("custom_page_dialog"));
    click(button(QStringLiteral("Create")));
    const std::optional<FrontMatterPage> made = resultOf(outcome);
    ASSERT_TRUE(made);
    const RecordList<FrontMatterPage> stored = pages();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().title, std::optional(QStringLiteral("Custom")));
    // An untouched editor stores a document of one newline, neither null nor an empty string.
    EXPECT_EQ(stored.front().content, std::optional(QStringLiteral(R"([{"insert":"\n"}])")));
    EXPECT_EQ(stored.front().sortOrder, 3);
    EXPECT_EQ(stored.front().placement, BookMatterPlacement::front);
}

TEST_F(CustomPageDialogTest, TypedContentAndAChosenTypeAreSaved)
{
    const auto outcome = open(NewCustomPageDialog::show(*container, &window, CustomPageDialogInputs{
        .bookId = book.id, .bookTitle = book.title, .isBackMatter = true}));
    // Nothing exists yet, so the full list for the back appears, and the comparison covers its
    // order.
    EXPECT_EQ(typeLabels(), (QStringList{QStringLiteral("Epilogue"), QStringLiteral("Afterword"), QStringLiteral("About the Author"),
                                         QStringLiteral("Blank Page"), QStringLiteral("Custom")}));
    auto *type = field<QComboBox>("pageTypeField");
    type->setFocus();
    // Home selects the first entry of the closed drop-down, here Epilogue.
    QTest::keyClick(type, Qt::Key_Home);
    EXPECT_EQ(type->currentText(), QStringLiteral("Epilogue"));
    // The blanks around the title are dropped on saving, while the content typed next gains the
    // closing newline of its document.
    typeInto(field("titleField"), QStringLiteral("  Years later  "));
    typeInEditor(QStringLiteral("The end."));
    screenshot(QStringLiteral("custom_page_dialog_back"));
    click(button(QStringLiteral("Create")));
    ASSERT_TRUE(resultOf(outcome));
    const FrontMatterPage stored = pages().front();
    EXPECT_EQ(stored.pageType, T::epilogue);
    EXPECT_EQ(stored.placement, BookMatterPlacement::back);
    EXPECT_EQ(stored.title, std::optional(QStringLiteral("Years later")));
    EXPECT_EQ(stored.content, std::optional(QStringLiteral(R"([{"insert":"The end.\n"}])")));
}

TEST_F(CustomPageDialogTest, PlainTextContentOpensAsTextAndIsKeptOnSave)
{
    // Created past the dialog, so that its content is bare text and not a list of inserts.
    const FrontMatterPage plain = finish(FrontMatterActions::createPage(*container, FrontMatterPage{
        .bookId = book.id, .pageType = T::dedication, .title = QStringLiteral("For A."), .content = QStringLiteral("For Ada, always."),
        .sortOrder = 0, .createdAt = Timestamp::now()}, book.title));
    const auto outcome = open(NewCustomPageDialog::show(*container, &window, CustomPageDialogInputs{
        .bookId = book.id, .bookTitle = book.title, .existingTypes = {T::dedication}, .page = plain}));
    EXPECT_EQ(field<QLabel>("dialogTitle")->text(), QStringLiteral("Edit Front Matter Page"));
    EXPECT_EQ(field<QComboBox>("pageTypeField")->currentText(), QStringLiteral("Dedication"));
    auto *box = dialog()->findChild<RichTextBox *>();
    EXPECT_EQ(box->controller().document().toPlainText(), QStringLiteral("For Ada, always.\n"));
    // Saved without an edit: the words stay the same, but the bare text is now stored as an insert
    // with a newline at its end.
    click(button(QStringLiteral("Save")));
    ASSERT_TRUE(resultOf(outcome));
    const FrontMatterPage stored = pages().front();
    // The same id shows that Save changed the existing page and did not add a second one.
    EXPECT_EQ(stored.id, plain.id);
    EXPECT_EQ(stored.content, std::optional(QStringLiteral(R"([{"insert":"For Ada, always.\n"}])")));
}

TEST_F(CustomPageDialogTest, AFailureIsShownWhileOpenAndNotAfterTheDialogClosed)
{
    stopServer();
    const auto failing = open(NewCustomPageDialog::show(*container, &window, CustomPageDialogInputs{.bookId = book.id, .bookTitle = book.title}));
    click(button(QStringLiteral("Create")));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error saving page: "))) << notice().toStdString();
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(failing), std::nullopt);

    // Hides the notice of the first failure, so that a visible one at the end can only come from
    // the second dialog.
    SnackBar::current(&window)->hide();
    const auto closed = open(NewCustomPageDialog::show(*container, &window, CustomPageDialogInputs{.bookId = book.id, .bookTitle = book.title}));
    BrevadineDialog *shown = dialog();
    click(button(QStringLiteral("Create")));
    QTest::keyClick(shown, Qt::Key_Escape);   // closed while the save is under way
    EXPECT_EQ(resultOf(closed), std::nullopt);
    // A notice that must not appear gives no event to wait for, hence a fixed time.
    QTest::qWait(300);   // the refused connection is answered meanwhile
    EXPECT_TRUE(!SnackBar::current(&window) || !SnackBar::current(&window)->isVisible());
}

} // namespace
} // namespace brevadine::app::testing
