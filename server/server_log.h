// server/server_log.h: the server's log: one line per event in DIR/server.log (readable by its
// owner only: it carries the verification codes, since no mail is sent) and on stderr.
#pragma once

#include "server/server_options.h"

#include <QFile>
#include <QString>

#include <mutex>

namespace brevadine::server {

class ServerLog
{
public:
    // An empty path logs to stderr only.
    ServerLog(const QString &path, LogLevel level, bool toStderr = true);

    void debug(const QString &text) { write(LogLevel::Debug, text); }
    void info(const QString &text) { write(LogLevel::Info, text); }
    void warning(const QString &text) { write(LogLevel::Warning, text); }
    void error(const QString &text) { write(LogLevel::Error, text); }
    // Whether lines of the level are written: a line made for every call is made only then.
    [[nodiscard]] bool writes(LogLevel level) const { return level >= m_level; }

    [[nodiscard]] QString path() const { return m_file.fileName(); }

private:
    void write(LogLevel level, const QString &text);

    std::mutex m_writing;   // calls on the reader threads log too
    QFile m_file;
    LogLevel m_level;
    bool m_toStderr;
};

} // namespace brevadine::server
