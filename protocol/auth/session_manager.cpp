// protocol/auth/session_manager.cpp
#include "protocol/auth/session_manager.h"

#include "common/json_text.h"
#include "protocol/client/client.h"

#include <QLoggingCategory>

namespace brevadine::protocol {
namespace {

Q_LOGGING_CATEGORY(lcSession, "brevadine.protocol.session")

// The core module's four refusals of a refresh token: the session cannot be renewed.
bool isRefreshTokenRefusal(const ServerException &exception)
{
    return exception.as<RefreshTokenNotFoundException>() || exception.as<RefreshTokenMalformedException>()
        || exception.as<RefreshTokenInvalidSecretException>() || exception.as<RefreshTokenExpiredException>();
}

template<typename T>
QCoro::Task<> settleWith(QCoro::Task<T> operation, OneShot<T> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(operation);
            outcome.set();
        } else {
            outcome.set(co_await std::move(operation));
        }
    } catch (...) {
        outcome.fail(std::current_exception());
    }
}

} // namespace

template<typename T>
QCoro::Task<T> SessionManager::withinStoreLimit(QCoro::Task<T> operation, const char *what)
{
    const OneShot<T> outcome;
    const QString reason = QStringLiteral("The session store did not %1 within %2 ms")
                               .arg(QLatin1String(what))
                               .arg(kStoreLimit.count());
    const std::unique_ptr<ClockTimer> timer = m_clock.startTimer(kStoreLimit, [outcome, reason] {
        outcome.fail(std::make_exception_ptr(SessionStoreError(reason)));
    });
    settleWith(std::move(operation), outcome);   // runs on by itself
    co_return co_await outcome.wait();
}

SessionManager::SessionManager(SessionStore &store, QObject *parent)
    : SessionManager(store, std::make_unique<SystemClock>(), parent)
{}

SessionManager::SessionManager(SessionStore &store, std::unique_ptr<Clock> ownClock, QObject *parent)
    : SessionManager(store, *ownClock, parent)
{
    m_ownClock = std::move(ownClock);
}

SessionManager::SessionManager(SessionStore &store, Clock &clock, QObject *parent)
    : QObject(parent), m_store(store), m_clock(clock)
{}

SessionManager::~SessionManager()
{
    if (m_client && m_client->keyProvider() == this)
        m_client->setKeyProvider(nullptr);
    if (m_refreshing)
        m_refreshing->set(RefreshOutcome::FailedOther);   // no waiter is left hanging
}

void SessionManager::attach(Client &client)
{
    m_refreshEndpoint = &findOnlyOfType<JwtRefreshEndpointBase>(client.endpointRefLookup(), "token refresh endpoint");
    m_status = &findOnlyOfType<AuthCoreModule>(client.moduleLookup(), "core authentication module").status;
    m_client = &client;
    client.setKeyProvider(this);
}

std::optional<QString> SessionManager::currentHeader() const
{
    if (!m_session)
        return std::nullopt;
    return QStringLiteral("Bearer ") + m_session->token;
}

bool SessionManager::expiresSoon() const
{
    const qint64 left = m_session->tokenExpiresAt->microsecondsSinceEpoch()
                      - m_clock.currentTime().microsecondsSinceEpoch();
    return left <= std::chrono::duration_cast<std::chrono::microseconds>(kRefreshMargin).count();
}

QCoro::Task<std::optional<QString>> SessionManager::authHeaderValue()
{
    if (!m_session)
        co_return std::nullopt;
    if (m_session->authStrategy == u"jwt") {
        QPointer self(this);
        co_await refresh(false);
        if (!self)
            co_return std::nullopt;
    }
    co_return currentHeader();
}

QCoro::Task<RefreshOutcome> SessionManager::refresh(bool force)
{
    if (m_refreshing) {
        const OneShot<RefreshOutcome> running = *m_refreshing;
        co_return co_await running.wait();
    }
    if (!m_session || !m_session->refreshToken || !m_client)   // the endpoint lives in the client
        co_return RefreshOutcome::Skipped;
    if (!force && (!m_session->tokenExpiresAt || !expiresSoon()))
        co_return RefreshOutcome::Skipped;
    const OneShot<RefreshOutcome> shared;
    m_refreshing = shared;
    co_return co_await runRefresh(*m_session->refreshToken, shared);
}

QCoro::Task<RefreshOutcome> SessionManager::runRefresh(QString refreshToken, OneShot<RefreshOutcome> shared)
{
    QPointer self(this);
    const quint64 generation = m_generation;
    const std::optional<QString> header = currentHeader();   // what signing out below sends
    RefreshOutcome outcome = RefreshOutcome::FailedOther;
    std::optional<AuthSuccess> renewed;
    try {
        renewed = co_await m_refreshEndpoint->refreshAccessToken(refreshToken);
        outcome = RefreshOutcome::Success;
    } catch (const ServerException &exception) {
        if (isRefreshTokenRefusal(exception))
            outcome = RefreshOutcome::FailedUnauthorized;
    } catch (...) {
    }
    if (!self) {
        shared.set(RefreshOutcome::FailedOther);
        co_return RefreshOutcome::FailedOther;
    }
    if (m_generation != generation)
        outcome = RefreshOutcome::FailedOther;   // signed out or replaced meanwhile: neither adopt nor sign out
    if (outcome == RefreshOutcome::Success) {
        ++m_generation;
        m_session = std::move(renewed);
        emit sessionChanged();
    }

    // Settle first: a call waiting on this refresh must not also wait on the sign-out below,
    // and signing out must not ask for a header, which would wait on this very refresh.
    m_refreshing.reset();
    shared.set(outcome);
    if (outcome == RefreshOutcome::Success)
        co_await storeSession();
    else if (outcome == RefreshOutcome::FailedUnauthorized)
        co_await signOutWith(header, SessionEnd::Refused);
    co_return outcome;
}

QCoro::Task<> SessionManager::startSession(AuthSuccess session)
{
    ++m_generation;
    m_session = std::move(session);
    emit sessionChanged();
    co_await storeSession();
}

QCoro::Task<> SessionManager::storeSession()
{
    if (!m_session)
        co_return;
    try {
        co_await withinStoreLimit(m_store.write(m_session->toString()), "keep the session");
    } catch (const std::exception &error) {
        // The session still works for this run.
        qCWarning(lcSession) << "Session not kept:" << error.what();
    }
}

QCoro::Task<> SessionManager::signOut()
{
    co_await signOutWith(currentHeader(), SessionEnd::SignedOut);
}

QCoro::Task<> SessionManager::signOutWith(std::optional<QString> header, SessionEnd reason)
{
    // Forgotten before the server is told, so that nothing reuses a session on its way out.
    ++m_generation;
    const bool hadSession = m_session.has_value();
    m_session.reset();
    if (hadSession) {
        m_lastEnd = reason;
        emit sessionChanged();
    }
    QPointer self(this);
    try {
        co_await withinStoreLimit(m_store.remove(), "remove the session");
    } catch (const std::exception &error) {
        qCWarning(lcSession) << "Stored session not removed:" << error.what();
    }
    if (!self || !m_client || !header)
        co_return;
    try {
        co_await m_status->signOutDevice(CallAuth::fixed(header));
    } catch (const std::exception &error) {
        qCInfo(lcSession) << "Server sign-out failed; the session is forgotten here:" << error.what();
    }
}

QCoro::Task<> SessionManager::restore()
{
    QPointer self(this);
    const std::optional<QString> text = co_await withinStoreLimit(m_store.read(), "answer a read");
    if (!self || !text)
        co_return;
    std::optional<AuthSuccess> session;
    try {
        session = Protocol::standard().deserialize<AuthSuccess>(common::parseJson(text->toUtf8()));
    } catch (const std::exception &) {
        qCWarning(lcSession) << "The stored session could not be read; it is dropped";
    }
    if (!session) {
        co_await withinStoreLimit(m_store.remove(), "remove the session");
        co_return;
    }
    ++m_generation;
    m_session = std::move(session);
    emit sessionChanged();
}

QCoro::Task<> SessionManager::initialize(std::chrono::milliseconds limit)
{
    const OneShot<> done;
    const std::unique_ptr<ClockTimer> timer = m_clock.startTimer(limit, [done] { done.set(); });
    runInitialization(done);   // runs on by itself; start-up goes on at `limit` at the latest
    co_await done.wait();
}

QCoro::Task<> SessionManager::runInitialization(OneShot<> done)
{
    QPointer self(this);
    try {
        co_await restore();
    } catch (const std::exception &error) {
        // Not the server's fault: start-up goes on signed out, as it does without a keychain.
        qCWarning(lcSession) << "No session restored, going on signed out:" << error.what();
    }
    if (self && m_session) {
        const OneShot<> validated;
        const auto late = std::make_shared<bool>(false);
        const std::unique_ptr<ClockTimer> timer = m_clock.startTimer(kValidationLimit, [validated, late] {
            *late = true;
            validated.set();
        });
        validate(validated, late);
        co_await validated.wait();
    }
    done.set();
}

QCoro::Task<> SessionManager::validate(OneShot<> validated, std::shared_ptr<bool> late)
{
    QPointer self(this);
    try {
        const RefreshOutcome outcome = co_await refresh(true);
        if (self && !*late && outcome != RefreshOutcome::FailedUnauthorized && m_session && m_client) {
            const bool signedIn = co_await m_status->isSignedIn();
            // A verdict after the limit is dropped: start-up has gone on with the session.
            if (self && !*late && !signedIn && m_session)
                co_await signOutWith(currentHeader(), SessionEnd::Refused);
        }
    } catch (const std::exception &error) {
        qCInfo(lcSession) << "Session not validated:" << error.what();
    }
    validated.set();
}

} // namespace brevadine::protocol
