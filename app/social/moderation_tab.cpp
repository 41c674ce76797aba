// app/social/moderation_tab.cpp
#include "app/social/moderation_tab.h"

#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_style.h"
#include "app/social/social_texts.h"
#include "app/state/discussion_state.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

QString moderationTabPenNameOf(const Indirect<AuthorProfile> &author)
{
    return author && author->penName ? *author->penName : QObject::tr("Anonymous");
}

QWidget *card(const SocialLook &look, const QString &name)
{
    auto *made = new QWidget;
    made->setObjectName(name);
    made->setAttribute(Qt::WA_StyledBackground);
    made->setStyleSheet(QStringLiteral("QWidget#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                            .arg(name, cssColor(look.rule)));
    return made;
}

QWidget *emptyQueue(const SocialLook &look, const QString &text)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("emptyQueue"));
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    auto *mark = new QLabel(page);
    mark->setPixmap(common::Icon("check_circle", QColor::fromRgba(0xFFA5D6A7), 72).pixmap());
    column->addWidget(mark, 0, Qt::AlignHCenter);
    QLabel *message = socialText(text, 14, look.muted, QFont::Normal, page);
    message->setObjectName(QStringLiteral("emptyText"));
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    column->addStretch(2);
    return page;
}

QWidget *listOf(const std::vector<QWidget *> &cards)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    for (QWidget *each : cards) {
        each->setParent(content);
        column->addWidget(each);
    }
    column->addStretch(1);
    return content;
}

} // namespace

ModerationTab::ModerationTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(SocialLook::of(container)), m_ages(container, this), m_postsTab(new QToolButton),
      m_commentsTab(new QToolButton), m_pages(new QStackedWidget(this)), m_postsPage(new QScrollArea), m_commentsPage(new QScrollArea)
{
    setObjectName(QStringLiteral("moderationTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *tabs = new QWidget;
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(4);
    const std::array<std::tuple<QToolButton *, QString, const char *, Tab>, 2> kTabs{{
        {m_postsTab, tr("Posts"), "postsTab", Tab::posts},
        {m_commentsTab, tr("Comments"), "commentsTab", Tab::comments},
    }};
    for (const auto &[button, text, name, tab] : kTabs) {
        button->setParent(tabs);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none; border-bottom: 2px solid transparent;"
                                             " padding: 6px 14px; font-weight: 600; }"
                                             " QToolButton:checked { color: %2; border-bottom-color: %2; }"
                                             " QToolButton:focus { background: %3; }")
                                  .arg(cssColor(m_look.muted), cssColor(m_look.primary), cssColor(withOpacity(m_look.primary, 0.08))));
        const Tab chosen = tab;
        connect(button, &QToolButton::clicked, this, [this, chosen] { selectTab(chosen); });
        tabRow->addWidget(button);
    }
    tabRow->addStretch(1);
    // The header band's lower edge is the tab bar.
    auto *band = new QWidget;
    auto *bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(0, 0, 0, 0);
    bandColumn->setSpacing(0);
    m_header = socialPageHeader(m_look, QStringLiteral("admin_panel_settings"), tr("Moderation Queue"), false);
    bandColumn->addWidget(m_header);
    auto *tabBand = new QWidget;
    tabBand->setObjectName(QStringLiteral("moderationTabBar"));
    tabBand->setAttribute(Qt::WA_StyledBackground);
    tabBand->setStyleSheet(QStringLiteral("QWidget#moderationTabBar { background: %1; border-bottom: 1px solid %2; }")
                               .arg(cssColor(m_look.band), cssColor(m_look.rule)));
    auto *tabBandRow = new QHBoxLayout(tabBand);
    tabBandRow->setContentsMargins(24, 0, 24, 0);
    tabBandRow->addWidget(tabs);
    bandColumn->addWidget(tabBand);
    column->addWidget(band);
    for (QScrollArea *page : {m_postsPage, m_commentsPage}) {
        page->setFrameShape(QFrame::NoFrame);
        page->setWidgetResizable(true);
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pages->addWidget(page);
    }
    m_postsPage->setObjectName(QStringLiteral("pendingPostsList"));
    m_commentsPage->setObjectName(QStringLiteral("pendingCommentsList"));
    column->addWidget(m_pages, 1);
    selectTab(Tab::posts);
    m_postsWatch = container.listen(pendingPostsProvider, [this](const auto *, const auto &posts) { showPosts(posts); }, true);
    m_commentsWatch = container.listen(pendingCommentsProvider, [this](const auto *, const auto &comments) { showComments(comments); }, true);
}

void ModerationTab::selectTab(Tab tab)
{
    m_tab = tab;
    m_postsTab->setChecked(tab == Tab::posts);
    m_commentsTab->setChecked(tab == Tab::comments);
    m_pages->setCurrentIndex(int(tab));
}

// Approve and reject act at once and stay enabled while the request runs.
QWidget *ModerationTab::modActions(std::function<QCoro::Task<>()> approve, std::function<QCoro::Task<>()> reject)
{
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("modActions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const std::array<std::tuple<const char *, QColor, QString, const char *, std::function<QCoro::Task<>()>>, 2> kButtons{{
        {"check_circle", kVoteUp, tr("Approve"), "approveButton", std::move(approve)},
        {"cancel", kVoteDown, tr("Reject"), "rejectButton", std::move(reject)},
    }};
    for (const auto &[icon, color, tip, name, action] : kButtons) {
        auto *button = new QToolButton(actions);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(common::Icon(icon, color, 22));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QToolButton::clicked, this, [action] { runQuietly(action()); });
        row->addWidget(button);
    }
    return actions;
}

void ModerationTab::showPosts(const AsyncValue<RecordList<DiscussionPost>> &posts)
{
    if (posts.hasError()) {
        m_postsPage->setWidget(socialErrorText(tr("Error: ") + noticeText(posts.errorPtr()), QStringLiteral("queueError")));
        return;
    }
    if (!posts.valueOrNull()) {
        m_postsPage->setWidget(socialSpinner(m_look));
        return;
    }
    if (posts.valueOrNull()->empty()) {
        m_postsPage->setWidget(emptyQueue(m_look, tr("No pending posts. Queue is clear.")));
        return;
    }
    std::vector<QWidget *> cards;
    for (const DiscussionPost &post : *posts.valueOrNull()) {
        QWidget *made = card(m_look, QStringLiteral("pendingPostCard"));
        made->setProperty("postId", post.id.toString());
        made->setProperty("postTitle", post.title);
        auto *column = new QVBoxLayout(made);
        column->setContentsMargins(16, 12, 12, 14);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        top->setSpacing(10);
        top->addWidget(new SocialAvatar(m_container, post.author ? post.author->avatarUrl : std::nullopt,
                                        post.author ? post.author->penName : std::nullopt, 32, made));
        auto *who = new QVBoxLayout;
        who->setSpacing(0);
        who->addWidget(socialText(moderationTabPenNameOf(post.author), 13, m_look.ink, QFont::DemiBold, made));
        who->addWidget(m_ages.label(post.createdAt, 11, m_look.muted, made));
        top->addLayout(who, 1);
        const Uuid id = post.id;
        top->addWidget(modActions([this, id] { return pendingPostsProvider.notifier(m_container).approve(id); },
                                  [this, id] { return pendingPostsProvider.notifier(m_container).reject(id); }));
        column->addLayout(top);
        column->addWidget(socialText(post.title, 15, m_look.ink, QFont::Bold, made));
        QLabel *body = socialText(cutBody(post.body), 13, m_look.ink, QFont::Normal, made);
        body->setObjectName(QStringLiteral("pendingBody"));
        body->setWordWrap(true);
        column->addWidget(body);
        if (!post.tags.empty()) {
            auto *badges = new QHBoxLayout;
            badges->setSpacing(6);
            for (const QString &tag : post.tags)
                badges->addWidget(new TagChip(m_look, tag, {}, made));   // a badge that does nothing
            badges->addStretch(1);
            column->addLayout(badges);
        }
        cards.push_back(made);
    }
    m_postsPage->setWidget(listOf(cards));
}

void ModerationTab::showComments(const AsyncValue<RecordList<DiscussionComment>> &comments)
{
    if (comments.hasError()) {
        m_commentsPage->setWidget(socialErrorText(tr("Error: ") + noticeText(comments.errorPtr()), QStringLiteral("queueError")));
        return;
    }
    if (!comments.valueOrNull()) {
        m_commentsPage->setWidget(socialSpinner(m_look));
        return;
    }
    if (comments.valueOrNull()->empty()) {
        m_commentsPage->setWidget(emptyQueue(m_look, tr("No pending comments. Queue is clear.")));
        return;
    }
    std::vector<QWidget *> cards;
    for (const DiscussionComment &comment : *comments.valueOrNull()) {
        QWidget *made = card(m_look, QStringLiteral("pendingCommentCard"));
        made->setProperty("commentId", comment.id.toString());
        made->setProperty("commentBody", comment.body);
        auto *row = new QHBoxLayout(made);
        row->setContentsMargins(16, 12, 12, 12);
        row->setSpacing(10);
        row->addWidget(new SocialAvatar(m_container, comment.author ? comment.author->avatarUrl : std::nullopt,
                                        comment.author ? comment.author->penName : std::nullopt, 32, made),
                       0, Qt::AlignTop);
        auto *text = new QVBoxLayout;
        text->setSpacing(4);
        auto *who = new QHBoxLayout;
        who->addWidget(socialText(moderationTabPenNameOf(comment.author), 13, m_look.ink, QFont::DemiBold, made));
        who->addWidget(m_ages.label(comment.createdAt, 11, m_look.muted, made));
        who->addStretch(1);
        text->addLayout(who);
        QLabel *body = socialText(comment.body, 13, m_look.ink, QFont::Normal, made);
        body->setWordWrap(true);
        text->addWidget(body);
        row->addLayout(text, 1);
        const Uuid id = comment.id;
        row->addWidget(modActions([this, id] { return pendingCommentsProvider.notifier(m_container).approve(id); },
                                  [this, id] { return pendingCommentsProvider.notifier(m_container).reject(id); }),
                       0, Qt::AlignTop);
        cards.push_back(made);
    }
    m_commentsPage->setWidget(listOf(cards));
}

void ModerationTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = isMobileScreen(window()->width()) ? 16 : 32;
    m_header->layout()->setContentsMargins(side, 14, side, 14);
}

} // namespace brevadine::app

#include "moc_moderation_tab.cpp"
