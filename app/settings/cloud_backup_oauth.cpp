// app/settings/cloud_backup_oauth.cpp
#include "app/settings/cloud_backup_oauth.h"

#include "app/local/clock_provider.h"
#include "app/settings/redirect_listener.h"
#include "app/state/session_state.h"
#include "app/state/update_state.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace brevadine::app {

// Signs an author in to a storage provider through the browser and a local listener. connect makes
// a secret verifier and sends only its challenge when it asks for the consent page; the verifier
// itself follows with the code in completeOAuth, which ties both calls together. The listener must
// exist before the browser opens, and its ending decides whether there is a code to hand over.
// isOffered makes the same first call with throwaway values.
QString CloudBackupOAuth::randomUrlToken(int byteCount)
{
    QByteArray bytes(byteCount, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    // Three bytes become four characters, so 24 bytes give 32; neither + nor / occurs, and the
    // text fits in an address unescaped.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString CloudBackupOAuth::codeChallenge(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString CloudBackupOAuth::redirectUri(quint16 port)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

QCoro::Task<bool> CloudBackupOAuth::isOffered(protocol::Client &client, protocol::CloudStorageProvider provider)
{
    const QString state = randomUrlToken(24);
    // The verifier is dropped at once, so this request can never be completed into a connection.
    const QString challenge = codeChallenge(randomUrlToken(64));
    const QString redirect = redirectUri(kPort);
    try {
        (void)co_await client.cloudStorage.startOAuth(provider, redirect, state, challenge);
    } catch (const protocol::ServerCallBadRequest &) {
        co_return false;
    } catch (const protocol::ServerClientClosed &) {
        // Handlers are tried in order, so this one must stand before the general one, which would
        // swallow the error and answer true.
        throw;   // the client is gone: nothing more may be asked of it
    } catch (const std::exception &) {
    }
    co_return true;
}

QCoro::Task<protocol::CloudStorageConnectionStatus> CloudBackupOAuth::connect(ProviderContainer &container,
                                                                              protocol::CloudStorageProvider provider,
                                                                              std::function<void(RedirectListener *)> listening)
{
    const QString verifier = randomUrlToken(64);
    const QString challenge = codeChallenge(verifier);
    const QString state = randomUrlToken(24);
    protocol::Client &client = *container.read(clientProvider);
    const std::function<bool(const QUrl &)> openBrowser = container.read(urlOpenerProvider);
    // Closed however the flow ends, by its destructor: the port is free again at once.
    auto listener = std::make_unique<RedirectListener>(kPort, state, *container.read(clockProvider));
    // Built once from the port the listener reports and used in both server calls, because OAuth
    // requires the same redirect address at the start and at the exchange.
    const QString redirect = redirectUri(listener->port());
    const auto letGo = [&listening] {
        if (listening)
            listening(nullptr);
    };
    if (listening)
        listening(listener.get());
    QString code;
    try {
        const QString consent = co_await client.cloudStorage.startOAuth(provider, redirect, state, challenge);
        // The listener may have ended during the server call, for instance through a cancel; then
        // no browser opens.
        if (listener->ending() == RedirectListener::Ending::Waiting) {
            if (!openBrowser(QUrl(consent, QUrl::StrictMode)))
                throw SignInError(QStringLiteral("Could not open the browser to sign in."));
            // The wait is counted from the opened browser, so the time the server took does not
            // shorten it.
            listener->startTimeout(kWait);
        }
        // Checked again before awaiting: a signal emitted earlier would not come again, and the
        // wait would hang.
        if (listener->ending() == RedirectListener::Ending::Waiting)
            co_await qCoro(listener.get(), &RedirectListener::ended);
        switch (listener->ending()) {
        case RedirectListener::Ending::TimedOut: throw SignInError(QStringLiteral("Timed out waiting for authorization."));
        case RedirectListener::Ending::Closed:
        case RedirectListener::Ending::Waiting: throw SignInError(QStringLiteral("The sign-in window closed before finishing."));
        case RedirectListener::Ending::Redirected: break;
        }
        const RedirectVerdict verdict = listener->verdict();
        if (!verdict.code)
            throw SignInError(verdict.failure);
        code = *verdict.code;
    } catch (...) {
        // The listener is still alive here; the holder drops its pointer before unwinding destroys
        // it.
        letGo();
        throw;
    }
    letGo();
    // Frees the port before the exchange with the server, which no longer needs it.
    listener.reset();
    protocol::CloudStorageConnectionStatus status = co_await client.cloudStorage.completeOAuth(provider, code, verifier, redirect);
    co_return status;
}

} // namespace brevadine::app
