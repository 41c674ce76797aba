// tests/workspace/plot_editor_run_test.cpp: the plot tab driven as an author would, offscreen,
// against the local server: opened from the project tree, the outline is built, renamed, moved,
// labelled and pruned through the header, the corkboard's menus and the editor's dialogs, and the
// server holds each change; the same offline is queued and replays; the view and the template
// outlive a restart; the outline is copied into a draft; a thumbnail follows an edit. Pictures of
// each step go to build/screenshots/.
#include "tests/workspace/plot_run_fixture.h"
#include "app/theme/text_contrast.h"

#include <QScrollBar>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// Drives a plot tab with clicks, keys and dialog answers, and compares what the editor shows with
// what the server returns. Most tests show the workspace, open the plot from the tree, then follow
// an action with a wait for the dialog, column or stored record it brings about. The waits on the
// view and on the server are separate, because one can be ready before the other. Widgets are
// looked up again after a change, since a rebuilt strip leaves old pointers behind. Where a test
// needs data before the tab opens, it writes it through the author's client.
TEST_F(PlotEditorRun, AnOutlineIsBuiltAndPrunedThroughTheEditorAndTheServerHoldsEachStep)
{
    showWorkspace();
    openPlotFromTree();
    EXPECT_TRUE(named<QWidget>(u"plotEmptyState"_s) != nullptr);
    // Without a chapter there is nowhere to put a scene and nothing to copy, so both buttons start
    // disabled.
    EXPECT_FALSE(named(u"newSceneButton"_s)->isEnabled());
    EXPECT_FALSE(named(u"copyToBookButton"_s)->isEnabled());
    screenshotWindow(u"plot_empty"_s);

    click(named(u"newBookButton"_s));
    // The blanks around the title are there to be removed: the server is expected to hold "Saga"
    // without them.
    answerPrompt(u"Book 1"_s, u"  Saga  "_s);
    // The list is optional in the record, so its presence is tested before its size is read.
    EXPECT_TRUE(spinUntil([&] { return serverPlot().books && serverPlot().books->size() == 1; }));
    EXPECT_EQ(serverPlot().books->front().title, u"Saga"_s);

    click(named(u"newPartButton"_s));
    answerPrompt(u"Part 1"_s, u"Rise"_s);
    EXPECT_TRUE(spinUntil([&] { return serverPlot().parts && serverPlot().parts->size() == 1; }));
    // Kept by value, since its id is compared after the chapter has been moved.
    const PlotPart rise = serverPlot().parts->front();

    // A chapter with an act label: Enter in the title moves on to the label, chosen by keys.
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"newChapterDialog"; }));
    // Create with an empty title must leave the dialog open: the message is read from it, and the
    // title is then typed into the same one.
    click(button(u"Create"_s));
    EXPECT_EQ(messages(), QStringList{u"Please enter a title"_s});
    typeInto(field("chapterTitleField"), u"Thaw"_s);
    pressEnter(field("chapterTitleField"));
    ASSERT_TRUE(spinUntil([&] { return dialog() && field<QComboBox>("actLabelField")->hasFocus(); }));
    auto *act = field<QComboBox>("actLabelField");
    EXPECT_EQ(act->currentText(), u"None"_s);
    act->setCurrentIndex(act->findText(u"Act II"_s));
    screenshot(u"plot_dialog_new_chapter"_s);
    click(button(u"Create"_s));
    EXPECT_TRUE(spinUntil([&] { return serverChapter(u"Thaw"_s) && serverChapter(u"Thaw"_s)->actLabel == u"Act II"_s; }));

    // Scenes from the column's tile, and the header's "New Scene" into the first chapter.
    ASSERT_TRUE(spinUntil([&] { return column(u"Thaw"_s) != nullptr; }));
    // The wait above is for the view, after the one for the server: a stored chapter may not have
    // its column yet, and column() would then give null.
    click(column(u"Thaw"_s)->findChild<QAbstractButton *>(u"addSceneTile"_s));
    answerPrompt(u"Scene title"_s, u"Ice"_s, "plot_dialog_prompt");
    click(named(u"newSceneButton"_s));
    answerPrompt(u"Scene title"_s, u"Flood"_s);
    // Two scenes under "Thaw" show that both routes, the column's tile and the header's button,
    // ended in the same chapter.
    EXPECT_TRUE(spinUntil([&] {
        const auto chapter = serverChapter(u"Thaw"_s);
        return chapter && chapter->scenes && chapter->scenes->size() == 2;
    }));
    ASSERT_TRUE(spinUntil([&] { return editor()->corkboard()->cards().size() == 2; }));
    // The cards are asked for again in each step instead of being held, so a rebuild of the strip
    // between steps cannot leave a pointer to a card that is gone.
    click(editor()->corkboard()->cards().front());
    EXPECT_TRUE(editor()->selectedSceneId().has_value());
    EXPECT_TRUE(editor()->corkboard()->cards().front()->isSelected());
    screenshotWindow(u"plot_corkboard"_s);
    click(editor()->corkboard()->cards().front());   // a second tap deselects
    EXPECT_FALSE(editor()->selectedSceneId().has_value());

    choose(chapterMenu(u"Thaw"_s), u"Rename"_s);
    answerPrompt(u"Chapter title"_s, u"Melt"_s);
    // serverChapter() finds a chapter by its title, so it has a value under "Melt" only once the
    // rename is stored.
    EXPECT_TRUE(spinUntil([&] { return serverChapter(u"Melt"_s).has_value(); }));

    // "Create new part…" and then no part: the chapter stays where it was.
    ASSERT_TRUE(spinUntil([&] { return chapterMenu(u"Melt"_s) != nullptr; }));
    choose(chapterMenu(u"Melt"_s), u"Move to part…"_s);
    // No wait comes before this line: the test counts on the dialog being open when choose()
    // returns, as dialog() is dereferenced straight away.
    ASSERT_EQ(dialog()->objectName(), u"movePartDialog"_s);
    screenshot(u"plot_dialog_move_part"_s);
    QList<LabelOption *> options = dialog()->findChildren<LabelOption *>(u"partOption"_s);
    // The three options are no part, "Rise" and the entry that creates a part, in that order. The
    // steps below pick them by position, so a new option in the list shifts them.
    ASSERT_EQ(options.size(), 3);
    EXPECT_TRUE(options.front()->isSelected());   // no part yet
    click(options.back());
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"promptDialog"; }));
    // Escape in the prompt has to end the whole move: no second part is made, and the chapter does
    // not gain a part id.
    QTest::keyClick(dialog(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(serverChapter(u"Melt"_s)->plotPartId, std::nullopt);
    EXPECT_EQ(serverPlot().parts->size(), 1u);

    choose(chapterMenu(u"Melt"_s), u"Move to part…"_s);
    // Fetched again because the options found before belonged to the dialog that has closed.
    options = dialog()->findChildren<LabelOption *>(u"partOption"_s);
    options[1]->setFocus();
    // The choice takes effect at once, with no Save after it, unlike in the act label picker
    // further down.
    QTest::keyClick(options[1], Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return serverChapter(u"Melt"_s)->plotPartId == rise.id; }));

    // The picker: "Change act label" now, and "None" clears it.
    ASSERT_TRUE(spinUntil([&] { return column(u"Melt"_s) && chapterMenu(u"Melt"_s); }));
    choose(chapterMenu(u"Melt"_s), u"Change act label"_s);
    ASSERT_EQ(dialog()->objectName(), u"actLabelPickerDialog"_s);
    QList<LabelOption *> labels = dialog()->findChildren<LabelOption *>(u"labelOption"_s);
    // The four entries have "Act II" at index 1 and "None" at the end, which is what the index and
    // back() below rely on.
    ASSERT_EQ(labels.size(), 4);
    EXPECT_TRUE(labels[1]->isSelected());   // "Act II"
    screenshot(u"plot_dialog_act_label"_s);
    click(labels.back());
    EXPECT_TRUE(labels.back()->isSelected());
    // A click in this picker only marks the label, and Save writes it. "None" is stored as an
    // absent label, not as a text.
    click(button(u"Save"_s));
    EXPECT_TRUE(spinUntil([&] { return !serverChapter(u"Melt"_s)->actLabel.has_value(); }));

    // Deletions, each after its question.
    ASSERT_TRUE(spinUntil([&] { return chapterMenu(u"Melt"_s) != nullptr; }));
    // The outline is emptied from the inside out: the chapter, then its part, then the book. Each
    // deletion waits for the one before to reach the server or the view, so a menu is never opened
    // on a divider about to go.
    choose(chapterMenu(u"Melt"_s), u"Delete"_s);
    screenshot(u"plot_dialog_delete_chapter"_s);
    confirmDelete();
    EXPECT_TRUE(spinUntil([&] { return !serverChapter(u"Melt"_s).has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return dividerMenu("partDividerLabel") != nullptr; }));
    choose(dividerMenu("partDividerLabel"), u"Delete"_s);
    confirmDelete();
    // The list is dereferenced without a test, so the server must still send it, empty, after the
    // last part is gone.
    EXPECT_TRUE(spinUntil([&] { return serverPlot().parts->empty(); }));
    // Waiting for the part's divider to vanish as well makes sure the strip has been rebuilt since
    // the last deletion.
    ASSERT_TRUE(spinUntil([&] { return dividerMenu("bookDividerLabel") != nullptr && !dividerMenu("partDividerLabel"); }));
    choose(dividerMenu("bookDividerLabel"), u"Delete"_s);
    EXPECT_TRUE(dialog()->findChild<QLabel *>(u"confirmMessage"_s)->text() == u"Delete \"Saga\"?"_s);
    confirmDelete();
    EXPECT_TRUE(spinUntil([&] { return serverPlot().books->empty(); }));
    // With the last book gone the editor is back in the state this test began with.
    EXPECT_TRUE(spinUntil([&] { return named<QWidget>(u"plotEmptyState"_s) != nullptr; }));
}

// Follows one picture from the edit to the file on disk and on to the address the tree would load.
// Creating a chapter is enough to set it off, and the path in the plot's record is the sign that
// the upload has finished.
TEST_F(PlotEditorRun, AfterAnEditTheServerHoldsOneThumbnailAndTheTreeReadsIt)
{
    showWorkspace();
    openPlotFromTree();
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("chapterTitleField"), u"Thaw"_s);
    click(button(u"Create"_s));
    ASSERT_TRUE(spinUntil([&] { return serverPlot().thumbnailPath.has_value(); }));
    ASSERT_EQ(thumbnails().size(), 1);
    const QString stored = QDir(server->thumbnailFolder()).filePath(thumbnails().front());
    // The record and the folder must name the same file, otherwise the tree would ask for a
    // picture that is not there.
    EXPECT_TRUE(serverPlot().thumbnailPath->endsWith(thumbnails().front()));
    QProcess check;
    // pngcheck is an outside program that has to be on the PATH. If it cannot start,
    // waitForFinished gives false and the test stops there; exit code 0 means that the file is a
    // sound PNG.
    check.start(u"pngcheck"_s, {stored});
    ASSERT_TRUE(check.waitForFinished(30'000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
    const QImage picture(stored);
    // Only the longer side is held to 400, within 4 pixels: 400 by 250 passes, and so does 250 by
    // 398, but 395 by 300 does not.
    EXPECT_NEAR(std::max(picture.width(), picture.height()), 400, 4);

    // A second edit within the 45 seconds uploads nothing.
    click(column(u"Thaw"_s)->findChild<QAbstractButton *>(u"addSceneTile"_s));
    answerPrompt(u"Scene title"_s, u"Ice"_s);
    ASSERT_TRUE(spinUntil([&] { return serverChapter(u"Thaw"_s)->scenes->size() == 1; }));
    QApplication::processEvents();
    EXPECT_EQ(thumbnails().size(), 1);
    // The tree shows the picture the path names.
    const CoverImageSources sources = container->read(coverImageSourcesProvider);
    // The folder is appended to baseUrl() with no separator, so the base address has to end in a
    // slash.
    EXPECT_EQ(thumbnailImageUrl(serverPlot().thumbnailPath, sources),
              server->baseUrl() + u"images/uploads/thumbnails/"_s + thumbnails().front());
}

// The tab is opened while the server still answers, so the plot is already loaded when the
// connection goes. The edits after that have to show in the corkboard with no reply from anywhere,
// and reach the server only in the replay.
TEST_F(PlotEditorRun, TheSameWorkOfflineIsQueuedAndReplays)
{
    showWorkspace();
    openPlotFromTree();
    setOnline(false);
    stopServer();
    // The app has to have noticed the loss before the first edit, or that edit could take the
    // online way and fail instead of being queued.
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(*container); }));
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("chapterTitleField"), u"Offline"_s);
    click(button(u"Create"_s));
    ASSERT_TRUE(spinUntil([&] { return column(u"Offline"_s) != nullptr; }));
    click(column(u"Offline"_s)->findChild<QAbstractButton *>(u"addSceneTile"_s));
    answerPrompt(u"Scene title"_s, u"Snowed in"_s);
    ASSERT_TRUE(spinUntil([&] { return editor()->corkboard()->cards().size() == 1; }));
    // Renames a chapter the server has never seen. The queue now holds work that builds on itself:
    // the scene names a chapter that must be created before it.
    choose(chapterMenu(u"Offline"_s), u"Rename"_s);
    answerPrompt(u"Chapter title"_s, u"Cut off"_s);
    ASSERT_TRUE(spinUntil([&] { return column(u"Cut off"_s) != nullptr; }));
    EXPECT_FALSE(queue().pending.empty());
    // The copy has no offline form: refused before anything is written.
    click(named(u"copyToBookButton"_s));
    EXPECT_TRUE(notice().startsWith(u"Error copying plot: "_s)) << notice().toStdString();
    // The refusal must come before the copy's first dialog, so none may be open.
    EXPECT_EQ(dialog(), nullptr);
    screenshotWindow(u"plot_offline"_s);

    // The server is back before the app is told it is online, so the replay finds something to
    // talk to.
    restartServer();
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_TRUE(queue().pending.empty());
    // Looked up by its last title: finding it shows that the rename was replayed as well as the
    // creation, and the scene below shows that its link to the chapter survived.
    const std::optional<PlotChapter> replayed = serverChapter(u"Cut off"_s);
    ASSERT_TRUE(replayed);
    ASSERT_TRUE(replayed->scenes);
    ASSERT_EQ(replayed->scenes->size(), 1u);
    EXPECT_EQ(replayed->scenes->front().title, u"Snowed in"_s);
}

// The header and the view tabs at the width a 1280x800 or an 800x600 window leaves the tab (beside the
// window's rail and the project tree), and narrower as a split leaves it: no button lies over
// another or the title, and each still says what it does.
TEST_F(PlotEditorRun, TheHeaderAndTheViewTabsNeverOverlapHoweverNarrowTheTab)
{
    showWorkspace();
    openPlotFromTree();
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"newChapterDialog"; }));
    typeInto(field("chapterTitleField"), u"Arrival"_s);
    click(button(u"Create"_s));
    ASSERT_TRUE(spinUntil([&] { return column(u"Arrival"_s) != nullptr; }));
    click(named(u"newSceneButton"_s));
    answerPrompt(u"Scene title"_s, u"Dock"_s);
    ASSERT_TRUE(spinUntil([&] { return editor()->corkboard()->cards().size() == 1; }));
    // Each width without a scene selected, then with one, whose inspector takes the column's right.
    for (const bool selected : {false, true}) {
        // Selected once, at the start of the second round, and kept while the four widths are
        // tried again.
        if (selected) {
            click(editor()->corkboard()->cards().front());
            ASSERT_TRUE(spinUntil([&] { return editor()->selectedSceneId().has_value(); }));
        }
        for (const int width : {1280 - 215, 820, 640, 800 - 215}) {
            const std::string where = std::to_string(width) + (selected ? " with a scene selected" : "");
            // The two laptop widths in windows of exactly their size, for their pictures.
            const QSize laptop = width == 1280 - 215 ? QSize(1280, 800) : width == 800 - 215 ? QSize(800, 600) : QSize();
            // Only the two laptop widths set the window exactly. The others never shrink it: after
            // 1065 the window is 1280 wide and stays so for 820 and 640, while the section alone
            // gets narrower. The section is 756 high beside an 800-high window and 556 beside a
            // 600-high one.
            window.resize(laptop.isValid() ? laptop : QSize(std::max(window.width(), width), window.height()));
            section->setGeometry(0, 0, width, (laptop.isValid() ? laptop.height() : 800) - 44);
            // Two rounds, because handling the resize can post further layout work that only the
            // next round carries out.
            QApplication::processEvents();
            QApplication::processEvents();
            for (const char *rowName : {"plotHeader", "plotToolbar"}) {
                auto *row = editor()->findChild<QWidget *>(QString::fromLatin1(rowName));
                ASSERT_NE(row, nullptr);
                // The row's own widgets, and those of the title's box, in the row's coordinates.
                std::vector<std::pair<QWidget *, QRect>> parts;
                for (QWidget *child : row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    if (!child->isVisible())
                        continue;
                    // A plain box is replaced by the widgets inside it, as the box may be wide
                    // while its contents are not. A button is measured as one piece even if it has
                    // children.
                    const QList<QWidget *> inner = child->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
                    if (inner.isEmpty() || qobject_cast<QAbstractButton *>(child))
                        parts.emplace_back(child, child->geometry());
                    else
                        for (QWidget *each : inner)
                            if (each->isVisible())
                                parts.emplace_back(each, QRect(each->mapTo(row, QPoint(0, 0)), each->size()));
                }
                // Compares each pair once, so four parts make six comparisons, after checking that
                // the part itself lies within the row.
                for (size_t a = 0; a < parts.size(); ++a) {
                    EXPECT_TRUE(row->rect().contains(parts[a].second)) << rowName << " " << where << ": " << parts[a].first->objectName().toStdString();
                    // Touching is allowed: a part at x 0 with width 10 ends at pixel 9, so a
                    // neighbour starting at x 10 does not intersect it.
                    for (size_t b = a + 1; b < parts.size(); ++b)
                        EXPECT_FALSE(parts[a].second.intersects(parts[b].second))
                            << rowName << " " << where << ": " << parts[a].first->objectName().toStdString() << " over "
                            << parts[b].first->objectName().toStdString();
                }
                // The search includes hidden and nested buttons. One of text, tooltip or
                // accessible name is enough, so a button reduced to its icon passes as long as it
                // still says what it does.
                for (QPushButton *button : row->findChildren<QPushButton *>()) {
                    EXPECT_FALSE(button->text().isEmpty() && button->toolTip().isEmpty() && button->accessibleName().isEmpty())
                        << button->objectName().toStdString();
                    // Words are shown whole or not at all: a button narrower than them cuts them at both ends.
                    if (button->isVisible() && !button->text().isEmpty())
                        EXPECT_GE(button->width(), button->sizeHint().width())
                            << rowName << " " << where << ": " << button->objectName().toStdString() << " cuts \""
                            << button->text().toStdString() << '"';
                }
            }
            // The template's name reads whole, and the plot's at its full height.
            auto *templates = named<QToolButton>(u"templateSelector"_s);
            // The size hint is the width the button asks for with its present text, so anything
            // less would cut the name.
            EXPECT_GE(templates->width(), templates->sizeHint().width()) << where << ": the template reads \"" << templates->text().toStdString() << "\" cut";
            auto *name = named<QLabel>(u"plotName"_s);
            EXPECT_GE(name->height(), QFontMetrics(name->font()).height()) << where << ": the plot's name is cut to " << name->height() << " px";
            EXPECT_GE(name->width(), QFontMetrics(name->font()).horizontalAdvance(name->text())) << where << ": the plot's name is cut across";
            // The strip's figures and status legend read whole, on as many lines as they need.
            auto *strip = editor()->findChild<QWidget *>(u"plotStatsStrip"_s);
            ASSERT_NE(strip, nullptr);
            // Hidden and empty labels are passed over because their size says nothing about what
            // the author can read.
            for (QLabel *figure : strip->findChildren<QLabel *>()) {
                if (!figure->isVisible() || figure->text().isEmpty())
                    continue;
                // Mapped into the strip's coordinates, as a label may sit inside another widget of
                // the strip and its own position would then be relative to that one.
                const QRect placed(figure->mapTo(strip, QPoint(0, 0)), figure->size());
                EXPECT_TRUE(strip->rect().contains(placed)) << where << ": " << figure->property("value").toString().toStdString() << " leaves the strip";
                EXPECT_GE(figure->width(), figure->sizeHint().width()) << where << ": a figure is cut to " << figure->width() << " px";
            }
            if (selected) {
                // The scene's inspector narrows beside the column rather than running past the tab.
                auto *inspector = editor()->findChild<QWidget *>(u"sceneInspector"_s);
                ASSERT_TRUE(inspector && inspector->isVisible()) << where;
                EXPECT_TRUE(editor()->rect().contains(inspector->geometry()))
                    << where << ": the inspector at " << inspector->x() << "+" << inspector->width() << " in " << editor()->width();
                auto *scroll = inspector->findChild<QScrollArea *>();
                ASSERT_TRUE(scroll && scroll->widget()) << where;
                // Content wider than the viewport would run past its right edge, so the fields
                // have to shrink with the inspector.
                EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width())
                    << where << ": the inspector's fields are cut, " << scroll->widget()->width() << " in " << scroll->viewport()->width();
            }
            // Two rounds of four widths give eight pictures, with names such as plot_header_at_585
            // and plot_header_at_585_selected.
            screenshotWindow(u"plot_header_at_%1%2"_s.arg(width).arg(selected ? u"_selected"_s : QString()));
        }
    }
}

// The scene's sheet taller than an 800x600 window leaves it: its scroll bar is the sheet's own,
// drawn in its ink over the white, not Qt's default filled in the accent.
TEST_F(PlotEditorRun, TheSceneSheetScrollsWithABarInItsOwnInk)
{
    showWorkspace();
    openPlotFromTree();
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"newChapterDialog"; }));
    typeInto(field("chapterTitleField"), u"Arrival"_s);
    click(button(u"Create"_s));
    ASSERT_TRUE(spinUntil([&] { return column(u"Arrival"_s) != nullptr; }));
    click(named(u"newSceneButton"_s));
    answerPrompt(u"Scene title"_s, u"Dock"_s);
    ASSERT_TRUE(spinUntil([&] { return editor()->corkboard()->cards().size() == 1; }));
    // The section's size is set by hand along with the window's, which leaves the tab 585 by 556.
    // This comes before the scene is opened, so that the sheet is laid out at the small size.
    window.resize(800, 600);
    section->setGeometry(0, 0, 800 - 215, 600 - 44);
    click(editor()->corkboard()->cards().front());
    auto *inspector = editor()->findChild<QWidget *>(u"sceneInspector"_s);
    ASSERT_TRUE(spinUntil([&] { return inspector && inspector->isVisible(); }));
    auto *scroll = inspector->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar *bar = scroll->verticalScrollBar();
    // A maximum above 0 means that the sheet is taller than its viewport. Without that the bar
    // would have no handle to show, and the colour checks would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return bar->isVisible() && bar->maximum() > 0; })) << "the sheet fits: nothing to look at";
    const QImage picture = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int mostColour = 0;
    // Starts at 1, the contrast of a colour with itself and the lowest ratio there is.
    double handle = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = QColor::fromRgb(picture.pixel(x, y));
            // The spread between the strongest and weakest channel measures how coloured a pixel
            // is: a grey of 90, 90, 90 gives 0, while 99, 102, 241 gives 142. The largest spread
            // in the bar is kept.
            mostColour = std::max(mostColour, std::max({pixel.red(), pixel.green(), pixel.blue()}) - std::min({pixel.red(), pixel.green(), pixel.blue()}));
            handle = std::max(handle, contrastRatio(pixel, Qt::white));
        }
    // A limit of 16 leaves room for a slightly tinted ink: 70, 74, 84 has a spread of 14 and
    // passes.
    EXPECT_LE(mostColour, 16) << "a coloured scroll bar on the white sheet";
    // One pixel that stands out from white is enough, since the largest ratio found is what
    // counts.
    EXPECT_GE(handle, 1.3) << "the handle does not show on the sheet";
    EXPECT_LE(bar->width(), 12) << "a bar wider than the sheet's thin one";
    screenshotWindow(u"plot_scene_sheet_800x600"_s);
}

// Changes the template through its menu and the view through its tab, both by keyboard, then
// restarts and reads them from a newly opened editor.
TEST_F(PlotEditorRun, TheChosenViewAndTemplateOutliveARestart)
{
    showWorkspace();
    openPlotFromTree();
    auto *templates = named<QToolButton>(u"templateSelector"_s);
    EXPECT_TRUE(templates->text().startsWith(u"Three-Act Structure"_s));
    click(templates);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // Steps down until the wanted entry is active, with at most 8 keys so that a missing entry
    // cannot hang the test. The wait for the stored template then fails instead.
    for (int step = 0; step < 8 && !(menu->activeAction() && menu->activeAction()->text() == u"Save the Cat"); ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    // Taken before Return, which closes the menu.
    screenshotWithPopup(*menu, u"plot_template_menu"_s);
    QTest::keyClick(menu, Qt::Key_Return);
    // The server holds the template's key, not the words in the menu. Waiting for it here also
    // makes sure that the write has landed before the restart.
    EXPECT_TRUE(spinUntil([&] { return serverPlot().structureTemplate == u"saveTheCat"_s; }));
    named(u"viewTab_grid"_s)->setFocus();
    QTest::keyClick(named(u"viewTab_grid"_s), Qt::Key_Space);
    EXPECT_EQ(editor()->view(), PlottingView::grid);

    restart();
    openPlotFromTree();
    // The view may be restored a little after the editor appears, hence the wait.
    EXPECT_TRUE(spinUntil([&] { return editor()->view() == PlottingView::grid; }));
    EXPECT_EQ(editor()->structureTemplate(), StructureTemplate::saveTheCat);
    // Looked up by name again, as `templates` pointed into the editor from before the restart.
    EXPECT_TRUE(named<QToolButton>(u"templateSelector"_s)->text().startsWith(u"Save the Cat"_s));
}

// The new template must not stay on screen once the server has refused it: editor and button go
// back to what is stored.
TEST_F(PlotEditorRun, AFailedTemplateSaveShowsTheStoredTemplateAgain)
{
    showWorkspace();
    openPlotFromTree();
    // Set up only after the plot is open, so the failure is there for the template's write and not
    // for something done on the way in.
    server->failNextCall(u"plot"_s, u"updatePlot"_s);
    click(named<QToolButton>(u"templateSelector"_s));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    for (int step = 0; step < 8 && !(menu->activeAction() && menu->activeAction()->text() == u"Custom"); ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Could not save template: "_s); })) << notice().toStdString();
    EXPECT_EQ(editor()->structureTemplate(), StructureTemplate::threeAct);
    EXPECT_TRUE(named<QToolButton>(u"templateSelector"_s)->text().startsWith(u"Three-Act Structure"_s));
    // Nothing was ever stored for this plot, and the editor shows an absent template as the
    // three-act one. That is why the two checks above expect threeAct while this one expects no
    // value.
    EXPECT_FALSE(serverPlot().structureTemplate.has_value());
}

// The write belongs to the command, not to the view: closing the tab while it is under way must
// neither stop it nor bring up an error.
TEST_F(PlotEditorRun, ACommandThatEndsAfterItsTabClosedStillWrites)
{
    showWorkspace();
    openPlotFromTree();
    click(named(u"newBookButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"promptDialog"; }));
    auto *field = dialog()->findChild<DialogTextField *>();
    typeInto(field->edit(), u"Saga"_s);
    pressEnter(field->edit());
    QCoreApplication::processEvents();   // the command resumes from the closed dialog: its write is on its way
    // Closed with no wait for the server, so that the reply arrives when the editor may be gone.
    controller->closeTab(tabId());
    EXPECT_TRUE(spinUntil([&] { return serverPlot().books && serverPlot().books->size() == 1; }));
    // The tab's content is waited for on its own, as it may go later than the call that closes the
    // tab.
    EXPECT_TRUE(spinUntil([&] { return !area->content(tabId()); }));
    EXPECT_TRUE(notice().isEmpty()) << notice().toStdString();
}

// A menu entry runs once its menu has closed; a tab closed in that same turn takes the entry with
// it, on the corkboard and in the outline alike, instead of running it on a view that is gone.
TEST_F(PlotEditorRun, AMenuEntryQueuedAsTheTabClosesIsDropped)
{
    // Created through the client before the workspace is shown, so the plot has a part with a
    // chapter in it when the tab first reads it. Both menus tried below belong to that part.
    const PlotPart rise = finish(author->client->plot.createPlotPartFromRequest(NewPlotPartRequest{.plotId = plotId, .title = u"Rise"_s}));
    finish(author->client->plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plotId, .plotPartId = rise.id, .title = u"Thaw"_s}));
    showWorkspace();
    // Each round opens the plot again because the round before closed its tab. The first one takes
    // the view the tab opens with, and the second switches to the outline.
    for (const auto &[view, menuName] : {std::pair{"corkboard", u"partDividerLabel"_s}, std::pair{"outline", u"outlinePartMenu"_s}}) {
        SCOPED_TRACE(view);
        openPlotFromTree();
        if (std::string_view(view) == "outline") {
            QAbstractButton *tab = named(u"viewTab_outline"_s);
            ASSERT_NE(tab, nullptr);
            tab->setFocus();
            QTest::keyClick(tab, Qt::Key_Space);
        }
        // Filled in by the wait below, so once the wait has succeeded it points to the button that
        // was found visible.
        MenuButton *button = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            button = editor()->findChild<MenuButton *>(menuName);
            return button && button->isVisible();
        }));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return button->shownMenu() && button->shownMenu()->isVisible(); }));
        QMenu *menu = button->shownMenu();
        for (int step = 0; step < 12 && !(menu->activeAction() && menu->activeAction()->text() == u"Delete"); ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        // Checked before Return, because running some other entry would open no delete question
        // and the test would pass for the wrong reason.
        ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text() == u"Delete");
        // Turns null when the editor is destroyed, which is how the check below knows that closing
        // the tab took effect at once. No events may run between Return and that check, or the
        // entry could have its turn first.
        const QPointer<PlottingEditor> shown = editor();
        QTest::keyClick(menu, Qt::Key_Return);   // the entry is queued
        controller->closeTab(tabId());
        ASSERT_TRUE(shown.isNull()) << "the tab is meant to go before the entry's turn";
        bool later = false;
        QTimer::singleShot(0, [&] { later = true; });   // runs after anything queued before it
        ASSERT_TRUE(spinUntil([&] { return later; }));
        EXPECT_EQ(dialog(), nullptr) << "the delete question came for a closed tab";
    }
    // The missing dialog is not the only proof: the part and its chapter must still be on the
    // server after both rounds.
    ASSERT_TRUE(serverPlot().parts);
    EXPECT_EQ(serverPlot().parts->size(), 1);
    EXPECT_EQ(PlotOutline(serverPlot()).allChapters().size(), 1u);
}

// Runs seven ways of ending a dialog that change nothing, one after the other on the same open
// tab. None may touch the chapter or add a book or a part, so each case starts from the same
// outline and their order does not matter.
TEST_F(PlotEditorRun, NothingToWriteLeavesTheServerAlone)
{
    const PlotChapter chapter = finish(author->client->plot.createPlotChapterFromRequest(
        NewPlotChapterRequest{.plotId = plotId, .title = u"Thaw"_s}));
    showWorkspace();
    openPlotFromTree();
    ASSERT_TRUE(spinUntil([&] { return column(u"Thaw"_s) != nullptr; }));
    // Asks the server anew at each call, so comparing it with `before` reveals a write even if it
    // stored the same values.
    const auto stamp = [&] { return serverChapter(u"Thaw"_s)->updatedAt; };
    const auto before = stamp();
    // The chapter's time says nothing about books and parts, so their numbers are compared with
    // this copy.
    const Plot plotBefore = serverPlot();
    struct Case
    {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Case> cases{
        {"rename to the same title", [&] { choose(chapterMenu(u"Thaw"_s), u"Rename"_s); answerPrompt(u"Chapter title"_s, u"Thaw"_s); }},
        {"rename to blanks", [&] { choose(chapterMenu(u"Thaw"_s), u"Rename"_s); answerPrompt(u"Chapter title"_s, u"   "_s); }},
        {"an empty new book", [&] { click(named(u"newBookButton"_s)); answerPrompt(u"Book 1"_s, QString()); }},
        {"a cancelled new part", [&] {
             click(named(u"newPartButton"_s));
             ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
             click(button(u"Cancel"_s));
         }},
        {"the same part again", [&] {
             choose(chapterMenu(u"Thaw"_s), u"Move to part…"_s);
             // The first option is no part, which is what the chapter already has.
             click(dialog()->findChildren<LabelOption *>(u"partOption"_s).front());
         }},
        {"a declined deletion", [&] {
             choose(chapterMenu(u"Thaw"_s), u"Delete"_s);
             click(button(u"Cancel"_s));
         }},
        {"the same act label", [&] {
             choose(chapterMenu(u"Thaw"_s), u"Set act label"_s);
             click(button(u"Save"_s));   // "None" chosen, none stored
         }},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        each.run();
        // The dialog must be gone before the server is read and before the next case opens its
        // own.
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
        QApplication::processEvents();
        EXPECT_EQ(stamp(), before);
        const Plot now = serverPlot();
        // An absent list and an empty one both count as 0, so the comparison does not depend on
        // which of them the server sends.
        EXPECT_EQ(now.books.value_or(RecordList<PlotBook>()).size(), plotBefore.books.value_or(RecordList<PlotBook>()).size());
        EXPECT_EQ(now.parts.value_or(RecordList<PlotPart>()).size(), plotBefore.parts.value_or(RecordList<PlotPart>()).size());
    }
    EXPECT_TRUE(serverChapter(u"Thaw"_s).has_value());
    // The same id rules out a chapter that was deleted and made again under the same title.
    EXPECT_EQ(chapter.id, serverChapter(u"Thaw"_s)->id);
}

// The copy's draft as the server holds it: chapter titles, each with its scene names.
QStringList draftShape(Client &client, const Uuid &draftId)
{
    QStringList shape;
    for (const Chapter &chapter : finish(client.projects.getChaptersAndScenesForDraft(draftId))) {
        QStringList scenes;
        for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>()))
            scenes << scene.title;
        // A chapter "Thaw" with the scenes Ice and Crack becomes "Thaw:Ice,Crack", and one without
        // scenes keeps its colon, as in "Flood:". One comparison of lists thus covers titles,
        // scenes and their order.
        shape << chapter.title + u':' + scenes.join(u',');
    }
    return shape;
}

// Four copies into the same draft, each starting from what the last one left: append, replace, a
// replace that fails half way, and one whose first read fails. The order matters, since the
// expected shapes build on each other.
TEST_F(PlotEditorRun, CopyToBookAppendsReplacesAndKeepsTheDraftOnAFailure)
{
    Client &client = *author->client;
    const PlotChapter one = finish(client.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plotId, .title = u"Thaw"_s}));
    const PlotChapter two = finish(client.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plotId, .title = u"Flood"_s}));
    // Only "Thaw" gets scenes, so the copy is tried with a filled chapter and an empty one.
    for (const char *title : {"Ice", "Crack"})
        finish(client.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = one.id, .title = QString::fromLatin1(title)}));
    const Draft draft = serverDraft();
    const QStringList before = draftShape(client, draft.id);
    ASSERT_EQ(before.size(), 1);   // the book's first chapter

    showWorkspace();
    openPlotFromTree();
    ASSERT_TRUE(spinUntil([&] { return column(u"Flood"_s) != nullptr; }));
    const auto pickDraft = [&] {
        // Must go first: copyWith() waits for a notice, and the one left from the last copy would
        // end that wait too soon.
        delete SnackBar::current(&window);   // the notice of the copy before
        click(named(u"copyToBookButton"_s));
        ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QAbstractButton *>(u"bookRow"_s); }));
        click(dialog()->findChild<QAbstractButton *>(u"bookRow"_s));
        click(button(u"Next"_s));
        // The draft rows may exist while still hidden, so the wait is for a visible one and not
        // just for any.
        ASSERT_TRUE(spinUntil([&] {
            for (QAbstractButton *row : dialog()->findChildren<QAbstractButton *>(u"draftRow"_s))
                if (row->isVisible())
                    return true;
            return false;
        }));
        for (QAbstractButton *row : dialog()->findChildren<QAbstractButton *>(u"draftRow"_s))
            if (row->isVisible())
                click(row);
        click(button(u"Copy"_s));
    };
    // Only for a draft that already has chapters, because it waits for the question about them.
    const auto copyWith = [&](const QString &answer) {
        pickDraft();
        ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"existingChaptersDialog"; }));
        if (answer == u"Append")
            screenshot(u"plot_dialog_existing_chapters"_s);
        click(button(answer));
        // The notice, the end of the copying state and the closed dialog are waited for together,
        // so the draft is not read while the copy still runs.
        ASSERT_TRUE(spinUntil([&] { return !notice().isEmpty() && !editor()->isCopying() && dialog() == nullptr; }));
    };

    copyWith(u"Append"_s);
    EXPECT_TRUE(notice().contains(u"Copied 2 chapter(s) to \""_s)) << notice().toStdString();
    // One chapter from before and two copied make three, with the old one first.
    EXPECT_EQ(draftShape(client, draft.id), QStringList({before.front(), u"Thaw:Ice,Crack"_s, u"Flood:"_s}));

    copyWith(u"Replace"_s);
    // Replace removes all that was there, the chapters appended before included, so three become
    // two.
    EXPECT_EQ(draftShape(client, draft.id), QStringList({u"Thaw:Ice,Crack"_s, u"Flood:"_s}));

    // A failure in the middle: what the draft held stays, next to what was made before it.
    server->failNextCall(u"projects"_s, u"createScene"_s);
    copyWith(u"Replace"_s);
    EXPECT_TRUE(notice().startsWith(u"Error copying plot: "_s)) << notice().toStdString();
    const QStringList after = draftShape(client, draft.id);
    // The two old chapters come first, and whatever the failed copy had made may follow them, so
    // only a minimum is asked for.
    ASSERT_GE(after.size(), 2);
    EXPECT_EQ(after.mid(0, 2), QStringList({u"Thaw:Ice,Crack"_s, u"Flood:"_s}));
    // A failed copy must also leave the copying state, or the button would stay disabled and no
    // further copy could be started.
    EXPECT_FALSE(editor()->isCopying());
    EXPECT_TRUE(named(u"copyToBookButton"_s)->isEnabled());

    // A draft whose chapters cannot be read is no empty draft: nothing is asked, nothing written.
    server->failNextCall(u"projects"_s, u"getChaptersAndScenesForDraft"_s);
    // Calls pickDraft() and not copyWith(), as the question about existing chapters must not come
    // up here.
    pickDraft();
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Error copying plot: "_s); })) << notice().toStdString();
    EXPECT_EQ(dialog(), nullptr);
    // The failure set above was for one call, which the editor's read has used up, so this read of
    // the same kind succeeds. It is compared with the draft as the failed copy left it.
    EXPECT_EQ(draftShape(client, draft.id), after);
}

} // namespace
} // namespace brevadine::app::testing
