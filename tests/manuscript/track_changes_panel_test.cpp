// tests/manuscript/track_changes_panel_test.cpp: the writing toolbar's tracked changes beside an
// editor that tracks the author's keys, against the local server: changes typed by two pen names
// listed in their colours, one rejected and the rest accepted from the keyboard, each decision
// saved; stored marks read back as the cards quote them. The panel leaves a picture.
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/track_changes_panel.h"
#include "tests/manuscript/tool_panel_host.h"

#include <QLabel>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

TEST(PendingChangesText, OneIsSingularEveryOtherCountPlural)
{
    EXPECT_EQ(pendingChangesText(0), u"0 pending changes"_s);
    EXPECT_EQ(pendingChangesText(1), u"1 pending change"_s);
    EXPECT_EQ(pendingChangesText(12), u"12 pending changes"_s);
}

struct QuoteCase
{
    const char *name;
    QString text;
    QString expected;
};

class ChangeQuoteText : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ChangeQuoteText, IsTrimmedNamedWhenBlankAndCutAfterEightyCharacters)
{
    EXPECT_EQ(changeQuoteText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ChangeQuoteText, ::testing::Values(
    QuoteCase{"trimmed", u"  snow \n"_s, u"snow"_s},
    QuoteCase{"spaces_and_breaks", u" \n\t "_s, u"(whitespace)"_s},
    QuoteCase{"empty", QString(), u"(whitespace)"_s},
    QuoteCase{"eighty_after_trimming", u"  "_s + QString(80, u'a') + u" "_s, QString(80, u'a')},
    QuoteCase{"eighty_one", QString(81, u'b'), QString(80, u'b') + u"…"_s},
    // Counted in characters: a pair of UTF-16 units is one, and never cut in two.
    QuoteCase{"surrogate_pairs", QString(79, u'c') + u"😀😀"_s, QString(79, u'c') + u"😀…"_s}),
    [](const auto &info) { return std::string(info.param.name); });

class TrackChangesOnServer : public ToolPanelHost
{
protected:
    TrackChangesPanel *openPanel(std::optional<Uuid> sceneId, bool tracking = true)
    {
        openHost(tracking);
        return showTool<TrackChangesPanel>(WritingTool::trackChanges, sceneId);
    }
    static QStringList headlines(const TrackChangesPanel &panel)
    {
        QStringList found;
        for (const ChangeItem *item : panel.items())
            found.append(item->headline());
        return found;
    }
    static QStringList quotes(const TrackChangesPanel &panel)
    {
        QStringList found;
        for (const ChangeItem *item : panel.items())
            found.append(item->quote());
        return found;
    }
    bool shows(TrackChangesPanel *panel, qsizetype items)
    {
        return spinUntil([&] { return panel->items().size() == items && panel->countText() == pendingChangesText(items); });
    }
};

TEST_F(TrackChangesOnServer, WithoutASceneOrAnEditorOnlyTheLineShows)
{
    TrackChangesPanel *panel = openPanel(std::nullopt);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->message(), u"Select a scene to view tracked changes."_s);
    EXPECT_TRUE(panel->countText().isEmpty());

    // A scene the editor does not show has nothing pending.
    panel = showTool<TrackChangesPanel>(WritingTool::trackChanges, Uuid::random());
    EXPECT_EQ(panel->countText(), u"0 pending changes"_s);
    EXPECT_EQ(panel->message(), u"No pending changes in this scene."_s);
    EXPECT_EQ(panel->acceptAllButton(), nullptr);

    key->attach(nullptr);   // the editor gone
    panel = showTool<TrackChangesPanel>(WritingTool::trackChanges, scenes[0]);
    EXPECT_EQ(panel->message(), u"Select a scene to view tracked changes."_s);
}

TEST_F(TrackChangesOnServer, TwoPenNamesChangesAreListedRejectedAndAcceptedFromTheKeyboard)
{
    TrackChangesPanel *panel = openPanel(scenes[1]);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(shows(panel, 0));
    EXPECT_EQ(panel->message(), u"No pending changes in this scene."_s);
    EXPECT_EQ(panel->acceptAllButton(), nullptr);

    setPenName(u"Mira"_s);
    QWidget *focus = clickIntoScene(scenes[1]);
    QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(focus, u"Cold "_s);
    setPenName(u"Ivo"_s);
    QTest::keyClicks(focus, u"grey "_s);
    QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Backspace);
    QTest::keyClick(focus, Qt::Key_Backspace);
    ASSERT_EQ(textOf(view->state(), scenes[1]), u"Cold grey Wind came at noon.\n"_s);

    ASSERT_TRUE(shows(panel, 3));
    EXPECT_EQ(headlines(*panel), (QStringList{u"Inserted by Mira"_s, u"Inserted by Ivo"_s, u"Deleted by Ivo"_s}));
    EXPECT_EQ(quotes(*panel), (QStringList{u"\"Cold\""_s, u"\"grey\""_s, u"\"n.\""_s}));
    const QList<ChangeItem *> items = panel->items();
    EXPECT_EQ(items[0]->findChild<QLabel *>(u"changeHeadline"_s)->palette().color(QPalette::WindowText), authorColor(u"Mira"_s));
    EXPECT_EQ(items[1]->findChild<QLabel *>(u"changeHeadline"_s)->palette().color(QPalette::WindowText), authorColor(u"Ivo"_s));
    ASSERT_NE(panel->acceptAllButton(), nullptr);
    ASSERT_NE(panel->rejectAllButton(), nullptr);
    saveScreenshot(host.get(), u"track_changes_panel"_s);

    // Rejecting Ivo's insertion removes it and saves at once, with no pause in the editor.
    press(items[1]->rejectButton(), Qt::Key_Return);
    ASSERT_TRUE(shows(panel, 2));
    EXPECT_EQ(textOf(view->state(), scenes[1]), u"Cold Wind came at noon.\n"_s);
    ASSERT_TRUE(spinUntil([&] {
        const QString stored = serverText(scenes[1]).value_or(QString());
        return !stored.contains(u"grey"_s) && stored.contains(u"tracked-delete"_s);
    }));
    // The keyboard stays in the list, on the card where the decided one was.
    EXPECT_EQ(QApplication::focusWidget(), panel->items().at(1)->acceptButton());

    // Accept all keeps the insertion before the deletion and drops the deleted text.
    press(panel->acceptAllButton(), Qt::Key_Return);
    ASSERT_TRUE(shows(panel, 0));
    EXPECT_EQ(panel->message(), u"No pending changes in this scene."_s);
    EXPECT_EQ(panel->acceptAllButton(), nullptr);
    EXPECT_TRUE(spinUntil([&] { return serverText(scenes[1]) == deltaOf(u"Cold Wind came at noo"_s); }));
}

TEST_F(TrackChangesOnServer, StoredMarksAreQuotedAsTheCardsShowThem)
{
    const auto op = [](const QString &text, const char *kind = nullptr, const QString &author = {}) {
        common::Json made{{"insert", text.toStdString()}};
        if (kind)
            made["attributes"] = common::Json{{kind, author.toStdString()}};
        return made;
    };
    const common::Json ops = common::Json::array({op(u"A"_s), op(u"   "_s, "tracked-insert", u"Ivo"_s), op(u"B"_s),
                                                  op(QString(80, u'e'), "tracked-insert", u"Mira"_s), op(u"C"_s),
                                                  op(QString(81, u'f'), "tracked-delete"), op(u"D"_s),
                                                  op(u"in"_s, "tracked-insert", u"Mira"_s), op(u"out"_s, "tracked-delete", u"Mira"_s),
                                                  op(u"\n"_s)});
    finish(author->client->projects.saveSceneContent(scenes[2], QString::fromStdString(ops.dump()), 3, 0, 170));
    TrackChangesPanel *panel = openPanel(scenes[2], false);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(shows(panel, 5));
    EXPECT_EQ(headlines(*panel), (QStringList{u"Inserted by Ivo"_s, u"Inserted by Mira"_s, u"Deleted by "_s, u"Inserted by Mira"_s,
                                              u"Deleted by Mira"_s}));
    EXPECT_EQ(quotes(*panel), (QStringList{u"\"(whitespace)\""_s, u'"' + QString(80, u'e') + u'"', u'"' + QString(80, u'f') + u"…\""_s,
                                           u"\"in\""_s, u"\"out\""_s}));
    // An unnamed mark takes the first author colour.
    EXPECT_EQ(panel->items().at(2)->findChild<QLabel *>(u"changeHeadline"_s)->palette().color(QPalette::WindowText),
              QColor::fromRgba(0xFF2E7D32));
    saveScreenshot(frame, u"track_changes_panel_stored"_s);

    // Reject all puts the deleted text back unmarked and takes out every insertion.
    press(panel->rejectAllButton());
    ASSERT_TRUE(shows(panel, 0));
    EXPECT_EQ(textOf(view->state(), scenes[2]), u"AB"_s + u"C"_s + QString(81, u'f') + u"Dout\n"_s);
}

} // namespace
} // namespace brevadine::app::testing
