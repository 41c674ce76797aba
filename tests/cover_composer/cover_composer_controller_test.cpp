// tests/cover_composer/cover_composer_controller_test.cpp: the composer's edit model. Gestures
// and their undo steps as a table, the history's limit, stacking orders that stay contiguous per
// surface, and the operations' edge cases.
#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_element_frame.h"
#include "export/cover/cover_templates.h"
#include "export/errors.h"
#include "protocol/definitions/illustration.h"

#include <gtest/gtest.h>

#include <functional>

namespace brevadine::app {
namespace {

using exporter::AnyCoverElement;
using exporter::CoverComposition;
using exporter::CoverSurface;
using exporter::CoverTextElement;

// The number is zero-padded to twelve decimal digits, so 7 ends in 000000000007. Numbers below
// 1000 therefore stay distinct in their last three characters, which is all that stackOf returns.
QString controllerUuid(int n) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// The defaults leave room on every side: x 0.1 plus width 0.3 ends at 0.4, so the tests can shift
// an element without reaching an edge.
CoverTextElement text(int n, CoverSurface surface, int sortOrder, double x = 0.1, double width = 0.3)
{
    CoverTextElement element;
    element.id = controllerUuid(n);
    element.surface = surface;
    element.sortOrder = sortOrder;
    element.x = x;
    element.y = 0.1;
    element.width = width;
    element.height = 0.2;
    element.text = QStringLiteral("Text %1").arg(n);
    return element;
}

// Front: 1, 2, 3 (bottom to top); back: 4; spine: 5.
CoverComposition design()
{
    CoverComposition composition;
    // The surfaces are interleaved in the list on purpose of the model: stacking is given by
    // sortOrder within a surface, not by position here. Each call builds an equal composition, so
    // tests can compare against design() as the starting state.
    composition.elements = {text(1, CoverSurface::front, 0), text(4, CoverSurface::back, 0), text(2, CoverSurface::front, 1),
                            text(5, CoverSurface::spine, 0, 0.05, 0.9), text(3, CoverSurface::front, 2)};
    return composition.validated();
}

// Both lambdas capture this, so a Fixture has to stay where it was built; a copy's controller
// would still call into the first one.
struct Fixture
{
    // Incremented before use, so the first element the controller creates gets number 101, clear
    // of the design's 1 to 5.
    int ids = 100;
    CoverComposerController controller{design(), true, [this] { return controllerUuid(++ids); }};
    int notifications = 0;
    Fixture() { controller.addListener([this] { ++notifications; }); }

    // Dereferences without a check, so element n must exist at the time of the call.
    AnyCoverElement element(int n) const { return *controller.element(controllerUuid(n)); }
    // A copy of element n with one field of its frame changed.
    void change(int n, const std::function<void(exporter::CoverElement &)> &edit, bool checkpoint)
    {
        // The edit works on a copy and reaches the controller only through updateElement, which
        // can then compare it with the element it holds.
        AnyCoverElement copy = element(n);
        edit(mutableCoverElementBase(copy));
        controller.updateElement(copy, checkpoint);
    }
    // Counts by really undoing, so it leaves the controller at the oldest state it can reach.
    // Callers rely on that when they compare with design() straight afterwards, and must read any
    // later state beforehand.
    int undoSteps()
    {
        // The cap of 100 ends the loop if canUndo never turns false, and lies above the 50 steps
        // the history keeps, so a full history is still counted whole.
        int steps = 0;
        while (controller.canUndo() && steps < 100) {
            controller.undo();
            ++steps;
        }
        return steps;
    }
};

// The ids of a surface's elements bottom first, after checking their orders run 0, 1, 2 ...
QStringList stackOf(const CoverComposerController &controller, CoverSurface surface)
{
    QStringList ids;
    const QList<AnyCoverElement> elements = controller.elementsFor(surface);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // A non-fatal check, since the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(exporter::coverElementBase(elements[i]).sortOrder, i) << "orders not contiguous";
        ids << exporter::coverElementBase(elements[i]).id.right(3);
    }
    return ids;
}

TEST(CoverComposerGestures, EachGestureIsOneUndoStepWhenItEnds)
{
    using Op = std::function<void(Fixture &)>;
    // Builds an operation that sends count updates to element 2 without a checkpoint, passing i
    // from 1 to count. The edit is captured by value because the returned operation outlives this
    // call.
    const auto moves = [](int count, auto edit) {
        return Op([count, edit](Fixture &f) {
            for (int i = 1; i <= count; ++i)
                f.change(2, [&](exporter::CoverElement &e) { edit(e, i); }, false);
        });
    };
    // The steps add up, since each update starts from the element as the last one left it: x goes
    // from 0.1 to about 0.22 and y from 0.1 to about 0.16.
    const Op drag = moves(12, [](exporter::CoverElement &e, int) { e.x += 0.01; e.y += 0.005; });
    // Width grows by as much as x shrinks, so the right edge stays at 0.4, as when the left handle
    // is pulled.
    const Op resize = moves(8, [](exporter::CoverElement &e, int) { e.width += 0.01; e.x -= 0.01; });
    const Op turn = moves(30, [](exporter::CoverElement &e, int i) { e.rotationDegrees = i; });
    // Sets absolute values, from 0.95 down to 0.5.
    const Op slider = moves(10, [](exporter::CoverElement &e, int i) { e.opacity = 1 - i * 0.05; });
    // The text belongs to CoverTextElement and not to the shared base that change() hands out, so
    // this goes to updateElement directly.
    const Op typing = [](Fixture &f) {
        for (const char *typed : {"N", "Ne", "New"}) {
            auto copy = std::get<CoverTextElement>(f.element(2));
            copy.text = QString::fromLatin1(typed);
            f.controller.updateElement(copy, false);
        }
    };
    const Op commit = [](Fixture &f) { f.controller.commitGesture(); };
    const Op nudge = [](Fixture &f) { f.change(2, [](exporter::CoverElement &e) { e.x += 0.01; }, true); };

    // Updates without a checkpoint pile up in one open gesture until something closes it, whatever
    // they edit; typing followed by a drag is therefore one step. A checkpointed change closes the
    // open gesture as a step of its own and then adds another, which gives 2 for a drag followed
    // by a nudge.
    const struct { const char *name; QList<Op> ops; int undoSteps; } cases[] = {
        {"a drag", {drag, commit}, 1},
        {"a resize", {resize, commit}, 1},
        {"a turn", {turn, commit}, 1},
        {"a slider movement", {slider, commit}, 1},
        {"two drags", {drag, commit, drag, commit}, 2},
        {"typing without Enter, then a drag", {typing, drag, commit}, 1},
        {"a gesture, then a checkpointed change", {drag, nudge}, 2},
        {"three nudges", {nudge, nudge, nudge}, 3},
        {"a gesture never committed", {drag}, 1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Fixture f;
        for (const Op &op : row.ops)
            op(f);
        EXPECT_TRUE(f.controller.canUndo());
        // This count also rewinds the controller, so it has to run before the comparison with
        // design() and before the redo loop.
        EXPECT_EQ(f.undoSteps(), row.undoSteps);
        EXPECT_EQ(f.controller.composition(), design());
        // Each undone step can be redone, back to where the gestures ended.
        int redone = 0;
        while (f.controller.canRedo()) {
            f.controller.redo();
            ++redone;
        }
        EXPECT_EQ(redone, row.undoSteps);
    }
}

TEST(CoverComposerGestures, AnOpenGestureCountsForUndoAndIsUndoneWhole)
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
        f.change(1, [](exporter::CoverElement &e) { e.y += 0.1; }, false);
    EXPECT_TRUE(f.controller.gestureOpen());
    EXPECT_TRUE(f.controller.canUndo());
    f.controller.undo();
    EXPECT_FALSE(f.controller.gestureOpen());
    EXPECT_EQ(f.controller.composition(), design());
    // One undo used up all three updates; had each been recorded separately, two steps would
    // remain.
    EXPECT_FALSE(f.controller.canUndo());
    EXPECT_TRUE(f.controller.canRedo());
}

TEST(CoverComposerHistory, FiftyOneCheckpointsKeepFifty)
{
    Fixture f;
    for (int i = 1; i <= 51; ++i)
        f.change(3, [i](exporter::CoverElement &e) { e.rotationDegrees = i; }, true);
    // With 51 changes and 50 steps kept, undoing runs from rotation 51 back to 1, and the
    // unrotated design is out of reach.
    EXPECT_EQ(f.undoSteps(), 50);
    // The oldest step went: the state after the first checkpoint is as far back as undo reaches.
    EXPECT_EQ(exporter::coverElementBase(f.element(3)).rotationDegrees, 1);
    // Nothing is left to undo here, so the call must leave the state as it is.
    f.controller.undo();
    EXPECT_EQ(exporter::coverElementBase(f.element(3)).rotationDegrees, 1);
}

TEST(CoverComposerHistory, ANewChangeAfterUndoClearsRedo)
{
    Fixture f;
    f.change(1, [](exporter::CoverElement &e) { e.x = 0.2; }, true);
    f.change(1, [](exporter::CoverElement &e) { e.x = 0.3; }, true);
    f.controller.undo();
    ASSERT_TRUE(f.controller.canRedo());
    // A gesture leaves redo alone until it is committed.
    f.change(1, [](exporter::CoverElement &e) { e.y = 0.5; }, false);
    EXPECT_TRUE(f.controller.canRedo());
    f.controller.commitGesture();
    EXPECT_FALSE(f.controller.canRedo());
    // Takes back the committed gesture, which gives redo an entry again for the checkpointed
    // change below to clear.
    f.controller.undo();
    f.change(1, [](exporter::CoverElement &e) { e.x = 0.6; }, true);
    EXPECT_FALSE(f.controller.canRedo());
}

TEST(CoverComposerHistory, AnEqualUpdateChangesNothingAndTellsNobody)
{
    Fixture f;
    // A real change first, so that the single undo at the end shows the equal updates added no
    // step on top of it.
    f.change(1, [](exporter::CoverElement &e) { e.x = 0.2; }, true);
    const int before = f.notifications;
    f.controller.updateElement(f.element(1), true);
    f.controller.updateElement(f.element(1), false);
    EXPECT_EQ(f.notifications, before);
    EXPECT_FALSE(f.controller.gestureOpen());
    f.controller.undo();
    EXPECT_EQ(f.controller.composition(), design());
}

TEST(CoverComposerHistory, ATemplateIsAlwaysOneStepAndUndoBringsTheDesignBack)
{
    Fixture f;
    f.change(1, [](exporter::CoverElement &e) { e.y = 0.4; }, false);   // an open gesture: closed first
    int calls = 0;
    // The generated ids start at 501, apart from both the design's and the fixture's.
    const exporter::CoverTemplateInput input{QStringLiteral("Title"), std::nullopt, std::nullopt,
                                             [&calls] { return controllerUuid(500 + ++calls); }, f.controller.composition()};
    const CoverComposition blank = exporter::CoverTemplates::byKey(exporter::CoverTemplateKey::blank).buildComposition(input);
    f.controller.selectElement(controllerUuid(1));
    f.controller.applyTemplate(blank);
    EXPECT_TRUE(f.controller.composition().elements.isEmpty());
    // The selected element 1 is not in the blank composition, so the selection goes with it.
    EXPECT_FALSE(f.controller.selectedElementId());
    f.controller.applyTemplate(blank);   // equal to the current design: still a step
    // The closed gesture, the first template and the equal second one make three.
    EXPECT_EQ(f.undoSteps(), 3);
    EXPECT_EQ(f.controller.composition(), design());
    // Undoing all the way back to the starting design does not restore the flag.
    EXPECT_FALSE(f.controller.templateUntouched());
}

TEST(CoverComposerHistory, TheUntouchedTemplateFlagFallsWithTheFirstRealChange)
{
    Fixture f;
    // Neither an equal update nor a selection counts as a change to the template.
    f.controller.updateElement(f.element(1), true);
    f.controller.selectElement(controllerUuid(1));
    EXPECT_TRUE(f.controller.templateUntouched());
    // An update in a gesture that is still open is enough; the flag does not wait for the commit.
    f.change(1, [](exporter::CoverElement &e) { e.x = 0.3; }, false);
    EXPECT_FALSE(f.controller.templateUntouched());
}

TEST(CoverComposerHistory, AnInvalidCompositionIsRefusedWithNothingChanged)
{
    Fixture f;
    CoverComposition broken = f.controller.composition();
    broken.bleedPt = -1;
    // Caught by hand instead of with EXPECT_THROW so that the message can be checked; the
    // ADD_FAILURE line is reached only when nothing was thrown.
    try {
        f.controller.updateComposition(broken);
        ADD_FAILURE() << "accepted a negative bleed";
    } catch (const exporter::ArgumentError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid measurements."));
    }
    EXPECT_EQ(f.controller.composition(), design());
    EXPECT_FALSE(f.controller.canUndo());
    EXPECT_THROW(CoverComposerController(broken, false, [] { return QString(); }), exporter::ArgumentError);
}

TEST(CoverComposerStacking, DuplicateAndMoveKeepOrdersContiguousPerSurface)
{
    using Op = std::function<void(CoverComposerController &)>;
    // A duplicate goes directly above its source, not on top of the stack, and becomes the
    // selection. A move selects the moved element, and an offset beyond the end stops there: -5
    // from position 2 lands at 0. In the last row nothing was selected, so the selection stays
    // empty.
    const struct { const char *name; Op op; QStringList front; QString selected; } cases[] = {
        {"duplicate the bottom one", [](auto &c) { c.selectElement(controllerUuid(1)); c.duplicateSelected(); }, {"001", "101", "002", "003"}, "101"},
        {"duplicate the top one", [](auto &c) { c.selectElement(controllerUuid(3)); c.duplicateSelected(); }, {"001", "002", "003", "101"}, "101"},
        {"bring forward", [](auto &c) { c.moveElement(controllerUuid(1), 1); }, {"002", "001", "003"}, "001"},
        {"send to the back", [](auto &c) { c.moveElement(controllerUuid(3), -5); }, {"003", "001", "002"}, "003"},
        {"remove the middle one", [](auto &c) { c.selectElement(controllerUuid(2)); c.removeSelected(); }, {"001", "003"}, ""},
        {"move to the back surface", [](auto &c) {
             AnyCoverElement moved = *c.element(controllerUuid(1));
             // Element 1 arrives with sortOrder 0, which element 4 already holds on the back, so
             // the controller has to renumber both surfaces.
             mutableCoverElementBase(moved).surface = CoverSurface::back;
             c.updateElement(moved);
         }, {"002", "003"}, ""},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Fixture f;
        row.op(f.controller);
        EXPECT_EQ(stackOf(f.controller, CoverSurface::front), row.front);
        EXPECT_EQ(f.controller.selectedElementId().value_or(QString()).right(3), row.selected);
        // Called for the order checks inside stackOf; the returned ids are not needed.
        stackOf(f.controller, CoverSurface::back);
        stackOf(f.controller, CoverSurface::spine);
        EXPECT_EQ(f.undoSteps(), 1);
        EXPECT_EQ(f.controller.composition(), design());
    }
}

TEST(CoverComposerStacking, MovesThatGoNowhereAddNoStep)
{
    Fixture f;
    // In turn: the top element up, the bottom one down, an offset of zero, and an id that does not
    // exist.
    f.controller.moveElement(controllerUuid(3), 1);
    f.controller.moveElement(controllerUuid(1), -1);
    f.controller.moveElement(controllerUuid(2), 0);
    f.controller.moveElement(controllerUuid(999), 1);
    EXPECT_FALSE(f.controller.canUndo());
    EXPECT_EQ(f.notifications, 0);
}

TEST(CoverComposerOperations, DuplicatesAreOffsetWhereThereIsRoom)
{
    // The copy moves right by 0.02 if it still fits: 0.5 + 0.3 leaves room, so it lands at 0.52.
    // At 0.9 + 0.1 and 0.75 + 0.25 the right edge is already at 1, and the last element runs past
    // it to 1.2, so those copies keep their x.
    const struct { double x, width, copyX; } cases[] = {{0.5, 0.3, 0.52}, {0.9, 0.1, 0.9}, {0.75, 0.25, 0.75}, {-0.2, 1.4, -0.2}};
    for (const auto &row : cases) {
        CoverComposition composition;
        composition.elements = {text(1, CoverSurface::front, 0, row.x, row.width)};
        int ids = 0;
        CoverComposerController controller(composition, false, [&ids] { return controllerUuid(++ids + 100); });
        controller.selectElement(controllerUuid(1));
        controller.duplicateSelected();
        const auto copy = controller.selectedElement();
        ASSERT_TRUE(copy);
        EXPECT_DOUBLE_EQ(exporter::coverElementBase(*copy).x, row.copyX) << row.x << " wide " << row.width;
        EXPECT_EQ(exporter::coverElementBase(*copy).sortOrder, 1);
    }
}

TEST(CoverComposerOperations, AddedElementsTakeTheirDefaultsOnTop)
{
    Fixture f;
    f.controller.addText(CoverSurface::spine);
    const auto spine = std::get<CoverTextElement>(*f.controller.selectedElement());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array{spine.x, spine.y, spine.width, spine.height, spine.rotationDegrees}),
              (std::array{0.05, 0.1, 0.9, 0.8, 90.0}));
    EXPECT_EQ(spine.sortOrder, 1);
    EXPECT_EQ(spine.text, QStringLiteral("Text"));
    EXPECT_EQ(spine.fontSizePt, 24);
    f.controller.addText(CoverSurface::back);
    EXPECT_EQ(exporter::coverElementBase(*f.controller.selectedElement()).sortOrder, 1);

    protocol::IllustrationAsset asset;
    asset.altText = QStringLiteral("A lighthouse");
    f.controller.addImage(CoverSurface::front, asset);
    const auto image = std::get<exporter::CoverImageElement>(*f.controller.selectedElement());
    EXPECT_EQ(image.assetId, asset.id.toString());
    EXPECT_EQ(image.altTextOverride, asset.altText);
    // The front already holds orders 0 to 2, so the image goes on top at 3.
    EXPECT_EQ(image.sortOrder, 3);
    // Rewinds to the design, so the snapshot below is taken without the three added elements.
    EXPECT_EQ(f.undoSteps(), 3);

    const CoverComposition before = f.controller.composition();
    try {
        f.controller.addImage(CoverSurface::spine, asset);
        ADD_FAILURE() << "artwork on the spine";
    } catch (const exporter::ArgumentError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Spine image elements are not supported."));
        EXPECT_EQ(error.name(), QStringLiteral("surface"));
    }
    EXPECT_EQ(f.controller.composition(), before);
}

TEST(CoverComposerOperations, LockingIsAStepAndTheControllerStillEditsLockedElements)
{
    Fixture f;
    f.controller.toggleLock(controllerUuid(2));
    EXPECT_TRUE(exporter::coverElementBase(f.element(2)).locked);
    // Toggling the lock also selects the element, which removeSelected below depends on.
    EXPECT_EQ(f.controller.selectedElementId(), controllerUuid(2));
    f.change(2, [](exporter::CoverElement &e) { e.x = 0.5; }, true);
    EXPECT_EQ(exporter::coverElementBase(f.element(2)).x, 0.5);
    f.controller.removeSelected();
    EXPECT_FALSE(f.controller.element(controllerUuid(2)));
    // The lock, the move and the removal, each a step.
    EXPECT_EQ(f.undoSteps(), 3);
}

TEST(CoverComposerOperations, SelectionFollowsTheElementsThatExist)
{
    Fixture f;
    f.controller.selectElement(controllerUuid(999));
    EXPECT_FALSE(f.controller.selectedElementId());
    f.controller.addText(CoverSurface::front);
    const QString added = *f.controller.selectedElementId();
    f.controller.undo();
    EXPECT_FALSE(f.controller.selectedElementId()) << "selection of an element undo took away";
    // Redo brings the element back under the same id, so the id saved before the undo still finds
    // it.
    f.controller.redo();
    EXPECT_TRUE(f.controller.element(added));
    f.controller.selectElement(added);
    CoverComposition without = f.controller.composition();
    // The added element has to be the last in the list here, since the test needs the selected one
    // to vanish.
    without.elements.removeLast();
    f.controller.updateComposition(without);
    EXPECT_FALSE(f.controller.selectedElementId());
}

TEST(CoverComposerListeners, ListenersMayCallBackAndRemoveThemselves)
{
    Fixture f;
    int calls = 0;
    int id = 0;
    // The listener captures id by reference and reads it only when called, by which time the
    // assignment here has stored the real value.
    id = f.controller.addListener([&] {
        ++calls;
        // Removal comes before the nested selection; otherwise that selection could call this
        // listener again.
        f.controller.removeListener(id);
        f.controller.selectElement(controllerUuid(3));   // notifies again, without this listener
    });
    f.controller.selectElement(controllerUuid(1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.controller.selectedElementId(), controllerUuid(3));
    // The fixture's own listener hears both selections, the outer one of element 1 and the nested
    // one of element 3.
    EXPECT_EQ(f.notifications, 2);
}

} // namespace
} // namespace brevadine::app
