// app/shell/main_app.cpp
#include "app/shell/main_app.h"

#include "app/components/combo_wheel_guard.h"
#include "app/components/view_helpers.h"
#include "app/local/cache_store.h"
#include "app/local/deferred_connectivity.h"
#include "app/platform/method_channel.h"
#include "app/profile/oauth_consent_request.h"
#include "app/runner/hunspell_spell_host.h"
#include "app/shell/marked_session_store.h"
#include "protocol/auth/keychain_session_store.h"
#include "app/platform/asset_paths.h"
#include "app/components/closing_saves.h"
#include "app/state/preference_store.h"
#include "app/theme/appearance_state.h"
#include "app/theme/theme_fonts.h"
#include "app/workspace/held_edits_at_quit.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace brevadine::app {

MainApp::MainApp(StartOptions options)
    : m_store(CacheStore::open(options.applicationSupportFolder)), m_container(std::make_unique<ProviderContainer>())
{
    // The first screens' faces before the first text is laid out in them; the others once the
    // first screen is up, or before the signed-in pages if they come first.
    loadFirstScreenFonts(assetPath(QStringLiteral("fonts")));
    ComboWheelGuard::install(*QCoreApplication::instance());   // before the first combo box is polished
    m_container->overrideWithValue(appConfigProvider, options.config);
    if (options.config.coverImageBase)
        m_container->overrideWithValue(coverImageBaseProvider, *options.config.coverImageBase);
    m_container->overrideWithValue(startAddressProvider, options.startAddress);
    m_container->overrideWithValue(cacheStoreProvider, m_store);
    if (options.preferences)
        m_container->overrideWithValue(preferenceStoreProvider, options.preferences);
    installSessionProviders(*m_container);
    // Offline is no connection or no answer from the server, whichever the platform can tell;
    // the platform is asked once the first screen is up.
    const auto platform = std::make_shared<DeferredConnectivity>(ConnectivitySource::system());
    m_container->overrideWithValue(connectivitySourceProvider,
                                   std::shared_ptr<ConnectivitySource>(std::make_shared<ServerReachability>(
                                       platform, options.config.apiUrl, options.shell.reachabilityInterval)));
    HunspellSpellHost::install(*m_container->read(platformChannelsProvider),
                               std::make_shared<HunspellSpellHost>(HunspellSpellHost::systemFiles(options.applicationSupportFolder)));
    // The keychain is read after the sign-in form's first frame when its marker says it keeps no session.
    if (!options.shell.sessionStore) {
        options.shell.sessionStore = [marker = QDir(options.applicationSupportFolder).filePath(QStringLiteral("session-kept"))] {
            return std::make_unique<MarkedSessionStore>(std::make_unique<protocol::KeychainSessionStore>(), marker);
        };
    }
    if (options.shell.embeddedServer.dataDir.isEmpty())
        options.shell.embeddedServer.dataDir = QDir(options.applicationSupportFolder).filePath(QStringLiteral("server"));
    m_window = std::make_unique<ShellWindow>();
    m_bootstrap = new AppBootstrap(*m_container, std::move(options.shell));
    QObject::connect(m_bootstrap, &AppBootstrap::firstScreenPainted, m_bootstrap, [platform] {
        loadLaterFonts(assetPath(QStringLiteral("fonts")));
        platform->open();
    });
    // The window's base before its content: a style sheet set over a built screen polishes all of it again.
    m_baseWatch = m_container->listen(themePaletteProvider, [this](const BrevadinePalette *, const BrevadinePalette &palette) {
        m_window->setBase(QColor::fromRgba(palette.inkBlack));
    }, true);
    m_window->setContent(m_bootstrap);
    m_closingSaves = new ClosingSaves(*m_window);
    m_closingSaves->setHeldEditsQuestion([container = m_container.get(), window = QPointer<QWidget>(m_window.get())] {
        return settleHeldEditsBeforeQuit(*container, window);
    });
    m_bootstrap->start();
}

MainApp::~MainApp()
{
    m_baseWatch = Subscription();
    m_window.reset();   // the views go before the container they read
    m_container.reset();
    // A replay still waiting on the server keeps a share of the store, so its destructor may
    // never run: what its writer thread was asked to write is written here.
    m_store->waitForWrites();
}

void MainApp::nameApplication()
{
    // QSettings and the standard folders are named after these: without an organisation the
    // preferences land under "Unknown Organization".
    QCoreApplication::setOrganizationName(QStringLiteral("Brevadine"));
    QCoreApplication::setApplicationName(QStringLiteral("Brevadine Studio"));
}

QString MainApp::defaultApplicationSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace brevadine::app
