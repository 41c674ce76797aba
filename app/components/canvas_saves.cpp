// app/components/canvas_saves.cpp
#include "app/components/canvas_saves.h"

#include "app/components/thumbnail_service.h"
#include "app/local/swapped_ids.h"
#include "app/state/auto_save_delay.h"
#include "protocol/client/notice_text.h"

#include <QCoroFuture>
#include <QPromise>
#include <QtConcurrent>

namespace brevadine::app {

namespace {

// For writes nobody is left to tell about: offline they are queued, and a refused one leaves the
// author's last stored record.
template<typename Record>
QCoro::Task<> storeQuietly(typename CanvasSaves<Record>::Store store, ProviderContainer &container, Record record,
                           std::shared_ptr<QPromise<void>> landing = {})
{
    try {
        co_await store(container, std::move(record));
    } catch (const std::exception &) {
    }
    if (landing)
        landing->finish();
}

QCoro::Task<> awaitCanvasLandings(std::vector<QFuture<void>> landings)
{
    for (QFuture<void> &landing : landings)
        co_await landing;
}

} // namespace

template<typename Record>
CanvasSaves<Record>::CanvasSaves(ProviderContainer &container, QObject *owner, Record &record, Store store, Hooks hooks)
    : m_container(container), m_owner(owner), m_record(record), m_store(std::move(store)), m_hooks(std::move(hooks)), m_lastSaved(record.updatedAt)
{
    m_autoSave.setSingleShot(true);
    QObject::connect(&m_autoSave, &QTimer::timeout, owner, [this] {
        if (m_dirty)
            save(false);
    });
}

template<typename Record>
bool CanvasSaves<Record>::isShownItem(const protocol::Uuid &id) const
{
    if (id == m_record.id)
        return true;
    // An item made offline is the same under the id the server gave it, whichever of the two is known here.
    const SwappedIds swapped = m_container.read(swappedIdsProvider);
    return serverIdOf(swapped, id) == m_record.id || serverIdOf(swapped, m_record.id) == id;
}

template<typename Record>
void CanvasSaves<Record>::changed()
{
    m_onlySettled = false;
    if (!m_dirty) {
        m_dirty = true;
        m_hooks.showState();
    }
    restartAutoSave();
}

template<typename Record>
void CanvasSaves<Record>::settled()
{
    if (!m_dirty) {
        m_onlySettled = true;
        m_dirty = true;
        m_hooks.showState();
    }
    restartAutoSave();
}

template<typename Record>
void CanvasSaves<Record>::switchAutoSave(bool on)
{
    if (on == m_hooks.autoSaveOn())
        return;
    m_hooks.setAutoSave(on);
    if (on && m_dirty)
        restartAutoSave();
    m_hooks.showState();
}

template<typename Record>
void CanvasSaves<Record>::restartAutoSave()
{
    m_autoSave.stop();
    if (!m_hooks.autoSaveOn())
        return;
    m_autoSave.start(std::chrono::seconds(m_container.read(autoSaveDelayProvider)));
}

template<typename Record>
QCoro::Task<> CanvasSaves<Record>::save(bool showNotice)
{
    if (!m_hooks.surface())
        co_return;
    if (m_saving) {   // one save of a record at a time: the newest content follows this one
        m_saveAgain = true;
        co_return;
    }
    // Past every co_await only these locals are sure to live: the owner, and this with it, may be gone.
    const QPointer<QObject> self = m_owner;
    ProviderContainer *container = &m_container;
    const Store store = m_store;
    const std::shared_ptr<std::optional<Record>> afterClose = m_afterClose;
    const std::shared_ptr<QPromise<void>> landing = startLanding();
    bool notice = showNotice;
    for (;;) {
        m_saving = true;
        m_saveAgain = false;
        m_flushed.reset();   // what this save sends is newer than anything flushed before
        m_dirty = false;
        m_hooks.showState();
        // Another item may be taken while this one is out: what this save learns then is not the shown item's.
        const protocol::Uuid saved = m_record.id;
        try {
            // Built here, in a named local: g++ 12 mishandles a record handed out of a coroutine.
            Record record;
            if (m_hooks.snapshot) {
                std::function<QString()> write = m_hooks.snapshot();
                record = m_record;   // the time is in: sent as it is if the tab closes or takes another item meanwhile
                QFuture<QString> writing = QtConcurrent::run(std::move(write));
                QString text = co_await writing;
                // A close or another item meanwhile left its own newer record to follow this one.
                if (self && isShownItem(saved) && !*afterClose) {
                    m_record.content = text;
                    record = m_record;   // a name or thumbnail taken meanwhile goes too
                }
                record.content = std::move(text);
            } else {
                m_hooks.stamp();
                record = m_record;
            }
            const protocol::Timestamp written = *record.updatedAt;
            co_await store(*container, std::move(record));
            if (!self)
                break;
            if (isShownItem(saved)) {
                captureThumbnail(notice);
                m_lastSaved = written;
                if (notice)
                    m_hooks.showNotice(m_hooks.savedText);
            }
        } catch (const std::exception &) {
            if (!self)
                break;
            if (isShownItem(saved))
                m_dirty = true;
            m_hooks.showNotice(m_hooks.failedText + protocol::noticeText(std::current_exception()));
        }
        m_saving = false;
        if (!m_saveAgain || !m_dirty)
            break;
        notice = false;
    }
    // What a close or another item's arrival left behind goes now, after this save.
    while (*afterClose) {
        Record record = std::move(**afterClose);
        afterClose->reset();
        co_await storeQuietly<Record>(store, *container, std::move(record));
    }
    landing->finish();
    if (!self)
        co_return;
    m_saveAgain = false;
    m_hooks.showState();
}

template<typename Record>
void CanvasSaves<Record>::flush()
{
    m_autoSave.stop();
    if (!m_dirty || !m_hooks.surface())
        return;
    m_hooks.stamp();
    if (m_flushed == m_record.content)
        return;   // flushed already, at the close, and nothing changed since
    m_flushed = m_record.content;
    if (m_saving) {
        *m_afterClose = m_record;   // sent by the running save once it is done, so it stays the newest
        return;
    }
    storeQuietly<Record>(m_store, m_container, m_record, startLanding());
    captureThumbnail(true);
}

template<typename Record>
std::shared_ptr<QPromise<void>> CanvasSaves<Record>::startLanding()
{
    std::erase_if(m_landings, [](const QFuture<void> &landing) { return landing.isFinished(); });
    auto landing = std::make_shared<QPromise<void>>();
    landing->start();
    m_landings.push_back(landing->future());
    return landing;
}

template<typename Record>
QCoro::Task<> CanvasSaves<Record>::landed() const
{
    return awaitCanvasLandings(m_landings);
}

template<typename Record>
bool CanvasSaves<Record>::takeNewer(Record newer, const QString &shown)
{
    if (!isShownItem(newer.id)) {
        m_autoSave.stop();
        if (m_dirty) {
            // The item shown until now keeps what the author did to it.
            m_hooks.stamp();
            if (m_saving)
                *m_afterClose = m_record;   // sent after the save out, so that it stays the newest
            else
                storeQuietly<Record>(m_store, m_container, m_record, startLanding());
        }
        m_record = std::move(newer);
        m_lastSaved = m_record.updatedAt;
        // A save still out keeps its flag: a save of the new item follows it rather than overlapping it.
        m_dirty = false;
        return true;
    }
    // A fitting of the canvas's own gives way: the newer content is fitted in its turn.
    const bool unsaved = (m_dirty && !m_onlySettled) || m_saving;
    if (unsaved || newer.content.value_or(QString()) == shown) {
        if (!unsaved)
            m_record = std::move(newer);   // the same content: keep the newest name and times
        else
            m_record.id = newer.id;   // the author's work stays; its saves go to the id the server knows
        return false;
    }
    m_record = std::move(newer);
    m_lastSaved = m_record.updatedAt;
    m_dirty = false;
    m_onlySettled = false;
    m_autoSave.stop();
    return true;
}

template<typename Record>
void CanvasSaves<Record>::captureThumbnail(bool force)
{
    QWidget *surface = m_hooks.surface();
    if (!surface)
        return;
    const std::shared_ptr<ThumbnailService> service = m_container.read(thumbnailServiceProvider);
    if (!service)
        return;
    const QPointer<QObject> self = m_owner;
    const protocol::Uuid id = m_record.id;
    service->capture(id.toString(), surface, [this, self, id](const QString &path) {
        if (!self || m_record.id != id)
            return;
        m_record.thumbnailPath = path;
        // A thumbnail that did not save is made again after the next save.
        storeQuietly<Record>(m_store, m_container, m_record);
    }, force);
}

template class CanvasSaves<protocol::MindMap>;
template class CanvasSaves<protocol::ResearchBoard>;

} // namespace brevadine::app
