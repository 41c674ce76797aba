// app/mind_map/mind_map_editor.cpp
#include "app/mind_map/mind_map_editor.h"

#include "app/components/canvas_tab_header.h"
#include "app/components/entity_link.h"
#include "app/components/thumbnail_service.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/entity_link_picker.h"
#include "app/dialogs/rename_dialogs.h"
#include "app/export/export_services.h"
#include "app/local/clock_provider.h"
#include "app/mind_map/mind_map_mermaid.h"
#include "app/mind_map/mind_map_widget.h"
#include "app/state/canvas_auto_save.h"
#include "app/state/planning_items.h"
#include "app/state/tab_host.h"
#include "app/theme/brevadine_colors.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QToolButton>
#include <QWidgetAction>

namespace brevadine::app {

namespace {

// Runs the editor tab of one mind map, between the stored record and the canvas widget. The
// record's text is parsed into m_loaded, which the canvas starts from; edits are reported to
// m_saves, and writeRecord puts the canvas's content back into m_record. m_canvas can be null, so
// most methods that use it test it first and either stop or fall back to m_loaded or the record.
// Exports, renaming and note creation are coroutines that can outlive the tab, so they check a
// QPointer to it after waiting and before touching members.
constexpr QRgb kMutedRed = 0xFFE57373;

// Written whole or not at all: a crash never leaves half an export.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in the target's place only on commit. If
    // opening fails or the write is short, commit is not reached and an existing file at the path
    // stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

QString errorOf(const std::exception_ptr &error)
{
    return protocol::noticeText(error);
}

} // namespace

// The callbacks capture this while the base is still being constructed, before this class's own
// members exist, so they must not be called until construction has got past the base. The surface
// callback returns null when there is no canvas.
MindMapEditor::MindMapEditor(ProviderContainer &container, TabHost *workspace, protocol::MindMap mindMap,
                             std::function<void()> onDeleted, QString tabId, QWidget *parent)
    : CanvasTabEditor(container, workspace, std::move(mindMap), std::move(onDeleted), std::move(tabId), &MindMapActions::saveMindMap,
                      {.setAutoSave = [this](bool on) { mindMapAutoSaveProvider.notifier(m_container).setEnabled(on); },
                       .stamp = [this] { writeRecord(); },
                       .surface = [this]() -> QWidget * { return m_canvas ? m_canvas->repaintBoundary() : nullptr; },
                       .savedText = tr("Mind map saved"),
                       .failedText = tr("Error saving mind map: ")},
                      parent)
{
    setObjectName(QStringLiteral("mindMapEditor"));
    buildHeader();
    // The callback ignores the values it is handed and calls showHeader, so the header has to be
    // built before this subscription.
    m_autoSaveWatch = m_container.listen(mindMapAutoSaveProvider, [this](const auto *, const bool &) { showHeader(); }, false);
    // Opened from this constructor's body, once the header exists: virtual calls made while a base
    // constructor runs do not reach the derived class.
    openView();
}

MindMapEditor::~MindMapEditor()
{
    // Done here because this class's members and overrides are already gone by the time a base
    // destructor runs.
    endView();
}

bool MindMapEditor::autoSaveOn() const
{
    return m_container.read(mindMapAutoSaveProvider);
}

void MindMapEditor::readRecordContent()
{
    // A record without content gives an empty map. If the text cannot be read, deserialize throws
    // before the assignment, so m_loaded keeps its earlier value. The palette matters only for
    // maps that still hold colour numbers.
    m_loaded = MindMapContent::deserialize(m_record.content.value_or(QString()), m_container.read(brevadineColorsProvider));
}

QString MindMapEditor::unreadableText() const
{
    return tr("This mind map could not be read, so it is neither shown nor saved: ");
}

QString MindMapEditor::replacedText() const
{
    return tr("“%1” was replaced by the version saved on another device. The map this device had is in the new "
              "mind map “%2” beside it.");
}

QWidget *MindMapEditor::makeCanvas()
{
    MindMapCallbacks callbacks;
    // The content passed in is ignored: this only reports that something changed, and writeRecord
    // fetches the content from the canvas when it runs.
    callbacks.onChanged = [this](const MindMapContent &) { m_saves.changed(); };
    callbacks.onPickEntityLink = [this]() { return showEntityLinkPicker(m_container, this); };
    callbacks.onOpenLinkedEntity = [this](const MindMapNode &node) { openLinkedEntity(node); };
    callbacks.onConvertBranchToNote = [this](QString title, QString richText) { return createOutlineNote(std::move(title), std::move(richText)); };
    callbacks.confirmDelete = [this](QString title, QString message) -> QCoro::Task<bool> {
        return ConfirmDeleteDialog::show(m_container, this, std::move(title), std::move(message));
    };
    m_canvas = new MindMapWidget(m_loaded, std::move(callbacks), m_container.read(brevadineColorsProvider), this);
    return m_canvas;
}

void MindMapEditor::buildHeader()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    m_header = new CanvasTabHeader(colors, QStringLiteral("mindMap"), this);
    // The returned task is dropped. A QCoro task starts at once and keeps running without its
    // handle, which is why the coroutines guard against the editor being destroyed.
    connect(m_header->renameButton(), &QToolButton::clicked, this, [this] { rename(); });
    auto *png = canvasHeaderButton(QStringLiteral("exportPngButton"), QStringLiteral("image"), tr("Export as image (.png)"), Qt::white, m_header);
    auto *mermaid = canvasHeaderButton(QStringLiteral("exportMermaidButton"), QStringLiteral("account_tree"), tr("Export as Mermaid (.mmd)"), Qt::white,
                                       m_header);
    auto *remove = canvasHeaderButton(QStringLiteral("deleteMindMapButton"), QStringLiteral("delete_outline"), tr("Delete mind map"),
                                      QColor::fromRgba(kMutedRed), m_header);
    connect(png, &QToolButton::clicked, this, [this] { exportPng(); });
    connect(mermaid, &QToolButton::clicked, this, [this] { exportMermaid(); });
    // The local button named remove hides the method of that name, so the call needs this->.
    connect(remove, &QToolButton::clicked, this, [this] { this->remove(); });
    for (QToolButton *button : {png, mermaid, remove})
        m_header->addTool(button);
    addSaveState();

    auto *help = canvasHeaderButton(QStringLiteral("mindMapHelpButton"), QStringLiteral("help_outline"), tr("Mind map help"), Qt::white, m_header);
    help->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(help);
    auto *tips = new QLabel(menu);
    tips->setObjectName(QStringLiteral("mindMapTips"));
    tips->setMaximumWidth(280);
    tips->setWordWrap(true);
    tips->setContentsMargins(12, 8, 12, 8);
    // Measured once, while the header is being built, so resizing the window afterwards does not
    // switch between the short and the long tips.
    const bool narrow = window() && window()->width() > 0 && isMobileScreen(window()->width());
    const QStringList lines = narrow ? QStringList{tr("Double tap to add or edit a node"), tr("Drag to move \u2022 tap to select")}
                                     : QStringList{tr("Double tap canvas to add node"), tr("Double-click a node to edit \u2022 Enter to save"),
                                                   tr("Right-click a node to select its branch"),
                                                   tr("Arrow keys nudge the selected node \u2022 Shift for larger steps"),
                                                   tr("Ctrl/Cmd+Z to undo \u2022 Ctrl/Cmd+F to find a node"),
                                                   tr("Link a node to a character, scene or note, or convert a branch to a Note")};
    // The lines are joined with newlines and escaped before the newlines become <br>; escaping
    // afterwards would show the tags as text. Passing both values to one arg call also keeps a %1
    // or %2 inside a translated tip from being replaced.
    tips->setText(QStringLiteral("<b>%1</b><br>%2").arg(tr("Mind map tips").toHtmlEscaped(), lines.join(u'\n').toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    auto *entry = new QWidgetAction(menu);
    // The action takes ownership of the label. Disabling it on the next line makes the tips plain
    // text to read, not an entry that can be chosen.
    entry->setDefaultWidget(tips);
    entry->setEnabled(false);
    menu->addAction(entry);
    help->setMenu(menu);
    m_header->addTool(help);
}

void MindMapEditor::writeRecord()
{
    // Without a canvas the last parsed content is written. Text and node count come from the same
    // content, so the count in the record cannot drift from the map stored beside it.
    const MindMapContent &content = m_canvas ? m_canvas->content() : m_loaded;
    m_record.content = content.serialize();
    m_record.nodeCount = qint64(content.nodes.size());
    m_record.updatedAt = m_container.read(clockProvider)->currentTime();
}

void MindMapEditor::setMindMap(protocol::MindMap mindMap)
{
    // Taken before the new record is handed over, so it describes what this tab holds now, unsaved
    // edits included. Without a canvas the record's own text is passed on unparsed, which also
    // works for text that cannot be read as a map.
    const QString shown = m_canvas ? m_canvas->content().serialize() : m_record.content.value_or(QString());
    takeRecord(std::move(mindMap), shown);
}

void MindMapEditor::takeContentInCanvas()
{
    // Needs an existing canvas, and m_loaded must already hold the new version, as
    // readRecordContent leaves it.
    m_canvas->takeContent(m_loaded);
}

QCoro::Task<> MindMapEditor::exportMermaid()
{
    if (!m_canvas)
        co_return;
    // Text and file name are fixed before the dialog opens, so edits made while it is up do not
    // reach the file.
    const QString text = mindMapMermaid(m_canvas->content(), m_record.name);
    const QString name = mindMapExportBaseName(m_record.name) + QStringLiteral(".mmd");
    QPointer self(this);
    const SaveFileAsker ask = m_container.read(saveFileAskerProvider);
    SaveFileQuestion question{tr("Export as Mermaid"), name, QStringLiteral("mmd")};
    const std::optional<QString> path = co_await ask(this, std::move(question));
    // The editor may have been closed while the dialog was open, and then no member may be
    // touched. A cancelled dialog gives no path and ends without a notice.
    if (!self || !path)
        co_return;
    try {
        writeFile(*path, text.toUtf8());
        showNotice(tr("Exported \"%1\" successfully.").arg(name));
    } catch (const std::exception &error) {
        // writeFile stores the error text as UTF-8, so it is read back the same way.
        showNotice(tr("Could not write the file: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> MindMapEditor::exportPng()
{
    if (!m_canvas)
        co_return;
    QPointer self(this);
    std::optional<QByteArray> picture;
    try {
        // The picture is taken before the file dialog, so it shows the map as it was when the
        // export began, not after a later edit.
        picture = co_await ThumbnailService::capturePng(m_canvas->repaintBoundary(), 2.0);
    } catch (const ThumbnailTooLargeError &) {
        // A canvas too large to capture is treated like a capture that returned nothing, and both
        // end in the same notice. Other exceptions are not caught here.
        picture.reset();
    }
    // This check comes before the notice and before m_record is read, because the capture may
    // finish after the tab is gone.
    if (!self)
        co_return;
    if (!picture) {
        showNotice(tr("Could not capture the canvas."));
        co_return;
    }
    const QString name = mindMapExportBaseName(m_record.name) + QStringLiteral(".png");
    const SaveFileAsker ask = m_container.read(saveFileAskerProvider);
    SaveFileQuestion question{tr("Export as PNG"), name, QStringLiteral("png")};
    const std::optional<QString> path = co_await ask(this, std::move(question));
    if (!self || !path)
        co_return;
    try {
        writeFile(*path, *picture);
        showNotice(tr("Exported \"%1\" successfully.").arg(name));
    } catch (const std::exception &error) {
        showNotice(tr("Could not write the file: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> MindMapEditor::createOutlineNote(QString title, QString richText)
{
    QPointer self(this);
    protocol::Note note;
    note.projectId = m_record.projectId;
    // Copied, not moved, because the title is needed again for the notice once the note exists.
    // Both strings are parameters by value, so they live in the coroutine's frame across the wait.
    note.name = title;
    note.content = richText;
    note.createdAt = m_container.read(clockProvider)->currentTime();
    try {
        const protocol::Note created = co_await NoteActions::createNote(m_container, std::move(note));
        // Closing the tab during the wait does not undo a note that was created; it only skips the
        // new tab and the notice.
        if (!self)
            co_return;
        // Without a workspace no tab opens, but the note still exists and the notice still
        // appears. The tab uses the id and name from the returned record, not from the request.
        if (m_workspace)
            m_workspace->openTab(WorkspaceTab(WorkspaceTabKind::note, created.id.toString(), created.name));
        showNotice(tr("Created note \"%1\"").arg(title));
    } catch (const std::exception &) {
        // The failure can also arrive after the editor is gone, so the guard is repeated here
        // before the notice.
        if (self)
            showNotice(tr("Error creating note: ") + errorOf(std::current_exception()));
    }
}

void MindMapEditor::openLinkedEntity(const MindMapNode &node)
{
    if (m_workspace)
        openEntityLink(*m_workspace, node.entityKind, node.entityId, node.entityTitle, node.worldNodeType);
}

QCoro::Task<> MindMapEditor::rename()
{
    QPointer self(this);
    // Written on the version this tab last stored, with that content: another device's newer
    // content is kept, and the tab's unsaved work follows in its own save.
    protocol::MindMap stored = m_saves.stored();
    const BrevadineDialog::Result renamed = co_await RenameMindMapDialog::show(m_container, this, stored);
    // A dialog closed without a result counts as not renamed. Only the name is copied from the
    // stored version; taking the whole record would replace content in m_record with the last
    // stored one.
    if (self && renamed.value_or(false)) {
        m_record.name = stored.name;
        showHeader();
    }
}

QCoro::Task<> MindMapEditor::remove()
{
    // Nothing is awaited here: the task from removeRecord is handed straight to the caller, and
    // the question carries the name the map has at the moment of the click.
    return removeRecord(tr("Delete Mind Map"), tr("Are you sure you want to delete \"%1\"? This cannot be undone.").arg(m_record.name),
                        &MindMapActions::deleteMindMap, tr("Error deleting mind map: "));
}

} // namespace brevadine::app

#include "moc_mind_map_editor.cpp"
