// app/state/update_state.cpp
#include "app/state/update_state.h"

#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QCoreApplication>
#include <QDesktopServices>

#include <stdexcept>

namespace brevadine::app {

// Asks the server for its latest release and turns the answer into an offer the state can show.
// checkForUpdate lets one loop run at a time, and each pass has findOffer compare the release with
// the installed build and the stored postponement. A dismiss can run while a pass is suspended;
// the two share m_dismissals, by which the pass learns that its answer may be out of date. After
// an await the coroutines look at a lifetime token before they touch members, as the notifier may
// be gone by then.
QString toString(UpdateStatus status)
{
    switch (status) {
    case UpdateStatus::idle: return QStringLiteral("UpdateStatus.idle");
    case UpdateStatus::available: return QStringLiteral("UpdateStatus.available");
    case UpdateStatus::error: return QStringLiteral("UpdateStatus.error");
    }
    return {};
}

int compareSemver(const QString &a, const QString &b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    const auto number = [](const QStringList &pieces, int index) {
        return index < pieces.size() ? pieces[index].toInt() : 0;   // "3-beta" is no number: 0
    };
    for (int index = 0; index < 3; ++index) {
        // Numbers are compared, not text: 1.10.0 against 1.9.5 differs at the second piece, 10 - 9
        // = 1, so the first is newer. 2.1 equals 2.1.0, since an absent piece counts as 0.
        if (const int difference = number(left, index) - number(right, index); difference != 0)
            return difference;
    }
    return 0;
}

bool isNewer(const QString &releaseVersion, qint64 releaseBuild, const QString &installedVersion, qint64 installedBuild)
{
    const int order = compareSemver(releaseVersion, installedVersion);
    // The build number decides only between equal versions: 1.2.0 build 7 is newer than 1.2.0
    // build 5, but 1.1.9 build 50 is not.
    return order != 0 ? order > 0 : releaseBuild > installedBuild;
}

const Provider<InstalledBuild> installedBuildProvider(QStringLiteral("installedBuildProvider"), [](Ref &) {
    return InstalledBuild{QCoreApplication::applicationVersion(),
                          QCoreApplication::instance() ? QCoreApplication::instance()->property("buildNumber").toString()
                                                       : QString()};
});

const Provider<std::function<bool(const QUrl &)>> urlOpenerProvider(QStringLiteral("urlOpenerProvider"), [](Ref &) {
    return std::function<bool(const QUrl &)>([](const QUrl &url) { return QDesktopServices::openUrl(url); });
});

const NotifierProvider<UpdateNotifier> updateProvider(QStringLiteral("updateProvider"));

QCoro::Task<> UpdateNotifier::checkForUpdate()
{
    if (m_checking) {
        m_checkAgain = true;   // the running check looks once more when it ends
        co_return;
    }
    co_await runChecks();
}

QCoro::Task<> UpdateNotifier::runChecks()
{
    const common::LifetimeToken alive = m_alive.token();
    m_checking = true;
    do {
        m_checkAgain = false;
        // Noted before findOffer can suspend, so that a dismiss during the pass shows as a
        // difference: noted 0, dismiss makes it 1, and the pass is repeated with 1.
        const quint64 dismissals = m_dismissals;
        std::optional<ReleaseInfo> offer;
        try {
            offer = co_await findOffer();
        } catch (const std::exception &) {
            // Server, preferences or package information: the next check tries again.
        }
        // With the notifier gone its members are gone too, so m_checking is not reset on this way
        // out.
        if (alive.expired())
            co_return;
        if (m_dismissals != dismissals) {
            // In a do-while, continue goes on to the condition, so without this flag the loop
            // would end here instead of looking again.
            m_checkAgain = true;   // the author postponed a release meanwhile: this answer may predate it
            continue;
        }
        if (offer) {
            UpdateState next = state();
            next.status = UpdateStatus::available;
            next.release = std::move(offer);
            next.error.reset();
            setState(std::move(next));
        }
    } while (m_checkAgain);
    m_checking = false;
}

QCoro::Task<std::optional<ReleaseInfo>> UpdateNotifier::findOffer()
{
    ProviderContainer &container = ref().container();
    const common::LifetimeToken alive = m_alive.token();
    protocol::Client *client = container.read(clientProvider);
    if (!client)
        co_return std::nullopt;
    const std::optional<protocol::LatestReleaseInfo> release = co_await client->releases.getLatestRelease();
    if (alive.expired())
        co_return std::nullopt;
    const protocol::DownloadLinks links = co_await client->downloadAccess.getDownloadLinks();
    if (alive.expired() || !release || !links.windowsUrl || links.windowsUrl->isEmpty())
        co_return std::nullopt;
    const InstalledBuild installed = container.read(installedBuildProvider);
    bool isNumber = false;
    // A missing or unreadable build number counts as 0, so for an equal version any release build
    // above 0 is newer.
    qint64 installedBuild = installed.buildNumber.toLongLong(&isNumber);
    if (!isNumber)
        installedBuild = 0;
    if (!isNewer(release->version, release->buildNumber, installed.version, installedBuild))
        co_return std::nullopt;
    const std::shared_ptr<PreferenceStore> preferences = container.read(preferenceStoreProvider);
    const std::optional<QString> dismissed = co_await preferences->readText(QString::fromLatin1(kUpdateDismissedVersionKey));
    // An unset preference equals no version. With 2.0.0 postponed, an optional 2.0.0 is held back
    // whatever its build, while 2.0.1 or a required 2.0.0 is offered.
    if (alive.expired() || (!release->isRequired && dismissed == release->version))
        co_return std::nullopt;
    ReleaseInfo offer{release->version, *links.windowsUrl, release->releaseNotes, release->isRequired};
    co_return offer;
}

QCoro::Task<> UpdateNotifier::dismiss()
{
    const common::LifetimeToken alive = m_alive.token();
    // Counted at once, before the write, so that a running check discards an answer already on its
    // way.
    ++m_dismissals;
    // Copied out before the idle state clears it; the version is needed for the write below.
    const std::optional<ReleaseInfo> release = state().release;
    UpdateState idle;
    setState(std::move(idle));
    if (!release)
        co_return;
    try {
        const std::shared_ptr<PreferenceStore> preferences = ref().container().read(preferenceStoreProvider);
        co_await preferences->writeText(QString::fromLatin1(kUpdateDismissedVersionKey), release->version);
    } catch (const std::exception &) {
        // Unwritten, the release is offered again at the next start; nothing to tell the author.
    }
    if (!alive.expired())
        ++m_dismissals;   // a check that read the preference before the write looks again
}

QCoro::Task<> UpdateNotifier::openDownload()
{
    const std::optional<ReleaseInfo> release = state().release;
    if (!release || release->downloadUrl.isEmpty())
        co_return;
    // Only a secure address reaches the browser: the link comes from the server and is
    // opened without asking.
    const QUrl url(release->downloadUrl, QUrl::StrictMode);
    // Evaluated left to right: the opener is called only for an address that passed the three
    // tests, and a false from it ends in the same error as a refused address.
    const bool opened = url.isValid() && url.scheme() == u"https" && !url.host().isEmpty()
                        && ref().container().read(urlOpenerProvider)(url);
    if (opened)
        co_return;
    // The release stays in the state, so openDownload can be tried again.
    UpdateState next = state();
    next.status = UpdateStatus::error;
    next.error = QStringLiteral("Bad state: ") + QString::fromLatin1(kCouldNotOpenDownload);
    setState(std::move(next));
}

} // namespace brevadine::app
