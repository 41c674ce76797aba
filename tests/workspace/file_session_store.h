// tests/workspace/file_session_store.h: the session kept in a file, so that an application run in
// a child process and the runs in the test's own process share it, as the keychain would.
#pragma once

#include "protocol/auth/session_store.h"

#include <QFile>

namespace brevadine::app::testing {

class FileSessionStore final : public protocol::SessionStore
{
public:
    explicit FileSessionStore(QString path) : m_path(std::move(path)) {}
    QCoro::Task<std::optional<QString>> read() override
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            co_return std::nullopt;
        co_return QString::fromUtf8(file.readAll());
    }
    QCoro::Task<> write(QString text) override
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            throw protocol::SessionStoreError(QStringLiteral("cannot write ") + m_path);
        co_return;
    }
    QCoro::Task<> remove() override
    {
        QFile::remove(m_path);
        co_return;
    }

private:
    QString m_path;
};

} // namespace brevadine::app::testing
