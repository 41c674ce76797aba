// app/social/moderation_tab.h: the moderation queues: the posts and the comments waiting for a
// moderator, each approved or rejected from its card. The queues load for moderators alone.
#pragma once

#include "app/providers/provider_container.h"
#include "app/social/page_ages.h"
#include "app/social/social_widgets.h"
#include "protocol/records.h"

#include <QWidget>

class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class ModerationTab : public QWidget
{
    Q_OBJECT
public:
    enum class Tab { posts, comments };
    explicit ModerationTab(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] Tab selectedTab() const { return m_tab; }
    void selectTab(Tab tab);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPosts(const AsyncValue<protocol::RecordList<protocol::DiscussionPost>> &posts);
    void showComments(const AsyncValue<protocol::RecordList<protocol::DiscussionComment>> &comments);
    QWidget *modActions(std::function<QCoro::Task<>()> approve, std::function<QCoro::Task<>()> reject);

    ProviderContainer &m_container;
    SocialLook m_look;
    PageAges m_ages;
    Tab m_tab = Tab::posts;
    QWidget *m_header;
    QToolButton *m_postsTab;
    QToolButton *m_commentsTab;
    QStackedWidget *m_pages;
    QScrollArea *m_postsPage;
    QScrollArea *m_commentsPage;
    Subscription m_postsWatch;
    Subscription m_commentsWatch;
};

} // namespace brevadine::app
