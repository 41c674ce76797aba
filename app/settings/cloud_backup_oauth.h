// app/settings/cloud_backup_oauth.h: connecting a cloud-storage account through the system
// browser: PKCE (S256) values from the system's random source, the loopback listener on
// 127.0.0.1:53682, the consent page the server builds, at most 300 seconds of waiting, and the
// code handed to the server with the verifier. The provider's tokens never reach the device.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace brevadine::protocol {
class Client;
}

namespace brevadine::app {

class ProviderContainer;
class RedirectListener;

class CloudBackupOAuth
{
public:
    static constexpr quint16 kPort = 53682;
    static constexpr std::chrono::seconds kWait{300};

    // The whole flow; `listening` is told the listener while it waits (to close it early), and
    // must let go of it when it ends. SignInError for the flow's own failures; the server's errors
    // as they are.
    static QCoro::Task<protocol::CloudStorageConnectionStatus> connect(ProviderContainer &container,
                                                                       protocol::CloudStorageProvider provider,
                                                                       std::function<void(RedirectListener *)> listening = {});

    // Whether the server offers the provider: it builds the consent address only for one it has
    // set up. Nothing is stored by asking; any answer but a refusal counts as offered, so that a
    // passing failure hides no button (connecting then tells what went wrong).
    static QCoro::Task<bool> isOffered(protocol::Client &client, protocol::CloudStorageProvider provider);

    // `byteCount` random bytes in URL-safe Base64 without padding: 64 give 86 characters.
    [[nodiscard]] static QString randomUrlToken(int byteCount);
    // The S256 challenge: SHA-256 of the verifier's ASCII bytes, encoded alike (43 characters).
    [[nodiscard]] static QString codeChallenge(const QString &verifier);
    // Plain HTTP to the IPv4 loopback at the port, nothing after it.
    [[nodiscard]] static QString redirectUri(quint16 port);
};

} // namespace brevadine::app
