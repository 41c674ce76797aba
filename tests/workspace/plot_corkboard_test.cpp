// tests/workspace/plot_corkboard_test.cpp: the corkboard strip built from an outline in memory:
// what each column head counts, where a chapter whose part lies outside its scope goes, the act
// badge and the chapter menu's entries, the one selected card, the card frames the strip keeps,
// and the card's words wrapped once.
#include "app/components/wrapped_lines.h"
#include "app/plot/plot_corkboard.h"

#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using protocol::PlotChapter;
using protocol::PlotScene;

PlotChapter chapter(const char *title, int number, std::vector<std::optional<int>> targets, std::optional<QString> act = std::nullopt)
{
    PlotChapter made{.title = QString::fromLatin1(title), .chapterNumber = number, .sortOrder = number, .actLabel = act};
    protocol::RecordList<PlotScene> scenes;
    int n = 0;
    for (const std::optional<int> &target : targets)
        scenes.push_back(PlotScene{.plotChapterId = made.id, .title = u"Card %1"_s.arg(++n), .sceneNumber = n, .sortOrder = -n,
                                   .status = u"draft"_s, .targetWordCount = target});
    made.scenes = scenes;
    return made;
}

class PlotCorkboardStrip : public ::testing::Test
{
protected:
    static inline const QColor kAccent{0x63, 0x66, 0xF1};
    void show(PlotChapters chapters, PlotParts parts = {}, QColor accent = kAccent)
    {
        PlotViewInputs inputs;
        inputs.chapters = std::move(chapters);
        inputs.parts = std::move(parts);
        inputs.chaptersForBook = [](const protocol::Uuid &) { return PlotChapters(); };
        inputs.partsForBook = [](const protocol::Uuid &) { return PlotParts(); };
        inputs.accentColor = accent;
        inputs.onSelectScene = [this](const QString &id) { selected = id; };
        inputs.onRenameChapter = inputs.onSetActLabel = inputs.onDeleteChapter = inputs.onMoveChapterToPart = [](const PlotChapter &) {};
        board.resize(1200, 700);
        board.setInputs(std::move(inputs));
        board.show();
        QApplication::processEvents();   // the viewport's size, then the cards of what it shows
    }
    QWidget *column(const PlotChapter &shown)
    {
        for (QWidget *each : board.findChildren<QWidget *>(u"chapterColumn"_s))
            if (each->property("chapterId").toString() == shown.id.toString())
                return each;
        return nullptr;
    }
    QString countOf(const PlotChapter &shown) { return column(shown)->findChild<QWidget *>(u"chapterHead"_s)->property("countText").toString(); }

    PlotCorkboard board;
    QString selected;
};

TEST_F(PlotCorkboardStrip, ColumnHeadsCountScenesAndTargetsAsTheyStand)
{
    const PlotChapter none = chapter("None", 1, {});
    const PlotChapter one = chapter("One", 2, {std::nullopt});
    const PlotChapter zero = chapter("Zero", 3, {0, std::nullopt});
    const PlotChapter targets = chapter("Targets", 4, {1000, 500});
    show({none, one, zero, targets});
    EXPECT_EQ(countOf(none), u"0 scenes"_s);
    EXPECT_EQ(countOf(one), u"1 scene"_s);
    EXPECT_EQ(countOf(zero), u"2 scenes"_s);
    EXPECT_EQ(countOf(targets), u"2 scenes · 1.5k target"_s);
    EXPECT_NE(column(none)->findChild<QAbstractButton *>(u"addSceneTile"_s), nullptr);
    // Cards by sortOrder, whatever their stored order: the last stored comes first here.
    const auto cards = column(targets)->findChildren<SceneIndexCard *>();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards.front()->scene().title, u"Card 2"_s);
}

TEST_F(PlotCorkboardStrip, AChapterOfAPartOutsideItsScopeShowsWithTheUngroupedOnes)
{
    PlotChapter stray = chapter("Stray", 1, {});
    stray.plotPartId = protocol::Uuid::random();   // a part of some book, not of the top level
    const protocol::PlotPart part{.title = u"Rise"_s, .sortOrder = 1};
    PlotChapter inPart = chapter("Inside", 2, {});
    inPart.plotPartId = part.id;
    show({stray, inPart}, {part});
    ASSERT_NE(column(stray), nullptr);
    ASSERT_NE(column(inPart), nullptr);
    EXPECT_LT(column(inPart)->x(), column(stray)->x());   // after the part's own chapters
    EXPECT_EQ(board.findChildren<QWidget *>(u"partDivider"_s).size(), 1);
}

TEST_F(PlotCorkboardStrip, TheActBadgeAndTheMenuFollowTheLabelAndATapSelects)
{
    const PlotChapter empty = chapter("Empty label", 1, {100}, QString());
    const PlotChapter labelled = chapter("Labelled", 2, {}, u"Act II"_s);
    show({empty, labelled});
    EXPECT_EQ(column(empty)->findChild<QWidget *>(u"chapterHead"_s)->property("actText").toString(), QString());
    EXPECT_EQ(column(labelled)->findChild<QWidget *>(u"chapterHead"_s)->property("actText").toString(), u"ACT II"_s);
    const auto entries = [&](const PlotChapter &of) {
        auto *button = column(of)->findChild<MenuButton *>(u"chapterMenuButton"_s);
        button->click();
        QStringList texts;
        for (QAction *action : button->shownMenu()->actions())
            texts << (action->isSeparator() ? u"—"_s : action->text());
        button->shownMenu()->close();
        return texts;
    };
    EXPECT_EQ(entries(empty), QStringList({u"Rename"_s, u"Set act label"_s, u"Move to part…"_s, u"—"_s, u"Delete"_s}));
    EXPECT_EQ(entries(labelled).at(1), u"Change act label"_s);

    SceneIndexCard *card = column(empty)->findChild<SceneIndexCard *>();
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_EQ(selected, card->scene().id.toString());
    board.setSelectedSceneId(selected);
    EXPECT_TRUE(card->isSelected());
    board.setSelectedSceneId(std::nullopt);
    EXPECT_FALSE(card->isSelected());
}

// A card is copied from a picture it keeps: its selection must still show at once, and go as it
// came.
TEST_F(PlotCorkboardStrip, ACardShowsItsSelectionAtOnceAndGoesBackAsItWas)
{
    const PlotChapter shown = chapter("Shown", 1, {100, 200});
    show({shown});
    SceneIndexCard *card = column(shown)->findChild<SceneIndexCard *>();
    const QImage plain = card->grab().toImage();
    board.setSelectedSceneId(card->scene().id.toString());
    const QImage marked = card->grab().toImage();
    EXPECT_FALSE(marked == plain);
    board.setSelectedSceneId(std::nullopt);
    EXPECT_TRUE(card->grab().toImage() == plain);
}

// The strip keeps one frame for all its cards of a size and look: a card must never show the frame
// that another card's selection or another accent left there.
TEST_F(PlotCorkboardStrip, ACardOfTheKeptFramesLooksAsOneDrawnOnItsOwn)
{
    const auto alone = [](const SceneIndexCard *like, bool selected, QColor accent) {
        QWidget parent;   // a card with no window behind it, as in the strip
        SceneIndexCard card(like->scene(), accent, {}, &parent);
        card.setSelected(selected);
        return card.grab().toImage();
    };
    const auto looksAlone = [&](SceneIndexCard *card, QColor accent) {
        return card->grab().toImage() == alone(card, card->isSelected(), accent);
    };
    const PlotChapter shown = chapter("Shown", 1, {100, 200});
    show({shown});
    auto cards = column(shown)->findChildren<SceneIndexCard *>();
    ASSERT_EQ(cards.size(), 2);
    ASSERT_EQ(cards[0]->size(), cards[1]->size());   // one frame serves both
    board.setSelectedSceneId(cards[0]->scene().id.toString());
    EXPECT_TRUE(looksAlone(cards[0], kAccent));
    EXPECT_TRUE(looksAlone(cards[1], kAccent));
    board.setSelectedSceneId(cards[1]->scene().id.toString());   // each now drawn from the other's frame
    EXPECT_TRUE(looksAlone(cards[0], kAccent));
    EXPECT_TRUE(looksAlone(cards[1], kAccent));

    const QColor other(0xE1, 0x1D, 0x48);
    show({shown}, {}, other);   // new cards, the same kept frames
    board.setSelectedSceneId(shown.scenes->front().id.toString());
    cards = column(shown)->findChildren<SceneIndexCard *>();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_TRUE(looksAlone(cards[0], other));
    EXPECT_TRUE(looksAlone(cards[1], other));
}

struct WrapCase
{
    const char *name;
    QString text;
    int maxLines;
    QStringList expected;
};

class WrappedCardLines : public ::testing::TestWithParam<WrapCase>
{
};

// Lines of a 200-pixel column in a 12-pixel font: about 30 characters each.
TEST_P(WrappedCardLines, ReadAsTheTextWrapsAndPaintAsDrawnLineByLine)
{
    QFont font;
    font.setPixelSize(12);
    const WrappedLines lines(GetParam().text, font, 200, GetParam().maxLines);
    EXPECT_EQ(lines.texts(), GetParam().expected);
    EXPECT_EQ(lines.lineCount(), GetParam().expected.size());

    // The kept glyphs stand where drawing each line's words would put them.
    const auto canvas = [] {
        QImage image(220, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        return image;
    };
    QImage kept = canvas();
    QImage drawn = canvas();
    {
        QPainter painter(&kept);
        EXPECT_EQ(lines.paint(painter, 4, 2, Qt::white), 2 + lines.lineCount() * QFontMetrics(font).height());
    }
    {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::white);
        int y = 2;
        for (const QString &line : GetParam().expected) {
            painter.drawText(4, y + QFontMetrics(font).ascent(), line);
            y += QFontMetrics(font).height();
        }
    }
    EXPECT_TRUE(kept == drawn);
}

INSTANTIATE_TEST_SUITE_P(Texts, WrappedCardLines,
    ::testing::Values(
        WrapCase{"fits", u"The thaw"_s, 2, {u"The thaw"_s}},
        WrapCase{"fits_as_written", u" Spaced "_s, 2, {u" Spaced "_s}},
        WrapCase{"empty_takes_a_line", QString(), 2, {QString()}},
        WrapCase{"wraps", u"She walks to the river and finds the ice giving way"_s, 3,
                 {u"She walks to the river and finds"_s, u"the ice giving way"_s}},
        WrapCase{"cut_at_the_last_line", u"She walks to the river and finds the ice giving way under the weight of spring"_s, 2,
                 {u"She walks to the river and finds"_s, u"the ice giving way under the w…"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
