// app/screenplay/screenplay_workspace.cpp
#include "app/screenplay/screenplay_workspace.h"

#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/edit_episode_dialog.h"
#include "app/screenplay/screenplay_beat_board.h"
#include "app/screenplay/screenplay_export_dialog.h"
#include "app/screenplay/screenplay_imports.h"
#include "app/screenplay/screenplay_preferences.h"
#include "app/screenplay/screenplay_review_panel.h"
#include "app/screenplay/screenplay_right_toolbar.h"
#include "app/screenplay/screenplay_statistics.h"
#include "app/screenplay/screenplay_title_page_dialog.h"
#include "app/screenplay/script_editor.h"
#include "app/screenplay/script_inspector.h"
#include "app/screenplay/season_board.h"
#include "app/screenplay/series_bible_panel.h"
#include "app/state/screenplay_actions.h"
#include "app/state/screenplay_state.h"
#include "app/state/tab_host.h"
#include "app/theme/appearance_state.h"
#include "app/screenplay/screenplay_inks.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/ui_scale.h"
#include "export/screenplay/stored_script.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTimer>

namespace brevadine::app {

using protocol::ScreenplayDocument;

// Shows one screenplay document as an editable script beside a rail of panels. The document watch
// delivers the stored record, from which controllerFor() makes the controller that holds the
// script being edited; showEditor() then builds the editor and rail, or hands them new inputs.
// Edits go to the controller first and then to the saver, whose signals bring back the status, the
// stored record and new block ids. m_stored is the last known stored version and m_controller the
// live one, and the panels are fed from one or both. The coroutines can outlast the view, so they
// check a QPointer after a wait.
ScreenplayWorkspace::ScreenplayWorkspace(ProviderContainer &container, TabHost *workspace, QString tabId,
                                         protocol::Uuid documentId, QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_tabId(std::move(tabId)), m_documentId(documentId),
      m_saver(std::make_shared<ScreenplaySaver>(container, documentId))
{
    setObjectName(QStringLiteral("screenplayWorkspace"));
    // The script and its panels on the palette's writing surface.
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    // Set on the workspace, so child widgets without colours of their own inherit it.
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor::fromRgba(colors.editorBackground));
    look.setColor(QPalette::Base, QColor::fromRgba(colors.surface2));
    look.setColor(QPalette::Button, QColor::fromRgba(colors.surface3));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        look.setColor(role, QColor(0xE6, 0xE7, 0xF0));
    setPalette(look);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_stack = new QStackedLayout;
    row->addLayout(m_stack, 1);
    // The first keystroke after a save changes the state: only its label follows at once.
    connect(m_saver.get(), &ScreenplaySaver::statusChanged, this, [this](SaveStatus status) {
        if (m_documentPanel)
            m_documentPanel->setSaveStatusLabel(saveStatusLabel(status));
    });
    // The record that comes back replaces m_stored. The script on screen is already this far or
    // further, so just the panels that read the stored version are refreshed.
    connect(m_saver.get(), &ScreenplaySaver::saved, this, [this](const ScreenplayDocument &document) {
        m_stored = document;
        refreshStoredPanels();
    });
    // The controller has taken stored ids for blocks made in the editor; the editor has to follow,
    // or it would go on using ids the controller no longer knows.
    connect(m_saver.get(), &ScreenplaySaver::idsAdopted, this, [this](const QHash<QString, QString> &renamed) {
        if (m_editor)
            m_editor->renameBlocks(renamed);
    });
    m_loading = new QProgressBar(this);
    // A range of 0 to 0 makes Qt show a busy indicator instead of a percentage.
    static_cast<QProgressBar *>(m_loading)->setRange(0, 0);
    m_loading->setMaximumWidth(160);
    m_stack->addWidget(m_loading);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("screenplayWorkspaceError"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(24, 24, 24, 24);
    QFont large = m_message->font();
    large.setPointSizeF(large.pointSizeF() * 1.15);
    m_message->setFont(large);
    m_stack->addWidget(m_message);

    // Paired with the call in the destructor, under the same tab id.
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    // Before a script is loaded showEditor() returns at once, so the new value is just kept and
    // the first editor is made with it.
    m_labelsWatch = container.listen(
        showScreenplayElementLabelsProvider,
        [this](const auto *, const bool &shown) {
            if (shown == m_labels)
                return;
            m_labels = shown;
            showEditor();
        },
        true);
    // Set up after the stack and its loading and message pages, since onDocument() switches
    // between them.
    m_documentWatch = container.listen(
        screenplayDocumentProvider(std::optional(documentId)),
        [this](const auto *, const AsyncValue<std::optional<ScreenplayDocument>> &value) { onDocument(value); }, true);
    // A scale chosen in the settings reaches a script that is open.
    m_scaleWatch = container.listen(uiScaleProvider, [this](const auto *, const UiScale &scale) {
        if (m_toolbar)
            m_toolbar->setScale(uiScaleFactor(scale));
    });
}

// The window is known for sure once the view is shown, so the filter and the mobile layout are set
// here. The mobile layout goes by the window's width, while the toolbar's room in resizeEvent()
// goes by the workspace's own.
void ScreenplayWorkspace::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    window()->installEventFilter(this);   // once: Qt keeps one entry per object
    if (m_toolbar)
        m_toolbar->setMobile(isMobileScreen(window()->width()));
}

void ScreenplayWorkspace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_toolbar)
        m_toolbar->setRoom(width());
}

bool ScreenplayWorkspace::eventFilter(QObject *watched, QEvent *event)
{
    // If the view was moved to another window, the filter may still sit on the former one;
    // comparing with window() ignores that one's resizes. The event is not consumed, so the window
    // handles it as usual.
    if (watched == window() && event->type() == QEvent::Resize && m_toolbar)
        m_toolbar->setMobile(isMobileScreen(window()->width()));
    return QWidget::eventFilter(watched, event);
}

ScreenplayWorkspace::~ScreenplayWorkspace()
{
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
    // What waits for the delay is saved, not dropped; the save runs on after the view, which
    // no longer follows it: its parents are going, and a rebuild would make widgets among them.
    m_saver->disconnect(this);
    setFocusProxy(nullptr);
    // Comes after the disconnect: a save started here changes the status, and that signal would
    // otherwise reach this half-destroyed view.
    m_saver->flush();
}

// The label keeps its last text when another page comes to the front, so the text counts just
// while the label is the current page.
QString ScreenplayWorkspace::message() const
{
    return m_stack->currentWidget() == m_message ? m_message->text() : QString();
}

// The colour is read at each paint, not kept from the constructor, so a repaint uses the current
// one.
void ScreenplayWorkspace::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(m_container.read(brevadineColorsProvider).editorBackground));
}

void ScreenplayWorkspace::showMessage(const QString &text)
{
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

// Tells three cases apart: a null pointer means no value yet or a failed read, a pointer to an
// empty optional means the read worked but found no document, and otherwise there is a document to
// show.
void ScreenplayWorkspace::onDocument(const AsyncValue<std::optional<ScreenplayDocument>> &value)
{
    const std::optional<ScreenplayDocument> *document = value.valueOrNull();
    if (!document) {
        // An error takes the screen just when there is no script to show; with a controller at
        // hand, the user keeps editing.
        if (value.hasError() && !m_controller)
            showMessage(protocol::noticeText(value.errorPtr()));
        else if (!m_controller)
            m_stack->setCurrentWidget(m_loading);
        return;   // while it is read again the script at hand stays
    }
    if (!*document) {
        showMessage(tr("This screenplay document no longer exists."));
        return;
    }
    // Set before the watches below, because onSeasons() may look for the episode through m_stored.
    m_stored = **document;
    try {
        controllerFor(**document);
    } catch (const screenplay::StoredScriptError &error) {
        showMessage(QString::fromUtf8(error.what()));
        return;
    }
    // Both return at once when the project is the same, so a repeated delivery of the document
    // does not restart them.
    watchBible((*document)->projectId);
    watchSeries((*document)->projectId);
    showEditor();
}

// A text that changes when the stored version does: the update time and 12 blocks give
// "<time>:12". Without a time the document's id stands in. A missing block list gives "null",
// which differs from the "0" of an empty one.
QString ScreenplayWorkspace::reloadKey(const ScreenplayDocument &document)
{
    const QString when = document.updatedAt ? document.updatedAt->toIsoString() : document.id.toString();
    return when + u':' + (document.blocks ? QString::number(document.blocks->size()) : QStringLiteral("null"));
}

screenplay::ScriptDocument ScreenplayWorkspace::fromDocument(const ScreenplayDocument &document)
{
    return screenplay::scriptFromStored(document);
}

// Makes a new controller when the stored version differs from the one the present controller was
// made from. The profile is handed over on every call, even when the controller stays. When
// unsaved edits hold a new version back, m_controllerKey keeps its old value, so the next delivery
// is compared afresh.
void ScreenplayWorkspace::controllerFor(const ScreenplayDocument &document)
{
    const QString key = reloadKey(document);
    m_saver->setProfile(document.profile);
    if (m_controller && key == m_controllerKey)
        return;
    // A controller holding edits the server has not had stays: a live update never takes them.
    if (m_controller && m_saver->hasUnsavedChanges())
        return;
    // The script is converted before anything is assigned. If that throws, the old controller, its
    // key and the saver's base stay as they were and still belong together.
    m_controller = std::make_shared<screenplay::ScriptEditorController>(fromDocument(document));
    m_controllerKey = key;
    // The saver needs both: the controller to save from, and the stored blocks that controller
    // started from as the base of the next save.
    m_saver->setController(m_controller);
    m_saver->setBase(document.blocks);
}

// Follows the bible entries of one project. They feed the bible panel whole, and the names of
// characters and locations go to the editor as suggestions. While there is no value, all three
// lists are empty.
void ScreenplayWorkspace::watchBible(const protocol::Uuid &projectId)
{
    if (m_bibleProject == projectId)
        return;
    m_bibleProject = projectId;
    m_bibleWatch = m_container.listen(
        screenplayBibleEntriesProvider(std::optional(projectId)),
        [this](const auto *, const AsyncValue<protocol::RecordList<protocol::ScreenplayBibleEntry>> &value) {
            QStringList characters;
            QStringList locations;
            // Kept in a member as well, because makePanel() fills a bible panel opened later from
            // it.
            m_bibleEntries = value.valueOrNull() ? *value.valueOrNull() : protocol::RecordList<protocol::ScreenplayBibleEntry>();
            if (m_biblePanel)
                m_biblePanel->setEntries(m_bibleEntries);
            if (const auto *entries = value.valueOrNull())
                for (const protocol::ScreenplayBibleEntry &entry : *entries) {
                    if (entry.kind == u"character")
                        characters.push_back(entry.name);
                    else if (entry.kind == u"location")
                        locations.push_back(entry.name);
                }
            // The editor gets new inputs just when a name list changed. A change to an entry's
            // other fields, or to an entry of another kind, stops here.
            if (characters == m_characters && locations == m_locations)
                return;
            m_characters = characters;
            m_locations = locations;
            showEditor();
        },
        true);
}

void ScreenplayWorkspace::watchSeries(const protocol::Uuid &projectId)
{
    if (m_seriesProject == projectId)
        return;
    m_seriesProject = projectId;
    m_seasonsWatch = m_container.listen(
        screenplaySeasonsProvider(std::optional(projectId)),
        [this](const auto *, const AsyncValue<protocol::RecordList<protocol::ScreenplaySeason>> &value) {
            // No value is treated as no seasons, so onSeasons() then drops the episode and its
            // board.
            onSeasons(value.valueOrNull() ? *value.valueOrNull() : protocol::RecordList<protocol::ScreenplaySeason>());
        },
        true);
}

// Finds the episode this document belongs to and follows the board of its season. An episode
// matches by the id of its document or, if it comes without one, by the episode id in the stored
// record; the first match wins.
void ScreenplayWorkspace::onSeasons(const protocol::RecordList<protocol::ScreenplaySeason> &seasons)
{
    std::optional<protocol::ScreenplayEpisode> found;
    for (const protocol::ScreenplaySeason &season : seasons) {
        for (const protocol::ScreenplayEpisode &episode : season.episodes.value_or(protocol::RecordList<protocol::ScreenplayEpisode>())) {
            if ((episode.document && episode.document->id == m_documentId) || (m_stored && m_stored->episodeId == episode.id)) {
                found = episode;
                break;
            }
        }
        // The break above leaves just the inner loop; this one ends the search through the
        // seasons.
        if (found)
            break;
    }
    m_episode = found;
    const std::optional<protocol::Uuid> season = found ? std::optional(found->seasonId) : std::nullopt;
    // Within the same season the running watch and its episodes stay. On a move from season A to B
    // the list is emptied before the new watch starts, so A's episodes never appear as B's.
    // Without a season, an empty Subscription replaces the watch.
    if (season != m_boardSeason || !season) {
        m_boardSeason = season;
        m_seasonEpisodes.clear();
        m_boardWatch = season ? m_container.listen(
                                    seasonBoardProvider(season),
                                    [this](const auto *, const AsyncValue<protocol::RecordList<protocol::ScreenplayEpisode>> &value) {
                                        m_seasonEpisodes = value.valueOrNull() ? *value.valueOrNull()
                                                                               : protocol::RecordList<protocol::ScreenplayEpisode>();
                                        refreshPanels();
                                    },
                                    true)
                              : Subscription();
    }
    // Needed even when the season is unchanged, since the episode or its details may have changed.
    refreshPanels();
}

// Brings the script to the front. The first call builds the editor and the toolbar; later calls,
// after a new controller, label setting or name list, replace the inputs of the editor that is
// there. Does nothing until a controller exists.
void ScreenplayWorkspace::showEditor()
{
    if (!m_controller)
        return;
    // Filled completely on every call, because setInputs() gets the whole set and not just what
    // changed.
    ScriptEditorInputs inputs;
    inputs.controller = m_controller;
    inputs.onChanged = [this] { onChanged(); };
    inputs.onSave = [this] { m_saver->saveNow(); };
    inputs.onRefreshed = [this] { refreshPanels(); };
    inputs.onFocusChanged = [this] { showFocusedBlock(); };
    inputs.showElementLabels = m_labels;
    inputs.characterSuggestions = m_characters;
    inputs.locationSuggestions = m_locations;
    // The toolbar is made together with the editor and not before, which is why the handlers above
    // check m_toolbar.
    if (!m_editor) {
        m_editor = new ScriptEditor(m_container, std::move(inputs), this);
        m_stack->addWidget(m_editor);
        const QList<ScreenplayToolbarPanel> panels{ScreenplayToolbarPanel::inspector, ScreenplayToolbarPanel::goals,
                                                   ScreenplayToolbarPanel::outline,   ScreenplayToolbarPanel::beats,
                                                   ScreenplayToolbarPanel::series,    ScreenplayToolbarPanel::bible,
                                                   ScreenplayToolbarPanel::review,    ScreenplayToolbarPanel::document};
        const double scale = uiScaleFactor(m_container.read(uiScaleProvider));
        m_toolbar = new ScreenplayRightToolbar(
            panels, [this](ScreenplayToolbarPanel panel, QWidget *parent) { return makePanel(panel, parent); },
            ScreenplayToolbarPanel::inspector, scale, isMobileScreen(window()->width()), this);
        m_toolbar->setGround(QColor::fromRgba(m_container.read(brevadineColorsProvider).surface1));
        // A resize before this point found no toolbar, so the current width is passed on here.
        m_toolbar->setRoom(width());
        // The toolbar goes into the outer row, not the stack, so it stays beside whichever page is
        // in front.
        static_cast<QHBoxLayout *>(layout())->addWidget(m_toolbar);
        // A click on the rail, its strip or a panel's header would give the keyboard to the first
        // parent that takes it from a click, out of the script: the workspace takes it and hands
        // it to the script.
        setFocusPolicy(Qt::ClickFocus);
        setFocusProxy(m_editor);
        refreshPanels();
    } else {
        m_editor->setInputs(std::move(inputs));
    }
    m_stack->setCurrentWidget(m_editor);
}

// Builds the content of one panel, keeps it in its member so the refresh methods can find it,
// wraps it in a scroll area and fills it. Returns null for a panel that needs the stored record
// while there is none.
QWidget *ScreenplayWorkspace::makePanel(ScreenplayToolbarPanel panel, QWidget *parent)
{
    QWidget *made = nullptr;
    switch (panel) {
    case ScreenplayToolbarPanel::inspector: {
        auto *holder = new QWidget(parent);
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        m_inspector = new ScriptInspector(
            [this](const screenplay::ScriptMetadata &metadata) {
                if (!m_controller)
                    return;
                // Without a focused block the index is negative and the first block is meant, the
                // same choice shownBlock() makes, so the edit lands on the block the inspector
                // shows. In an empty script 0 >= 0 stops it on the next line.
                const int at = std::max(0, m_controller->focusedIndex());
                if (at >= m_controller->document().blocks.size())
                    return;
                const screenplay::ScriptBlock &block = m_controller->document().blocks[at];
                screenplay::ScriptBlockChanges changes;
                changes.metadata = metadata;
                m_controller->updateBlock(block.id, block.copyWith(changes));
                m_saver->schedule();
                // The inspector makes its next edit from the block it holds, so it holds this one
                // at once, or an edit to another field before the pause would drop this one; the
                // other panels wait for the pause like after a keystroke in the script.
                if (m_inspector)
                    m_inspector->setBlock(m_controller->document().blocks[at]);
                if (m_editor)
                    m_editor->refreshLater();
            },
            holder);
        // Takes the inspector's place when the script has no block; showFocusedBlock() shows one
        // of the two.
        m_noBlock = new QLabel(tr("Select a script element."), holder);
        static_cast<QLabel *>(m_noBlock.data())->setAlignment(Qt::AlignCenter);
        setInk(*m_noBlock, ScreenplayInks::of(m_container.read(brevadineColorsProvider)).text);
        column->addWidget(m_inspector);
        column->addWidget(m_noBlock);
        made = holder;
        break;
    }
    case ScreenplayToolbarPanel::goals:
        made = m_goals = new GoalsAndInsightsPanel(m_container, m_documentId, parent);
        break;
    case ScreenplayToolbarPanel::outline:
        made = m_outline = new ScriptOutline(
            [this](const QString &id) { selectBlock(id); },
            [this](const QString &id, int position) {
                if (!m_controller)
                    return;
                // Moving a scene changes the order of blocks behind the editor's back, so the
                // editor is rebuilt from the controller. The save runs at once instead of after
                // the typing delay.
                m_controller->moveScene(id, position);
                if (m_editor)
                    m_editor->rebuild();
                m_saver->saveNow();
            },
            parent);
        break;
    case ScreenplayToolbarPanel::beats: {
        BeatBoardCallbacks callbacks;
        callbacks.onSelectBeat = [this](const QString &id) { selectBlock(id); };
        callbacks.onStatusChanged = [this](const QString &id, ScreenplayBeatStatus status) { changeBeatStatus(id, status); };
        // The coroutine starts here and runs on by itself; nothing waits for its task.
        callbacks.onEditBeat = [this](const ScreenplayBeat &beat) { editBeatDetails(beat); };
        made = m_beatBoard = new ScreenplayBeatBoard(std::move(callbacks), parent, ScreenplayInks::of(m_container.read(brevadineColorsProvider)));
        break;
    }
    case ScreenplayToolbarPanel::series:
        made = m_seasonBoard = new SeasonBoard(
            [this](const protocol::ScreenplayEpisode &episode) {
                // An episode without a document has nothing to open, so a click on it does
                // nothing.
                if (episode.document && m_workspace)
                    m_workspace->openTab(
                        WorkspaceTab(WorkspaceTabKind::screenplayDocument, episode.document->id.toString(), episode.document->title));
            },
            parent, ScreenplayInks::of(m_container.read(brevadineColorsProvider)).text);
        break;
    case ScreenplayToolbarPanel::bible:
        // The panel needs the project id from the stored record. Leaving the switch here keeps
        // made null, and the toolbar gets no panel.
        if (!m_stored)
            break;
        made = m_biblePanel = new SeriesBiblePanel(m_container, m_stored->projectId, parent);
        m_biblePanel->setEntries(m_bibleEntries);
        break;
    case ScreenplayToolbarPanel::review:
        if (!m_stored)
            break;
        made = m_reviewPanel = new ScreenplayReviewPanel(m_container, m_stored->projectId, m_documentId, parent);
        break;
    case ScreenplayToolbarPanel::document: {
        ScreenplayDocumentActions actions;
        actions.onSaveNow = [this] {
            if (m_editor)
                m_editor->flushRefresh();
            m_saver->saveNow();
        };
        actions.onEditTitlePage = [this] { editTitlePage(); };
        actions.onExport = [this] { openExport(); };
        actions.onImportFdx = [this] { importScript(ScriptImportKind::fdx); };
        actions.onImportFountain = [this] { importScript(ScriptImportKind::fountain); };
        actions.onImportMarkdown = [this] { importScript(ScriptImportKind::markdown); };
        actions.onImportDocx = [this] { importScript(ScriptImportKind::docx); };
        made = m_documentPanel = new ScreenplayDocumentPanel(saveStatusLabel(m_saver->status()), std::move(actions), parent);
        break;
    }
    default:
        break;
    }
    if (!made)
        return nullptr;
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // the panel's width is the toolbar's
    // The scroll area takes ownership of the panel, so deleting the scroll area deletes the panel
    // too.
    scroll->setWidget(made);
    // The toolbar's dark area shows through: the viewport (and the widget, which setWidget made
    // fill) would paint the palette's base, light under a light appearance.
    scroll->viewport()->setAutoFillBackground(false);
    made->setAutoFillBackground(false);
    // The panel opens on the script as it is now, not as it was before the last keys.
    if (m_editor)
        m_editor->flushRefresh();
    // Called even after the flush above, which may have had nothing waiting; a new panel is empty
    // until this fills it.
    refreshPanels();
    return scroll;
}

// The focused block, or the first one when none has the focus; null without a controller or
// blocks. The pointer leads into the controller's document, so use it at once and do not keep it
// across an edit.
const screenplay::ScriptBlock *ScreenplayWorkspace::shownBlock() const
{
    if (!m_controller || m_controller->document().blocks.isEmpty())
        return nullptr;
    const int at = m_controller->focusedIndex();
    return &m_controller->document().blocks[at >= 0 ? at : 0];
}

void ScreenplayWorkspace::showFocusedBlock()
{
    const screenplay::ScriptBlock *shown = shownBlock();
    // The "no block" label is made together with the inspector, so this one check covers both.
    if (!m_inspector)
        return;
    m_inspector->setVisible(shown);
    m_noBlock->setVisible(!shown);
    if (shown)
        m_inspector->setBlock(*shown);
}

// Fills the panels that exist from the controller's live script. A panel that was never opened has
// a null member and is skipped; makePanel() calls this again when it is made.
void ScreenplayWorkspace::refreshPanels()
{
    if (!m_controller)
        return;
    const screenplay::ScriptDocument &document = m_controller->document();
    showFocusedBlock();
    if (m_outline)
        m_outline->setDocument(document, m_controller->focusedBlockId());
    if (m_goals)
        m_goals->setDocument(document);
    if (m_beatBoard)
        m_beatBoard->setDocument(document, m_controller->focusedBlockId());
    // Without an episode the board gets no episodes and no current one.
    if (m_seasonBoard)
        m_seasonBoard->setEpisodes(m_episode ? m_seasonEpisodes : protocol::RecordList<protocol::ScreenplayEpisode>(),
                                   m_episode ? std::optional(m_episode->id) : std::nullopt);
    refreshStoredPanels();
}

// The part of the refresh that depends on the stored record, the episode or a save status. It
// stands apart so that a finished save can update these panels without redoing the outline,
// statistics and boards.
void ScreenplayWorkspace::refreshStoredPanels()
{
    if (!m_controller)
        return;
    const screenplay::ScriptBlock *shown = shownBlock();
    if (m_reviewPanel) {
        // A block made in the editor is addressed by the stored id its save will give it.
        const std::optional<protocol::Uuid> active = shown ? std::optional(m_saver->storedIdOf(shown->id)) : std::nullopt;
        // The block list is the stored one, not the live script, so a block typed since the last
        // save can be the active one without being in the list yet.
        m_reviewPanel->setInputs(active, m_stored && m_stored->blocks ? *m_stored->blocks
                                                                      : protocol::RecordList<protocol::ScreenplayBlock>());
    }
    if (m_documentPanel) {
        m_documentPanel->setSaveStatusLabel(saveStatusLabel(m_saver->status()));
        // The title page is saved apart from the script and has its own status; its label stays
        // empty until a title page is saved from this view.
        m_documentPanel->setTitlePageStatus(m_titlePageStatus ? saveStatusLabel(*m_titlePageStatus) : QString());
        // Project id and episode are captured as copies, so the callback still has them if
        // m_episode is replaced later. Without an episode the callback is cleared.
        if (m_episode && m_stored)
            m_documentPanel->setEpisodeDetails([this, projectId = m_stored->projectId, episode = *m_episode] {
                EditEpisodeDialog::show(m_container, this, projectId, episode);
            });
        else
            m_documentPanel->setEpisodeDetails({});
    }
}

// The controller's focus moves first, since refreshPanels() marks the focused block in the outline
// and beat board and shows it in the inspector.
void ScreenplayWorkspace::selectBlock(const QString &id)
{
    if (!m_controller)
        return;
    m_controller->focusBlock(id);
    if (m_editor)
        m_editor->focusElement(id);
    refreshPanels();
}

void ScreenplayWorkspace::setTitlePageStatus(SaveStatus status)
{
    m_titlePageStatus = status;
    refreshPanels();
}

// Opens the title page dialog on the stored data and saves the answer by itself, apart from the
// script's saver. Cancel changes nothing. The view may be destroyed while the dialog or the save
// is running, so self is checked before a member is used again.
QCoro::Task<> ScreenplayWorkspace::editTitlePage()
{
    if (!m_stored)
        co_return;
    QPointer self(this);
    const screenplay::ScreenplayTitlePageData data = screenplay::ScreenplayTitlePageData::fromJson(m_stored->titlePageJson);
    const std::optional<screenplay::ScreenplayTitlePageData> edited = co_await ScreenplayTitlePageDialog::show(m_container, this, data);
    if (!self || !edited)
        co_return;
    setTitlePageStatus(SaveStatus::saving);
    const protocol::Uuid documentId = m_documentId;
    try {
        // An empty title page is sent as no text at all.
        const QString text = edited->toJson();
        const std::optional<QString> json = text.isEmpty() ? std::nullopt : std::optional(text);
        QCoro::Task<ScreenplayDocument> saving = ScreenplayActions::saveTitlePage(m_container, documentId, json);
        const ScreenplayDocument saved = co_await std::move(saving);
        if (!self)
            co_return;
        // Just the title page is taken from the answer. A script save may have finished meanwhile,
        // and copying the whole record could put older blocks back into m_stored.
        if (m_stored)
            m_stored->titlePageJson = saved.titlePageJson;
        setTitlePageStatus(SaveStatus::saved);
    } catch (const std::exception &) {
        // The save can also fail after the view has gone, and then there is no status left to
        // show.
        if (self)
            setTitlePageStatus(SaveStatus::failed);
    }
}

// The beat is taken by value because the coroutine outlives the call that passed it. The
// controller is checked after the dialog, not before.
QCoro::Task<> ScreenplayWorkspace::editBeatDetails(ScreenplayBeat beat)
{
    QPointer self(this);
    const std::optional<std::pair<QString, QString>> answer = co_await showBeatDetailsDialog(m_container, this, beat);
    if (!self || !answer || !m_controller)
        co_return;
    // The block is looked up by id after the dialog, as the script may have changed meanwhile; if
    // the block is gone, the answer is dropped.
    for (const screenplay::ScriptBlock &block : m_controller->document().blocks) {
        if (block.id != beat.blockId)
            continue;
        screenplay::ScriptBlockChanges changes;
        // Built on the block's present metadata, so its other entries stay.
        changes.metadata = block.metadata.withText("beatTag", answer->first).withText("summary", answer->second);
        m_controller->updateBlock(block.id, block.copyWith(changes));
        onMetadataChanged();
        // Leaves at once, because updateBlock() has changed the list this loop walks.
        co_return;
    }
}

void ScreenplayWorkspace::changeBeatStatus(const QString &blockId, ScreenplayBeatStatus status)
{
    if (!m_controller)
        return;
    for (const screenplay::ScriptBlock &block : m_controller->document().blocks) {
        if (block.id != blockId)
            continue;
        screenplay::ScriptBlockChanges changes;
        // Stores the status in its stored form, not as the label on screen.
        changes.metadata = block.metadata.withText("status", beatStatusStoredText(status));
        m_controller->updateBlock(block.id, block.copyWith(changes));
        onMetadataChanged();
        return;
    }
}

// Exports the stored version, so everything typed has to be saved first: the editor's pending
// refresh is finished, the saver is flushed, and the dialog opens once the save has settled. If
// the save failed, a message is shown and nothing is exported.
QCoro::Task<> ScreenplayWorkspace::openExport()
{
    if (m_exporting || !m_controller)
        co_return;
    QPointer self(this);
    // A second request is turned away until the dialog has closed or the save has failed.
    m_exporting = true;
    if (m_editor)
        m_editor->flushRefresh();
    m_saver->flush();
    // A local owner keeps the saver alive through the wait, even if the view and its own pointer
    // go meanwhile.
    const std::shared_ptr<ScreenplaySaver> saver = m_saver;
    const bool saved = co_await saver->settled();
    if (!self)
        co_return;
    if (!saved || !m_stored) {
        m_exporting = false;
        SnackBar::show(this, tr("The screenplay could not be saved, so it was not exported. Try again once it is saved."));
        co_return;
    }
    ProviderContainer &container = m_container;
    const protocol::Uuid documentId = m_documentId;
    // Captures the container and the id but not the view. It is no coroutine itself: it reads the
    // title and hands back the task of saveScreenplayExport().
    auto save = [&container, documentId](QWidget *over, QString content, QString format) -> QCoro::Task<bool> {
        // The title as the document state holds it now, read once without waiting.
        const auto &state = container.read(screenplayDocumentProvider(std::optional(documentId)));
        // Empty when the state has no value or the document is gone; the export then runs without
        // a title.
        const std::optional<QString> title =
            state.valueOrNull() && *state.valueOrNull() ? std::optional((*state.valueOrNull())->title) : std::nullopt;
        return saveScreenplayExport(container, over, title, std::move(content), std::move(format));
    };
    // Named locals: g++ 12 mishandles temporaries that live across a co_await.
    const std::shared_ptr<ScreenplayExporter> exporter = std::make_shared<EndpointScreenplayExporter>(m_container);
    // A copy, because a save that finishes while the dialog is open replaces m_stored.
    const ScreenplayDocument shown = *m_stored;
    QCoro::Task<bool> exporting = ScreenplayExportDialog::show(m_container, this, m_documentId, exporter, shown, save);
    const bool written = co_await std::move(exporting);
    if (!self)
        co_return;
    // Cleared whether or not something was written, so the next export can start; the message
    // below comes just for a written one.
    m_exporting = false;
    if (written)
        SnackBar::show(this, tr("Screenplay exported"));
}

void ScreenplayWorkspace::importScript(ScriptImportKind kind)
{
    // The import needs the project id, so nothing happens before a document is loaded. The app::
    // is needed because this method hides the free function of the same name.
    if (m_stored)
        app::importScript(m_container, QPointer<QWidget>(this), m_workspace, m_stored->projectId, kind);
}

void ScreenplayWorkspace::onChanged()
{
    // The editor shows its own change already, and a structural one has rebuilt the panels.
    m_saver->schedule();
}

// For metadata changed from the beat board or its dialog. The editor did not make this change and
// will not announce it, so the panels are refreshed here, unlike in onChanged().
void ScreenplayWorkspace::onMetadataChanged()
{
    m_saver->schedule();
    refreshPanels();
}

} // namespace brevadine::app

#include "moc_screenplay_workspace.cpp"
