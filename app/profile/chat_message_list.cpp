// app/profile/chat_message_list.cpp
#include "app/profile/chat_message_list.h"

#include "app/profile/team_choices.h"

#include <QLocale>
#include <QPainter>
#include <QTextLayout>

namespace brevadine::app {

namespace {

// Supplies the rows of a chat and paints each as an avatar, a name, a time and wrapped text. The
// model keeps sent messages first and unsent texts after them, and the delegate reads both kinds
// through the same roles. Measuring and painting share layOut(), so a row's height fits the text
// drawn in it.
constexpr int kAvatar = 28;
constexpr int kGap = 10;
constexpr int kPadding = 8;
const QColor kTeal(0x7E, 0xB8, 0xA4);
const QColor kSand(0xE8, 0xDF, 0xD0);
const QColor kNotSent(0xFF, 0x8A, 0x8A);

QFont sized(QFont font, int pixels, int weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The text laid out in `width` with a line height of 1.4; its height.
int layOut(QTextLayout &layout, int width)
{
    const QFontMetricsF metrics(layout.font());
    const double lineHeight = metrics.height() * 1.4;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        // Centres the glyphs in the taller line: a font height of 16 gives lines of 22.4 with the
        // text 3.2 down. Three lines make 67.2, returned as 68 so that the last is not cut.
        line.setPosition(QPointF(0, y + (lineHeight - metrics.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    return int(std::ceil(y));
}

} // namespace

QString chatTimeText(const protocol::Timestamp &sentAt)
{
    // The English locale is fixed, so 14:05 local time reads "2:05 PM" whatever the system's
    // language.
    return QLocale(QLocale::English).toString(sentAt.toDateTime().toLocalTime().time(), QStringLiteral("h:mm AP"));
}

// Brings the rows in line with the chat by announcing small changes, not a reset, where it can.
// With 5 sent and 2 unsent rows, and 6 sent and 1 unsent arriving, it removes rows 5 and 6,
// inserts row 5 and then inserts the unsent row 6.
void ChatMessageModel::setChat(const ChatState &chat, bool connected)
{
    const int known = int(m_messages.size());
    const int arrived = int(chat.messages.size());
    // Unsent rows go first, since new messages must be added directly after the sent ones.
    if (!m_unsent.isEmpty()) {
        beginRemoveRows({}, known, known + int(m_unsent.size()) - 1);
        m_unsent.clear();
        endRemoveRows();
    }
    if (arrived < known) {   // a new chat in the same list
        beginResetModel();
        m_messages = chat.messages;
        endResetModel();
    } else if (arrived > known) {
        beginInsertRows({}, known, arrived - 1);
        m_messages.insert(m_messages.end(), chat.messages.begin() + known, chat.messages.end());
        endInsertRows();
    }
    // Set before the unsent rows return, so a view reading them gets "Sending…" or "Not sent" for
    // the new state.
    m_connected = connected;
    if (!chat.unsent.empty()) {
        beginInsertRows({}, int(m_messages.size()), int(m_messages.size() + chat.unsent.size()) - 1);
        m_unsent = chat.unsentTexts();
        endInsertRows();
    }
}

int ChatMessageModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_messages.size() + m_unsent.size());
}

QVariant ChatMessageModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= rowCount())
        return {};
    if (row >= int(m_messages.size())) {
        const QString &text = m_unsent.at(row - int(m_messages.size()));
        switch (role) {
        case NameRole:
            return tr("You");
        case TimeRole:
            return m_connected ? tr("Sending…") : tr("Not sent");
        case ContentRole:
        case Qt::DisplayRole:
            return text;
        case UnsentRole:
            return true;
        case KeyRole:
            // An unsent text has no id yet; the prefix sets its key apart from those of sent
            // messages.
            return QStringLiteral("unsent:") + text;
        default:
            return {};
        }
    }
    const protocol::ChatMessage &message = m_messages.at(size_t(row));
    switch (role) {
    case NameRole:
        return penNameOrUnknown(message.author ? message.author->penName : std::nullopt);
    case TimeRole:
        return chatTimeText(message.sentAt);
    case ContentRole:
    case Qt::DisplayRole:
        return message.content;
    case UnsentRole:
        return false;
    case KeyRole:
        return message.id.toString();
    default:
        return {};
    }
}

// Laying out text is costly and views ask often, so each height is kept by message key and width;
// a new width is measured afresh.
QSize ChatBubbleDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The option may come without a width; 300 stands in for it.
    const int width = option.rect.width() > 0 ? option.rect.width() : 300;
    const QString key = index.data(ChatMessageModel::KeyRole).toString();
    QHash<int, int> &byWidth = m_heights[key];
    if (const auto found = byWidth.constFind(width); found != byWidth.constEnd())
        return QSize(width, *found);
    QTextLayout layout(index.data(ChatMessageModel::ContentRole).toString(), sized(option.font, 13));
    const int textHeight = layOut(layout, width - kAvatar - kGap - 2 * kPadding);
    const int nameHeight = QFontMetrics(sized(option.font, 12, QFont::Bold)).height();
    // At least as high as the avatar: a name of 15, a gap of 2 and text of 23 make 40, and the
    // padding brings the row to 56.
    const int height = std::max(kAvatar, nameHeight + 2 + textHeight) + 2 * kPadding;
    byWidth.insert(width, height);
    return QSize(width, height);
}

void ChatBubbleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The painter is shared with the other rows, so its pen, font and brush are restored at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect box = option.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const bool unsent = index.data(ChatMessageModel::UnsentRole).toBool();
    const QString name = index.data(ChatMessageModel::NameRole).toString();
    // The avatar: the name's first character on a teal tint.
    const QRectF avatar(box.left(), box.top(), kAvatar, kAvatar);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(kTeal.red(), kTeal.green(), kTeal.blue(), 51));
    painter->drawEllipse(avatar);
    painter->setPen(kTeal);
    painter->setFont(sized(option.font, 12, QFont::Bold));
    painter->drawText(avatar, Qt::AlignCenter, teamInitial(name));
    // The name and the time on one line.
    const int left = box.left() + kAvatar + kGap;
    const QFont nameFont = sized(option.font, 12, QFont::Bold);
    const QFontMetrics nameMetrics(nameFont);
    painter->setFont(nameFont);
    painter->setPen(kSand);
    // Holds back 80 pixels for the time, which is drawn right after the name as shown; the floor
    // of 0 covers very narrow rows.
    const QString shownName = nameMetrics.elidedText(name, Qt::ElideRight, std::max(0, box.right() - left - 80));
    painter->drawText(QPoint(left, box.top() + nameMetrics.ascent()), shownName);
    painter->setFont(sized(option.font, 10));
    painter->setPen(unsent ? kNotSent : QColor(255, 255, 255, 90));
    painter->drawText(QPoint(left + nameMetrics.horizontalAdvance(shownName) + 8, box.top() + nameMetrics.ascent()),
                      index.data(ChatMessageModel::TimeRole).toString());
    // The text, wrapped.
    QTextLayout layout(index.data(ChatMessageModel::ContentRole).toString(), sized(option.font, 13));
    layOut(layout, box.right() - left);
    painter->setPen(unsent ? QColor(255, 255, 255, 140) : QColor(255, 255, 255, 230));
    // Starts below the name by the same height and gap of 2 that sizeHint() reckons with.
    layout.draw(painter, QPointF(left, box.top() + nameMetrics.height() + 2));
    painter->restore();
}

} // namespace brevadine::app
