// tests/comic_studio/comic_side_panels_run_test.cpp: the panel inspector, the reading-order panel
// and the spread rail driven as an author would, offscreen, against the local server: each edit
// is one undo step, what is typed is stored trimmed, and the result survives a reload.
#include "app/comic_studio/comic_inspector.h"
#include "app/comic_studio/comic_labeled_slider.h"
#include "app/comic_studio/comic_lettering_tools.h"
#include "app/comic_studio/comic_page_rail.h"
#include "app/comic_studio/comic_panel_inspector.h"
#include "app/comic_studio/comic_reading_order_panel.h"
#include "app/comic_studio/comic_reorder_list.h"
#include "tests/comic_studio/comic_studio_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

class ComicSidePanelsRun : public ComicStudioFixture
{
protected:
    void drawPanel(QPointF from, QPointF to)
    {
        click(named("drawPanelButton"));
        drag(pagePoint(from.x(), from.y()), pagePoint(to.x(), to.y()));
    }
    ComicPanelInspector *inspector() { return entry->loaded()->panelInspector(); }
    template<typename W>
    W *control(const QString &prefix)
    {
        W *found = inspector()->findChild<W *>(prefix + state().selectedPanelId()->toString());
        EXPECT_NE(found, nullptr) << prefix.toStdString();
        return found;
    }
    // The page's one panel; undo leaves it unselected.
    ComicPanelData selectedPanel() { return ComicPanelData::fromRecord(state().currentPage()->panels->front()); }
    // Enter in a field after typing the text over what it held.
    void submit(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Drags the slider's handle rightwards, a pixel at a time, until it shows `target` or the first
    // value past it, and returns the value it shows. A slider narrower than its steps skips some
    // values, and how wide it is depends on the room the inspector has.
    double slideTo(ComicLabeledSlider *slider, double target)
    {
        QSlider *bar = slider->slider();
        const double fraction = double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum());
        const int handle = bar->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, bar);
        QPoint at(int(handle / 2 + fraction * (bar->width() - handle)), bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        EXPECT_TRUE(bar->isSliderDown()) << "missed the handle";
        for (int step = 0; step < bar->width() && slider->shownValue() < target; ++step) {
            at += QPoint(1, 0);
            QMouseEvent move(QEvent::MouseMove, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(bar, &move);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        const double landed = slider->shownValue();
        EXPECT_GE(landed, target);
        EXPECT_LT(landed, target + 2 * (slider->valueAt(1) - slider->valueAt(0))) << "the drag overshot";
        return landed;
    }
};

TEST_F(ComicSidePanelsRun, ThePanelInspectorEditsOneUndoStepAtATimeAndStoresTrimmedColours)
{
    open();
    click(named("addFirstSpreadButton"));
    drawPanel({0.1, 0.1}, {0.8, 0.6});
    ASSERT_TRUE(state().selectedPanelId());
    openPanel(u"panels"_s);
    ASSERT_TRUE(inspector()->isVisible());
    EXPECT_EQ(inspector()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->text(), u"Panel 1"_s);

    // Background: accepted with the spaces trimmed; a three-digit form is ignored and kept typed.
    auto *background = control<QLineEdit>(u"comic-panel-background-color-"_s);
    submit(background, u"  #00ff00 "_s);
    EXPECT_EQ(selectedPanel().style.backgroundColor, u"#00ff00"_s);
    const qint64 revision = state().revision();
    submit(background, u"#FFF"_s);
    EXPECT_EQ(selectedPanel().style.backgroundColor, u"#00ff00"_s);
    EXPECT_EQ(state().revision(), revision) << "nothing sent for a colour not accepted";
    EXPECT_EQ(background->text(), u"#FFF"_s);
    auto *border = control<QLineEdit>(u"comic-panel-border-color-"_s);
    submit(border, u"#1e3a8a"_s);
    EXPECT_EQ(selectedPanel().style.borderColor, u"#1e3a8a"_s);

    // The switch from the keyboard: one undo step.
    auto *clip = control<QCheckBox>(u"comic-panel-clip-"_s);
    clip->setFocus();
    QTest::keyClick(clip, Qt::Key_Space);
    EXPECT_FALSE(selectedPanel().style.clipContent);

    // One drag of Rotation from 0 to 7.5 is one undo step, however many values it showed.
    auto *rotation = control<ComicLabeledSlider>(u"comic-panel-rotation-"_s);
    EXPECT_EQ(rotation->labelText(), u"Rotation 0.0"_s);
    EXPECT_DOUBLE_EQ(slideTo(rotation, 7.5), 7.5);
    EXPECT_EQ(rotation->labelText(), u"Rotation 7.5"_s);
    EXPECT_DOUBLE_EQ(selectedPanel().rotationDegrees, 7.5);
    auto *corners = control<ComicLabeledSlider>(u"comic-panel-corners-"_s);
    EXPECT_DOUBLE_EQ(slideTo(corners, 16), 16);
    EXPECT_EQ(corners->labelText(), u"Corner radius 16.0"_s);
    picture(u"comic_panel_inspector"_s);
    saved();

    click(named("undoButton"));
    EXPECT_DOUBLE_EQ(selectedPanel().style.cornerRadius, 0);
    EXPECT_DOUBLE_EQ(selectedPanel().rotationDegrees, 7.5);
    click(named("undoButton"));
    EXPECT_DOUBLE_EQ(selectedPanel().rotationDegrees, 0);
    EXPECT_FALSE(selectedPanel().style.clipContent);
    click(named("undoButton"));
    EXPECT_TRUE(selectedPanel().style.clipContent);
    click(named("undoButton"));
    EXPECT_EQ(selectedPanel().style.borderColor, u"#000000"_s);
    click(named("undoButton"));
    EXPECT_FALSE(selectedPanel().style.backgroundColor.has_value());
    for (int i = 0; i < 5; ++i)
        click(named("redoButton"));
    state().selectPanel(state().currentPage()->panels->front().id);

    // A stored border width of 20 shows 12.0 and stays 20 until the slider moves.
    ComicPanelData wide = selectedPanel();
    wide.style = wide.style.copyWith({.borderWidth = 20});
    state().updatePanelData(wide);
    state().changed();
    EXPECT_EQ(control<ComicLabeledSlider>(u"comic-panel-border-width-"_s)->labelText(), u"Border width 12.0"_s);
    EXPECT_DOUBLE_EQ(selectedPanel().style.borderWidth, 20);
    wide.style = wide.style.copyWith({.borderWidth = 3});
    state().updatePanelData(wide);
    state().changed();

    // Emptying the background makes the panel transparent; all of it is there after a reload.
    submit(background, QString());
    EXPECT_FALSE(selectedPanel().style.backgroundColor.has_value());
    saved();
    const QString style = state().currentPage()->panels->front().styleJson;
    const QString geometry = state().currentPage()->panels->front().geometryJson;
    reopen();
    EXPECT_EQ(state().currentPage()->panels->front().styleJson, style);
    EXPECT_EQ(state().currentPage()->panels->front().geometryJson, geometry);
    const ComicPanelData stored = ComicPanelData::fromRecord(state().currentPage()->panels->front());
    EXPECT_DOUBLE_EQ(stored.rotationDegrees, 7.5);
    EXPECT_DOUBLE_EQ(stored.style.cornerRadius, 16);
    EXPECT_EQ(stored.style.borderColor, u"#1e3a8a"_s);
}

TEST_F(ComicSidePanelsRun, DraggedRowsSetTheReadingOrderFromZeroAndTilesReorderSpreads)
{
    open();
    click(named("addFirstSpreadButton"));
    for (int i = 0; i < 3; ++i)
        drawPanel({0.05 + 0.3 * i, 0.1}, {0.3 + 0.3 * i, 0.4});
    state().selectPage(state().currentPage()->id);
    for (int i = 0; i < 2; ++i)
        state().insertElement(ComicElementType::caption);
    openPanel(u"order"_s);
    ComicReorderList *rows = entry->loaded()->readingOrderPanel()->panelRows();
    ASSERT_TRUE(rows->isVisible());
    ASSERT_EQ(rows->rows().size(), 3);

    // The third panel's row dragged to the top: one undo step, orders 0 to 2 as shown.
    const QString third = rows->rows()[2].key;
    drag(rows, rows->rowRect(2).center(), rows->rowRect(0).center() - QPoint(0, 10));
    ASSERT_EQ(rows->rows()[0].key, third);
    const auto panelOrder = [&](const QString &key) {
        for (const ComicPanel &panel : *state().currentPage()->panels)
            if (key.endsWith(panel.id.toString()))
                return panel.readingOrder;
        return qint64(-1);
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panelOrder(rows->rows()[i].key), i);
    EXPECT_EQ(rows->rows()[0].title, u"Panel 3"_s) << "named by sort order";

    // Elements by keyboard: the second one moved up with Alt+Up.
    ComicReorderList *elementRows = entry->loaded()->readingOrderPanel()->elementRows();
    ASSERT_EQ(elementRows->rows().size(), 2);
    const QString second = elementRows->rows()[1].key;
    elementRows->setFocus();
    QTest::keyClick(elementRows, Qt::Key_Down);
    QTest::keyClick(elementRows, Qt::Key_Up, Qt::AltModifier);
    ASSERT_EQ(elementRows->rows()[0].key, second);
    picture(u"comic_reading_order_panel"_s);

    // The rail: a second and a third spread, the third dragged to the top.
    ComicPageRail *rail = entry->loaded()->rail();
    click(rail->findChild<QPushButton *>(u"railAddSpreadButton"_s));
    click(rail->findChild<QPushButton *>(u"railAddSpreadButton"_s));
    ComicReorderList *tiles = rail->tiles();
    ASSERT_EQ(tiles->rows().size(), 3);
    EXPECT_EQ(tiles->rows()[0].badge, u"1"_s);
    EXPECT_TRUE(tiles->rows()[2].selected) << "the new spread is selected";
    const Uuid firstSpread = [&] {
        RecordList<ComicBookSpread> sorted = state().spreads();
        std::ranges::stable_sort(sorted, {}, &ComicBookSpread::sortOrder);
        return sorted[0].id;
    }();
    const Uuid thirdSpread = *state().selectedSpreadId();
    drag(tiles, tiles->rowRect(2).center(), tiles->rowRect(0).center() - QPoint(0, 20));
    picture(u"comic_page_rail"_s);
    const auto sortOf = [&](const Uuid &id) { return std::ranges::find(state().spreads(), id, &ComicBookSpread::id)->sortOrder; };
    EXPECT_EQ(sortOf(thirdSpread), 0);
    EXPECT_EQ(sortOf(firstSpread), 1);
    // A tap on a tile selects its spread.
    QTest::mouseClick(tiles, Qt::LeftButton, {}, tiles->rowRect(1).center());
    EXPECT_EQ(state().selectedSpreadId(), firstSpread);

    // One undo step each: the rail's drop, then the element row, then the panel row.
    click(named("undoButton"));
    EXPECT_EQ(sortOf(firstSpread), 0);
    state().selectSpread(firstSpread);
    click(named("redoButton"));
    saved();
    reopen();
    EXPECT_EQ(sortOf(thirdSpread), 0);
    EXPECT_EQ(sortOf(firstSpread), 1);
    state().selectSpread(firstSpread);
    RecordList<ComicPanel> panels = *state().currentPage()->panels;
    std::ranges::stable_sort(panels, {}, &ComicPanel::sortOrder);
    EXPECT_EQ(panels[2].readingOrder, 0);
    EXPECT_EQ(panels[0].readingOrder, 1);
    EXPECT_EQ(panels[1].readingOrder, 2);
    const RecordList<ComicElement> &elements = *state().currentPage()->elements;
    EXPECT_EQ(std::ranges::find(elements, Uuid::parse(second.right(36)), &ComicElement::id)->readingOrder, 0);
}

TEST_F(ComicSidePanelsRun, LetteringIsPlacedFromAScriptLineAndEditedInTheInspectorOneStepPerEdit)
{
    open();
    click(named("addFirstSpreadButton"));
    openPanel(u"lettering"_s);
    auto *line = named<QPlainTextEdit>("comicScriptLineField");
    auto *place = named<QPushButton>("comicPlaceScriptLineButton");
    line->setFocus();
    QTest::keyClicks(line, u"   "_s);
    EXPECT_FALSE(place->isEnabled()) << "only spaces";
    QTest::keyClicks(line, u"BLAM!  "_s);
    EXPECT_TRUE(place->isEnabled());
    auto *kind = named<QComboBox>("comicLetteringType");
    kind->setCurrentIndex(kind->findText(u"Speech balloon"_s));
    click(place);
    EXPECT_TRUE(line->toPlainText().isEmpty());
    const ComicElementData placed = ComicElementData::fromRecord(*state().selectedElement());
    EXPECT_EQ(placed.type, ComicElementType::balloon);
    EXPECT_EQ(placed.text, u"BLAM!"_s);
    picture(u"comic_lettering_tools"_s);

    openPanel(u"selection"_s);
    ComicInspector *inspector = entry->loaded()->inspector();
    ASSERT_TRUE(inspector->isVisible());
    const QString id = placed.id;
    EXPECT_TRUE(inspector->findChild<QWidget *>(u"comic-script-link-"_s + id)->isVisible());
    const auto current = [&] { return ComicElementData::fromRecord(*state().selectedElement()); };

    // Typing is one undo step per burst.
    auto *text = inspector->findChild<QPlainTextEdit *>(u"comic-text-"_s + id);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(text, u" Run!"_s);
    EXPECT_EQ(current().text, u"BLAM! Run!"_s);
    // The balloon's shape, from the keyboard.
    auto *shape = inspector->findChild<QComboBox *>(QString(), Qt::FindChildrenRecursively);
    for (QComboBox *each : inspector->findChildren<QComboBox *>())
        if (each->accessibleName() == u"Balloon style"_s)
            shape = each;
    shape->setFocus();
    QTest::keyClick(shape, Qt::Key_Down);
    EXPECT_EQ(current().shape, ComicBalloonShape::thought);
    // Bold on: written as true.
    QToolButton *bold = nullptr;
    for (QToolButton *each : inspector->findChildren<QToolButton *>())
        if (each->toolTip() == u"Bold"_s)
            bold = each;
    ASSERT_NE(bold, nullptr);
    click(bold);
    EXPECT_TRUE(current().style.find("bold")->get<bool>());
    // Fill: trimmed when accepted, five digits ignored.
    auto *fill = inspector->findChild<QLineEdit *>(u"comic-fill-"_s + id);
    submit(fill, u" #A1B2C3 "_s);
    EXPECT_EQ(comic_books::comicText(*current().style.find("fill")), u"#A1B2C3"_s);
    const qint64 revision = state().revision();
    submit(fill, u"#A1B2C"_s);
    EXPECT_EQ(state().revision(), revision);
    // Rotation by dragging its slider.
    ComicLabeledSlider *rotation = nullptr;
    for (ComicLabeledSlider *each : inspector->findChildren<ComicLabeledSlider *>())
        if (each->labelText().startsWith(u"Rotation"_s))
            rotation = each;
    ASSERT_NE(rotation, nullptr);
    const double angle = slideTo(rotation, 12);
    EXPECT_DOUBLE_EQ(current().rotationDegrees, angle);
    picture(u"comic_element_inspector"_s);
    saved();

    // Five edits, five undo steps, each on its own.
    const auto undo = [&] {
        click(named("undoButton"));
        return ComicElementData::fromRecord(state().currentPage()->elements->front());
    };
    EXPECT_DOUBLE_EQ(undo().rotationDegrees, 0);
    EXPECT_EQ(undo().style.find("fill"), nullptr);
    EXPECT_EQ(undo().style.find("bold"), nullptr);
    const ComicElementData speech = undo();
    EXPECT_EQ(speech.shape.value_or(ComicBalloonShape::speech), ComicBalloonShape::speech);
    EXPECT_EQ(speech.text, u"BLAM! Run!"_s);
    EXPECT_EQ(undo().text, u"BLAM!"_s);
    for (int i = 0; i < 5; ++i)
        click(named("redoButton"));
    saved();
    reopen();
    const ComicElementData stored = ComicElementData::fromRecord(state().currentPage()->elements->front());
    EXPECT_EQ(stored.text, u"BLAM! Run!"_s);
    EXPECT_EQ(stored.shape, ComicBalloonShape::thought);
    EXPECT_DOUBLE_EQ(stored.rotationDegrees, angle);
    EXPECT_EQ(comic_books::comicText(*stored.style.find("fill")), u"#A1B2C3"_s);
}

} // namespace
} // namespace brevadine::app::testing
