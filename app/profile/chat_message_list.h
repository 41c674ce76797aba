// app/profile/chat_message_list.h: a team chat's messages as a list model and the delegate that
// draws each as a bubble (initial, name, time, text), followed by the author's texts the server
// has not sent back yet, marked as not sent. A model and one view, not a widget per message, so a
// long chat appends and scrolls at once.
#pragma once

#include "app/state/team_chat.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStyledItemDelegate>

namespace brevadine::app {

class ChatMessageModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole + 1, TimeRole, ContentRole, UnsentRole, KeyRole };

    using QAbstractListModel::QAbstractListModel;
    // Takes the chat's state: new messages are appended, the unsent tail replaced.
    void setChat(const ChatState &chat, bool connected);
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    protocol::RecordList<protocol::ChatMessage> m_messages;
    QStringList m_unsent;
    bool m_connected = false;
};

class ChatBubbleDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Heights by row key and width: a relayout of a long chat measures each text once.
    mutable QHash<QString, QHash<int, int>> m_heights;
};

// "3:07 PM": the time a message was sent, where the author is.
[[nodiscard]] QString chatTimeText(const protocol::Timestamp &sentAt);

} // namespace brevadine::app
