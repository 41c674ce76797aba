// app/social/discussions_tab.h: the moderated discussions: the feed with its search and tag
// filter, a post with its comments and votes, the comment box and the new-post dialog.
#pragma once

#include "app/providers/provider_container.h"
#include "app/social/page_ages.h"
#include "app/social/social_widgets.h"
#include "protocol/records.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brevadine::app {

// The own vote on an item: the first of the author's votes on its id.
[[nodiscard]] std::optional<qint64> ownVoteOn(const protocol::RecordList<protocol::DiscussionVote> *votes, const protocol::Uuid &id);

// One post with its comments and the comment box; its votes follow the feed, its comment count
// the comments shown. The author's own post that waits for review shows without votes or a
// comment box, which the server opens once a moderator approves it.
class PostDetailPanel : public QWidget
{
    Q_OBJECT
public:
    PostDetailPanel(ProviderContainer &container, protocol::DiscussionPost post, PageAges &ages,
                    std::function<void(const QString &)> onTag, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Uuid &postId() const { return m_post.id; }

private:
    QCoro::Task<> submitComment();
    void showComments(const AsyncValue<protocol::RecordList<protocol::DiscussionComment>> &comments);
    void markVotes();
    void followFeed();

    ProviderContainer &m_container;
    protocol::DiscussionPost m_post;
    SocialLook m_look;
    PageAges &m_ages;
    VoteRow *m_votes;
    QPlainTextEdit *m_comment;
    QPushButton *m_send;
    QVBoxLayout *m_commentColumn;
    QLabel *m_commentCount = nullptr;
    bool m_sending = false;
    Subscription m_commentsWatch;
    Subscription m_votesWatch;
    Subscription m_feedWatch;
};

// The feed, with the author's own posts that wait for review at its top: the server shows them to
// their author alone.
class DiscussionsTab : public QWidget
{
    Q_OBJECT
public:
    explicit DiscussionsTab(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] const std::optional<protocol::DiscussionPost> &selected() const { return m_selected; }
    [[nodiscard]] const QString &selectedTag() const { return m_tag; }
    void select(const protocol::DiscussionPost &post);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyFilter();
    void chooseTag(const QString &tag, bool clearSelection);
    QCoro::Task<> showNewPostDialog();
    void showFeed();
    void markVotes();
    void markSelection();
    void clearSelection();
    void arrange();
    QWidget *postTile(const protocol::DiscussionPost &post);

    ProviderContainer &m_container;
    SocialLook m_look;
    PageAges m_ages;
    std::optional<protocol::DiscussionPost> m_selected;
    QString m_tag;
    bool m_narrow = false;
    QWidget *m_header;
    QWidget *m_detailBar = nullptr;
    QWidget *m_feedColumn;
    QLineEdit *m_search;
    QWidget *m_tagRow;
    QLabel *m_tagText;
    QScrollArea *m_list;
    QWidget *m_divider;
    QWidget *m_detailArea;
    QVBoxLayout *m_detailColumn;
    QWidget *m_emptyDetail;
    QPointer<PostDetailPanel> m_detail;
    Subscription m_feedWatch;
    Subscription m_myPostsWatch;
    Subscription m_votesWatch;
};

} // namespace brevadine::app
