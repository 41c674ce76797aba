// app/shell/marked_session_store.cpp
#include "app/shell/marked_session_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace brevadine::app {

MarkedSessionStore::MarkedSessionStore(std::unique_ptr<protocol::SessionStore> inner, QString markerPath)
    : m_inner(std::move(inner)), m_markerPath(std::move(markerPath))
{}

QCoro::Task<std::optional<QString>> MarkedSessionStore::read()
{
    std::optional<QString> text = co_await m_inner->read();
    mark(text.has_value());
    co_return text;
}

// The marker comes first and goes last: a marker without a session costs the next launch only
// the splash, a session without a marker a glimpse of the sign-in form.
QCoro::Task<> MarkedSessionStore::write(QString text)
{
    mark(true);
    co_await m_inner->write(std::move(text));
}

QCoro::Task<> MarkedSessionStore::remove()
{
    co_await m_inner->remove();
    mark(false);
}

bool MarkedSessionStore::mayHoldSession() const
{
    return QFileInfo::exists(m_markerPath);
}

void MarkedSessionStore::mark(bool kept) const
{
    if (!kept) {
        QFile::remove(m_markerPath);
        return;
    }
    if (QFileInfo::exists(m_markerPath))
        return;
    QDir().mkpath(QFileInfo(m_markerPath).path());
    QSaveFile marker(m_markerPath);   // never a half-made file, as everything the application writes
    if (marker.open(QIODevice::WriteOnly))
        marker.commit();
}

} // namespace brevadine::app
