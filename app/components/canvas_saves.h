// app/components/canvas_saves.h: the saves of the record a canvas tab edits (a mind map, a research
// board): after the author's delay or only by hand, never two at once, a save asked for meanwhile
// following with the newest content, a failed save leaving the work dirty, the thumbnail after
// each save, and on close the last content sent after any save still running, so it stays newest.
// The content's text may be written on a worker; edits made meanwhile make the next save. Each
// save names the version of the item it was based on; one refused because another device saved
// the item since keeps the author's content as a new item beside it, and the tab then shows the
// other device's version.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

// The version of the item the shown content starts from, and the content that version holds;
// and the writes of this device's that go on it, numbered in the order they are sent. Content
// sent later is never older, so a refusal can tell this device's older content (to write over)
// from its newer (to leave) and from another device's (to keep apart).
struct CanvasBasis
{
    struct Write
    {
        quint64 order;
        std::optional<QString> content;
    };

    protocol::Timestamp version;
    std::optional<QString> content;
    quint64 contentOrder = 0;   // the write that stored `content`; 0 when it was read, not written here
    quint64 sent = 0;           // writes sent on this basis so far
    std::vector<Write> out;     // sent and not yet answered: one may have landed all the same
};

template<typename Record>
class CanvasSaves
{
public:
    // The record's save, refused online once the item changed since the version named.
    using Store = std::function<QCoro::Task<Record>(ProviderContainer &, Record, std::optional<QString> basedOn)>;
    struct Hooks
    {
        std::function<bool()> autoSaveOn;
        std::function<void(bool)> setAutoSave;   // the author's switch, kept in the preferences
        std::function<void()> stamp;          // puts the shown content and the time into the record
        // When set, a save puts only the time into the record here and answers a copy of the shown
        // content that writes its text, which the save runs on a worker: a large canvas's save then
        // never holds the window still. Closing still stamps here: it must not wait.
        std::function<std::function<QString()>()> snapshot;
        // The canvas's repaint boundary; null while no canvas shows the content (it could not be
        // read), and then nothing is saved: an empty record written over it would lose the author's.
        std::function<QWidget *()> surface;
        std::function<void()> showState;      // the header follows dirty, saving and the last save
        std::function<void(const QString &)> showNotice;
        // A save was refused: the record now holds the other device's version, and the author's
        // content is in the new item named here. The tab shows the record and says so.
        std::function<void(const QString &copyName)> replaced;
        QString savedText;                    // the notice of a save by hand
        QString failedText;                   // what a failed save's error follows
    };

    // record is the owner's member; it is touched only while owner lives.
    CanvasSaves(ProviderContainer &container, QObject *owner, Record &record, Store store, Hooks hooks);

    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] bool isAutoSavePending() const { return m_autoSave.isActive(); }
    [[nodiscard]] const std::optional<protocol::Timestamp> &lastSaved() const { return m_lastSaved; }

    void changed();            // the canvas changed the content
    // The canvas fitted the content to what it shows (measured sizes, frames around their
    // members): saved with the rest, but no work of the author's that a newer record must wait for.
    void settled();
    void switchAutoSave(bool on);
    QCoro::Task<> save(bool showNotice);
    // The tab closes, or its view ends: what is unsaved goes now, once, and leaves the tab clean
    // when it is stored, as a save does.
    void flush();
    // Done once every save started so far has landed; holds nothing of this, which may go meanwhile.
    [[nodiscard]] QCoro::Task<> landed() const;
    // A newer record of the item: another item is taken afresh, what the author did to the one
    // shown before stored first; the same one (also under the id the server gave an item made
    // offline) only while nothing of the author's is unsaved. True when the content is to be read
    // anew: another item, or this one with content other than `shown`.
    [[nodiscard]] bool takeNewer(Record newer, const QString &shown);
    // The shown item as this tab last knew it stored: the version its saves are based on and the
    // content that version holds. A rename is written on it, never on the tab's own stamp, so it
    // writes over no other device's newer content.
    [[nodiscard]] Record stored() const;

private:
    [[nodiscard]] bool isShownItem(const protocol::Uuid &id) const;   // by any id it had
    void restartAutoSave();    // after the author's delay, if auto-save is on
    // The server's record shown as the one stored: a basis of its own, nothing unsaved, no save due.
    void adopt(Record stored);
    void captureThumbnail(bool force);
    // A save under way from now on, which landed() waits for until it is finished.
    std::shared_ptr<QPromise<void>> startLanding();
    // The shown item's refused save: the author's newest content kept as a copy, then the other
    // device's version shown. False when no copy could be made: the content stays, unsaved.
    QCoro::Task<bool> keepRefused(Record sent, Record stored);
    // Called once the content a flush sent now is stored: the tab is clean unless the author
    // worked on since; a fitting of the canvas's since is then all that is unsaved.
    std::function<void()> cleanOnceFlushed();

    ProviderContainer &m_container;
    QPointer<QObject> m_owner;
    Record &m_record;
    Store m_store;
    Hooks m_hooks;
    bool m_dirty = false;
    bool m_onlySettled = false;   // what is unsaved is the canvas's own fitting, nothing the author did
    bool m_saving = false;
    bool m_saveAgain = false;   // a save was asked for while one ran: it follows with the newest content
    quint64 m_changes = 0;      // rises with each change the canvas reports
    quint64 m_fits = 0;         // rises with each fitting the canvas reports
    // The basis of the shown item, shared with its saves in flight; another item gets its own.
    std::shared_ptr<CanvasBasis> m_basis;
    // What a flush during a save leaves for that save to send once it is done, with its item's
    // basis; shared, since the save runs on after its owner is gone.
    struct Pending
    {
        Record record;
        std::shared_ptr<CanvasBasis> basis;
        std::function<void()> stored;   // told once the record is stored, when it is the tab's flush
    };
    std::shared_ptr<std::optional<Pending>> m_afterClose = std::make_shared<std::optional<Pending>>();
    std::optional<std::optional<QString>> m_flushed;   // the content the last flush sent, since the last save
    QTimer m_autoSave;
    std::optional<protocol::Timestamp> m_lastSaved;
    std::vector<QFuture<void>> m_landings;   // the saves out, finished ones dropped as new ones start
};

extern template class CanvasSaves<protocol::MindMap>;
extern template class CanvasSaves<protocol::ResearchBoard>;

} // namespace brevadine::app
