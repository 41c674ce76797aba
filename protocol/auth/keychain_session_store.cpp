// protocol/auth/keychain_session_store.cpp
#include "protocol/auth/keychain_session_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

namespace brevadine::protocol {
namespace {

QCoro::Task<> run(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);   // the tokens never land in a readable file
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

} // namespace

KeychainSessionStore::KeychainSessionStore(QString service, QString key)
    : m_service(std::move(service)), m_key(std::move(key))
{}

QCoro::Task<std::optional<QString>> KeychainSessionStore::read()
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(m_key);
    co_await run(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        throw SessionStoreError(QStringLiteral("Could not read the session from the keychain: ") + job.errorString());
    co_return job.textData();
}

QCoro::Task<> KeychainSessionStore::write(QString text)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(m_key);
    job.setTextData(text);
    co_await run(job);
    if (job.error() != QKeychain::NoError)
        throw SessionStoreError(QStringLiteral("Could not keep the session in the keychain: ") + job.errorString());
}

QCoro::Task<> KeychainSessionStore::remove()
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(m_key);
    co_await run(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        throw SessionStoreError(QStringLiteral("Could not remove the session from the keychain: ") + job.errorString());
}

} // namespace brevadine::protocol
