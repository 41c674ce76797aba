// app/home/project_grid_view.h: the grid of project cards, painted from the filter model: three
// columns, or one on narrow windows. The whole card opens the overview; the star pins, the dots
// open the card's menu. From the keyboard: the arrows move between cards, Return opens the
// overview, Space pins, the menu key or Shift+F10 opens the menu, Delete asks to delete.
#pragma once

#include <QListView>
#include <QStyledItemDelegate>

namespace brevadine::app {

class CoverThumbnails;
class ProjectFilterModel;
struct BrevadineColors;

class ProjectCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ProjectCardDelegate(const ProjectFilterModel &model, CoverThumbnails &covers, QRgb ink, QRgb softInk, QColor primary,
                        QObject *parent);
    void setLayout(bool compact, QSize cardSize)
    {
        m_compact = compact;
        m_size = cardSize;
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return m_size; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the star and the menu dots sit in a card's rectangle.
    [[nodiscard]] QRect starRect(const QRect &card) const;
    [[nodiscard]] QRect menuRect(const QRect &card) const;

private:
    const ProjectFilterModel &m_model;
    CoverThumbnails &m_covers;
    QColor m_ink, m_softInk, m_primary;
    bool m_compact = false;
    QSize m_size{300, 300};
};

class ProjectGridView : public QListView
{
    Q_OBJECT
public:
    static constexpr int kWideHeight = 300;
    static constexpr int kNarrowHeight = 168;

    ProjectGridView(ProjectFilterModel &model, CoverThumbnails &covers, const BrevadineColors &colors, QColor primary,
                    QWidget *parent = nullptr);
    void setCompact(bool compact);
    [[nodiscard]] bool isCompact() const { return m_compact; }
    // The height that shows every card, for the page that scrolls around the grid.
    void fitHeight();
    [[nodiscard]] QRect starRectOf(const QModelIndex &index) const;
    [[nodiscard]] QRect menuRectOf(const QModelIndex &index) const;

signals:
    void detailsRequested(const QModelIndex &index);
    void pinRequested(const QModelIndex &index);
    void menuRequested(const QModelIndex &index, QPoint globalPosition);
    void deleteRequested(const QModelIndex &index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeCards();

    ProjectCardDelegate *m_delegate;
    bool m_compact = false;
};

} // namespace brevadine::app
