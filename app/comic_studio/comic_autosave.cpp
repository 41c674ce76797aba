// app/comic_studio/comic_autosave.cpp
#include "app/comic_studio/comic_autosave.h"

#include "app/state/visual_books.h"
#include "protocol/client/notice_text.h"

#include <QCoroSignal>

namespace brevadine::app {

using namespace protocol;

// Holds back layout saves and sends them one at a time. schedule() stores a snapshot and
// scheduleFrom() a function that makes one; both restart the timer, whose timeout runs flush() to
// settle the source, send the snapshot and record any error. m_pendingSerial grows whenever the
// pending work is replaced or dropped, which lets flush() notice changes made during a send. While
// m_conflict is set nothing new is sent, until resolveConflict() or discardConflict() clears it.
ComicSpreads copyComicSpreads(const ComicSpreads &spreads)
{
    // Records are values: one copy of the list copies every level; only missing lists are filled.
    ComicSpreads copy = spreads;
    for (ComicBookSpread &spread : copy) {
        if (!spread.pages)
            spread.pages = RecordList<ComicBookPage>();
        for (ComicBookPage &page : *spread.pages) {
            if (!page.panels)
                page.panels = RecordList<ComicPanel>();
            if (!page.elements)
                page.elements = RecordList<ComicElement>();
        }
    }
    return copy;
}

bool isComicSaveConflict(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined, so no error is answered first.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        if (isChangedElsewhere(e))
            return true;
    } catch (...) {
    }
    // Errors not recognised by type are matched by their text, in lower case so that capitals
    // don't matter.
    return noticeText(error).toLower().contains(QStringLiteral("changed elsewhere"));
}

ComicAutosave::ComicAutosave(Save onSave, std::chrono::milliseconds delay) : m_onSave(std::move(onSave))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, [this] { flush(); });
}

void ComicAutosave::schedule(ComicSnapshot snapshot)
{
    m_pending = std::move(snapshot);
    m_source = nullptr;
    ++m_pendingSerial;
    m_lastError = nullptr;
    m_timer.stop();
    // During a conflict the newest snapshot is still kept, but no timer runs to send it.
    if (!m_conflict)
        m_timer.start();
}

void ComicAutosave::scheduleFrom(Source source)
{
    m_source = std::move(source);
    ++m_pendingSerial;
    m_lastError = nullptr;
    m_timer.stop();
    if (!m_conflict)
        m_timer.start();
}

void ComicAutosave::settle()
{
    if (!m_source)
        return;
    m_pending = m_source();
    m_source = nullptr;
}

QCoro::Task<> ComicAutosave::flush()
{
    m_timer.stop();
    if (m_conflict || m_saving || !hasPending())
        co_return;
    settle();
    const std::shared_ptr<ComicAutosave> keep = shared_from_this();   // the studio may go while the server answers
    m_saving = true;
    const quint64 sentSerial = m_pendingSerial;
    // A copy is sent and m_pending stays, so after a failed save the next flush() can send it
    // again.
    ComicSnapshot sent = *m_pending;
    try {
        co_await m_onSave(std::move(sent));
        // If serial 4 was sent and a change made it 5 meanwhile, the newer work stays pending.
        if (m_pendingSerial == sentSerial)
            m_pending.reset();   // nothing newer came meanwhile
        m_lastError = nullptr;
    } catch (...) {
        m_lastError = std::current_exception();
    }
    // Cleared before the signal, so whoever wakes on saveEnded sees no save under way.
    m_saving = false;
    emit saveEnded();
}

void ComicAutosave::pauseForConflict(ComicSnapshot snapshot)
{
    m_timer.stop();
    m_pending = std::move(snapshot);
    m_source = nullptr;
    ++m_pendingSerial;
    m_conflict = true;
}

QCoro::Task<> ComicAutosave::resolveConflict(ComicSnapshot snapshot)
{
    const std::shared_ptr<ComicAutosave> keep = shared_from_this();
    m_pending = std::move(snapshot);
    m_source = nullptr;
    ++m_pendingSerial;
    m_conflict = false;
    m_lastError = nullptr;
    co_await flush();
}

void ComicAutosave::discardConflict()
{
    m_conflict = false;
    m_pending.reset();
    m_source = nullptr;
    ++m_pendingSerial;
    m_lastError = nullptr;
}

QCoro::Task<> ComicAutosave::idle()
{
    const std::shared_ptr<ComicAutosave> keep = shared_from_this();
    // Checked again after each signal, as another save may have started before this coroutine
    // resumes.
    while (m_saving)
        co_await qCoro(this, &ComicAutosave::saveEnded);
}

} // namespace brevadine::app

#include "moc_comic_autosave.cpp"
