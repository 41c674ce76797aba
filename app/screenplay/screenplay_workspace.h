// app/screenplay/screenplay_workspace.h: the view of a screenplay document's tab: the stored
// document as a script under one editing controller, the script editor on it, and every edit
// written back as the whole block list. It registers for its tab, so closing or reloading the
// tab saves what waits first; a reloaded document replaces the controller only when it holds
// no unsaved edits.
#pragma once

#include "app/providers/providers.h"
#include "app/screenplay/screenplay_saver.h"
#include "app/state/workspace_tabs.h"
#include "protocol/records.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;

namespace brevadine::app {

class GoalsAndInsightsPanel;
class ScreenplayBeatBoard;
class ScreenplayDocumentPanel;
class ScreenplayReviewPanel;
class SeasonBoard;
class SeriesBiblePanel;
class ScreenplayRightToolbar;
class ScriptEditor;
class ScriptInspector;
class ScriptOutline;
class TabHost;
enum class ScreenplayToolbarPanel;
enum class ScreenplayBeatStatus;
enum class ScriptImportKind;
struct ScreenplayBeat;

class ScreenplayWorkspace : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    ScreenplayWorkspace(ProviderContainer &container, TabHost *workspace, QString tabId, protocol::Uuid documentId,
                        QWidget *parent = nullptr);
    ~ScreenplayWorkspace() override;

    [[nodiscard]] bool hasUnsavedChanges() const override { return m_saver->hasUnsavedChanges(); }
    void flushPendingSaves() override { m_saver->flush(); }

    [[nodiscard]] ScriptEditor *editor() const { return m_editor; }
    [[nodiscard]] ScreenplayRightToolbar *toolbar() const { return m_toolbar; }
    [[nodiscard]] const std::shared_ptr<screenplay::ScriptEditorController> &controller() const { return m_controller; }
    [[nodiscard]] SaveStatus status() const { return m_saver->status(); }
    [[nodiscard]] ScreenplaySaver &saver() const { return *m_saver; }
    // The message shown instead of the editor; empty while the editor shows.
    [[nodiscard]] QString message() const;
    // The state of the last title-page save, apart from the blocks' saves; none before the first.
    [[nodiscard]] std::optional<SaveStatus> titlePageStatus() const { return m_titlePageStatus; }
    // The episode whose script this is; none for a stand-alone script.
    [[nodiscard]] const std::optional<protocol::ScreenplayEpisode> &episode() const { return m_episode; }

    QCoro::Task<> editTitlePage();
    QCoro::Task<> editBeatDetails(ScreenplayBeat beat);
    void changeBeatStatus(const QString &blockId, ScreenplayBeatStatus status);
    // Saves what waits first, so that the export holds what the editor shows.
    QCoro::Task<> openExport();
    void importScript(ScriptImportKind kind);

    // The reload key of a stored document: its update time (or id) and block count.
    [[nodiscard]] static QString reloadKey(const protocol::ScreenplayDocument &document);
    [[nodiscard]] static screenplay::ScriptDocument fromDocument(const protocol::ScreenplayDocument &document);

protected:
    void paintEvent(QPaintEvent *event) override;
    // A window narrow enough for the mobile layout gives the toolbar its wider strip: the
    // window's own width counts, which the script's may not follow.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The open panel narrows with the tab, so that the script keeps room to be written in.
    void resizeEvent(QResizeEvent *event) override;

private:
    void onDocument(const AsyncValue<std::optional<protocol::ScreenplayDocument>> &value);
    void showMessage(const QString &text);
    void controllerFor(const protocol::ScreenplayDocument &document);
    void showEditor();
    void watchBible(const protocol::Uuid &projectId);
    void watchSeries(const protocol::Uuid &projectId);
    void onSeasons(const protocol::RecordList<protocol::ScreenplaySeason> &seasons);
    void setTitlePageStatus(SaveStatus status);
    void selectBlock(const QString &id);
    // The shown block: the focused one, else the first; none for a script without blocks.
    [[nodiscard]] const screenplay::ScriptBlock *shownBlock() const;
    // After an edit in the editor, which shows it already.
    void onChanged();
    // After a block's metadata changed here (the beat board): saved after the delay, shown now.
    void onMetadataChanged();
    QWidget *makePanel(ScreenplayToolbarPanel panel, QWidget *parent);
    // The inspector on the focused block: it follows the focus at once, the rest after the pause.
    void showFocusedBlock();
    void refreshPanels();
    // The panels that show the stored document and the save's state.
    void refreshStoredPanels();

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    QString m_tabId;
    protocol::Uuid m_documentId;
    std::shared_ptr<ScreenplaySaver> m_saver;
    std::shared_ptr<screenplay::ScriptEditorController> m_controller;
    std::optional<QString> m_controllerKey;
    QStringList m_characters;
    QStringList m_locations;
    bool m_labels = true;
    QStackedLayout *m_stack;
    QLabel *m_message;
    QWidget *m_loading;
    ScriptEditor *m_editor = nullptr;
    ScreenplayRightToolbar *m_toolbar = nullptr;
    QPointer<ScriptInspector> m_inspector;
    QPointer<QWidget> m_noBlock;
    QPointer<ScriptOutline> m_outline;
    QPointer<GoalsAndInsightsPanel> m_goals;
    QPointer<ScreenplayDocumentPanel> m_documentPanel;
    QPointer<ScreenplayBeatBoard> m_beatBoard;
    QPointer<SeasonBoard> m_seasonBoard;
    QPointer<SeriesBiblePanel> m_biblePanel;
    QPointer<ScreenplayReviewPanel> m_reviewPanel;
    std::optional<protocol::ScreenplayDocument> m_stored;   // the document as last received or saved
    std::optional<SaveStatus> m_titlePageStatus;
    std::optional<protocol::ScreenplayEpisode> m_episode;
    protocol::RecordList<protocol::ScreenplayEpisode> m_seasonEpisodes;
    protocol::RecordList<protocol::ScreenplayBibleEntry> m_bibleEntries;
    bool m_exporting = false;
    std::optional<protocol::Uuid> m_bibleProject;
    std::optional<protocol::Uuid> m_seriesProject;
    std::optional<protocol::Uuid> m_boardSeason;
    Subscription m_documentWatch;
    Subscription m_bibleWatch;
    Subscription m_seasonsWatch;
    Subscription m_boardWatch;
    Subscription m_labelsWatch;
    Subscription m_scaleWatch;
};

} // namespace brevadine::app
