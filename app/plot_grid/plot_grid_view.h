// app/plot_grid/plot_grid_view.h: the plot grid of a draft: the project's plot threads as
// rows, the draft's scenes as columns in manuscript order, and in each cell the thread's note at
// that scene. It keeps no data of its own and rebuilds from its four lists; a write that fails is
// told and what it showed goes back to the stored value.
#pragma once

#include "app/providers/providers.h"
#include "app/plot_grid/board_rules.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>

class QVBoxLayout;

namespace brevadine::app {

class PlotGridView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kThreadColumnWidth = 170;
    static constexpr int kSceneColumnWidth = 190;
    static constexpr int kMinRowHeight = 74;

    PlotGridView(ProviderContainer &container, protocol::Uuid draftId, QWidget *parent = nullptr);
    ~PlotGridView() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(const std::optional<protocol::Uuid> &projectId);
    void rebuild();
    void place(QWidget *area);
    [[nodiscard]] QWidget *message(const QString &text);
    [[nodiscard]] QWidget *grid(const std::vector<PlotGridColumn> &columns, const protocol::RecordList<protocol::PlotThread> &threads,
                                const PlotCellIndex &cells);
    void notice(const std::exception_ptr &error);

    QCoro::Task<> addThread();
    QCoro::Task<> editCell(protocol::PlotThread thread, PlotGridColumn column, QString note);
    QCoro::Task<> editThread(protocol::PlotThread thread);

    ProviderContainer &m_container;
    protocol::Uuid m_draftId;
    std::optional<protocol::Uuid> m_projectId;
    bool m_following = false;   // m_projectId's lists are watched
    QWidget *m_toolbar;
    QWidget *m_divider;
    QVBoxLayout *m_areaBox;
    QWidget *m_area = nullptr;
    // What a write in flight shows until the lists reload: notes by cell key, names by thread.
    QHash<QString, QString> m_shownNotes;
    QHash<protocol::Uuid, QString> m_shownNames;
    QString m_focusKey;   // the cell last opened, focused again when the grid is rebuilt
    Subscription m_projectWatch;
    Subscription m_chaptersWatch;
    Subscription m_threadsWatch;
    Subscription m_cellsWatch;
};

} // namespace brevadine::app
