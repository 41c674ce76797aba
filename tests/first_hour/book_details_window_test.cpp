// tests/first_hour/book_details_window_test.cpp: a book's details page in the application as
// main() starts it, in the tab the workspace leaves beside its tree at the window sizes authors
// use: the page scrolls down only, never sideways, and its buttons read whole, beside the title
// where there is room and under it where there is not. Pictures go to build/screenshots/.
#include "app/book_details/book_details_view.h"
#include "tests/first_hour/first_hour_fixture.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace brevadine::app {
namespace {

using namespace first_hour;

struct PageCase
{
    const char *name;
    QSize window;
    const char *title;
    bool besideTitle;   // where the buttons stand
};

class BookDetailsWindow : public FirstHourRun, public ::testing::WithParamInterface<PageCase> {};

TEST_P(BookDetailsWindow, ScrollsDownOnlyWithItsButtonsWhole)
{
    const PageCase &row = GetParam();
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 1);
    ShellWindow &window = app->window();
    window.resize(row.window);
    ASSERT_TRUE(spinUntil([&] { return window.size() == row.window; }));
    // A title of several words, as books have, and every chip the page shows.
    protocol::Client &client = *app->bootstrap().client();
    protocol::Book book = finish(client.projects.getBooksForProject(protocol::Uuid::parse(*workspace(*app).projectId()))).front();
    book.title = QString::fromUtf8(row.title);
    book.genre = QStringLiteral("Literary fiction");
    book.isbn = QStringLiteral("978-3-16-148410-0");
    book.targetWordCount = 80000;
    book = *finish(client.projects.updateBook(book));
    app->container().invalidate(initialLoadProvider);
    workspace(*app).openTab(WorkspaceTab(WorkspaceTabKind::book, book.id.toString(), book.title));

    BookDetailsView *page = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        page = find<BookDetailsView>(window, QStringLiteral("bookDetailsView"));
        auto *title = page ? page->findChild<QLabel *>(QStringLiteral("bookTitle")) : nullptr;
        // The sharing list read too: it is the last to grow the page.
        auto *sharing = page ? page->findChild<QWidget *>(QStringLiteral("notSharedCard")) : nullptr;
        return title && title->text() == book.title && sharing && sharing->isVisible();
    }));
    auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("bookDetailsScroll"));
    ASSERT_NE(scroll, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the page scrolls sideways in a tab of " << scroll->viewport()->width();
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    for (const char *name : {"designCover", "previewCover", "shareBook", "editBook"}) {
        auto *button = page->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button && button->isVisible()) << name;
        EXPECT_GE(button->width(), button->sizeHint().width()) << name << " is cut";
        EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size())))
            << name << " is out of sight";
    }
    auto *title = page->findChild<QLabel *>(QStringLiteral("bookTitle"));
    EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "the title's last lines are cut off";
    auto *actions = page->findChild<QWidget *>(QStringLiteral("bookActions"));
    ASSERT_NE(actions, nullptr);
    const int titleTop = title->mapTo(page, QPoint(0, 0)).y();
    const int actionsTop = actions->mapTo(page, QPoint(0, 0)).y();
    EXPECT_EQ(actionsTop < titleTop + title->height(), row.besideTitle) << "the buttons at " << actionsTop << ", the title at " << titleTop;
    // The sections stand one below the other, the chips (the header's last) above the counts,
    // and the page holds the last of them whole.
    auto *chips = page->findChild<QWidget *>(QStringLiteral("bookChips"));
    auto *counts = page->findChild<QWidget *>(QStringLiteral("countCard"));
    ASSERT_TRUE(chips && counts);
    QWidget *sheet = scroll->widget();
    const auto top = [&](const QWidget *widget) { return widget->mapTo(sheet, QPoint(0, 0)).y(); };
    EXPECT_LE(top(chips) + chips->height(), top(counts)) << "the chips run over the counts";
    int end = 0;
    for (const QWidget *section : sheet->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        EXPECT_GE(section->y(), end) << section->metaObject()->className() << " runs over the section above it";
        end = section->y() + section->height();
    }
    EXPECT_LE(end, sheet->height()) << "the page ends before its last section";
    screenshot(window, shotName(QStringLiteral("book-details-%1").arg(QLatin1String(row.name))));
}

INSTANTIATE_TEST_SUITE_P(Windows, BookDetailsWindow,
                         ::testing::Values(PageCase{"800x600", {800, 600}, "The Lighthouse Keeper's Winter", false},
                                           PageCase{"800x600_short_title", {800, 600}, "Salt", false},
                                           PageCase{"1280x800", {1280, 800}, "The Lighthouse Keeper's Winter", false},
                                           PageCase{"1280x800_short_title", {1280, 800}, "The Salt Road", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
