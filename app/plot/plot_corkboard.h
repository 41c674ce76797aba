// app/plot/plot_corkboard.h: the plot editor's first view: the whole outline as one
// long strip, a column of index cards per chapter, with a slim divider where a plot book or a
// part begins. It owns no data and no edit logic: each tile and menu entry calls back into the
// editor with the chapter, part or book it stands for; a card tap selects the scene.
#pragma once

#include "app/components/wrapped_lines.h"
#include "app/plot/plot_view_inputs.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QMenu;
class QScrollArea;

namespace brevadine::app {

class SpriteCache;

// A painted control that opens its menu under itself without a nested event loop, and from the
// keyboard with Space or Enter.
class MenuButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit MenuButton(QWidget *parent = nullptr);
    // Called at each opening: the entries reflect what the editor knows then.
    void setMenuBuilder(std::function<void(QMenu &)> build) { m_build = std::move(build); }
    [[nodiscard]] QMenu *shownMenu() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;   // its icon, and a round tint under focus

private:
    void openMenu();
    std::function<void(QMenu &)> m_build;
    QPointer<QMenu> m_menu;
};

// The pill of a card's beat, the text as stored.
class BeatTag : public QWidget
{
    Q_OBJECT
public:
    BeatTag(QString beat, QColor color, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const QString &beat() const { return m_beat; }
    // Paints a pill at the top left of `box`; answers its width.
    static int paint(QPainter &painter, const QPointF &topLeft, const QString &beat, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_beat;
    QColor m_color;
};

// One scene as an index card: painted whole, so a strip of thousands of cards stays light.
class SceneIndexCard : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    // `frames`, when given, keeps the card's frame for the cards of the same size and look: a
    // strip's cards differ in their words, not in their frames.
    SceneIndexCard(protocol::PlotScene scene, QColor accent, std::shared_ptr<SpriteCache> frames = {}, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::PlotScene &scene() const { return m_scene; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintCard(QPainter &painter) const;
    void paintFrame(QPainter &painter) const;

    protocol::PlotScene m_scene;
    QColor m_accent;
    std::shared_ptr<SpriteCache> m_frames;
    QImage m_picture;       // the card as last drawn, and what it showed then
    QString m_pictureLook;
    WrappedLines m_titleLines;     // laid out once: a card is made and drawn as it scrolls into view
    WrappedLines m_summaryLines;
    bool m_selected = false;
    bool m_hovered = false;
};

class PlotCorkboard : public QWidget
{
    Q_OBJECT
public:
    explicit PlotCorkboard(QWidget *parent = nullptr);
    // Builds the strip anew; the scroll position stays where it was.
    void setInputs(PlotViewInputs inputs);
    // Marks the card of the id, and only that one, without building anything.
    void setSelectedSceneId(const std::optional<QString> &sceneId);
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    // The cards made so far: those of the columns near the view, and of the columns seen before.
    [[nodiscard]] const std::vector<QPointer<SceneIndexCard>> &cards() const { return m_cards; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A column whose cards are not made yet: a strip of thousands of cards makes those near the view.
    struct PendingColumn
    {
        QPointer<QWidget> column;
        QWidget *placeholder;
        std::vector<protocol::PlotScene> scenes;
    };
    void buildNearColumns();
    void addScope(QHBoxLayout *row, const PlotChapters &chapters, const PlotParts &parts);
    QWidget *bookDivider(const protocol::PlotBook &book);
    QWidget *partDivider(const protocol::PlotPart &part);
    QWidget *chapterColumn(const protocol::PlotChapter &chapter);

    PlotViewInputs m_inputs;
    QScrollArea *m_scroll;
    std::vector<QPointer<SceneIndexCard>> m_cards;   // the cards made so far
    std::shared_ptr<SpriteCache> m_cardFrames;
    std::vector<PendingColumn> m_pending;
};

} // namespace brevadine::app
