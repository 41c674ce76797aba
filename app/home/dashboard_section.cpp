// app/home/dashboard_section.cpp
#include "app/home/dashboard_section.h"

#include "app/components/view_helpers.h"
#include "app/home/activity_list_view.h"
#include "app/home/activity_log_model.h"
#include "app/home/dashboard_figures.h"
#include "app/home/dashboard_views.h"
#include "app/home/home_time.h"
#include "app/local/clock_provider.h"
#include "app/quests/quests_section.h"
#include "app/components/help_icon_button.h"
#include "app/state/author_profile_state.h"
#include "app/state/discussion_state.h"
#include "app/state/navigation_state.h"
#include "app/state/project_state.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"
#include "app/state/task_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the dashboard page and keeps it in step with the state containers. The constructor makes
// the lasting widgets; the first show calls watch(), whose listeners run refresh(), and refresh()
// reads the providers again and hands plain figures to the cards. Library totals are instead
// counted when the project list changes and kept in m_libraryFigures, and activity entries go
// through showActivity(). Layout is a separate path: resizeEvent() chooses narrow or wide,
// arrange() moves the sidebar between row and page, and placeTaskCards() turns the task cards'
// row.
constexpr int kDashboardSidebarWidth = 272;
// What the wide page needs at least: the full heat map (402) within its margins of 36.
constexpr int kDashboardWideRoom = 402 + 2 * 36;

// Drops the alpha and pads to six hex digits: 0xFF00002A becomes "#00002a". Unpadded it would be
// "#2a", which a style sheet does not take as a colour.
QString dashboardSectionCss(QRgb colour)
{
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// A list that is loading or failed counts as empty.
template<typename T>
const T &orEmpty(const AsyncValue<T> &value)
{
    // One shared empty value per T lets the function return a reference in both cases. Otherwise
    // the reference points into the argument, which must outlive its use. An error gives the empty
    // value even if data is still held.
    static const T none{};
    return value.valueOrNull() && !value.hasError() ? *value.valueOrNull() : none;
}

QDate today(ProviderContainer &container, const QTimeZone &zone)
{
    return localDate(container.read(clockProvider)->currentTime(), zone);
}

} // namespace

DashboardSection::DashboardSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_activity(new ActivityLogModel(this))
{
    setObjectName(QStringLiteral("dashboardSection"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const QColor info = QColor::fromRgba(colors.info);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFFEDEEF8));
    setPalette(palette);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dashboardPage"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(m_scroll);
    page->setObjectName(QStringLiteral("dashboardContent"));
    // The selector names the page itself; a bare background rule would also apply to the child
    // widgets.
    page->setStyleSheet(QStringLiteral("QWidget#dashboardContent { background: #EDEEF8; }"));
    m_scroll->setWidget(page);
    m_mainColumn = new QVBoxLayout(page);
    m_mainColumn->setContentsMargins(36, 28, 36, 28);
    m_mainColumn->setSpacing(24);
    m_row->addWidget(m_scroll, 1);
    m_scroll->viewport()->installEventFilter(this);   // the page's width decides how the task cards stand

    // Header.
    auto *header = new QVBoxLayout;
    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel(tr("Dashboard"), page);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(dashboardSectionCss(colors.ink)));
    titleRow->addWidget(m_title);
    m_spinner = new QLabel(page);
    m_spinner->setObjectName(QStringLiteral("dashboardSpinner"));
    m_spinner->setPixmap(common::Icon("autorenew", QColor::fromRgba(colors.softInk), 16).pixmap());
    m_spinner->setToolTip(tr("Loading"));
    titleRow->addWidget(m_spinner);
    titleRow->addStretch(1);
    titleRow->addWidget(new HelpIconButton(container, QStringLiteral("dashboard"), page));
    header->addLayout(titleRow);
    m_greeting = new QLabel(page);
    m_greeting->setObjectName(QStringLiteral("dashboardGreeting"));
    m_greeting->setWordWrap(true);
    m_greeting->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(dashboardSectionCss(colors.softInk)));
    header->addWidget(m_greeting);
    m_mainColumn->addLayout(header);

    m_heatmap = new WritingHeatmap(colors.ink, container.read(accentColorProvider), page);
    m_mainColumn->addWidget(m_heatmap, 0, Qt::AlignLeft);

    m_library = new DashboardStatGroup(tr("Your Library"), page);
    // refresh() fills these cards by position from libraryValues, so both lists must keep the same
    // order and length. Words stays last, because refresh() reaches it through back() to add the
    // subtitle.
    const struct { const char *icon; const char *label; QColor color; } library[] = {
        {"eco", "Projects", QColor::fromRgba(0xFF6F8A7A)},       {"menu_book", "Books", QColor::fromRgba(0xFF6366F1)},
        {"layers", "Drafts", info},                               {"bookmark", "Chapters", QColor::fromRgba(0xFF6366F1)},
        {"movie", "Scenes", QColor::fromRgba(colors.storm)},      {"text_fields", "Words Written", QColor::fromRgba(0xFF5C8A64)}};
    for (const auto &row : library)
        m_libraryCards.push_back(m_library->add(new DashboardStatCard(row.icon, tr(row.label), row.color, {})));
    m_mainColumn->addWidget(m_library);

    m_quests = new DashboardStatGroup(tr("Quests"), page);
    m_points = m_quests->add(new DashboardStatCard("stars", tr("Total Points"), QColor::fromRgba(0xFF4F46E5), {}));
    m_activeQuests = m_quests->add(new DashboardStatCard("flag", tr("Active Quests"), info, {}));
    m_mainColumn->addWidget(m_quests);

    m_tasks = new QWidget(page);
    auto *tasksColumn = new QVBoxLayout(m_tasks);
    tasksColumn->setContentsMargins(0, 0, 0, 0);
    auto *tasksTitle = new QLabel(tr("TASKS"), m_tasks);
    tasksTitle->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1.5px; color: #666B88;"));
    tasksColumn->addWidget(tasksTitle);
    auto *cards = new QWidget(m_tasks);
    // placeTaskCards() finds this layout through the parent of m_inProgress, so that card must
    // stay a direct child of the widget that carries the layout.
    auto *cardRow = new QBoxLayout(QBoxLayout::LeftToRight, cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(18);
    m_inProgress = new TaskListCard("schedule", tr("In Progress"), tr("Nothing in progress"), cards);
    m_dueToday = new TaskListCard("today", tr("Due Today"), tr("Nothing due today"), cards);
    cardRow->addWidget(m_inProgress);
    cardRow->addWidget(m_dueToday);
    cardRow->addStretch(1);
    tasksColumn->addWidget(cards);
    m_mainColumn->addWidget(m_tasks);

    m_community = new DashboardStatGroup(tr("Community"), page);
    const auto moderation = [this] { openModerationQueue(); };
    // refresh() addresses these by index: 0 to 2 are shown to everybody, 3 and 4 to moderators
    // only.
    m_communityCards = {
        m_community->add(new DashboardStatCard("forum", tr("Discussion Posts"), QColor::fromRgba(0xFF6366F1), {})),
        m_community->add(new DashboardStatCard("comment", tr("Comments"), info, {})),
        m_community->add(new DashboardStatCard("thumb_up", tr("Upvotes Received"), QColor::fromRgba(0xFF5C8A64), {})),
        m_community->add(new DashboardStatCard("pending_actions", tr("Posts Pending"), QColor::fromRgba(0xFF6366F1), moderation)),
        m_community->add(new DashboardStatCard("rate_review", tr("Comments Pending"), QColor::fromRgba(0xFF6366F1), moderation))};
    m_mainColumn->addWidget(m_community);
    m_mainColumn->addStretch(1);

    // Recent activity.
    m_sidebar = new QFrame(this);
    m_sidebar->setObjectName(QStringLiteral("activitySidebar"));
    auto *sideColumn = new QVBoxLayout(m_sidebar);
    sideColumn->setContentsMargins(14, 18, 14, 14);
    auto *sideHeader = new QHBoxLayout;
    auto *bolt = new QLabel(m_sidebar);
    bolt->setPixmap(common::Icon("bolt", QColor::fromRgba(0xFF6366F1), 18).pixmap());
    sideHeader->addWidget(bolt);
    auto *recent = new QLabel(tr("Recent Activity"), m_sidebar);
    recent->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 700; color: %1; border: none;").arg(dashboardSectionCss(colors.ink)));
    sideHeader->addWidget(recent, 1);
    m_viewAll = new QPushButton(tr("View all"), m_sidebar);
    m_viewAll->setObjectName(QStringLiteral("viewAllActivity"));
    m_viewAll->setCursor(Qt::PointingHandCursor);
    m_viewAll->setFlat(true);
    m_viewAll->setStyleSheet(QStringLiteral("QPushButton { color: #6366F1; border: none; font-weight: 600; padding: 2px 4px; }"
                                            " QPushButton:focus { border: 1px solid #6366F1; border-radius: 4px; }"));
    connect(m_viewAll, &QPushButton::clicked, this,
            [this] { requestedSectionProvider.notifier(m_container).set(BrevadineSection::activityLog); });
    sideHeader->addWidget(m_viewAll);
    sideColumn->addLayout(sideHeader);
    auto *divider = new QFrame(m_sidebar);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E2E4F0;"));
    sideColumn->addWidget(divider);
    m_activityState = new QLabel(m_sidebar);
    m_activityState->setObjectName(QStringLiteral("activitySidebarState"));
    m_activityState->setAlignment(Qt::AlignCenter);
    m_activityState->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; padding: 20px; border: none;").arg(dashboardSectionCss(colors.softInk)));
    sideColumn->addWidget(m_activityState);
    m_activity->setLimit(20);
    protocol::Clock *clock = container.read(clockProvider);
    m_activityList = new ActivityListView(*m_activity, ActivityRowDelegate::Look::sidebar, colors.ink, colors.softInk,
                                          container.read(localTimeZoneProvider), [clock] { return clock->currentTime(); }, m_sidebar);
    m_activityList->setObjectName(QStringLiteral("recentActivityList"));
    sideColumn->addWidget(m_activityList, 1);
    m_row->addWidget(m_sidebar);
    // resizeEvent() calls arrange() only when the mode changes, and m_narrow starts as false, so a
    // section that opens wide gets its layout from this call alone. It has to come last because it
    // uses the title, cards, sidebar and lists made above.
    arrange(false);
}

void DashboardSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened again: the library's figures are read anew, for what changed meanwhile (an import,
    // scenes written) changes no list the container holds.
    if (m_watching && !event->spontaneous())
        m_container.invalidate(projectFullListProvider);
    // Comes after the test above: watch() sets m_watching, so calling it earlier would make the
    // first show invalidate the list as well.
    watch();
}

// Registers the listeners once, on the first show; the subscriptions stay in m_watches as long as
// the section lives. Later calls return at the flag, otherwise each reopening would add a second
// set of listeners and repeat every refresh.
void DashboardSection::watch()
{
    if (m_watching)
        return;
    m_watching = true;
    // Ignores the values it is handed, since refresh() reads the providers itself. The auto
    // parameters let one lambda serve providers of different types.
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(m_container.listen(authorProfileProvider, again));
    // The library is counted from the list as the container holds it, not from a copy of its trees.
    m_watches.push_back(m_container.listen(
        projectFullListProvider,
        [this](const auto *, const AsyncValue<protocol::RecordList<protocol::Project>> &projects) {
            // The figures and the loading flag are stored before refresh(), which reads both.
            // Other providers' changes then reuse the totals without walking the project trees
            // again.
            m_libraryFigures = libraryFigures(orEmpty(projects));
            m_projectsLoading = projects.isLoading();
            refresh();
        },
        true));
    m_watches.push_back(m_container.listen(tasksProvider, again));
    m_watches.push_back(m_container.listen(myPostsProvider, again));
    m_watches.push_back(m_container.listen(questBoardProvider, again));
    m_watches.push_back(m_container.listen(pendingPostsProvider, again));
    m_watches.push_back(m_container.listen(pendingCommentsProvider, again));
    m_watches.push_back(m_container.listen(authorWordGoalHistoryProvider, again));
    m_watches.push_back(m_container.listen(authorActivityLogProvider, [this](const auto *, const auto &entries) { showActivity(entries); }, true));
    // A new accent only recolours the heat map, so no figures are worked out again.
    m_watches.push_back(m_container.listen(accentColorProvider, [this](const auto *, const Argb &accent) { m_heatmap->setAccent(accent); }));
    refresh();
}

// Wide needs 272 for the sidebar and 402 + 72 for the page, 746 in all: a section 745 wide is
// narrow, one of 746 is wide unless the window counts as a mobile screen.
void DashboardSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // One column also where the full heat map and its margins do not fit beside the sidebar:
    // the sidebar would stand over what the page cannot show.
    const bool narrow = isMobileScreen(window()->width()) || width() < kDashboardSidebarWidth + kDashboardWideRoom;
    if (narrow != m_narrow)
        arrange(narrow);
}

bool DashboardSection::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport can change width while the section does not, for example when the vertical
    // scroll bar appears, and resizeEvent() would miss that. The event is only observed and still
    // reaches the viewport.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        placeTaskCards();
    return QWidget::eventFilter(watched, event);
}

// Measures whether both task cards fit beside each other in the viewport and sets the direction of
// their row. It reads m_narrow, the page margins and the cards' widths, so arrange() calls it
// after setting all three.
void DashboardSection::placeTaskCards()
{
    auto *cardRow = qobject_cast<QBoxLayout *>(m_inProgress->parentWidget()->layout());
    if (!cardRow)
        return;
    const QMargins margins = m_mainColumn->contentsMargins();
    const auto widthOf = [](const QWidget *card) { return std::max(card->sizeHint().width(), card->minimumWidth()); };   // a full card is fixed
    // With full cards of 340 whose hints are no wider, this is 36 + 340 + 18 + 340 + 36 = 770. A
    // wide page with a viewport of 769 therefore still stacks them.
    const int sideBySide = margins.left() + widthOf(m_inProgress) + cardRow->spacing() + widthOf(m_dueToday) + margins.right();
    cardRow->setDirection(!m_narrow && m_scroll->viewport()->width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Applies one of the two modes completely, whichever was in force before, so it can be called at
// any time once the widgets exist.
void DashboardSection::arrange(bool narrow)
{
    m_narrow = narrow;
    // The pixel size set on the next line replaces the size asked for here; the family and weight
    // remain.
    QFont titleFont = displayFont(28, QFont::Bold);
    titleFont.setPixelSize(narrow ? 28 : 36);
    m_title->setFont(titleFont);
    m_mainColumn->setContentsMargins(narrow ? 16 : 36, narrow ? 16 : 28, narrow ? 16 : 36, 28);
    m_heatmap->setCompact(narrow);
    for (DashboardStatGroup *group : {m_library, m_quests, m_community})
        group->setCompact(narrow);
    m_inProgress->setCompact(narrow);
    m_dueToday->setCompact(narrow);
    placeTaskCards();
    // Narrow: the sidebar joins the page as a card, its list laid out in full.
    m_row->removeWidget(m_sidebar);
    // The sidebar is in at most one of the two layouts, and removing it from the other does
    // nothing. Taking it out of both saves tracking where it was.
    m_mainColumn->removeWidget(m_sidebar);
    if (narrow) {
        // The last item of the column is the stretch added in the constructor; inserting before it
        // puts the sidebar right under the community figures. The layout also makes the page its
        // parent.
        m_mainColumn->insertWidget(m_mainColumn->count() - 1, m_sidebar);
        // Lifts both limits that setFixedWidth() set in wide mode; otherwise the card would stay
        // 272 wide on the page.
        m_sidebar->setMinimumWidth(0);
        m_sidebar->setMaximumWidth(QWIDGETSIZE_MAX);
        m_sidebar->setStyleSheet(QStringLiteral("QFrame#activitySidebar { background: white; border: 1px solid #E2E4F0; border-radius: 14px; }"));
    } else {
        m_sidebar->setParent(this);
        m_row->addWidget(m_sidebar);
        m_sidebar->setFixedWidth(kDashboardSidebarWidth);
        m_sidebar->setStyleSheet(QStringLiteral("QFrame#activitySidebar { background: #F7F7FC; border: none; border-left: 1px solid #DADCEB; }"));
    }
    // setParent() hides a widget, so it has to be shown again. While the section itself is hidden
    // this only marks the sidebar to appear with it.
    m_sidebar->show();
    m_activityList->setFitsContent(narrow);
}

// Pushes every figure except the activity list from the current provider values into the widgets.
// It can run at any time after construction, and running it twice with the same values shows the
// same page.
void DashboardSection::refresh()
{
    const std::optional<protocol::AuthorProfile> profile = currentProfile(m_container.read(authorProfileProvider));
    const bool moderator = profile && profile->isModerator;
    const auto tasks = m_container.read(tasksProvider);
    const auto posts = m_container.read(myPostsProvider);
    const auto board = m_container.read(questBoardProvider);
    const auto pendingPosts = m_container.read(pendingPostsProvider);
    const auto pendingComments = m_container.read(pendingCommentsProvider);
    // The pending lists count only for moderators, since nobody else sees their cards. The word
    // goal history and the activity log do not keep the spinner on.
    m_spinner->setVisible(m_projectsLoading || tasks.isLoading() || posts.isLoading() || board.isLoading()
                          || (moderator && (pendingPosts.isLoading() || pendingComments.isLoading())));
    m_greeting->setText(tr("Welcome back, %1. Here's a snapshot of your writing.").arg(greetingName(profile)));

    const QTimeZone zone = m_container.read(localTimeZoneProvider);
    // Worked out once and used for both the heat map and the due tasks, so the two agree on the
    // day even when midnight passes during a refresh.
    const QDate day = today(m_container, zone);
    m_heatmap->setHeatmap(writingHeatmap(orEmpty(m_container.read(authorWordGoalHistoryProvider)), day, zone));

    const LibraryFigures &library = m_libraryFigures;
    const qint64 libraryValues[] = {library.projects, library.books, library.drafts, library.chapters, library.scenes, library.words};
    for (size_t i = 0; i < m_libraryCards.size(); ++i)
        m_libraryCards[i]->setFigure(dashboardNumber(libraryValues[i]));
    // Sets the last card a second time, now with its subtitle: 1,000 words in 3 scenes read "~333
    // per scene".
    m_libraryCards.back()->setFigure(dashboardNumber(library.words), tr("~%1 per scene").arg(dashboardNumber(library.wordsPerScene)));

    // Points into the local board, so it is good only within this call. Without a board the whole
    // group is hidden, whereas a failed list elsewhere shows as zero.
    const protocol::QuestBoard *quests = board.hasError() ? nullptr : board.valueOrNull();
    m_quests->setVisible(quests != nullptr);
    if (quests) {
        m_points->setFigure(dashboardNumber(quests->questPoints));
        const qint64 completed = completedQuests(*quests);
        m_activeQuests->setFigure(dashboardNumber(qint64(quests->entries.size())),
                                  completed >= 1 ? tr("%1 completed").arg(completed) : QString());
        // The banner follows the board; made anew only when the board's figures change.
        const quint64 key = qHash(QStringLiteral("%1/%2/%3").arg(quests->questLevel).arg(quests->questPoints).arg(quests->nextLevelAt));
        // Level 3 with 120 points and the next level at 200 gives the key of "3/120/200". A change
        // in the entries alone leaves the key, and so the banner, as it is.
        if (key != m_bannerBoard) {
            m_bannerBoard = key;
            m_quests->setBanner(new QuestLevelBanner(*quests, m_quests));
        }
    }

    const TaskCards cards = taskCards(orEmpty(tasks), day, zone);
    m_inProgress->setTasks(cards.inProgress);
    m_dueToday->setTasks(cards.dueToday);

    const CommunityFigures community = communityFigures(orEmpty(posts));
    m_communityCards[0]->setFigure(dashboardNumber(community.posts));
    m_communityCards[1]->setFigure(dashboardNumber(community.comments), tr("across your posts"));
    m_communityCards[2]->setFigure(dashboardNumber(community.upvotes));
    m_communityCards[3]->setFigure(dashboardNumber(moderator ? qint64(orEmpty(pendingPosts).size()) : 0), tr("review queue"));
    m_communityCards[4]->setFigure(dashboardNumber(moderator ? qint64(orEmpty(pendingComments).size()) : 0), tr("review queue"));
    m_communityCards[3]->setVisible(moderator);
    m_communityCards[4]->setVisible(moderator);
}

// Shows either the rows or one line of state text. An error is tested first and wins over entries
// still held.
void DashboardSection::showActivity(const AsyncValue<protocol::RecordList<protocol::ActivityLog>> &entries)
{
    const auto *list = entries.hasError() ? nullptr : entries.valueOrNull();
    if (entries.hasError())
        m_activityState->setText(tr("Could not load activity"));
    else if (!list)
        m_activityState->setText(tr("Loading\u2026"));
    else if (list->empty())
        m_activityState->setText(tr("No recent activity"));
    const bool shows = list && !list->empty();
    m_activityState->setVisible(!shows);
    m_activityList->setVisible(shows);
    // Without a list the model keeps its earlier rows, hidden behind the state text; an empty list
    // clears them. The minimum keeps the end iterator in range: 7 entries copy 7, 50 copy 20.
    if (list)   // the sidebar shows the first 20: only those are kept
        m_activity->setEntries(protocol::RecordList<protocol::ActivityLog>(
            std::vector<protocol::ActivityLog>(list->begin(), list->begin() + std::min<qsizetype>(20, qsizetype(list->size())))));
}

// The sub-section is set before the section, so whatever reacts to the section request already
// finds moderation chosen.
void DashboardSection::openModerationQueue()
{
    socialSubSectionProvider.notifier(m_container).set(SocialSubSection::moderation);
    requestedSectionProvider.notifier(m_container).set(BrevadineSection::social);
}

QString DashboardSection::greeting() const
{
    return m_greeting->text();
}

bool DashboardSection::isBusy() const
{
    // Asks isHidden() and not isVisible(), which would also be false whenever the section itself
    // is not on screen.
    return !m_spinner->isHidden();
}

} // namespace brevadine::app

#include "moc_dashboard_section.cpp"
