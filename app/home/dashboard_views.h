// app/home/dashboard_views.h: the parts of the dashboard: a statistic card, a group of them, the
// writing heat map and a card of tasks. Each is updated in place when the figures change.
#pragma once

#include "app/home/dashboard_figures.h"

#include <QFrame>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class FlowLayout;

class DashboardStatCard : public QFrame
{
    Q_OBJECT
public:
    DashboardStatCard(const char *icon, const QString &label, QColor color, std::function<void()> action, QWidget *parent = nullptr);
    void setFigure(const QString &value, const QString &subtitle = {});
    void setCompact(bool compact);
    [[nodiscard]] QString label() const;
    [[nodiscard]] QString value() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] bool hasAction() const { return bool(m_action); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_action;
    QLabel *m_value;
    QLabel *m_label;
    QLabel *m_subtitle;
};

class DashboardStatGroup : public QWidget
{
    Q_OBJECT
public:
    DashboardStatGroup(const QString &title, QWidget *parent = nullptr);
    DashboardStatCard *add(DashboardStatCard *card);
    void setBanner(QWidget *banner);   // between the title and the cards; replaces the one before
    void setCompact(bool compact);
    [[nodiscard]] QList<DashboardStatCard *> cards() const;   // the shown ones, in order
private:
    QVBoxLayout *m_column;
    FlowLayout *m_cards;
    QWidget *m_banner = nullptr;
};

class WritingHeatmap : public QWidget
{
    Q_OBJECT
public:
    WritingHeatmap(QRgb ink, QRgb accent, QWidget *parent = nullptr);
    void setHeatmap(const Heatmap &map);
    void setCompact(bool compact);
    [[nodiscard]] const Heatmap &heatmap() const { return m_map; }
    [[nodiscard]] QRect cellRect(int column, int row) const;
    [[nodiscard]] QSize sizeHint() const override;
    void setAccent(QRgb accent);   // the busiest days are drawn in the author's accent colour
    [[nodiscard]] QRgb accent() const { return m_accent; }
    [[nodiscard]] static QColor levelColor(int level, QRgb ink, QRgb accent);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] int cell() const { return m_compact ? 11 : 13; }
    [[nodiscard]] int gap() const { return m_compact ? 3 : 4; }
    Heatmap m_map;
    QRgb m_ink;
    QRgb m_accent;
    bool m_compact = false;
};

class TaskListCard : public QFrame
{
    Q_OBJECT
public:
    TaskListCard(const char *icon, const QString &title, const QString &emptyText, QWidget *parent = nullptr);
    void setTasks(const std::vector<protocol::Task> &tasks);
    void setCompact(bool compact);
    [[nodiscard]] QStringList titles() const;
private:
    QLabel *m_count;
    QVBoxLayout *m_rows;
    QString m_emptyText;
    QStringList m_titles;
    QStringList m_shown;
    bool m_built = false;
};

} // namespace brevadine::app
