// app/plot/beat_grid_view.h: the plot editor's third view: a table of chapters by
// point-of-view character, each scene a chip in the cell of its chapter and its POV, with book
// and part banners between the chapter rows. Painted whole, so thousands of chips stay light; a
// chip tap (or Enter on the chip the keyboard is on) selects its scene.
#pragma once

#include "app/plot/plot_view_inputs.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace brevadine::app {

enum class BeatGridRowKind { header, book, part, chapter };

struct BeatGridRow
{
    BeatGridRowKind kind;
    QRect rect;
    QString title;     // "Book 1: Saga", "PART · Rise", the chapter's title
    QString number;    // "CH 3"
};

struct GridSceneChip
{
    protocol::PlotScene scene;
    int column = 0;    // index into the POV list
    QRect rect;
};

class BeatGridView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kChapterWidth = 220;
    static constexpr int kColumnWidth = 160;

    explicit BeatGridView(QWidget *parent = nullptr);
    void setInputs(PlotViewInputs inputs);
    void setSelectedSceneId(const std::optional<QString> &sceneId);

    [[nodiscard]] const QStringList &povs() const { return m_povs; }
    [[nodiscard]] const std::vector<BeatGridRow> &rows() const { return m_rows; }
    [[nodiscard]] const std::vector<GridSceneChip> &chips() const { return m_chips; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget *content() const;
    [[nodiscard]] bool showsMessage() const;
    // A tap on the chip: its scene is selected, or the selection cleared when it was selected.
    void activate(const GridSceneChip &chip);

private:
    friend class BeatGridContent;
    void layoutRows();
    void addScope(const PlotChapters &chapters, const PlotParts &parts, int &y);
    void addChapter(const protocol::PlotChapter &chapter, int &y);

    PlotViewInputs m_inputs;
    QScrollArea *m_scroll;
    QLabel *m_message;
    QStringList m_povs;
    std::vector<BeatGridRow> m_rows;
    std::vector<GridSceneChip> m_chips;
    int m_current = -1;   // the chip the keyboard is on
    int m_hovered = -1;
};

} // namespace brevadine::app
