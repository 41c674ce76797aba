// tests/manuscript/blog_export_panel_test.cpp: "Copy for Blog" beside the chapter's editor, over
// the local server: a scene of lists, marks and links previewed as Markdown and copied as Markdown
// and as HTML from the keyboard onto the system clipboard (the HTML with its text escaped, quotes
// in links escaped and only web and mail links kept), and an empty scene with nothing to copy.
#include "app/writing_panels/blog_export_panel.h"
#include "tests/manuscript/tool_panel_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class BlogExportOnServer : public ToolPanelHost
{
protected:
    void storeScene(const Uuid &sceneId, const QString &json)
    {
        finish(author->client->projects.saveSceneContent(sceneId, json, 10, 0, 60));
    }
    BlogExportPanel *openPanel(const Uuid &focusedScene)
    {
        openHost();
        clickIntoScene(focusedScene);
        return showTool<BlogExportPanel>(WritingTool::blogExport, focusedScene);
    }
};

TEST_F(BlogExportOnServer, TheSceneIsPreviewedAndCopiedAsMarkdownAndAsSafeHtml)
{
    storeScene(scenes[0], uR"j([{"insert":"Tea & <cake>"},{"insert":"\n","attributes":{"header":2}},)j"
                          uR"j({"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)j"
                          uR"j({"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}},)j"
                          uR"j({"insert":"Between, "},{"insert":"bold","attributes":{"bold":true}},{"insert":" and "},)j"
                          uR"j({"insert":"a link","attributes":{"link":"https://x.test/?q=\"1\"&b='2'"}},{"insert":" and "},)j"
                          uR"j({"insert":"a trap","attributes":{"link":"javascript:alert(1)"}},{"insert":".\n"},)j"
                          uR"j({"insert":"three"},{"insert":"\n","attributes":{"list":"ordered"}}])j"_s);
    BlogExportPanel *panel = openPanel(scenes[0]);
    ASSERT_NE(panel, nullptr);
    const QString markdown = u"## Tea & <cake>\n\n1. one\n2. two\nBetween, **bold** and [a link](https://x.test/?q=\"1\"&b='2') and "
                             u"a trap.\n\n1. three"_s;   // a script link keeps only its words
    EXPECT_EQ(panel->markdown(), markdown);
    EXPECT_EQ(panel->preview()->toPlainText(), markdown);
    const QString html = u"<h2>Tea &amp; &lt;cake&gt;</h2>\n<ol>\n  <li>one</li>\n  <li>two</li>\n</ol>\n"
                         u"<p>Between, <strong>bold</strong> and <a href=\"https://x.test/?q=&quot;1&quot;&amp;b=&#39;2&#39;\">a link</a>"
                         u" and a trap.</p>\n<ol>\n  <li>three</li>\n</ol>"_s;
    EXPECT_EQ(panel->html(), html);

    // The author tabs from the Markdown button to the HTML one and presses each.
    QGuiApplication::clipboard()->clear();
    panel->markdownButton()->setFocus();
    QTest::keyClick(panel->markdownButton(), Qt::Key_Space);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), markdown);
    EXPECT_EQ(snack(panel), u"Markdown copied to clipboard."_s);
    saveScreenshot(host.get(), u"blog_export_panel"_s);
    QTest::keyClick(panel->markdownButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel->htmlButton());
    QTest::keyClick(panel->htmlButton(), Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), html);
    EXPECT_EQ(snack(panel), u"HTML copied to clipboard."_s);
}

TEST_F(BlogExportOnServer, AnEmptySceneHasNothingToCopy)
{
    storeScene(scenes[2], uR"([{"insert":"  \n\n"}])"_s);
    BlogExportPanel *panel = openPanel(scenes[2]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->preview()->toPlainText(), u"(empty)"_s);
    QGuiApplication::clipboard()->setText(u"kept"_s);
    for (QPushButton *button : {panel->markdownButton(), panel->htmlButton()}) {
        press(button);
        EXPECT_EQ(snack(panel), u"Nothing to copy in this scene yet."_s);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);
    saveScreenshot(frame, u"blog_export_panel_empty"_s);

    // Without an editor there is no scene to read.
    key->attach(nullptr);
    panel = showTool<BlogExportPanel>(WritingTool::blogExport, scenes[1]);
    EXPECT_EQ(panel->preview()->toPlainText(), u"(empty)"_s);
}

} // namespace
} // namespace brevadine::app::testing
