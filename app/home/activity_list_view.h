// app/home/activity_list_view.h: the painted rows of activity entries: the component's tile, the
// description and its second line, the time, and in the log the component's tag. The log's rows
// show the local date and time, the dashboard's compact rows the age.
#pragma once

#include <QListView>
#include <QStyledItemDelegate>
#include <QTimeZone>

#include <functional>
#include <vector>

namespace brevadine::protocol { class Timestamp; }

namespace brevadine::app {

class ActivityLogModel;

class ActivityRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum class Look { log, sidebar };
    ActivityRowDelegate(const ActivityLogModel &model, Look look, QRgb ink, QRgb softInk, QTimeZone zone,
                        std::function<protocol::Timestamp()> now, QObject *parent);
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setRowWidth(int width) { m_rowWidth = width; }   // the view's: rows wrap their text in it
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    [[nodiscard]] QString timeText(int row) const;

    const ActivityLogModel &m_model;
    Look m_look;
    QColor m_ink, m_softInk;
    QTimeZone m_zone;
    std::function<protocol::Timestamp()> m_now;
    // Heights per entry at one width: a keystroke lays out the shown rows without measuring text.
    mutable std::vector<int> m_heights;
    mutable int m_heightsWidth = -1;
    int m_rowWidth = 0;
    mutable quint64 m_heightsGeneration = 0;
};

class ActivityListView : public QListView
{
    Q_OBJECT
public:
    ActivityListView(ActivityLogModel &model, ActivityRowDelegate::Look look, QRgb ink, QRgb softInk, QTimeZone zone,
                     std::function<protocol::Timestamp()> now, QWidget *parent = nullptr);
    // For the narrow dashboard: as high as its rows, the page scrolling around it.
    void setFitsContent(bool fits);
protected:
    void resizeEvent(QResizeEvent *event) override;
private:
    void fit();
    ActivityRowDelegate *m_delegate;
    bool m_fits = false;
};

} // namespace brevadine::app
