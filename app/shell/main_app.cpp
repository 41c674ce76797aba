// app/shell/main_app.cpp
#include "app/shell/main_app.h"

#include "app/local/cache_store.h"
#include "app/state/preference_store.h"

#include <QDir>
#include <QStandardPaths>

namespace brevadine::app {

MainApp::MainApp(StartOptions options) : m_container(std::make_unique<ProviderContainer>())
{
    m_container->overrideWithValue(appConfigProvider, options.config);
    m_container->overrideWithValue(cacheStoreProvider, CacheStore::open(options.applicationSupportFolder));
    if (options.preferences)
        m_container->overrideWithValue(preferenceStoreProvider, options.preferences);
    installSessionProviders(*m_container);
    if (options.shell.embeddedServer.dataDir.isEmpty())
        options.shell.embeddedServer.dataDir = QDir(options.applicationSupportFolder).filePath(QStringLiteral("server"));
    m_window = std::make_unique<ShellWindow>();
    m_bootstrap = new AppBootstrap(*m_container, std::move(options.shell));
    m_window->setContent(m_bootstrap);
}

MainApp::~MainApp()
{
    m_window.reset();   // the views go before the container they read
}

QString MainApp::defaultApplicationSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace brevadine::app
