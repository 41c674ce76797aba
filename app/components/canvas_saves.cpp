// app/components/canvas_saves.cpp
#include "app/components/canvas_saves.h"

#include "app/components/thumbnail_service.h"
#include "app/local/swapped_ids.h"
#include "app/state/auto_save_delay.h"
#include "app/state/planning_items.h"
#include "app/state/your_version_name.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/changed_elsewhere.h"
#include "protocol/client/notice_text.h"

#include <QCoroFuture>
#include <QPromise>
#include <QtConcurrent>

namespace brevadine::app {

namespace {

std::shared_ptr<CanvasBasis> canvasBasisOf(const auto &record)
{
    return std::make_shared<CanvasBasis>(CanvasBasis{PlanningItemActions<std::decay_t<decltype(record)>>::versionOf(record), record.content});
}

// How a save on a basis ended: stored, or refused with the other device's record (when it is
// still there).
template<typename Record>
struct BasedWrite
{
    bool refused = false;
    std::optional<Record> stored;
};

// The basis after this device's write `order` stored `sent` as `saved`. Offline the caller's
// record comes back and the version stays: once the queue has stored this content, the list's
// newer copy holding it moves the version on. An answer older than the basis (two writes out, the
// later one answered first) leaves it alone: the newer write's content is the stored one.
template<typename Record>
void advanceBasis(CanvasBasis &basis, quint64 order, const Record &saved, const Record &sent)
{
    const bool answeredOnline = saved.updatedAt && saved.updatedAt != sent.updatedAt;
    if (answeredOnline && *saved.updatedAt < basis.version)
        return;
    if (answeredOnline)
        basis.version = *saved.updatedAt;
    basis.content = sent.content;
    basis.contentOrder = order;
}

// The newest write of this device's that carried `content`: one out, or the one the basis holds;
// none when no write here did, as when another device wrote it.
std::optional<quint64> ownWriteOf(const CanvasBasis &basis, const std::optional<QString> &content)
{
    std::optional<quint64> newest;
    if (basis.content == content)
        newest = basis.contentOrder;
    for (const CanvasBasis::Write &write : basis.out)
        if (write.content == content && (!newest || write.order > *newest))
            newest = write.order;
    return newest;
}

// A write counted out on its basis until it is answered, however it ends.
class OutOnBasis
{
public:
    OutOnBasis(std::shared_ptr<CanvasBasis> basis, const std::optional<QString> &content) : m_basis(std::move(basis))
    {
        m_order = ++m_basis->sent;
        m_basis->out.push_back(CanvasBasis::Write{m_order, content});
    }
    ~OutOnBasis()
    {
        std::erase_if(m_basis->out, [this](const CanvasBasis::Write &write) { return write.order == m_order; });
    }
    OutOnBasis(const OutOnBasis &) = delete;
    OutOnBasis &operator=(const OutOnBasis &) = delete;
    [[nodiscard]] quint64 order() const { return m_order; }

private:
    std::shared_ptr<CanvasBasis> m_basis;
    quint64 m_order = 0;
};

// Writes `record` on the version in `basis`, which moves on with each answer. Refused, the item
// is read as stored, and its content tells whose change came between. This very content: it is
// stored already (a thumbnail's write carried it). Content of a write of this device's sent after
// this one: that newer work stands, and this write gives way. The content this tab stored, or sent
// before this write: only this device's older work, a rename, a move or a thumbnail came between,
// any of which may land between two tries; the work is based on that version, takes the name and
// folder it has, and goes again. Only another device's content refuses it.
template<typename Record>
QCoro::Task<BasedWrite<Record>> writeOnBasis(typename CanvasSaves<Record>::Store store, ProviderContainer &container, Record record,
                                             std::shared_ptr<CanvasBasis> basis)
{
    // Each try is refused by one more write landed since the last read; this device's own are a
    // handful. Past this many the refusal is thrown: the work stays unsaved, and no copy is made.
    constexpr int kTries = 16;
    const OutOnBasis out(basis, record.content);
    for (int attempt = 1;; ++attempt) {
        // The version this write names; the basis may move on while it is out (the list read
        // anew after a rename made here), and a refusal is measured against what was sent.
        const protocol::Timestamp sentOn = basis->version;
        try {
            const std::optional<QString> basedOn = sentOn.toIsoString();
            Record saved;   // assigned, not initialized by the co_await: g++ 12 destroys one that threw
            saved = co_await store(container, record, basedOn);
            advanceBasis(*basis, out.order(), saved, record);
            BasedWrite<Record> written;   // a fresh outcome: a refusal before this try is not this one's
            co_return written;
        } catch (const protocol::ServerCallException &error) {
            if (error.statusCode() != protocol::kChangedElsewhere || attempt == kTries)
                throw;
        }
        std::optional<Record> stored;
        stored = co_await PlanningItemActions<Record>::readStored(container, record);
        const std::optional<quint64> own = stored ? ownWriteOf(*basis, stored->content) : std::nullopt;
        if (!stored || (stored->content != record.content && !own)) {
            BasedWrite<Record> refused;
            refused.refused = true;
            refused.stored = std::move(stored);
            co_return refused;
        }
        const protocol::Timestamp version = PlanningItemActions<Record>::versionOf(*stored);
        if (stored->content == record.content || *own > out.order()) {
            if (version > basis->version) {
                basis->version = version;
                basis->content = stored->content;
                basis->contentOrder = stored->content == record.content ? std::max(out.order(), own.value_or(0)) : *own;
            }
            BasedWrite<Record> written;
            co_return written;
        }
        basis->version = std::max(basis->version, version);
        // The tab writes only its content: a rename or move landed meanwhile stays.
        record.name = stored->name;
        record.folderId = stored->folderId;
    }
}

// The author's content of a refused save, as a new item beside the one that changed elsewhere.
template<typename Record>
QCoro::Task<Record> keepCanvasCopy(ProviderContainer &container, Record refused)
{
    Record copy = refused;
    QStringList taken;
    try {
        taken = co_await PlanningItemActions<Record>::storedNames(container, refused.projectId);
    } catch (...) {
        // Unread, the names are not known: the first name is still a copy, and it is made.
    }
    copy.name = yourVersionName(refused.name, taken);
    copy.thumbnailPath.reset();
    copy.updatedAt.reset();
    Record kept = co_await PlanningItemActions<Record>::create(container, std::move(copy));
    co_return kept;
}

// For writes nobody is left to tell about: offline they are queued, and a refused one keeps the
// author's content as a copy, unless it only carries a thumbnail.
// `kept`, when given, hears of a copy made, with the other device's record; `stored` of the
// record stored as it was sent, before the landing is done.
template<typename Record>
QCoro::Task<> storeQuietly(typename CanvasSaves<Record>::Store store, ProviderContainer &container, Record record,
                           std::shared_ptr<CanvasBasis> basis, bool keepRefused, std::shared_ptr<QPromise<void>> landing = {},
                           std::function<void(const Record &, const QString &)> kept = {}, std::function<void()> stored = {})
{
    try {
        const BasedWrite<Record> outcome = co_await writeOnBasis<Record>(store, container, record, basis);
        if (!outcome.refused && stored)
            stored();
        if (outcome.refused && keepRefused) {
            const Record copy = co_await keepCanvasCopy<Record>(container, record);
            if (kept && outcome.stored)
                kept(*outcome.stored, copy.name);
        }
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
    : m_container(container), m_owner(owner), m_record(record), m_store(std::move(store)), m_hooks(std::move(hooks)),
      m_basis(canvasBasisOf(record)), m_lastSaved(record.updatedAt)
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
    ++m_changes;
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
    ++m_fits;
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
    const std::shared_ptr<std::optional<Pending>> afterClose = m_afterClose;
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
        const std::shared_ptr<CanvasBasis> basis = m_basis;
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
            const Record sent = record;
            BasedWrite<Record> outcome = co_await writeOnBasis<Record>(store, *container, std::move(record), basis);
            if (outcome.refused) {
                // The shown item's newest content goes into the copy; another item's, or the
                // content of a tab gone meanwhile, as it was sent.
                if (!self || !isShownItem(saved) || !outcome.stored) {
                    (void)co_await keepCanvasCopy<Record>(*container, sent);
                    if (!self)
                        break;
                } else if (!co_await keepRefused(sent, std::move(*outcome.stored))) {
                    if (!self)
                        break;
                    m_dirty = true;
                    m_hooks.showNotice(m_hooks.failedText
                                       + QObject::tr("it was changed on another device, and no copy of this version could be made"));
                }
                if (!self)
                    break;
                m_saving = false;
                break;
            }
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
        Pending pending = std::move(**afterClose);
        afterClose->reset();
        QCoro::Task<> sending = storeQuietly<Record>(store, *container, std::move(pending.record), std::move(pending.basis), true,
                                                     nullptr, nullptr, std::move(pending.stored));
        co_await std::move(sending);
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
        *m_afterClose = Pending{m_record, m_basis, cleanOnceFlushed()};   // sent by the running save once it is done, so it stays the newest
        return;
    }
    // A flush while the tab stays (not a close) shows the other device's version once the copy
    // is made, unless the author worked on meanwhile.
    const QPointer<QObject> self = m_owner;
    const protocol::Uuid id = m_record.id;
    const quint64 changes = m_changes;
    std::function<void(const Record &, const QString &)> kept = [this, self, id, changes](const Record &stored, const QString &copyName) {
        if (!self || m_changes != changes || m_saving || m_record.id != id)
            return;
        adopt(stored);
        m_hooks.replaced(copyName);
    };
    storeQuietly<Record>(m_store, m_container, m_record, m_basis, true, startLanding(), std::move(kept), cleanOnceFlushed());
    captureThumbnail(true);
}

template<typename Record>
std::function<void()> CanvasSaves<Record>::cleanOnceFlushed()
{
    const QPointer<QObject> self = m_owner;
    const protocol::Uuid id = m_record.id;
    const quint64 changes = m_changes;
    const quint64 fits = m_fits;
    const std::optional<protocol::Timestamp> written = m_record.updatedAt;
    return [this, self, id, changes, fits, written] {
        if (!self || !isShownItem(id))
            return;
        if (written && (!m_lastSaved || *written > *m_lastSaved))
            m_lastSaved = written;
        // Left dirty, the tab would keep this content over another device's newer version, and
        // its next save would copy it a second time.
        if (m_dirty && !m_saving && m_changes == changes) {
            if (m_fits != fits)
                m_onlySettled = true;
            else
                m_dirty = false;
        }
        m_hooks.showState();
    };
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
                *m_afterClose = Pending{m_record, m_basis};   // sent after the save out, so that it stays the newest
            else
                storeQuietly<Record>(m_store, m_container, m_record, m_basis, true, startLanding());
        }
        m_record = std::move(newer);
        m_basis = canvasBasisOf(m_record);
        m_lastSaved = m_record.updatedAt;
        // A save still out keeps its flag: a save of the new item follows it rather than overlapping it.
        m_dirty = false;
        return true;
    }
    // A fitting of the canvas's own gives way: the newer content is fitted in its turn.
    const bool unsaved = (m_dirty && !m_onlySettled) || m_saving;
    // A newer version with the content this tab last stored (a rename, say) is one to build on:
    // a save based on it writes over no other device's work.
    const protocol::Timestamp version = PlanningItemActions<Record>::versionOf(newer);
    if (version > m_basis->version && newer.content == m_basis->content)
        m_basis->version = version;
    if (unsaved || newer.content.value_or(QString()) == shown) {
        if (!unsaved) {
            m_record = std::move(newer);   // the same content: keep the newest name and times
            return false;
        }
        m_record.id = newer.id;   // the author's work stays; its saves go to the id the server knows
        // A rename or a move built on what this tab stored is taken too: the next save would
        // otherwise write the old name or folder back.
        if (version == m_basis->version) {
            m_record.name = newer.name;
            m_record.folderId = newer.folderId;
        }
        return false;
    }
    adopt(std::move(newer));
    return true;
}

template<typename Record>
void CanvasSaves<Record>::adopt(Record stored)
{
    m_record = std::move(stored);
    m_basis = canvasBasisOf(m_record);
    m_lastSaved = m_record.updatedAt;
    m_dirty = false;
    m_onlySettled = false;
    m_flushed.reset();   // nothing of this record was flushed yet
    m_autoSave.stop();
}

template<typename Record>
Record CanvasSaves<Record>::stored() const
{
    Record stored = m_record;
    stored.content = m_basis->content;
    stored.updatedAt = m_basis->version;
    return stored;
}

template<typename Record>
QCoro::Task<bool> CanvasSaves<Record>::keepRefused(Record sent, Record stored)
{
    const QPointer<QObject> self = m_owner;
    ProviderContainer *container = &m_container;
    m_hooks.stamp();   // every change made since the save was sent goes into the copy too
    Record mine = m_record;
    mine.updatedAt = sent.updatedAt;
    Record kept;
    try {
        kept = co_await keepCanvasCopy<Record>(*container, mine);
    } catch (const std::exception &) {
        co_return false;
    }
    // Changes made while the copy was made follow it there, so nothing of them stays behind.
    while (self && m_dirty) {
        m_dirty = false;
        m_hooks.stamp();
        kept.content = m_record.content;
        Record update = kept;
        try {
            kept = co_await m_store(*container, std::move(update), std::nullopt);
        } catch (const std::exception &) {
            if (self)
                m_dirty = true;
            co_return false;
        }
    }
    if (!self)
        co_return true;
    adopt(std::move(stored));
    m_saving = false;
    m_hooks.replaced(kept.name);
    co_return true;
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
        // A thumbnail that did not save is made again after the next save; one refused carries
        // nothing of the author's that the stored version lacks.
        storeQuietly<Record>(m_store, m_container, m_record, m_basis, false);
    }, force);
}

template class CanvasSaves<protocol::MindMap>;
template class CanvasSaves<protocol::ResearchBoard>;

} // namespace brevadine::app
