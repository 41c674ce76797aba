// protocol/auth/keychain_entry.cpp
#include "protocol/auth/keychain_entry.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

namespace brevadine::protocol {
namespace {

QCoro::Task<> run(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);   // never a readable file
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

KeychainAnswer answerOf(const QKeychain::Job &job)
{
    KeychainAnswer answer;
    if (job.error() != QKeychain::NoError)
        answer.failure = job.errorString();
    return answer;
}

} // namespace

QCoro::Task<KeychainAnswer> KeychainEntry::read() const
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(m_key);
    co_await run(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return KeychainAnswer();
    KeychainAnswer answer = answerOf(job);
    if (!answer.failure)
        answer.text = job.textData();
    co_return answer;
}

QCoro::Task<KeychainAnswer> KeychainEntry::write(QString text) const
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(m_key);
    job.setTextData(text);
    co_await run(job);
    co_return answerOf(job);
}

QCoro::Task<KeychainAnswer> KeychainEntry::remove() const
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(m_key);
    co_await run(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return KeychainAnswer();
    co_return answerOf(job);
}

} // namespace brevadine::protocol
