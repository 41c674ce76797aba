// protocol/auth/session_manager.h: the session of this device. Keeps the session record in the
// session store, gives the client its authorisation header, renews the access token through
// jwtRefresh (one renewal at a time) and signs the device out when the server refuses to renew.
#pragma once

#include "protocol/auth/auth_endpoints.h"
#include "protocol/auth/modules.h"
#include "protocol/auth/session_store.h"
#include "protocol/clock.h"
#include "protocol/client/key_provider.h"
#include "protocol/client/one_shot.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace brevadine::protocol {

class Client;

class SessionManager : public QObject, public KeyProvider
{
    Q_OBJECT
public:
    // Why the last session ended: screens tell an author's own sign-out from an expiry.
    enum class SessionEnd { None, SignedOut, Refused };

    static constexpr std::chrono::milliseconds kRefreshMargin{30'000};    // renew a token expiring within this
    static constexpr std::chrono::milliseconds kValidationLimit{2'000};
    // How long the store may take to read, write or remove the session. A desktop keychain
    // that is installed but never answers would otherwise hold start-up until the bootstrap
    // gives up, and blame the server for it; past the limit the device goes on signed out.
    static constexpr std::chrono::milliseconds kStoreLimit{1'500};

    // Without a clock the manager keeps a system clock of its own.
    explicit SessionManager(SessionStore &store, QObject *parent = nullptr);
    SessionManager(SessionStore &store, Clock &clock, QObject *parent = nullptr);
    ~SessionManager() override;

    // Takes jwtRefresh and the core module's caller from the client (exactly one of each, else
    // std::logic_error) and becomes the client's key provider.
    void attach(Client &client);

    // Restores the stored session and validates it with the server: a forced refresh, then,
    // unless that was refused, status.isSignedIn; signs out when that is not true. A failed
    // call leaves the session as it is. Validation may take kValidationLimit, all of it `limit`.
    QCoro::Task<> initialize(std::chrono::milliseconds limit);

    [[nodiscard]] const std::optional<AuthSuccess> &session() const { return m_session; }
    // After a sign-in or registration: the record becomes the session and is stored.
    QCoro::Task<> startSession(AuthSuccess session);
    // Forgets the session here and signs the device out on the server, even when that call fails.
    QCoro::Task<> signOut();
    // Set before sessionChanged is emitted for the end of a session.
    [[nodiscard]] SessionEnd lastEnd() const { return m_lastEnd; }

    QCoro::Task<std::optional<QString>> authHeaderValue() override;
    [[nodiscard]] bool canRefresh() const override { return true; }
    // Skipped without a refresh token, and, unless forced, when the token does not expire within
    // kRefreshMargin. A refresh asked for while one runs shares that one's outcome.
    QCoro::Task<RefreshOutcome> refresh(bool force) override;

signals:
    void sessionChanged();

private:
    QCoro::Task<RefreshOutcome> runRefresh(QString refreshToken, OneShot<RefreshOutcome> shared);
    QCoro::Task<> signOutWith(std::optional<QString> header, SessionEnd reason);
    QCoro::Task<> storeSession();
    QCoro::Task<> restore();
    // The store's operation, or SessionStoreError once kStoreLimit has passed without an answer;
    // the operation itself runs on and its late outcome is dropped.
    template<typename T>
    QCoro::Task<T> withinStoreLimit(QCoro::Task<T> operation, const char *what);
    QCoro::Task<> runInitialization(OneShot<> done);
    QCoro::Task<> validate(OneShot<> validated, std::shared_ptr<bool> late);
    [[nodiscard]] std::optional<QString> currentHeader() const;
    [[nodiscard]] bool expiresSoon() const;

    SessionManager(SessionStore &store, std::unique_ptr<Clock> ownClock, QObject *parent);

    SessionStore &m_store;
    std::unique_ptr<Clock> m_ownClock;   // none when the clock was given
    Clock &m_clock;
    QPointer<ServerClient> m_client;
    const JwtRefreshEndpointBase *m_refreshEndpoint = nullptr;
    const AuthCoreStatusEndpoint *m_status = nullptr;
    std::optional<AuthSuccess> m_session;
    // Bumped on every change of session, so that a refresh finishing late neither revives a
    // session that was signed out nor signs out one that replaced it.
    quint64 m_generation = 0;
    std::optional<OneShot<RefreshOutcome>> m_refreshing;
    SessionEnd m_lastEnd = SessionEnd::None;
};

} // namespace brevadine::protocol
