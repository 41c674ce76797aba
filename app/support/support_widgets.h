// app/support/support_widgets.h: the small pieces both dialogs draw: badges, the list of
// attachment chips, the pane that shows a list, its spinner, its empty text or its error.
#pragma once

#include "app/social/social_widgets.h"
#include "protocol/records.h"

#include <QLabel>
#include <QStackedWidget>

#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace brevadine::app {

// The label in the colour on a 12 % tint of it; `border` adds a 35 % outline.
[[nodiscard]] QLabel *supportBadge(const QString &text, const QColor &color, bool border, const QString &name, QWidget *parent = nullptr);

// A list's place: a spinner while it loads, then either its items, the empty text or, in red,
// "Error: " and why it failed.
class ListPlace : public QStackedWidget
{
    Q_OBJECT
public:
    ListPlace(const SocialLook &look, const QString &emptyText, const QString &name, QWidget *parent = nullptr);
    void showLoading();
    void showEmpty();
    void showError(const QString &error);
    // The items' column, emptied; shown after the call.
    QVBoxLayout *items();
    void showItems();
    // The spinner while loading, else the error, else the empty text; false when none applies
    // and the items are the caller's to show.
    [[nodiscard]] bool showUnlessItems(bool loading, bool empty, const std::optional<QString> &error = std::nullopt);
    // Once a new last item is laid out, the list slides to its end.
    void slideToEnd(int duration);
    [[nodiscard]] QString shownText() const;   // the empty or error text on show, else empty
private:
    QWidget *m_spinner;
    QLabel *m_empty;
    QLabel *m_error;
    QWidget *m_list;
    QVBoxLayout *m_column;
};

// The pane of the list both dialogs open on: the button that starts a new item, a rule, the list.
struct SupportListPane
{
    QWidget *pane;
    QPushButton *newButton;
    ListPlace *list;
};
[[nodiscard]] SupportListPane supportListPane(const SocialLook &look, const QString &name, const QString &newText, const QString &newName,
                                              const QString &emptyText, const QString &listName, QWidget *parent);

// One row of a dialog's list: a tile that `choose` selects, the item's icon and, beside it, the
// title in one elided line above whatever the caller adds to `texts`.
struct SupportTileNames
{
    QString tile;
    QString icon;
    QString title;
    const char *idProperty;   // the tile's property that holds the item's id
};
struct SupportListTile
{
    SelectableTile *tile;
    QLabel *icon;
    QVBoxLayout *texts;
};
struct SupportTileContent
{
    QString id;
    const char *iconName;
    QColor iconColor;
    QString title;
    QColor titleColor;
    int titleWidth;
};
[[nodiscard]] SupportListTile supportListTile(const SocialLook &look, const SupportTileNames &names, const SupportTileContent &content,
                                              bool selected, std::function<void()> choose);

// The stored-attachment chips, wrapped over as many lines as needed.
[[nodiscard]] QWidget *attachmentChips(const SocialLook &look, const std::vector<std::pair<QString, QString>> &files,
                                       const QString &serverBase, QWidget *parent = nullptr);
// The same for a ticket's or a report's attachment records, by their fileName and fileUrl.
template<typename Attachment>
[[nodiscard]] QWidget *attachmentChips(const SocialLook &look, const std::vector<Attachment> &attachments, const QString &serverBase,
                                       QWidget *parent = nullptr);
extern template QWidget *attachmentChips(const SocialLook &, const std::vector<protocol::SupportTicketAttachment> &, const QString &, QWidget *);
extern template QWidget *attachmentChips(const SocialLook &, const std::vector<protocol::BugReportAttachment> &, const QString &, QWidget *);

// The pending-file chips of a form; each close mark runs remove(index).
void fillPendingChips(QWidget *holder, const SocialLook &look, const QStringList &names, const std::function<void(int)> &remove);

} // namespace brevadine::app
