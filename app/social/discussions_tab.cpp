// app/social/discussions_tab.cpp
#include "app/social/discussions_tab.h"

#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_style.h"
#include "app/events/app_event.h"
#include "app/events/shell_events.h"
#include "app/social/new_post_dialog.h"
#include "app/social/social_texts.h"
#include "app/state/author_profile_state.h"
#include "app/state/discussion_state.h"
#include "app/state/session_state.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using namespace protocol;

// Builds the Discussions page: a searchable, tag-filtered list of posts beside a panel that shows
// the chosen post with its comments. Data comes from providers: their listeners rebuild the list
// or the comments, and own votes are painted on afterwards through the "targetId" property each
// vote row carries. Typing and tag choices go to the feed notifier, whose answer returns through
// showFeed(). A click on a tile goes through select(), which replaces the panel, and
// clearSelection() undoes it. Both end in arrange(), which decides from the window's width whether
// list and post stand side by side or take turns.
std::optional<qint64> ownVoteOn(const RecordList<DiscussionVote> *votes, const Uuid &id)
{
    if (votes)
        for (const DiscussionVote &vote : *votes)
            if (vote.targetId == id)
                return vote.value;
    // Votes that are not loaded and a target without a vote give the same answer, so a row shows
    // no own vote in both cases.
    return std::nullopt;
}

namespace {

// The one test behind the hidden vote rows, the closed comment field, the waiting mark and the own
// posts put at the head of the list. A status other than pending counts as not waiting.
bool waitsForReview(const DiscussionPost &post)
{
    return post.status == DiscussionStatus::pending;
}

// The feed's own rule, for the posts it cannot hold: the tag among the post's, the search text in
// its title or body, ignoring case.
bool matchesFilter(const DiscussionPost &post, const QString &search, const QString &tag)
{
    // An empty tag lets all posts through; a set one must equal one of the post's tags exactly,
    // case included, unlike the search text below.
    if (!tag.isEmpty() && std::ranges::find(post.tags, tag) == post.tags.end())
        return false;
    return search.isEmpty() || post.title.contains(search, Qt::CaseInsensitive) || post.body.contains(search, Qt::CaseInsensitive);
}

// Tile and panel share the object name; the panel then replaces the short text with a longer
// explanation.
QLabel *waitingMark(const SocialLook &look, int pixels, QWidget *parent)
{
    QLabel *mark = socialText(QObject::tr("Waiting for review"), pixels, look.primary, QFont::DemiBold, parent);
    mark->setObjectName(QStringLiteral("waitingForReview"));
    return mark;
}

QString commentCountText(qint64 count)
{
    // 0 gives "0 Comments", 1 gives "1 Comment". The leading space is part of the translated
    // strings, so a translation has to keep it.
    return QString::number(count) + (count == 1 ? QObject::tr(" Comment") : QObject::tr(" Comments"));
}

// Falls back to "Anonymous" both for a record without an author and for an author without a pen
// name. A pen name that is set but empty is returned as it is.
QString penNameOf(const Indirect<AuthorProfile> &author)
{
    return author && author->penName ? *author->penName : QObject::tr("Anonymous");
}

// The avatar of a record's author: "?" for a record without one.
SocialAvatar *miniAvatar(ProviderContainer &container, const Indirect<AuthorProfile> &author, int size, QWidget *parent)
{
    return new SocialAvatar(container, author ? author->avatarUrl : std::nullopt, author ? author->penName : std::nullopt, size, parent);
}

// Shows the first tags up to the limit and leaves the rest out without a hint: six tags with a
// limit of 4 give four chips. The panel passes the number of tags as the limit and so shows them
// all. The row has no parent until the caller adds it to a layout.
QWidget *chipRow(const SocialLook &look, const std::vector<QString> &tags, size_t limit, std::function<void(const QString &)> onTag)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("tagChips"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (size_t i = 0; i < tags.size() && i < limit; ++i)
        row->addWidget(new TagChip(look, tags[i], onTag, line));
    row->addStretch(1);
    return line;
}

} // namespace

// ---- one post

PostDetailPanel::PostDetailPanel(ProviderContainer &container, DiscussionPost post, PageAges &ages,
                                 std::function<void(const QString &)> onTag, QWidget *parent)
    : QWidget(parent), m_container(container), m_post(std::move(post)), m_look(SocialLook::of(container)), m_ages(ages),
      m_votes(new VoteRow(m_post.upvotes, m_post.downvotes,
                          [this](qint64 value) { runQuietly(myVotesProvider.notifier(m_container).votePost(m_post.id, value)); })),
      m_comment(new QPlainTextEdit), m_send(new QPushButton(tr("Post"))), m_commentColumn(new QVBoxLayout)
{
    setObjectName(QStringLiteral("postDetail"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("postDetailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);

    QLabel *title = socialText(m_post.title, 22, m_look.ink, QFont::Bold, content);
    title->setObjectName(QStringLiteral("postTitle"));
    QFont display = title->font();
    display.setFamily(QStringLiteral("Plus Jakarta Sans"));
    title->setFont(display);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *authorLine = new QHBoxLayout;
    authorLine->setSpacing(8);
    authorLine->addWidget(miniAvatar(container, m_post.author, 28, content));
    QLabel *name = socialText(penNameOf(m_post.author), 13, m_look.ink, QFont::DemiBold, content);
    name->setObjectName(QStringLiteral("postAuthor"));
    authorLine->addWidget(name);
    authorLine->addWidget(m_ages.label(m_post.createdAt, 12, m_look.muted, content));
    authorLine->addStretch(1);
    m_votes->setParent(content);
    // markVotes() reads this property to find out whose vote a row shows; a row without it could
    // not be matched to a vote.
    m_votes->setProperty("targetId", m_post.id.toString());
    authorLine->addWidget(m_votes);
    column->addLayout(authorLine);
    const bool waiting = waitsForReview(m_post);
    if (waiting) {
        m_votes->hide();   // the server counts no votes before the post is approved
        QLabel *mark = waitingMark(m_look, 13, content);
        mark->setText(tr("Waiting for review: other authors see this post once a moderator approves it, "
                         "and comments open then."));
        mark->setWordWrap(true);
        column->addWidget(mark);
    }
    if (!m_post.tags.empty())
        column->addWidget(chipRow(m_look, m_post.tags, m_post.tags.size(), std::move(onTag)));
    QLabel *body = socialText(m_post.body, 14, m_look.ink, QFont::Normal, content);
    body->setObjectName(QStringLiteral("postBody"));
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Appended to the style socialText() has set, since setStyleSheet() replaces the whole sheet
    // and the label would lose what it had.
    body->setStyleSheet(body->styleSheet() + QStringLiteral(" background: white; border: 1px solid %1; border-radius: 10px; padding: 12px;")
                                                 .arg(cssColor(m_look.rule)));
    column->addWidget(body);
    QWidget *divider = socialSectionLabel(m_look, commentCountText(m_post.commentCount));
    divider->setObjectName(QStringLiteral("commentsDivider"));
    // Kept so that showComments() can replace the post's stored count with the number of comments
    // loaded.
    m_commentCount = divider->findChild<QLabel *>(QStringLiteral("sectionLabelText"));
    column->addWidget(divider);

    auto *input = new QHBoxLayout;
    input->setSpacing(8);
    m_comment->setObjectName(QStringLiteral("commentField"));
    m_comment->setPlaceholderText(tr("Write a comment…"));
    // Tab moves on to the Post button instead of putting a tab character into the comment.
    m_comment->setTabChangesFocus(true);
    const int line = m_comment->fontMetrics().lineSpacing();
    // Room for one line up to three: with a line spacing of 17 the field may be 35 to 69 pixels
    // high, and longer text scrolls inside it.
    m_comment->setMinimumHeight(line + 18);
    m_comment->setMaximumHeight(line * 3 + 18);
    m_comment->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 4px; }")
                                 .arg(cssColor(withOpacity(m_look.ink, 0.2))));
    input->addWidget(m_comment, 1);
    m_send->setObjectName(QStringLiteral("sendComment"));
    connect(m_send, &QPushButton::clicked, this, [this] { submitComment(); });
    input->addWidget(m_send, 0, Qt::AlignTop);
    column->addLayout(input);
    // Field and button exist for a waiting post too, merely hidden, so the rest of the class can
    // use them without a null check.
    m_comment->setVisible(!waiting);
    m_send->setVisible(!waiting);
    column->addLayout(m_commentColumn);
    m_commentColumn->setSpacing(8);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // The listeners come last because their callbacks work on the comment column, the count label
    // and the vote rows built above.
    m_commentsWatch = container.listen(postCommentsProvider(m_post.id), [this](const auto *, const auto &comments) { showComments(comments); },
                                       true);
    m_votesWatch = container.listen(myVotesProvider, [this](const auto *, const auto &) { markVotes(); }, true);
    // A vote reloads the feed: the header shows the count the list shows.
    m_feedWatch = container.listen(discussionFeedProvider, [this](const auto *, const auto &) { followFeed(); });
}

// Copies just the two vote counts from the feed's record of this post; title, body and comment
// count stay as they were when the panel was opened.
void PostDetailPanel::followFeed()
{
    const auto &feed = m_container.read(discussionFeedProvider);
    // While the feed has no value the counts shown stay. The same holds when the loop finds no
    // match, for instance because a new search text has filtered the open post out of the feed.
    if (!feed.valueOrNull())
        return;
    for (const DiscussionPost &post : *feed.valueOrNull())
        if (post.id == m_post.id) {
            m_post.upvotes = post.upvotes;
            m_post.downvotes = post.downvotes;
            m_votes->setCounts(post.upvotes, post.downvotes);
            return;
        }
}

// Rebuilds the whole comment column for an error, a first load or a list of comments. The cards
// are made anew each time, so nothing outside should keep a pointer to one.
void PostDetailPanel::showComments(const AsyncValue<RecordList<DiscussionComment>> &comments)
{
    // On the first load the column is empty, so the test fails and the spinner below is added. An
    // error is let through and replaces the comments.
    if (!comments.hasError() && !comments.valueOrNull() && m_commentColumn->count() > 0)
        return;   // a reload keeps the comments shown until the new ones arrive
    while (QLayoutItem *item = m_commentColumn->takeAt(0)) {
        // A layout does not own its widgets: deleting the item alone would leave the old card
        // visible under the new ones.
        delete item->widget();
        delete item;
    }
    if (comments.hasError()) {
        QLabel *error = socialErrorText(tr("Error loading comments: ") + noticeText(comments.errorPtr()), QStringLiteral("commentsError"));
        error->setAlignment(Qt::AlignLeft);
        m_commentColumn->addWidget(error);
        return;
    }
    if (!comments.valueOrNull()) {
        m_commentColumn->addWidget(socialSpinner(m_look));
        return;
    }
    // The count of the comments shown beneath it, the author's own waiting ones among them.
    if (m_commentCount)
        m_commentCount->setText(commentCountText(qint64(comments.valueOrNull()->size())).toUpper());
    for (const DiscussionComment &comment : *comments.valueOrNull()) {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("commentCard"));
        card->setProperty("commentId", comment.id.toString());
        card->setAttribute(Qt::WA_StyledBackground);
        // The selector names the card, so the border does not spread to the labels and vote row
        // inside it.
        card->setStyleSheet(QStringLiteral("QWidget#commentCard { background: white; border: 1px solid %1; border-radius: 10px; }")
                                .arg(cssColor(m_look.rule)));
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(12, 8, 12, 10);
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(miniAvatar(m_container, comment.author, 24, card));
        top->addWidget(socialText(penNameOf(comment.author), 13, m_look.ink, QFont::DemiBold, card));
        top->addWidget(m_ages.label(comment.createdAt, 12, m_look.muted, card));
        top->addStretch(1);
        // Copied for the vote callback, which runs long after the loop's reference to the comment
        // is gone.
        const Uuid id = comment.id;
        auto *votes = new VoteRow(comment.upvotes, comment.downvotes,
                                  [this, id](qint64 value) { runQuietly(myVotesProvider.notifier(m_container).voteComment(id, value)); }, card);
        votes->setProperty("targetId", id.toString());
        top->addWidget(votes);
        cardColumn->addLayout(top);
        QLabel *body = socialText(comment.body, 14, m_look.ink, QFont::Normal, card);
        body->setObjectName(QStringLiteral("commentBody"));
        body->setWordWrap(true);
        cardColumn->addWidget(body);
        m_commentColumn->addWidget(card);
    }
    // The new rows know the counts but not the author's own votes, so these have to be painted on
    // again.
    markVotes();
}

// Covers the post's own row and those of the comments in one pass, as all are descendants of the
// panel. While the votes are not loaded, ownVoteOn() gets null and the rows show no own vote.
void PostDetailPanel::markVotes()
{
    const auto &votes = m_container.read(myVotesProvider);
    for (VoteRow *row : findChildren<VoteRow *>())
        row->showOwnVote(ownVoteOn(votes.valueOrNull(), Uuid::parse(row->property("targetId").toString())));
}

// Sends the trimmed text and, on success, empties the field, has the comments loaded again and
// fires the event. The coroutine may outlast the panel, so after the co_await members are touched
// under a check of self.
QCoro::Task<> PostDetailPanel::submitComment()
{
    // The coroutine gives control back while the server answers; without this flag a second call
    // in that time would post the same comment twice.
    if (m_sending)
        co_return;
    const QString text = m_comment->toPlainText().trimmed();
    // Text made of blanks and line breaks alone is empty after trimming and is not sent.
    if (text.isEmpty())
        co_return;
    // Without a loaded profile there is no author id to send, so the call ends before the button
    // changes and the text stays.
    const std::optional<AuthorProfile> profile = currentProfile(m_container.read(authorProfileProvider));
    if (!profile)
        co_return;
    QPointer self(this);
    // Container, post id and title are taken into the coroutine's frame, because they are needed
    // after the co_await even if the panel has been deleted by then.
    ProviderContainer &container = m_container;
    const Uuid postId = m_post.id;
    const QString postTitle = m_post.title;
    m_sending = true;
    m_send->setEnabled(false);
    m_send->setText(QStringLiteral("…"));
    try {
        // If this throws, the three steps after it are skipped: the text is kept, the comments are
        // not reloaded and no event is fired.
        co_await container.read(clientProvider)->discussion.createComment(profile->id, postId, text);
        if (self)
            m_comment->clear();
        container.invalidate(postCommentsProvider(postId));
        AppEvent::fire<DiscussionCommentCreatedEvent>(container, postTitle);
    } catch (...) {
        // the text stays in its field; the page shows no message
    }
    // Reached after success and failure alike, so a failed comment can be sent again with the same
    // button.
    if (self) {
        m_sending = false;
        m_send->setEnabled(true);
        m_send->setText(tr("Post"));
    }
}

// ---- the page

DiscussionsTab::DiscussionsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(SocialLook::of(container)), m_ages(container, this),
      m_feedColumn(new QWidget(this)), m_search(new QLineEdit(m_feedColumn)), m_tagRow(new QWidget(m_feedColumn)), m_tagText(new QLabel(m_tagRow)),
      m_list(new QScrollArea(m_feedColumn)), m_divider(new QWidget(this)), m_detailArea(new QWidget(this)),
      m_detailColumn(new QVBoxLayout(m_detailArea))
{
    setObjectName(QStringLiteral("discussionsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = socialPageHeader(m_look, QStringLiteral("forum"), tr("Discussions"), false);
    column->addWidget(m_header);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_feedColumn->setObjectName(QStringLiteral("feedColumn"));
    auto *feed = new QVBoxLayout(m_feedColumn);
    feed->setContentsMargins(12, 12, 12, 0);
    feed->setSpacing(8);
    auto *bar = new QHBoxLayout;
    m_search->setObjectName(QStringLiteral("postSearch"));
    m_search->setPlaceholderText(tr("Search posts…"));
    m_search->addAction(common::Icon("search", m_look.muted, 18), QLineEdit::LeadingPosition);
    bar->addWidget(m_search, 1);
    auto *post = new QPushButton(common::Icon("edit", Qt::white, 16), tr("Post"), m_feedColumn);
    post->setObjectName(QStringLiteral("newPostButton"));
    post->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border-radius: 8px; padding: 6px 12px; font-weight: 600; }"
                                       " QPushButton:focus { border: 2px solid %2; }")
                            .arg(cssColor(m_look.primary), cssColor(m_look.ink)));
    connect(post, &QPushButton::clicked, this, [this] { showNewPostDialog(); });
    bar->addWidget(post);
    feed->addLayout(bar);
    m_tagRow->setObjectName(QStringLiteral("selectedTagRow"));
    auto *tagLine = new QHBoxLayout(m_tagRow);
    tagLine->setContentsMargins(0, 0, 0, 0);
    auto *tagIcon = new QLabel(m_tagRow);
    tagIcon->setPixmap(common::Icon("local_offer", m_look.primary, 16).pixmap());
    tagLine->addWidget(tagIcon);
    m_tagText->setObjectName(QStringLiteral("selectedTag"));
    m_tagText->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(cssColor(m_look.primary)));
    tagLine->addWidget(m_tagText);
    auto *clearTag = new QToolButton(m_tagRow);
    clearTag->setObjectName(QStringLiteral("clearTag"));
    clearTag->setIcon(common::Icon("close", m_look.muted, 14));
    clearTag->setAutoRaise(true);
    clearTag->setToolTip(tr("Clear tag"));
    // Takes away the tag but keeps the search text, whereas chooseTag() sets a tag and empties the
    // search.
    connect(clearTag, &QToolButton::clicked, this, [this] {
        m_tag.clear();
        m_tagRow->hide();
        applyFilter();
    });
    tagLine->addWidget(clearTag);
    tagLine->addStretch(1);
    m_tagRow->hide();
    feed->addWidget(m_tagRow);
    m_list->setObjectName(QStringLiteral("postList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    feed->addWidget(m_list, 1);
    body->addWidget(m_feedColumn);
    m_divider->setFixedWidth(1);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(m_look.rule)));
    body->addWidget(m_divider);
    m_detailArea->setObjectName(QStringLiteral("postDetailArea"));
    m_detailColumn->setContentsMargins(0, 0, 0, 0);
    m_emptyDetail = socialEmptyState(m_look, QStringLiteral("forum"), tr("Select a post to read."), QStringLiteral("emptyDetail"));
    m_detailColumn->addWidget(m_emptyDetail);
    body->addWidget(m_detailArea, 1);
    column->addLayout(body, 1);

    // Every keystroke filters: the feed drops the answer of a query that is no longer the latest.
    connect(m_search, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    // Feed and own posts both lead to showFeed(), as the list is merged from the two and either
    // may arrive first. A change of votes repaints the rows without rebuilding the tiles.
    m_feedWatch = container.listen(discussionFeedProvider, [this](const auto *, const auto &) { showFeed(); }, true);
    m_myPostsWatch = container.listen(myPostsProvider, [this](const auto *, const auto &) { showFeed(); });
    m_votesWatch = container.listen(myVotesProvider, [this](const auto *, const auto &) { markVotes(); }, true);
    arrange();
}

// Passes search text and tag together, so a change of one keeps the other. An empty m_tag is sent
// as no tag at all, not as a tag with an empty name.
void DiscussionsTab::applyFilter()
{
    discussionFeedProvider.notifier(m_container).filter(m_search->text(), m_tag.isEmpty() ? std::nullopt : std::optional(m_tag));
}

// A chip in the open post passes true, which closes the post so that a narrow window shows the
// filtered list; a chip in a tile passes false and leaves the open post alone.
void DiscussionsTab::chooseTag(const QString &tag, bool clearSelectionToo)
{
    m_tag = tag;
    m_tagText->setText(tag);
    m_tagRow->setVisible(!tag.isEmpty());
    if (clearSelectionToo && m_selected)
        clearSelection();
    // Emptying the field would emit textChanged and so call applyFilter() once more. The tag is
    // already set here, so the single run below uses the new tag and an empty search.
    const QSignalBlocker quiet(m_search);   // one filter run, not two
    m_search->clear();
    applyFilter();
}

// Opens the dialog for the author's profile, or does nothing while there is none. The dialog's
// result is not looked at: once it returns, feed and own posts are both reloaded, the latter
// because a new post may still wait for review.
QCoro::Task<> DiscussionsTab::showNewPostDialog()
{
    const std::optional<AuthorProfile> profile = currentProfile(m_container.read(authorProfileProvider));
    if (!profile)
        co_return;
    ProviderContainer &container = m_container;   // the page may be gone when the dialog closes
    co_await NewPostDialog::show(container, this, profile->id);
    discussionFeedProvider.notifier(container).refresh();
    container.invalidate(myPostsProvider);
}

QWidget *DiscussionsTab::postTile(const DiscussionPost &post)
{
    // The post is captured by value, since the record it was built from belongs to a list that a
    // later feed can replace while the tile is still shown.
    auto *tile = new SelectableTile(m_look, [this, post] { select(post); });
    tile->setObjectName(QStringLiteral("postTile"));
    // markSelection() compares this property with the open post's id.
    tile->setProperty("postId", post.id.toString());
    tile->setProperty("postTitle", post.title);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 10, 10);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(miniAvatar(m_container, post.author, 28, tile), 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel *title = socialText(post.title, 14, m_look.ink, QFont::DemiBold, tile);
    title->setObjectName(QStringLiteral("tileTitle"));
    title->setWordWrap(true);
    // Limits the title to about two lines: with a line spacing of 18 the label is at most 38
    // pixels high, and the rest of a longer title is cut off.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    text->addWidget(title);
    text->addWidget(socialText(penNameOf(post.author), 12, m_look.muted, QFont::Normal, tile));
    if (waitsForReview(post))
        text->addWidget(waitingMark(m_look, 12, tile));
    top->addLayout(text, 1);
    column->addLayout(top);
    if (!post.tags.empty())
        column->addWidget(chipRow(m_look, post.tags, 4, [this](const QString &tag) { chooseTag(tag, false); }));
    auto *bottom = new QHBoxLayout;
    auto *votes = new VoteRow(post.upvotes, post.downvotes,
                              [this, id = post.id](qint64 value) { runQuietly(myVotesProvider.notifier(m_container).votePost(id, value)); },
                              tile);
    votes->setProperty("targetId", post.id.toString());
    votes->setVisible(!waitsForReview(post));
    bottom->addWidget(votes);
    bottom->addSpacing(8);
    auto *bubble = new QLabel(tile);
    bubble->setPixmap(common::Icon("chat_bubble_outline", m_look.muted, 14).pixmap());
    bottom->addWidget(bubble);
    QLabel *count = socialText(QString::number(post.commentCount), 12, m_look.muted, QFont::Normal, tile);
    count->setObjectName(QStringLiteral("commentCount"));
    bottom->addWidget(count);
    bottom->addStretch(1);
    bottom->addWidget(m_ages.label(post.createdAt, 11, m_look.muted, tile));
    column->addLayout(bottom);
    return tile;
}

// Rebuilds the list from the feed and the author's waiting posts. The result is one of an error, a
// spinner, a note that there are no posts, or the tiles.
void DiscussionsTab::showFeed()
{
    // Held as a value in this scope, because the references and iterators below point into it
    // while select() builds a new panel.
    const AsyncValue<RecordList<DiscussionPost>> feed = m_container.read(discussionFeedProvider);
    if (feed.hasError()) {
        // setWidget() takes ownership of the new widget and deletes the previous one, so the old
        // tiles need no clearing here or below.
        m_list->setWidget(socialErrorText(tr("Error: ") + noticeText(feed.errorPtr()), QStringLiteral("feedError")));
        return;
    }
    if (!feed.valueOrNull()) {
        m_list->setWidget(socialSpinner(m_look));
        return;
    }
    // The author's own posts that wait for review first (the feed holds approved ones only), under
    // the feed's filter; without them, until they load, the feed alone.
    const RecordList<DiscussionPost> &approved = *feed.valueOrNull();
    std::vector<DiscussionPost> posts;
    const AsyncValue<RecordList<DiscussionPost>> mine = m_container.read(myPostsProvider);
    if (mine.valueOrNull())
        for (const DiscussionPost &post : *mine.valueOrNull())
            if (waitsForReview(post) && matchesFilter(post, m_search->text(), m_tag)
                && std::ranges::find(approved, post.id, &DiscussionPost::id) == approved.end())   // approved since
                posts.push_back(post);
    // Say the author's posts are A waiting, B approved and C still listed as waiting, and the feed
    // holds C and D. B is skipped as not waiting and C as already in the feed, so the list reads
    // A, C, D.
    posts.insert(posts.end(), approved.begin(), approved.end());
    // The open post, approved meanwhile, opens again with its votes and comment box.
    if (m_selected && waitsForReview(*m_selected))
        if (const auto now = std::ranges::find(approved, m_selected->id, &DiscussionPost::id); now != approved.end())
            select(*now);
    // Also reached when posts exist but the search or the tag matches none of them.
    if (posts.empty()) {
        m_list->setWidget(socialEmptyState(m_look, QStringLiteral("forum"), tr("No posts yet. Be the first!"), QStringLiteral("feedEmpty")));
        return;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const DiscussionPost &post : posts) {
        column->addWidget(postTile(post));
        auto *rule = new QWidget(content);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(m_look.rule)));
        column->addWidget(rule);
    }
    column->addStretch(1);
    m_list->setWidget(content);
    // Fresh tiles carry neither own votes nor the selection, so both are put back after each
    // rebuild, once the content is in the scroll area where the two methods look for it.
    markVotes();
    markSelection();
}

void DiscussionsTab::markVotes()
{
    const auto &votes = m_container.read(myVotesProvider);
    // The scroll area may not have a widget yet. With a spinner or an error in it, the search
    // below finds no rows.
    if (!m_list->widget())
        return;
    for (VoteRow *row : m_list->widget()->findChildren<VoteRow *>())
        row->showOwnVote(ownVoteOn(votes.valueOrNull(), Uuid::parse(row->property("targetId").toString())));
}

void DiscussionsTab::markSelection()
{
    // With no post open the id is empty, and the check below then deselects all tiles.
    const QString selectedId = m_selected ? m_selected->id.toString() : QString();
    if (!m_list->widget())
        return;
    for (SelectableTile *tile : m_list->widget()->findChildren<SelectableTile *>())
        tile->setSelected(!selectedId.isEmpty() && tile->property("postId").toString() == selectedId);
}

// Opens a post from a tile's click, or from showFeed() when the open waiting post turns up in the
// feed. In the second case m_selected then holds the feed's record, so later feeds no longer
// reopen it, and no typed comment is lost because a waiting post shows no comment field.
void DiscussionsTab::select(const DiscussionPost &post)
{
    // Set first, since markSelection() and arrange() below both read it.
    m_selected = post;
    delete m_detail;
    m_detail = new PostDetailPanel(m_container, post, m_ages, [this](const QString &tag) { chooseTag(tag, true); }, m_detailArea);
    m_detailColumn->addWidget(m_detail);
    m_emptyDetail->hide();
    delete m_detailBar;
    m_detailBar = socialDetailBar(m_look, post.title, [this] { clearSelection(); });
    // Index 1 lies between the page header at 0 and the body, so on a narrow window the bar stands
    // where the hidden header was.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_detailBar);
    markSelection();
    arrange();
}

// Returns to the state without an open post. It can be called from a chip in the panel or from the
// bar itself, so both are deleted once control is back in the event loop, not here.
void DiscussionsTab::clearSelection()
{
    m_selected.reset();
    if (m_detail)
        m_detail->deleteLater();   // the chip that asked may be inside it
    m_detail = nullptr;
    m_emptyDetail->show();
    if (m_detailBar) {
        // Hidden at once, as the bar would otherwise stay visible until its deletion is carried
        // out.
        m_detailBar->hide();
        m_detailBar->deleteLater();
        m_detailBar = nullptr;
    }
    markSelection();
    arrange();
}

// Wide windows show list, divider and detail area side by side, with the header above and the
// detail bar hidden. Narrow ones show header and list, or, once a post is selected, the bar and
// the post instead. It has to run after each change of selection or width class.
void DiscussionsTab::arrange()
{
    // The window's width decides, not the page's own. The result is kept so that resizeEvent() can
    // tell when the class changes.
    m_narrow = isMobileScreen(window()->width());
    const bool detail = m_narrow && m_selected;
    m_header->setVisible(!detail);
    if (m_detailBar)
        m_detailBar->setVisible(detail);
    m_feedColumn->setVisible(!detail);
    // Equal minimum and maximum fix the list at 340 pixels beside the post; on a narrow window
    // both limits are lifted and it fills the width.
    m_feedColumn->setMinimumWidth(m_narrow ? 0 : 340);
    m_feedColumn->setMaximumWidth(m_narrow ? QWIDGETSIZE_MAX : 340);
    m_divider->setVisible(!m_narrow);
    m_detailArea->setVisible(!m_narrow || detail);
    m_header->layout()->setContentsMargins(m_narrow ? 16 : 32, 14, m_narrow ? 16 : 32, 14);
}

void DiscussionsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Skips the work while a resize stays on the same side of the limit.
    if (isMobileScreen(window()->width()) != m_narrow)
        arrange();
}

void DiscussionsTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor's run may have measured another width, since window() is the page itself
    // until it is placed in a window; by the time it is shown, the real window can be asked.
    arrange();
}

} // namespace brevadine::app

#include "moc_discussions_tab.cpp"
