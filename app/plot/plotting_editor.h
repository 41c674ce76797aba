// app/plot/plotting_editor.h: the editor of one plot outline in its workspace tab: the
// header with the commands that add levels and copy the outline into a manuscript, the template
// menu and the view switcher, the statistics strip and the views. It keeps no copy of the plot
// beyond the newest record it was handed and no pending edit: each command writes through the
// plot actions the moment the author confirms it, and the plot's container hands the refreshed
// record back. A command that ends after the tab closed changes nothing on screen; its write
// still completes.
#pragma once

#include "app/plot/plot_outline.h"
#include "app/plot/plot_structure.h"
#include "app/plot/plot_view_inputs.h"
#include "app/providers/providers.h"
#include "app/state/workspace_tabs.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class BeatGridView;
class CanvasView;
class FlowLayout;
class MenuButton;
class OutlineView;
class PlotCorkboard;
class SceneInspectorPanel;
class TabHost;

// The value's name is what is stored as the last view.
enum class PlottingView { corkboard, outline, grid, canvas };

class PlottingEditor : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    static inline const QString kLastViewKey = QStringLiteral("plotting_last_view");

    PlottingEditor(ProviderContainer &container, TabHost *workspace, protocol::Uuid projectId, protocol::Plot plot,
                   std::function<void()> onDeleted, QString tabId, QWidget *parent = nullptr);
    ~PlottingEditor() override;

    // The newest record of the plot; another template text regroups, another plot clears the selection.
    void setPlot(protocol::Plot plot);

    // Every command has finished its write before it ends; only the canvas may hold card places
    // not written yet, and those are no unsaved work to ask about.
    [[nodiscard]] bool hasUnsavedChanges() const override { return false; }
    void flushPendingSaves() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public:

    [[nodiscard]] const protocol::Plot &plot() const { return m_plot; }
    [[nodiscard]] PlottingView view() const { return m_view; }
    [[nodiscard]] StructureTemplate structureTemplate() const { return m_template; }
    [[nodiscard]] const std::optional<QString> &selectedSceneId() const { return m_selectedSceneId; }
    [[nodiscard]] bool isCopying() const { return m_copying; }
    [[nodiscard]] PlotCorkboard *corkboard() const { return m_corkboard; }
    [[nodiscard]] OutlineView *outlineView() const { return m_outline; }
    [[nodiscard]] BeatGridView *beatGrid() const { return m_grid; }
    // None while the plot is empty.
    [[nodiscard]] CanvasView *canvas() const { return m_canvas; }
    [[nodiscard]] SceneInspectorPanel *inspector() const { return m_inspector; }
    // The area thumbnails are rendered from.
    [[nodiscard]] QWidget *viewArea() const { return m_viewArea; }

    [[nodiscard]] static QString viewName(PlottingView view);
    [[nodiscard]] static PlottingView viewFromName(const QString &name);

private:
    // A row of buttons that shows their icons alone when its width cannot hold their words, and
    // that, given a layout to turn, puts them under the rest when not even the icons fit beside it.
    struct FittedRow
    {
        QWidget *row = nullptr;
        std::vector<QPushButton *> buttons;
        QBoxLayout *turn = nullptr;
        int wordsWidth = 0;   // the row's least width with the words shown; 0 until measured
        int iconsWidth = 0;   // the same with the icons alone
    };
    void buildHeader();
    void buildToolbar();
    void showPlot();
    void showStats(const PlotOutline &outline);
    void showTemplate();
    void setView(PlottingView view);
    // Hands the view the plot as it is now, if it has not had it yet.
    void refreshView(PlottingView view);
    [[nodiscard]] PlotViewInputs viewInputs(const PlotOutline &outline);
    void selectScene(const QString &sceneId);
    // Shows the selection in every view and the inspector beside all views but the canvas.
    void showSelection();
    void showError(const QString &message);
    QCoro::Task<> loadView();
    void fitRow(FittedRow &fitted);

    // The commands; each asks what it needs, writes once and reports its own failure.
    QCoro::Task<> renamePlot();
    QCoro::Task<> deletePlot();
    QCoro::Task<> updateTemplate(StructureTemplate value);
    QCoro::Task<> createBook();
    QCoro::Task<> renameBook(protocol::PlotBook book);
    QCoro::Task<> deleteBook(protocol::PlotBook book);
    QCoro::Task<std::optional<protocol::PlotPart>> createPart(std::optional<protocol::Uuid> plotBookId);
    QCoro::Task<> renamePart(protocol::PlotPart part);
    QCoro::Task<> deletePart(protocol::PlotPart part);
    QCoro::Task<> createChapter(std::optional<protocol::Uuid> plotBookId, std::optional<protocol::Uuid> plotPartId = std::nullopt);
    QCoro::Task<> renameChapter(protocol::PlotChapter chapter);
    QCoro::Task<> setChapterActLabel(protocol::PlotChapter chapter);
    QCoro::Task<> moveChapterToPart(protocol::PlotChapter chapter);
    QCoro::Task<> deleteChapter(protocol::PlotChapter chapter);
    QCoro::Task<> createScene(std::optional<protocol::PlotChapter> chapter);
    // Reached from the scene inspector and the canvas.
    QCoro::Task<> editScene(protocol::PlotScene scene);
    QCoro::Task<> confirmDeleteScene(protocol::PlotScene scene);   // asks, then deleteScene
    QCoro::Task<> deleteScene(protocol::PlotScene scene);
    QCoro::Task<> updateSceneStatus(protocol::PlotScene scene, QString status);
    QCoro::Task<> copyToBook();
    QCoro::Task<> copyChapters(protocol::Draft draft, protocol::RecordList<protocol::Chapter> existing, bool replace, PlotChapters chapters);
    void saveThumbnail();

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    protocol::Uuid m_projectId;
    protocol::Plot m_plot;
    std::function<void()> m_onDeleted;
    QString m_tabId;
    PlottingView m_view = PlottingView::corkboard;
    StructureTemplate m_template;
    std::optional<QString> m_selectedSceneId;
    bool m_copying = false;

    QLabel *m_name;
    QLabel *m_description;
    QPushButton *m_newScene;
    QPushButton *m_copy;
    MenuButton *m_options;
    QToolButton *m_templateButton;
    std::vector<QPushButton *> m_viewTabs;
    std::vector<FittedRow> m_fittedRows;
    QWidget *m_stats;
    FlowLayout *m_statsFlow;   // the figures in m_stats
    QWidget *m_viewArea;
    QStackedLayout *m_areaStack;
    QWidget *m_emptyState;
    QStackedWidget *m_views;
    PlotCorkboard *m_corkboard;
    OutlineView *m_outline;
    BeatGridView *m_grid;
    QWidget *m_canvasHolder;
    CanvasView *m_canvas = nullptr;   // owned by m_canvasHolder
    SceneInspectorPanel *m_inspector;
    QVBoxLayout *m_column;
    // Hidden views keep their state and take the newest plot when they are shown again.
    std::array<bool, 4> m_stale{true, true, true, true};
};

} // namespace brevadine::app
