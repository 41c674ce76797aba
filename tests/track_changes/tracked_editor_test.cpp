// tests/track_changes/tracked_editor_test.cpp: the editor view with tracking on, typed into by
// keyboard and by an input method as an author would: every keystroke is marked at once, a
// composition only once it is committed, and the marks are drawn in the author's colour. The
// picture goes to build/screenshots/.
#include "app/components/manuscript/change_tracking.h"
#include "app/components/manuscript/tracked_change_style.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/document/stored_format.h"
#include "richtext/editor/rich_editor.h"
#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using namespace brevadine::app;
using namespace brevadine::richtext;
using namespace Qt::StringLiterals;

const QUuid kTrackedScene = QUuid::fromString(u"0b7f3c52-8a61-4f0e-a9c4-55c0e1d2a3b4");

struct TrackedEditor
{
    TrackedEditor()
        : controller(std::make_shared<Document>(Document::fromJson(brevadine::common::parseJson(
                         R"([{"insert":"The lake froze over in one night.\n"}])"))),
                     std::make_shared<SharedClipboard>()),
          tracking(true, ChangeTracking::Hooks{.penName = [] { return u"Mira"_s; },
                                               .revisionRaised = [this](int) { ++revisions; }})
    {
        tracking.setupScene(kTrackedScene, controller);
        RichEditorConfig config;
        config.padding = QMarginsF(16, 12, 16, 12);
        config.customStyleBuilder = trackedChangeStyle;
        editor = new RichEditor(controller, std::move(config), &window);
        editor->setGeometry(0, 0, 480, 120);
        window.resize(480, 120);
        window.show();
        editor->setFocus();
        QApplication::processEvents();
    }
    void press(int key, const QString &text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, {}, text);
        QApplication::sendEvent(&editor->rawEditor(), &event);
        QApplication::processEvents();
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            press(c == u' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
    }
    void sendIme(QInputMethodEvent &event)
    {
        QApplication::sendEvent(&editor->rawEditor(), &event);
        QApplication::processEvents();
    }
    [[nodiscard]] QString text() const { return controller.document().toPlainText(); }

    RichController controller;
    ChangeTracking tracking;
    int revisions = 0;
    QWidget window;
    RichEditor *editor = nullptr;
};

TEST(TrackedEditor, KeystrokesAreMarkedAtOnceAndACompositionOnceCommitted)
{
    TrackedEditor view;
    view.controller.updateSelection(TextSelection::collapsed(4));   // before "lake"
    view.type(u"still "_s);
    ASSERT_EQ(view.tracking.getTrackedChanges(kTrackedScene).size(), 1);
    EXPECT_EQ(view.tracking.getTrackedChanges(kTrackedScene)[0], (TrackedChange{4, 6, true, u"Mira"_s, u"still "_s}));

    view.controller.updateSelection(TextSelection::collapsed(view.text().indexOf(u" in")));
    view.press(Qt::Key_Backspace);   // "over" loses its "r", struck in place
    view.press(Qt::Key_Backspace);
    EXPECT_EQ(view.text(), u"The still lake froze over in one night.\n"_s);

    const int before = view.revisions;
    view.controller.updateSelection(TextSelection::collapsed(view.text().size() - 2));   // before "."
    QInputMethodEvent preedit(u"ly"_s, {});
    view.sendIme(preedit);
    EXPECT_EQ(view.revisions, before);   // the composition is not in the document yet
    QInputMethodEvent commit;
    commit.setCommitString(u"ly"_s);
    view.sendIme(commit);
    EXPECT_EQ(view.revisions, before + 1);

    const QList<TrackedChange> changes = view.tracking.getTrackedChanges(kTrackedScene);
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[1], (TrackedChange{23, 2, false, u"Mira"_s, u"er"_s}));
    EXPECT_EQ(changes[2].text, u"ly"_s);
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(view.text().size() - 2));

    view.editor->repaint();
    const QImage image = view.window.grab().toImage();
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("track_changes_editor.png"))));

    view.tracking.rejectAllChanges(kTrackedScene);
    EXPECT_EQ(view.text(), u"The lake froze over in one night.\n"_s);
}

// Forward Delete strikes the characters ahead of the caret one after another: each struck one
// stays in the text, so the caret steps over it. Backspace, with the caret before what it struck,
// still walks back. Without tracking Delete simply removes.
TEST(TrackedEditor, ForwardDeleteStrikesTheNextCharacterEachTime)
{
    TrackedEditor view;
    view.controller.updateSelection(TextSelection::collapsed(4));   // before "lake"
    view.press(Qt::Key_Delete);
    view.press(Qt::Key_Delete);
    view.press(Qt::Key_Delete);
    EXPECT_EQ(view.text(), u"The lake froze over in one night.\n"_s);
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(7));
    ASSERT_EQ(view.tracking.getTrackedChanges(kTrackedScene).size(), 1);
    EXPECT_EQ(view.tracking.getTrackedChanges(kTrackedScene)[0], (TrackedChange{4, 3, false, u"Mira"_s, u"lak"_s}));

    view.controller.updateSelection(TextSelection(9, 14));   // "froze" selected
    view.press(Qt::Key_Delete);
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(14));
    EXPECT_EQ(view.tracking.getTrackedChanges(kTrackedScene).size(), 2);

    view.tracking.acceptAllChanges(kTrackedScene);
    EXPECT_EQ(view.text(), u"The e  over in one night.\n"_s);
    view.tracking.removeScene(kTrackedScene);   // tracking off
    view.controller.updateSelection(TextSelection::collapsed(4));
    view.press(Qt::Key_Delete);
    EXPECT_EQ(view.text(), u"The   over in one night.\n"_s);
    EXPECT_EQ(view.controller.selection(), TextSelection::collapsed(4));
}

} // namespace
