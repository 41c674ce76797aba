// app/main.cpp: the entry point of brevadine-studio.
#include "app/platform/app_config.h"
#include "app/platform/asset_paths.h"
#include "app/components/closing_saves.h"
#include "app/shell/earlier_folders.h"
#include "app/shell/main_app.h"
#include "app/shell/termination_signals.h"
#include "app/theme/font_config_warm_up.h"

#include <QApplication>
#include <QScreen>
#include <QUrl>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace brevadine::app;
    FontConfigWarmUp fontConfig;
    QApplication application(argc, argv);
    fontConfig.wait();   // before the first screen's fonts are added
    MainApp::nameApplication();
    adoptEarlierFolders();
    QApplication::setApplicationVersion(QStringLiteral(BREVADINE_VERSION));
    try {
        StartOptions options;
        options.config = loadAppConfig(assetPath(QStringLiteral("config.json")));
        options.applicationSupportFolder = MainApp::defaultApplicationSupportFolder();
        // A connector's consent link opens the application with its address as the argument.
        if (QCoreApplication::arguments().size() > 1)
            options.startAddress = QUrl(QCoreApplication::arguments().at(1));
        MainApp app(std::move(options));
        ShellWindow &window = app.window();
        window.resize(1280, 800);
        if (const QScreen *screen = window.screen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.showMaximized();
        window.activateWindow();
        // The desktop logging out ends the application as its close button does, saving first.
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::requested, &app.closingSaves(), &ClosingSaves::quit);
        return QApplication::exec();
    } catch (const std::exception &error) {
        // Before the first screen exists there is nowhere else to say it.
        std::fprintf(stderr, "Brevadine Studio could not start: %s\n", error.what());
        return 1;
    }
}
