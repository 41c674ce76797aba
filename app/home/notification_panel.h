// app/home/notification_panel.h: the list of the author's notifications under the bell: the
// header with "Mark all read" and "Delete all" (after a confirmation), and the painted tiles, in
// the order of the list the server gave with pushed ones on top. A click on an unread tile marks
// it read; the × that shows while the pointer is over a tile deletes it after a confirmation.
// From the keyboard: Return or Space marks the current tile read, Delete asks to delete it.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QListView>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class NotificationListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit NotificationListModel(QObject *parent = nullptr);
    // The same ids in the same places change in place; anything else resets.
    void setNotifications(const protocol::RecordList<protocol::AppNotification> &notifications);
    [[nodiscard]] const protocol::AppNotification &notification(int row) const { return m_items[size_t(row)]; }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
private:
    std::vector<protocol::AppNotification> m_items;
};

class NotificationListView : public QListView
{
    Q_OBJECT
public:
    NotificationListView(NotificationListModel &model, ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] QRect closeRectOf(const QModelIndex &index) const;
    [[nodiscard]] int hoveredRow() const { return m_hovered; }
    [[nodiscard]] int contentHeight() const;

signals:
    void readRequested(const QModelIndex &index);
    void deleteRequested(const QModelIndex &index);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_hovered = -1;
};

class NotificationPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kMaxHeight = 520;

    explicit NotificationPanel(ProviderContainer &container, QWidget *parent = nullptr);

    [[nodiscard]] NotificationListModel *model() const { return m_model; }
    [[nodiscard]] NotificationListView *list() const { return m_list; }
    [[nodiscard]] QString stateText() const;   // loading, failure or empty text; "" while the list shows

    // The keyboard to the list when it shows, else to "Mark all read".
    void takeFocus();

    QCoro::Task<> confirmDelete(protocol::Uuid notificationId);
    QCoro::Task<> confirmDeleteAll();

signals:
    void heightChanged();

private:
    void showNotifications();
    void fitHeight();

    ProviderContainer &m_container;
    NotificationListModel *m_model;
    QPushButton *m_markAll;
    QStackedWidget *m_body;
    QLabel *m_state;
    QWidget *m_empty;
    NotificationListView *m_list;
    Subscription m_watch;
};

} // namespace brevadine::app
