// app/notes/note_editor.cpp
#include "app/notes/note_editor.h"

#include "app/components/editor_providers.h"
#include "app/components/manuscript/rich_document_parser.h"
#include "app/components/serial_saves.h"
#include "app/components/thumbnail_service.h"
#include "app/local/write_queue.h"
#include "app/screens/startup_screens.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/state/action_support.h"
#include "app/state/auto_save_delay.h"
#include "app/state/live_reload.h"
#include "app/state/local_deletes.h"
#include "app/state/planning_items.h"
#include "app/state/tab_host.h"
#include "app/state/your_version_name.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/changed_elsewhere.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/document/stored_format.h"
#include "richtext/toolbar/config/toolbar_presets.h"
#include "richtext/toolbar/simple_toolbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Note;

namespace {

constexpr QRgb kUnsavedColor = 0xFFC9821B;

// The author's words of a save the server refused, as a new note beside the one that changed
// elsewhere: the other device's words stay in the note, these in the copy. A note deleted
// elsewhere gives its name to the new one, so the author finds the words where they were.
QCoro::Task<Note> keepAsCopy(ProviderContainer &container, const Note &refused, QString words, bool gone = false)
{
    QString name = refused.name;
    if (!gone) {
        QStringList taken;
        try {
            taken = co_await NoteActions::Item::storedNames(container, refused.projectId);
        } catch (...) {
            // Unread, the names are not known: the first name is still a copy, and it is made.
        }
        name = yourVersionName(refused.name, taken);
    }
    Note copy{.projectId = refused.projectId, .folderId = refused.folderId, .name = name, .content = std::move(words)};
    Note kept = co_await NoteActions::createNote(container, std::move(copy));
    // The tab reads the note anew from this list: it must hold the other device's version.
    const std::optional<protocol::Uuid> projectId = refused.projectId;
    (void)co_await futureOf(container, notesProvider(projectId));
    co_return kept;
}

// The version the server holds now, when it holds the words this device last stored: the queue
// stored them after the editor's basis was taken. Nothing when another device's words are there.
QCoro::Task<std::optional<protocol::Timestamp>> ownStoredVersion(ProviderContainer &container, Note record,
                                                                  std::optional<QString> ownWords)
{
    const protocol::RecordList<Note> notes = co_await serverClient(container).note.getNotesForProject(record.projectId);
    for (const Note &each : notes)
        if (each.id == record.id && each.content == ownWords)
            co_return NoteActions::versionOf(each);
    co_return std::nullopt;
}

// A save outlives its editor; only the editor's own saves report back, and only while it is there.
// Each write is based on the version the one before stored: the basis moves on with each answer.
// A refused one keeps the newest words of the page (or its own, the editor gone) as a copy, unless
// the newer version holds this device's own words (replayed from the queue): it is based on that.
QCoro::Task<> writeNote(ProviderContainer *container, Note record, std::shared_ptr<NoteBasis> basis,
                        std::function<std::optional<NotePageWords>()> page, std::function<void(NoteSave)> landed)
{
    NoteSave outcome;
    for (int attempt = 0; attempt < 2 && !outcome.ok; ++attempt) {
        outcome.refused = false;
        try {
            const QString basedOn = basis->version.toIsoString();
            const Note saved = co_await NoteActions::saveNote(*container, record, basedOn);   // writes its own line on a failure
            if (saved.updatedAt && *saved.updatedAt > basis->version)
                basis->version = *saved.updatedAt;
            // Offline the caller's record comes back and the version stays: once the queue has
            // stored these words, the list's newer copy holding them moves the version on.
            basis->content = record.content;
            outcome.ok = true;
        } catch (const protocol::ServerCallException &error) {
            outcome.refused = error.statusCode() == protocol::kChangedElsewhere;
            outcome.gone = error.statusCode() == protocol::ServerCallNotFound().statusCode();
        } catch (...) {
        }
        if (!outcome.refused)
            break;
        std::optional<protocol::Timestamp> own;
        try {
            own = co_await ownStoredVersion(*container, record, basis->content);
        } catch (...) {
        }
        if (!own || *own <= basis->version)
            break;
        basis->version = *own;
    }
    // The thumbnail's write (no `landed`) keeps nothing: the page's words go with its own saves.
    // Nor does the save of a note this device deleted: the author asked for it to go.
    if (!landed || container->read(localDeletesProvider)->contains(record.id))
        outcome.gone = false;
    if (outcome.refused || outcome.gone) {
        const std::optional<NotePageWords> shown = page ? page() : std::nullopt;
        QString words = shown ? shown->content : record.content.value_or(QString());
        try {
            const Note kept = co_await keepAsCopy(*container, record, std::move(words), outcome.gone);
            outcome.copyName = kept.name;
            outcome.kept = kept;
            outcome.keptEdits = shown ? shown->edits : 0;
        } catch (...) {
            outcome.refused = outcome.gone = false;   // nothing kept: the words stay on the page, unsaved
        }
    }
    if (landed)
        landed(outcome);
}

} // namespace

NoteEditor::NoteEditor(ProviderContainer &container, TabHost *workspace, Note note, QString tabId, QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_note(std::move(note)), m_tabId(std::move(tabId)),
      // Stored text that is no Delta opens as its plain words; the first save stores it as a Delta.
      m_controller(std::make_unique<richtext::RichController>(
          std::make_shared<richtext::Document>(parseRichDocument(m_note.content.value_or(QString()))), container.read(editorClipboardProvider))),
      m_saves(std::make_shared<SerialSaves>()), m_basis(std::make_shared<NoteBasis>(NoteBasis{NoteActions::versionOf(m_note), m_note.content}))
{
    setObjectName(QStringLiteral("noteEditor"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#noteEditor { background: #F7F7FC; }"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("noteHeader"));
    header->setFixedHeight(44);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#noteHeader { background: #F7F7FC; border-bottom: 1px solid #DDE1E7; }"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);
    auto *icon = new QLabel(header);
    icon->setPixmap(common::Icon("sticky_note_2", QColor::fromRgba(colors.softInk), 20).pixmap());
    row->addWidget(icon);
    m_name = new QLabel(header);
    m_name->setObjectName(QStringLiteral("noteName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(QColor::fromRgba(colors.inkBlack).name()));
    m_name->setMinimumWidth(40);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_name, 1);
    m_statusIcon = new QLabel(header);
    row->addWidget(m_statusIcon);
    m_statusRing = new ProgressRing(14, 2, QColor::fromRgba(colors.softInk), header);
    m_statusRing->hide();
    row->addWidget(m_statusRing);
    m_statusText = new QLabel(header);
    m_statusText->setObjectName(QStringLiteral("saveIndicator"));
    row->addWidget(m_statusText);
    column->addWidget(header);

    const richtext::ToolbarInk ink{QColor::fromRgba(colors.softInk), QColor::fromRgba(colors.inkBlack)};
    auto *toolbar = new richtext::RichSimpleToolbar(
        m_controller.get(), inkedToolbar(richtext::ToolbarPreset::PlanningNote, ink, QColor::fromRgba(0xFFF7F7FC)), this);
    column->addWidget(toolbar);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 0.1);"));
    column->addWidget(divider);

    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("notePage"));
    m_page->setAttribute(Qt::WA_StyledBackground);
    m_page->setStyleSheet(QStringLiteral("QWidget#notePage { background: #F7F7FC; }"));
    auto *pageColumn = new QVBoxLayout(m_page);
    pageColumn->setContentsMargins(32, 24, 32, 24);
    richtext::RichEditorConfig config;
    config.placeholder = tr("Start writing your note…");
    config.textCapitalization = richtext::TextCapitalization::Sentences;
    m_editor = new SpellCheckedRichEditor(container, *m_controller, config, nullptr, m_page);
    m_editor->setObjectName(QStringLiteral("noteText"));
    pageColumn->addWidget(m_editor);
    column->addWidget(m_page, 1);

    m_autoSave.setSingleShot(true);
    connect(&m_autoSave, &QTimer::timeout, this, [this] {
        if (m_dirty)
            save(false);   // after a save in flight, when one runs
    });
    // Changes of the words and their formats, as they are made: a close right after a key must
    // find the note dirty. A caret move is none.
    m_changes = m_controller->changes().listenInStep([this](const richtext::DocChange &) {
        ++m_edits;
        m_dirty = true;
        setStatus(SaveStatus::unsaved);
        triggerAutosave();
    });
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    setNote(m_note);
    setStatus(SaveStatus::saved);
    // "Saved" waits for the queue's replay: until then the words are on this device only.
    if (m_container.holds(writeQueueProvider))
        m_queueWatch = m_container.listen(writeQueueProvider, [this](const WriteQueueState *, const WriteQueueState &) {
            setStatus(m_status);
        });
}

NoteEditor::~NoteEditor()
{
    m_autoSave.stop();
    m_changes.cancel();
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
    // The workspace flushed before a close; anything else that ends the view keeps the words too.
    if (m_dirty && m_submitted != m_edits)
        save(false);
    delete m_editor;   // the views go before the controller they hold
    m_editor = nullptr;
    const QList<richtext::RichSimpleToolbar *> toolbars = findChildren<richtext::RichSimpleToolbar *>();
    qDeleteAll(toolbars);
}

void NoteEditor::setNote(const Note &note)
{
    const std::optional<QString> thumbnail = note.thumbnailPath ? note.thumbnailPath : m_note.thumbnailPath;
    m_note = note;   // the page's words are the editor's own
    // A newer version with the words this editor last stored (a rename, say) is one to build on:
    // a save based on it writes over no other device's words.
    const protocol::Timestamp version = NoteActions::versionOf(note);
    if (version > m_basis->version && note.content == m_basis->content)
        m_basis->version = version;
    m_note.thumbnailPath = thumbnail;
    m_name->setText(m_note.name);
}

bool NoteEditor::hasUnsavedChanges() const
{
    return m_dirty || m_saves->isBusy();
}

QCoro::Task<> NoteEditor::savesLanded()
{
    return SerialSaves::settled(m_saves);
}

QString NoteEditor::storedContent() const
{
    return QString::fromStdString(richtext::writeStoredDelta(m_controller->document().toDelta()));
}

std::function<std::optional<NotePageWords>()> NoteEditor::pageWords(QPointer<NoteEditor> self)
{
    return [self]() -> std::optional<NotePageWords> {
        if (!self)
            return std::nullopt;
        return NotePageWords{self->storedContent(), self->m_edits};
    };
}

void NoteEditor::triggerAutosave()
{
    m_autoSave.start(int(m_container.read(autoSaveDelayProvider)) * 1000);
}

void NoteEditor::flushPendingSaves()
{
    m_autoSave.stop();
    // The flush's write is one of the note's saves: it waits for one in flight.
    if (m_dirty && m_submitted != m_edits)
        save(true);
}

void NoteEditor::save(bool forceThumbnail)
{
    m_autoSave.stop();
    Note record = m_note;
    record.content = storedContent();   // the words of this moment
    const quint64 edits = m_edits;
    m_submitted = edits;
    m_dirty = false;
    setStatus(SaveStatus::saving);
    const QPointer<NoteEditor> self(this);
    std::function<void(NoteSave)> landed = [self, edits, forceThumbnail](const NoteSave &outcome) {
        if (self)
            self->onSaved(outcome, edits, forceThumbnail);
    };
    ProviderContainer *container = &m_container;
    const std::shared_ptr<NoteBasis> basis = m_basis;
    std::function<std::optional<NotePageWords>()> page = pageWords(self);
    m_saves->submit([container, record, basis, page, landed]() { return writeNote(container, record, basis, page, landed); });
}

void NoteEditor::onSaved(const NoteSave &outcome, quint64 edits, bool forceThumbnail)
{
    if (outcome.refused || outcome.gone) {
        onRefused(outcome);
        return;
    }
    if (!outcome.ok) {
        m_dirty = true;   // the next change, or the flush, tries again
        setStatus(SaveStatus::unsaved);
        return;
    }
    captureThumbnail(forceThumbnail);
    if (edits != m_edits)
        m_dirty = true;   // typed on meanwhile: the timer that typing started saves it
    if (m_dirty)
        setStatus(SaveStatus::unsaved);
    else if (edits == m_submitted)
        setStatus(SaveStatus::saved);   // else a later save still runs: "Saving…" stays
}

void NoteEditor::onRefused(const NoteSave &outcome)
{
    if (outcome.gone && outcome.kept) {
        // The deleted note is no more to write to: the page's next saves go to the new one.
        const QString name = m_note.name;
        m_note = *outcome.kept;
        *m_basis = NoteBasis{NoteActions::versionOf(m_note), m_note.content};
        liveReloadProvider.notifier(m_container).tell(m_tabId, tr("“%1” was deleted on another device. The words this device had "
                                                                  "are in the new note “%2”.").arg(name, outcome.copyName));
    }
    if (outcome.keptEdits != m_edits) {
        m_dirty = true;   // typed on while the copy was made: the next save keeps those words too
        setStatus(SaveStatus::unsaved);
        triggerAutosave();
        return;
    }
    // Every word on the page is in the copy: the tab now shows the other device's version.
    m_dirty = false;
    m_submitted = m_edits;
    if (outcome.gone) {
        setStatus(SaveStatus::saved);
        return;
    }
    LiveReloadNotifier &live = liveReloadProvider.notifier(m_container);
    const QString name = m_note.name;
    const QString tabId = m_tabId;
    live.reloadTab(tabId);   // ends this editor
    live.tell(tabId, tr("“%1” was replaced by the version saved on another device. The words this device had are in "
                        "the new note “%2” beside it.")
                         .arg(name, outcome.copyName));
}

void NoteEditor::captureThumbnail(bool force)
{
    const QPointer<NoteEditor> self(this);
    m_container.read(thumbnailServiceProvider)->capture(m_note.id.toString(), m_page, [self](QString path) {
        if (!self)
            return;
        // The second write carries the words on the page now, after any save still to land.
        self->m_note.thumbnailPath = path;
        Note record = self->m_note;
        record.content = self->storedContent();
        ProviderContainer *container = &self->m_container;
        const std::shared_ptr<NoteBasis> basis = self->m_basis;
        std::function<std::optional<NotePageWords>()> page = pageWords(self);
        self->m_saves->submit([container, record, basis, page]() { return writeNote(container, record, basis, page, {}); });
    }, force);
}

void NoteEditor::setStatus(SaveStatus status)
{
    if (m_status == status && !m_statusText->text().isEmpty() && m_statusText->text() == statusText())
        return;
    m_status = status;
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor soft = QColor::fromRgba(colors.softInk);
    const QColor colour = status == SaveStatus::unsaved ? QColor::fromRgba(kUnsavedColor) : soft;
    m_statusText->setText(statusText());
    m_statusText->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colour.name()));
    m_statusRing->setVisible(status == SaveStatus::saving);
    m_statusIcon->setVisible(status != SaveStatus::saving);
    if (status != SaveStatus::saving)
        m_statusIcon->setPixmap(common::Icon(status == SaveStatus::saved ? "check_circle" : "edit", colour, 14).pixmap());
}

bool NoteEditor::queuedHere() const
{
    if (!m_container.holds(writeQueueProvider))
        return false;
    const std::string id = m_note.id.toString().toStdString();
    return std::ranges::any_of(m_container.read(writeQueueProvider).pending,
                               [&id](const OperationEntry &entry) { return entry.payload.dump().find(id) != std::string::npos; });
}

QString NoteEditor::statusText() const
{
    switch (m_status) {
    case SaveStatus::saved: return queuedHere() ? tr("Saved on this device, not yet synced") : tr("Saved");
    case SaveStatus::unsaved: return tr("Unsaved changes");
    case SaveStatus::saving: return tr("Saving…");
    }
    return {};
}

} // namespace brevadine::app
