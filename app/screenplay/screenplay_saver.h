// app/screenplay/screenplay_saver.h: the saves of one screenplay document: the whole block list,
// 500 ms after the last edit or at once. One save is in flight at a time; a save asked for
// meanwhile runs after it with the blocks of that moment, so each one carries the token of the
// version the one before brought back. A running save outlives the view that asked for it.
#pragma once

#include "app/providers/providers.h"
#include "export/screenplay/script_editor_controller.h"
#include "protocol/records.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace brevadine::app {

enum class SaveStatus { saved, unsaved, saving, failed };
[[nodiscard]] QString saveStatusLabel(SaveStatus status);
[[nodiscard]] QString textForm(SaveStatus status);

class ScreenplaySaver : public QObject, public std::enable_shared_from_this<ScreenplaySaver>
{
    Q_OBJECT
public:
    static constexpr int kDelayMs = 500;

    ScreenplaySaver(ProviderContainer &container, protocol::Uuid documentId);

    // The controller every later save takes: the one on screen now.
    void setController(std::shared_ptr<screenplay::ScriptEditorController> controller);
    void setProfile(QString profile) { m_profile = std::move(profile); }
    // The blocks of the version the controller was made from; each save moves it on.
    void setBase(const std::optional<protocol::RecordList<protocol::ScreenplayBlock>> &blocks);
    // After an edit: restarts the delay.
    void schedule();
    // Now; a pending delay is dropped.
    void saveNow();
    // Saves at once what waits for the delay or did not reach the server; nothing otherwise.
    void flush();

    [[nodiscard]] SaveStatus status() const { return m_status; }
    [[nodiscard]] bool hasUnsavedChanges() const { return m_dirty || m_timer.isActive() || m_inFlight; }
    [[nodiscard]] bool isSaving() const { return m_inFlight; }
    // The stored blocks of the controller's document: a stored block under its own id, a block
    // made here under the UUID it is given once, which a save then hands to the controller.
    [[nodiscard]] protocol::RecordList<protocol::ScreenplayBlock> storedBlocksOf(const screenplay::ScriptDocument &document);
    // The stored id of one block of the controller's document, given now if it has none yet.
    [[nodiscard]] protocol::Uuid storedIdOf(const QString &blockId);
    // Waits until no save waits or runs; true when the last one reached the server (or the
    // offline queue) and nothing is left unsaved.
    QCoro::Task<bool> settled();

Q_SIGNALS:
    void statusChanged(SaveStatus status);
    void saved(const protocol::ScreenplayDocument &document);
    // At a save, the controller took these stored ids (old to new) for blocks made in the editor.
    void idsAdopted(const QHash<QString, QString> &renamed);

private:
    void setStatus(SaveStatus status);
    void run();
    QCoro::Task<> save();

    ProviderContainer &m_container;
    protocol::Uuid m_documentId;
    QString m_profile = QStringLiteral("screen");
    std::shared_ptr<screenplay::ScriptEditorController> m_controller;
    std::optional<QString> m_baseToken;
    QHash<QString, protocol::Uuid> m_givenIds;   // ids given since the last save, until the controller takes them
    QTimer m_timer;
    SaveStatus m_status = SaveStatus::saved;
    bool m_dirty = false;      // edits the server has not been sent
    bool m_inFlight = false;
    bool m_again = false;      // a save was asked for while one was in flight
};

} // namespace brevadine::app
