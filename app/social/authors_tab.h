// app/social/authors_tab.h: the author directory: the search and genre filter over the list of
// public authors, the public profile of the author chosen, and the favourites with their stars.
#pragma once

#include "app/providers/provider_container.h"
#include "app/social/social_widgets.h"
#include "protocol/records.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace brevadine::app {

// The genres of the filter, in the order the drop-down lists them after "All genres".
[[nodiscard]] const QStringList &directoryGenres();

// One selected author's profile, loaded in full once when it is made.
class AuthorDetailPanel : public QWidget
{
    Q_OBJECT
public:
    AuthorDetailPanel(ProviderContainer &container, protocol::AuthorProfile selected, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Uuid &authorId() const { return m_selected.id; }
signals:
    void profileShown();   // its stars wait for the page to mark them

private:
    QCoro::Task<> loadFull();
    void showProfile(const protocol::AuthorProfile &profile);
    void showError(const QString &text);

    ProviderContainer &m_container;
    protocol::AuthorProfile m_selected;
    SocialLook m_look;
    QVBoxLayout *m_column;
};

class AuthorsTab : public QWidget
{
    Q_OBJECT
public:
    explicit AuthorsTab(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] const std::optional<protocol::AuthorProfile> &selected() const { return m_selected; }
    void select(const protocol::AuthorProfile &author);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void search();
    void showAuthors(const AsyncValue<protocol::RecordList<protocol::AuthorProfile>> &authors);
    void showFavourites(const AsyncValue<protocol::RecordList<protocol::AuthorProfile>> &favourites);
    void clearSelection();
    void arrange();
    void markStars();
    void markSelection();
    QWidget *authorTile(const protocol::AuthorProfile &author, int avatarSize, bool favouriteTile);

    ProviderContainer &m_container;
    SocialLook m_look;
    std::optional<protocol::AuthorProfile> m_selected;
    QList<protocol::Uuid> m_favouriteIds;
    bool m_narrow = false;
    QWidget *m_header;
    QWidget *m_detailBar = nullptr;
    FavouriteStar *m_detailBarStar = nullptr;
    QWidget *m_leftPanel;
    QLineEdit *m_search;
    QComboBox *m_genre;
    QScrollArea *m_list;
    QWidget *m_leftDivider;
    QWidget *m_detailArea;
    QVBoxLayout *m_detailColumn;
    QWidget *m_emptyDetail;
    QPointer<AuthorDetailPanel> m_detail;
    QWidget *m_rightDivider;
    QWidget *m_favouritesPanel;
    QScrollArea *m_favouritesList;
    Subscription m_authorsWatch;
    Subscription m_favouritesWatch;
};

} // namespace brevadine::app
