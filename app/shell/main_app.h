// app/shell/main_app.h: the running application: the state container of the whole process with
// the opened cache in it, and the window showing the bootstrap. main() makes one; the scripted
// tests make one per "run" of the application.
#pragma once

#include "app/providers/provider_container.h"
#include "app/shell/app_bootstrap.h"
#include "app/shell/shell_window.h"

#include <QUrl>

#include <memory>

namespace brevadine::app {

class CacheStore;
class ClosingSaves;
class PreferenceStore;

struct StartOptions
{
    AppConfig config;                              // read from "assets/config.json"
    QString applicationSupportFolder;              // the cache and the embedded server's data
    std::shared_ptr<PreferenceStore> preferences;  // the application's QSettings unless given
    ShellSettings shell;
    QUrl startAddress;                             // a connector's consent request, when started for one
};

class MainApp
{
public:
    // Puts the configuration into the container, opens the cache (FileWriteError when it
    // cannot), then shows the window with the first bootstrap attempt running.
    explicit MainApp(StartOptions options);
    ~MainApp();

    [[nodiscard]] ProviderContainer &container() { return *m_container; }
    [[nodiscard]] ShellWindow &window() { return *m_window; }
    [[nodiscard]] AppBootstrap &bootstrap() { return *m_bootstrap; }
    // How the window ends: its last saves first (Ctrl+Q and the termination signal come here).
    [[nodiscard]] ClosingSaves &closingSaves() { return *m_closingSaves; }

    // The organisation and application names that the preferences file and the standard
    // folders take; main() sets them before anything reads either.
    static void nameApplication();
    // The application-support folder of this platform.
    static QString defaultApplicationSupportFolder();

private:
    std::shared_ptr<CacheStore> m_store;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<ShellWindow> m_window;
    AppBootstrap *m_bootstrap;
    ClosingSaves *m_closingSaves;   // the window's
    Subscription m_baseWatch;       // the window's base follows the palette
};

} // namespace brevadine::app
