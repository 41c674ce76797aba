// app/screenplay/screenplay_saver.cpp
#include "app/screenplay/screenplay_saver.h"

#include "app/state/screenplay_actions.h"
#include "common/json_text.h"

#include <QCoroSignal>
#include <QCoroTask>

namespace brevadine::app {

using protocol::ScreenplayBlock;
using protocol::Uuid;

// Saves the edited script after a pause in the editing, with one save running at a time.
// schedule() marks the edits and restarts the delay; the timer, saveNow() and flush() lead to
// run(), which starts save() or notes that another round is wanted. save() turns the editor's
// document into stored blocks and sends them with the revision token of the last known stored
// state. Others follow the progress through statusChanged or wait on settled().
QString saveStatusLabel(SaveStatus status)
{
    switch (status) {
    case SaveStatus::saved:
        return QObject::tr("Saved");
    case SaveStatus::unsaved:
        return QObject::tr("Unsaved changes");
    case SaveStatus::saving:
        return QObject::tr("Saving…");
    case SaveStatus::failed:
        break;
    }
    return QObject::tr("Save failed");
}

QString textForm(SaveStatus status)
{
    // Indexed by the enum's integer value, so the names must keep the order of SaveStatus.
    static const char *const names[] = {"saved", "unsaved", "saving", "failed"};
    return QStringLiteral("_SaveStatus.") + QString::fromLatin1(names[int(status)]);
}

ScreenplaySaver::ScreenplaySaver(ProviderContainer &container, Uuid documentId) : m_container(container), m_documentId(documentId)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &ScreenplaySaver::run);
}

void ScreenplaySaver::setController(std::shared_ptr<screenplay::ScriptEditorController> controller)
{
    m_controller = std::move(controller);
}

void ScreenplaySaver::setBase(const std::optional<protocol::RecordList<ScreenplayBlock>> &blocks)
{
    // Without stored blocks there is no token, and the next save is sent with none.
    m_baseToken = blocks ? std::optional(ScreenplayActions::screenplayRevisionToken(*blocks)) : std::nullopt;
}

void ScreenplaySaver::setStatus(SaveStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged(status);
}

void ScreenplaySaver::schedule()
{
    m_dirty = true;
    setStatus(SaveStatus::unsaved);
    // Starting a running timer begins the delay anew, so steady typing puts the save off until a
    // pause.
    m_timer.start();
}

void ScreenplaySaver::saveNow()
{
    m_timer.stop();
    run();
}

void ScreenplaySaver::flush()
{
    // Also true after a failed save, which sets m_dirty again without starting the timer.
    if (m_timer.isActive() || m_dirty)
        saveNow();
}

void ScreenplaySaver::run()
{
    if (!m_controller)
        return;
    if (m_inFlight) {
        // However many requests come during a save, they lead to one further round, which takes
        // the document as it is by then.
        m_again = true;
        return;
    }
    save();
}

protocol::RecordList<ScreenplayBlock> ScreenplaySaver::storedBlocksOf(const screenplay::ScriptDocument &document)
{
    protocol::RecordList<ScreenplayBlock> blocks;
    qint64 order = 0;
    for (const screenplay::ScriptBlock &block : document.blocks) {
        ScreenplayBlock stored;
        stored.id = storedIdOf(block.id);
        stored.documentId = m_documentId;
        // Numbered from 0 by position, so moved or removed blocks leave no gaps.
        stored.sortOrder = order++;
        stored.elementType = screenplay::elementTypeName(block.type);
        stored.text = block.text;
        if (!block.metadata.isEmpty())
            stored.metadataJson = QString::fromStdString(common::writeJson(block.metadata.json()));
        stored.createdAt = protocol::Timestamp::now();
        blocks.push_back(std::move(stored));
    }
    return blocks;
}

// An id that is already a valid Uuid is kept. Any other gets a random one, remembered in
// m_givenIds until save() hands the pairs to the controller.
Uuid ScreenplaySaver::storedIdOf(const QString &blockId)
{
    if (Uuid::isValidText(blockId))
        return Uuid::parse(blockId);
    // Once given, the same id: review threads anchored to the block stay on it.
    const auto given = m_givenIds.constFind(blockId);
    return given != m_givenIds.cend() ? *given : m_givenIds.insert(blockId, Uuid::random()).value();
}

QCoro::Task<bool> ScreenplaySaver::settled()
{
    const std::shared_ptr<ScreenplaySaver> self = shared_from_this();
    // A status change may also be just the step to saving, so the condition is tested again after
    // each one.
    while (m_inFlight || m_timer.isActive())
        co_await qCoro(this, &ScreenplaySaver::statusChanged);
    co_return m_status != SaveStatus::failed && !m_dirty;
}

QCoro::Task<> ScreenplaySaver::save()
{
    // Held by the save itself: closing the tab does not end it.
    const std::shared_ptr<ScreenplaySaver> self = shared_from_this();
    m_inFlight = true;
    // Cleared before the document is read: an edit made while the save is under way sets it again
    // and is not taken for saved.
    m_dirty = false;
    setStatus(SaveStatus::saving);
    protocol::RecordList<ScreenplayBlock> blocks = storedBlocksOf(m_controller->document());
    if (!m_givenIds.isEmpty()) {
        // The blocks made in the editor are known by their stored ids from now on.
        QHash<QString, QString> renamed;
        for (auto it = m_givenIds.cbegin(); it != m_givenIds.cend(); ++it)
            renamed.insert(it.key(), it.value().toString());
        m_givenIds.clear();
        m_controller->adoptIds(renamed);
        emit idsAdopted(renamed);
    }
    const Uuid documentId = m_documentId;
    const std::optional<QString> profile = m_profile;
    const std::optional<QString> base = m_baseToken;
    bool ok = true;
    try {
        const protocol::ScreenplayDocument saved =
            co_await ScreenplayActions::saveBlocks(m_container, std::move(blocks), documentId, profile, base);
        // The next save builds on what this one stored, so it must carry the new token.
        setBase(saved.blocks);
        emit self->saved(saved);
    } catch (const std::exception &) {
        ok = false;   // the action wrote its own line; the edits go with the next save
    }
    // Cleared before any status is emitted below, because settled() wakes on that signal and tests
    // this flag.
    m_inFlight = false;
    if (!ok)
        m_dirty = true;
    if (m_again) {
        m_again = false;
        setStatus(ok ? SaveStatus::saved : SaveStatus::failed);
        run();
        co_return;
    }
    // A running timer means edits came in during the save, so the status tells of them and not of
    // the save just ended.
    if (m_timer.isActive())
        setStatus(SaveStatus::unsaved);
    else
        setStatus(ok ? SaveStatus::saved : SaveStatus::failed);
}

} // namespace brevadine::app

#include "moc_screenplay_saver.cpp"
