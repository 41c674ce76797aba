// server/server_log.cpp
#include "server/server_log.h"

#include <QDateTime>

#include <cstdio>

namespace brevadine::server {

namespace {

const char *levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

} // namespace

ServerLog::ServerLog(const QString &path, LogLevel level, bool toStderr) : m_level(level), m_toStderr(toStderr)
{
    if (path.isEmpty())
        return;
    m_file.setFileName(path);
    if (m_file.open(QIODevice::Append | QIODevice::Text))
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ServerLog::write(LogLevel level, const QString &text)
{
    if (level < m_level)
        return;
    const QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' '
        + levelName(level) + ' ' + text.toUtf8() + '\n';
    const std::lock_guard lock(m_writing);
    if (m_file.isOpen()) {
        m_file.write(line);
        m_file.flush();   // a test or a person reads the code while the server runs
    }
    if (m_toStderr)
        std::fputs(line.constData(), stderr);
}

} // namespace brevadine::server
