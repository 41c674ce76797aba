// tests/workspace/typing_child.cpp
#include "tests/workspace/typing_child.h"

#include "app/components/manuscript/document_editor.h"
#include "app/components/closing_saves.h"
#include "app/shell/main_app.h"
#include "app/shell/termination_signals.h"
#include "app/state/navigation_state.h"
#include "app/state/preference_store.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_section.h"
#include "richtext/editor/rich_editor.h"
#include "app/shell/home_page.h"
#include "tests/workspace/file_session_store.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace brevadine::app::testing {

// Builds the whole application on a data folder and a local server port, then lets a 50 ms timer
// drive it from inside the event loop. Each tick looks afresh for the home page, the workspace
// section, the tab and the scene's editor, and gives up until the next tick if one is not ready.
// The first tick that finds them all types the text, and the loop then runs on until the
// application quits.
int runTypingChild(const QStringList &arguments)
{
    if (arguments.size() < 5)
        return 2;
    const QDir dir(arguments[0]);
    const QString port = arguments[1];
    const QString tabId = arguments[2];
    const protocol::Uuid sceneId = protocol::Uuid::parse(arguments[3]);
    const QString text = arguments[4];

    StartOptions options;
    options.config = AppConfig{QStringLiteral("http://127.0.0.1:%1/").arg(port), std::nullopt};
    options.applicationSupportFolder = dir.path();
    options.preferences = PreferenceStore::settingsFile(dir.filePath(QStringLiteral("preferences.ini")));
    const QString sessionFile = dir.filePath(QStringLiteral("session"));
    options.shell.sessionStore = [sessionFile] { return std::make_unique<FileSessionStore>(sessionFile); };
    options.shell.embeddedServer.passwordIterations = 1000;
    options.shell.embeddedServer.logToStderr = false;
    MainApp app(std::move(options));
    app.container().overrideWithValue(setupWizardProvider, SetupWizard());   // the run's new account skips the set-up
    app.window().resize(1200, 780);
    app.window().show();
    // As main() has it.
    TerminationSignals termination;
    // Declared after app, termination is destroyed before it, so the signal cannot reach a
    // ClosingSaves that is gone.
    QObject::connect(&termination, &TerminationSignals::requested, &app.closingSaves(), &ClosingSaves::quit);

    // Asked for the workspace until it shows: a request made before the session is restored
    // goes to a window that is not signed in yet.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *home = app.window().findChild<MyHomePage *>();
        if (!home || !home->isVisible())
            return;
        // The request is repeated on each tick until the section changes, so one that came too
        // early does no harm.
        if (home->currentSection() != BrevadineSection::workspace) {
            requestedSectionProvider.notifier(app.container()).set(BrevadineSection::workspace);
            return;
        }
        auto *section = app.window().findChild<WorkspaceSection *>();
        WorkspaceTabContent *content = section && section->dockingArea() ? section->dockingArea()->content(tabId) : nullptr;
        DocumentEditor *editor = content ? content->documentEditor() : nullptr;
        // A visible editor is not enough, as keys sent before the scene's text is in type nothing.
        if (!editor || !editor->isVisible() || !editor->state().isLoaded(sceneId) || !editor->sceneEditor(sceneId))
            return;
        // Stopped before the typing, so that no later tick types the text twice.
        poll.stop();
        richtext::RichRawEditor &raw = editor->sceneEditor(sceneId)->rawEditor();
        QApplication::setActiveWindow(&app.window());
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(30, 20));
        raw.setFocus();
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : &raw, text);
        std::printf("typed\n");
        // Piped output is held in a buffer, which SIGKILL would discard along with the line.
        std::fflush(stdout);
    });
    poll.start(50);
    return QApplication::exec();
}

} // namespace brevadine::app::testing
