// app/plot/outline_view.h: the plot editor's second view: the outline as one vertical
// document of collapsible cards (books, parts, acts), chapter rows that unfold into tables of
// their scenes, and the book and part menus. The rows are painted, so an outline of thousands of
// scenes builds and scrolls at once; only the menus are widgets. It owns no data: menus call the
// editor, a scene row selects the scene.
#pragma once

#include "app/plot/plot_view_inputs.h"

#include <QPointer>
#include <QRect>
#include <QSet>
#include <QWidget>

class QScrollArea;

namespace brevadine::app {

class MenuButton;

enum class OutlineRowKind { columnHeader, bookHeader, bookEmpty, ungroupedHeader, partHeader, partEmpty, actHeader, chapterHeader, sceneRow };

// One painted row of the outline, in the content's coordinates.
struct OutlineRow
{
    OutlineRowKind kind;
    QString key;             // the section's path of ids: its expanded flag lives under it
    QRect rect;
    QString title;
    QString detail;          // subtitle, description or summary
    QString count;           // "3 ch", "2 chapters"
    int scene = -1;          // index into the view's scenes
    int book = -1;
    int part = -1;
    bool expanded = true;
    [[nodiscard]] bool toggles() const;
};

class OutlineView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBeatWidth = 100, kPovWidth = 100, kStatusWidth = 90, kTargetWidth = 100;

    explicit OutlineView(QWidget *parent = nullptr);
    // Lays the outline out anew; the scroll position and the expanded flags of sections still
    // shown stay.
    void setInputs(PlotViewInputs inputs);
    void setSelectedSceneId(const std::optional<QString> &sceneId);

    [[nodiscard]] const std::vector<OutlineRow> &rows() const { return m_rows; }
    [[nodiscard]] const protocol::PlotScene &sceneOf(const OutlineRow &row) const { return m_scenes[size_t(row.scene)]; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget *content() const;
    // A tap on the row: a header toggles its section, a scene row selects its scene.
    void activate(const OutlineRow &row);
    [[nodiscard]] std::optional<QString> selectedSceneId() const { return m_inputs.selectedSceneId; }

private:
    friend class OutlineContent;
    void layoutRows();
    void addScope(const QString &key, const PlotChapters &chapters, const PlotParts &parts, int left, int right, int &y);
    void addActs(const QString &key, const PlotChapters &chapters, int left, int right, int &y);
    void addChapter(const QString &key, const protocol::PlotChapter &chapter, int left, int right, int &y);
    void placeMenus();
    bool eventFilter(QObject *watched, QEvent *event) override;
    [[nodiscard]] bool isExpanded(const QString &key) const { return !m_collapsed.contains(key); }

    struct Frame
    {
        QRect rect;
        OutlineRowKind kind;   // of the header that opens it
    };

    PlotViewInputs m_inputs;
    QScrollArea *m_scroll;
    std::vector<OutlineRow> m_rows;
    std::vector<Frame> m_frames;
    std::vector<protocol::PlotScene> m_scenes;
    std::vector<protocol::PlotBook> m_books;
    PlotParts m_parts;
    QSet<QString> m_collapsed;
    std::vector<QPointer<QWidget>> m_menus;
    int m_current = -1;      // the row the keyboard is on
    int m_hovered = -1;
    int m_width = 0;
};

} // namespace brevadine::app
