// app/quests/quests_section.cpp
#include "app/quests/quests_section.h"

#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_style.h"
#include "app/quests/quest_figures.h"
#include "app/screens/startup_screens.h"
#include "app/components/help_icon_button.h"
#include "app/state/quest_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace brevadine::app {

using namespace protocol;

namespace {

// Draws the quests page: a header with level and points pills, a strip of tabs, and three
// scrolling pages for the board, the leaderboard and the history. The helpers build cards and
// rows; the QuestsSection constructor lays out the fixed frame and then listens to three
// providers, whose values go to showBoard, showLeaderboard and showHistory. Each of these first
// lets showState put up a progress ring or an error, and otherwise builds its page anew.
// QScrollArea::setWidget deletes the former content, so no pointer to a card or row may be kept
// from one update to the next.
const QColor kGround(0xED, 0xEE, 0xF8);
const QColor kGold = QColor::fromRgba(0xFFD4AF37);
const QColor kBronze = QColor::fromRgba(0xFFB87333);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kBlueTop = QColor::fromRgba(0xFF1E2A5A);
const QColor kBlueBottom = QColor::fromRgba(0xFF2E3F86);

QLabel *label(const QString &text, double pixels, const QColor &color, QWidget *parent, int weight = QFont::Normal)
{
    auto *made = new QLabel(text, parent);
    // Quest names, descriptions and pen names come from records; as plain text, a name holding <b>
    // shows those characters instead of being read as markup.
    made->setTextFormat(Qt::PlainText);
    QFont font = made->font();
    font.setPixelSize(int(pixels));
    font.setWeight(QFont::Weight(weight));
    made->setFont(font);
    // Only colours go into the style sheet, while size and weight stay in the QFont. That lets
    // callers take font(), change one property and set it back, as the section title and the
    // cadence headings do.
    made->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    return made;
}

QLabel *iconLabel(const QString &icon, const QColor &color, int size, QWidget *parent)
{
    auto *made = new QLabel(parent);
    made->setPixmap(common::Icon(icon, color, size).pixmap());
    made->setFixedSize(size, size);
    made->setStyleSheet(QStringLiteral("background: transparent;"));
    return made;
}

// A bar filled to `fill` of its width; the fill is clamped again so a bad figure never reaches the painter.
class FillBar : public QWidget
{
public:
    FillBar(double fill, QColor color, QColor track, QWidget *parent)
        : QWidget(parent), m_fill(std::clamp(fill, 0.0, 1.0)), m_color(color), m_track(track)
    {
        setObjectName(QStringLiteral("fillBar"));
        // The height of 8 belongs with the corner radius of 4 in paintEvent: together they give
        // the bar half-round ends, so change both or neither.
        setFixedHeight(8);
        setProperty("fill", m_fill);
    }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_track);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        // At 0 no fill is drawn at all, only the track. Otherwise the width follows the widget's
        // current size: a fill of 0.3 on a bar 400 wide paints 120, and a resize needs no new
        // figure.
        if (m_fill > 0) {
            painter.setBrush(m_color);
            painter.drawRoundedRect(QRectF(0, 0, width() * m_fill, height()), 4, 4);
        }
    }
private:
    double m_fill;
    QColor m_color;
    QColor m_track;
};

// Made without a parent: the page belongs to nobody until the caller passes it to setWidget, which
// takes ownership. The stretches of 1 above and 2 below put the text over the middle; with 300
// pixels to spare, 100 go above and 200 below.
QWidget *emptyState(const QString &icon, const QString &title, const QString &message, const QColor &ink)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("questEmptyState"));
    auto *outer = new QVBoxLayout(page);
    outer->addStretch(1);
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    auto *picture = iconLabel(icon, withOpacity(ink, 0.25), 64, page);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    QLabel *heading = label(title, 18, ink, page, QFont::Bold);
    heading->setAlignment(Qt::AlignCenter);
    heading->setObjectName(QStringLiteral("emptyTitle"));
    column->addWidget(heading);
    QLabel *text = label(message, 14, withOpacity(ink, 0.65), page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setMaximumWidth(360);
    column->addWidget(text, 0, Qt::AlignHCenter);
    outer->addLayout(column);
    outer->addStretch(2);
    return page;
}

QWidget *card(const QString &name, QWidget *parent, const QColor &border)
{
    auto *made = new QWidget(parent);
    made->setObjectName(name);
    made->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so the border and white ground stay on the card and do
    // not spread to the labels inside it. The name must therefore work as a style sheet id, and
    // renaming the widget afterwards would lose the look.
    made->setStyleSheet(QStringLiteral("QWidget#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                            .arg(name, cssColor(border)));
    return made;
}

// Builds one quest's card without a parent; listPage adopts it. Everything that shows completion
// (green border, full green bar, "Done" and the check mark) hangs on the one progress.done from
// questProgress, so these cannot disagree with each other.
QWidget *questCard(const QuestBoardEntry &entry, const QColor &ink)
{
    const QuestProgress progress = questProgress(entry);
    QWidget *made = card(QStringLiteral("questCard"), nullptr, progress.done ? kGreen : withOpacity(ink, 0.12));
    made->setProperty("questName", entry.quest->name);
    made->setProperty("done", progress.done);
    auto *row = new QHBoxLayout(made);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *tile = new QLabel(made);
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(common::Icon(questIconName(entry.quest->iconName), kGold, 22).pixmap());
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(cssColor(withOpacity(kGold, 0.14))));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    QLabel *name = label(entry.quest->name, 15, ink, made, QFont::DemiBold);
    name->setWordWrap(true);
    titleRow->addWidget(name, 1);
    QLabel *reward = label(QStringLiteral("+%1").arg(entry.quest->pointsReward), 12, QColor::fromRgba(0xFF8A6D10), made, QFont::Bold);
    reward->setObjectName(QStringLiteral("questReward"));
    // Appended to what label() wrote: both set a background, and in a style sheet the later
    // declaration wins, so the gold tint replaces the transparent one while the text colour stays.
    reward->setStyleSheet(reward->styleSheet() + QStringLiteral(" background: %1; border-radius: 8px; padding: 2px 8px;")
                                                     .arg(cssColor(withOpacity(kGold, 0.2))));
    titleRow->addWidget(reward, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    if (entry.quest->description && !entry.quest->description->isEmpty()) {
        QLabel *description = label(*entry.quest->description, 13, withOpacity(ink, 0.7), made);
        description->setWordWrap(true);
        column->addWidget(description);
    }
    auto *barRow = new QHBoxLayout;
    barRow->setSpacing(10);
    barRow->addWidget(new FillBar(progress.fill, progress.done ? kGreen : kGold, withOpacity(ink, 0.08), made), 1);
    // An unfinished quest shows its raw figures beside the bar: 3 of a goal of 10 reads "3/10"
    // next to a fill of 0.3. Once done the figures give way to the word, since currentAmount no
    // longer decides the bar.
    QLabel *amount = label(progress.done ? QObject::tr("Done") : QStringLiteral("%1/%2").arg(entry.currentAmount).arg(entry.quest->goalAmount),
                           12, withOpacity(ink, 0.75), made, QFont::DemiBold);
    amount->setObjectName(QStringLiteral("questAmount"));
    barRow->addWidget(amount);
    column->addLayout(barRow);
    if (entry.quest->repeatable > 1) {
        QLabel *repeat = label(QObject::tr("Completed %1/%2 times this %3")
                                   .arg(entry.completionsThisPeriod)
                                   .arg(entry.quest->repeatable)
                                   .arg(cadenceLabel(entry.quest->cadence).toLower()),
                               11, withOpacity(ink, 0.6), made);
        repeat->setObjectName(QStringLiteral("questRepeat"));
        column->addWidget(repeat);
    }
    row->addLayout(column, 1);
    if (progress.done) {
        QLabel *check = iconLabel(QStringLiteral("check_circle"), kGreen, 24, made);
        check->setObjectName(QStringLiteral("questDoneMark"));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
    return made;
}

// Goes by the rank in the record, not by the row's place in the list, so two entries sharing a
// rank get the same colour.
QColor rankColor(qint64 rank, const BrevadineColors &colors)
{
    switch (rank) {
    case 1:
        return kGold;
    case 2:
        return QColor::fromRgba(colors.mist);
    case 3:
        return kBronze;
    default:
        return QColor::fromRgba(colors.softInk);
    }
}

QWidget *leaderRow(const LeaderboardEntry &entry, const BrevadineColors &colors)
{
    const QColor ink = QColor::fromRgba(colors.ink);
    QWidget *made = card(QStringLiteral("leaderRow"), nullptr, entry.isCurrentUser ? kGold : withOpacity(ink, 0.1));
    // This swaps a piece of the text that card() wrote, so it depends on the exact words
    // "background: white" there. If that wording changes, replace finds nothing and the reader's
    // own row silently loses its tint, keeping only the gold border.
    if (entry.isCurrentUser)
        made->setStyleSheet(made->styleSheet().replace(QStringLiteral("background: white"),
                                                       QStringLiteral("background: %1").arg(cssColor(QColor::fromRgba(0xFFFBF4DC)))));
    auto *row = new QHBoxLayout(made);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    QLabel *rank = label(QStringLiteral("#%1").arg(entry.rank), 15, rankColor(entry.rank, colors), made, QFont::Bold);
    rank->setMinimumWidth(36);
    row->addWidget(rank);
    auto *avatar = new QLabel(made);
    avatar->setFixedSize(36, 36);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(common::Icon("person", withOpacity(ink, 0.55), 22).pixmap());   // the image joins when loaded
    // A radius of 18 is half the fixed size of 36, which makes the ground a circle.
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(cssColor(withOpacity(ink, 0.08))));
    row->addWidget(avatar);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    // A missing pen name and an empty one are treated alike, so no row is left without a name.
    const QString penName = entry.penName && !entry.penName->isEmpty() ? *entry.penName : QObject::tr("Anonymous Author");
    QLabel *name = label(penName, 15, ink, made, QFont::DemiBold);
    name->setObjectName(QStringLiteral("leaderName"));
    column->addWidget(name);
    QLabel *level = label(QObject::tr("Level %1").arg(entry.questLevel) + (entry.isCurrentUser ? QObject::tr(" · You") : QString()), 12,
                          withOpacity(ink, 0.6), made);
    level->setObjectName(QStringLiteral("leaderLevel"));
    column->addWidget(level);
    row->addLayout(column, 1);
    row->addWidget(label(QObject::tr("%1 pts").arg(entry.questPoints), 14, ink, made, QFont::Bold));
    return made;
}

QWidget *historyRow(const QuestCompletion &completion, const QColor &ink)
{
    QWidget *made = card(QStringLiteral("historyRow"), nullptr, withOpacity(ink, 0.1));
    made->setProperty("questName", completion.questName);
    auto *row = new QHBoxLayout(made);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("check_circle"), kGreen, 22, made));
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label(completion.questName, 15, ink, made, QFont::DemiBold));
    // Converted once, and both date and time are taken from the result, so they agree around
    // midnight: a completion at 23:30 UTC on 3 May shows as 4 May, 01:30 for an author two hours
    // ahead.
    const QDateTime local = completion.completedAt.toDateTime().toLocalTime();
    const QLocale locale;
    // The date has a fixed order with the locale's month names, while the time follows the
    // locale's own short format.
    column->addWidget(label(locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + u' '
                                + locale.toString(local.time(), QLocale::ShortFormat),
                            12, withOpacity(ink, 0.6), made));
    row->addLayout(column, 1);
    if (completion.leveledUp) {
        row->addWidget(iconLabel(QStringLiteral("trending_up"), kGreen, 18, made));
        QLabel *level = label(QObject::tr("Lvl %1").arg(completion.levelAfter), 12, kGreen, made, QFont::Bold);
        level->setObjectName(QStringLiteral("historyLevel"));
        row->addWidget(level);
    }
    row->addWidget(label(QStringLiteral("+%1").arg(completion.pointsAwarded), 14, QColor::fromRgba(0xFF8A6D10), made, QFont::Bold));
    return made;
}

// A scrolling column of widgets, the page's new content.
QWidget *listPage(const std::vector<QWidget *> &rows)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("questList"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(10);
    for (QWidget *row : rows) {
        // The rows arrive without parents and belong to the page from here on, in the order given.
        // The page itself still has no owner until the caller hands it to setWidget.
        row->setParent(page);
        column->addWidget(row);
    }
    // Takes up the height left over, so a short list stays at the top with its rows at their
    // natural height.
    column->addStretch(1);
    return page;
}

} // namespace

// ---- the level card

QuestLevelCard::QuestLevelCard(const QuestBoard &board, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("questLevelCard"));
    // The card copies its figures from the board once and listens to nothing; a later board needs
    // a new card, which showBoard makes at every update.
    const LevelProgress progress = levelProgress(board.questLevel, board.questPoints, board.nextLevelAt);
    m_fill = progress.fill;
    setProperty("fill", m_fill);
    const QColor cream = QColor::fromRgba(0xFFF2EBDD);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(iconLabel(QStringLiteral("military_tech"), kGold, 26, this));
    QLabel *level = label(tr("Level %1").arg(board.questLevel), 20, cream, this, QFont::Bold);
    level->setObjectName(QStringLiteral("levelText"));
    top->addWidget(level, 1);
    // These are total points, while the bar measures only the current level. At level 3 with 450
    // points and the next level at 600 the text reads "450 / 600 pts", but the bar is half full,
    // because the level began at 300; the line below says 150 points to level 4.
    QLabel *points = label(tr("%1 / %2 pts").arg(board.questPoints).arg(board.nextLevelAt), 14, withOpacity(cream, 0.85), this, QFont::DemiBold);
    points->setObjectName(QStringLiteral("levelPoints"));
    top->addWidget(points);
    column->addLayout(top);
    m_bar = new FillBar(m_fill, kGold, QColor(255, 255, 255, 36), this);
    column->addWidget(m_bar);
    QLabel *remaining = label(tr("%1 points to level %2").arg(progress.remaining).arg(board.questLevel + 1), 13, withOpacity(cream, 0.75), this);
    remaining->setObjectName(QStringLiteral("levelRemaining"));
    column->addWidget(remaining);
}

void QuestLevelCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient is made from the current rect at each paint, so it always runs from corner to
    // corner after a resize. Only the rounded shape is filled, which leaves the corners showing
    // whatever lies behind the card.
    QLinearGradient blue(rect().topLeft(), rect().bottomRight());
    blue.setColorAt(0, kBlueTop);
    blue.setColorAt(1, kBlueBottom);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(shape, blue);
}

QuestLevelBanner::QuestLevelBanner(const QuestBoard &board, QWidget *parent) : QuestLevelCard(board, parent)
{
    // Runs after the base constructor and so replaces the object name set there; the figures, the
    // bar and the painting are the base card's.
    setObjectName(QStringLiteral("questLevelBanner"));
    setMaximumWidth(720);
}

// ---- the section

QuestsSection::QuestsSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_titleColumn(new QVBoxLayout), m_titleRow(new QHBoxLayout), m_pills(new QWidget(this)),
      m_levelPill(new QLabel(m_pills)), m_pointsPill(new QLabel(m_pills)), m_pages(new QStackedWidget(this)),
      m_questsPage(new QScrollArea(this)), m_leaderboardPage(new QScrollArea(this)), m_historyPage(new QScrollArea(this))
{
    // Members are initialised in the order the class declares them, not the order written above.
    // Both pills take m_pills as their parent, so it must stay declared before them.
    setObjectName(QStringLiteral("questsSection"));
    // The header and the tabs keep the colours read here for their whole life; the show functions
    // read them again each time they rebuild a page.
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const QColor ink = QColor::fromRgba(colors.ink);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: the title, the pills, the help and refresh buttons.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 20, 20, 8);
    header->setSpacing(8);
    m_titleColumn->setSpacing(8);
    m_titleRow->setSpacing(10);
    m_titleRow->addWidget(iconLabel(QStringLiteral("emoji_events"), kGold, 30, this));
    QLabel *title = label(tr("Quests"), 32, ink, this, QFont::Bold);
    // Starts from the font label() made, so changing the family keeps the size of 32 and the bold
    // weight.
    QFont display = title->font();
    display.setFamily(kDisplayFamily);
    title->setFont(display);
    title->setObjectName(QStringLiteral("sectionTitle"));
    m_titleRow->addWidget(title);
    m_titleRow->addStretch(1);
    m_titleColumn->addLayout(m_titleRow);
    auto *pillRow = new QHBoxLayout(m_pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(8);
    for (QLabel *pill : {m_levelPill, m_pointsPill}) {
        pill->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 12px; padding: 4px 10px;"
                                           " font-weight: 600;")
                                .arg(cssColor(ink), cssColor(withOpacity(kGold, 0.14)), cssColor(withOpacity(kGold, 0.5))));
        pillRow->addWidget(pill);
    }
    m_levelPill->setObjectName(QStringLiteral("levelPill"));
    m_pointsPill->setObjectName(QStringLiteral("pointsPill"));
    // Hidden until showBoard has a board to take the level and points from; before that the labels
    // are empty.
    m_pills->hide();
    // Added after the stretch, which pushes the pills to the right. This is the wide arrangement,
    // so m_narrow has to start as false: placePills acts only when the value changes.
    m_titleRow->addWidget(m_pills);
    header->addLayout(m_titleColumn, 1);
    header->addWidget(new HelpIconButton(container, QStringLiteral("quests"), this), 0, Qt::AlignTop);
    auto *refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("questsRefresh"));
    refresh->setIcon(common::Icon("refresh", withOpacity(ink, 0.7), 22));
    refresh->setIconSize(QSize(22, 22));
    refresh->setAutoRaise(true);
    refresh->setToolTip(tr("Refresh"));
    // A tool button shows only its icon by default, so this text is not drawn; it gives the button
    // a name for screen readers.
    refresh->setText(tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { QuestActions::refreshAll(m_container); });
    header->addWidget(refresh, 0, Qt::AlignTop);
    column->addLayout(header);

    // The tab bar, scrolling sideways on a narrow window.
    auto *tabStrip = new QScrollArea(this);
    tabStrip->setObjectName(QStringLiteral("questTabBar"));
    tabStrip->setFrameShape(QFrame::NoFrame);
    tabStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The strip's content grows with a wide window but never goes below its minimum width, and
    // that is what makes the sideways scroll bar appear when the window is narrower.
    tabStrip->setWidgetResizable(true);
    tabStrip->setFixedHeight(52);
    // The second selector goes through the viewport to the content widget. setWidget makes that
    // widget fill its own background, which would hide the ground painted by paintEvent.
    tabStrip->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *tabs = new QWidget;
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(24, 4, 24, 8);
    tabRow->setSpacing(8);
    // The order must match the values of Tab and the order in which the pages are added below,
    // because selectTab uses the tab's number as the index of both the button and the page.
    const std::array<std::tuple<Tab, QString, const char *, const char *>, 3> kTabs{{
        {Tab::quests, tr("Quests"), "flag", "questsTab"},
        {Tab::leaderboard, tr("Leaderboard"), "leaderboard", "leaderboardTab"},
        {Tab::history, tr("History"), "history", "historyTab"},
    }};
    for (const auto &[tab, text, icon, name] : kTabs) {
        auto *button = new QToolButton(tabs);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setIcon(common::Icon(icon, ink, 18));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        // The transparent border of 1 pixel holds the place of the coloured one, so a tab does not
        // change size when it is checked or focused. The focus rule comes after the checked rule
        // so that its border colour wins on a tab that is both.
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: 1px solid transparent;"
                                             " border-radius: 10px; padding: 6px 12px; }"
                                             " QToolButton:checked { background: %2; border-color: %3; font-weight: bold; }"
                                             " QToolButton:focus { border-color: %4; }")
                                  .arg(cssColor(ink), cssColor(withOpacity(kGold, 0.16)), cssColor(withOpacity(kGold, 0.7)),
                                       cssColor(withOpacity(ink, 0.4))));
        // A plain copy, because a name from a structured binding cannot be captured by a lambda
        // before C++20.
        const Tab chosen = tab;
        // A click has already toggled the checkable button by the time this runs, so clicking the
        // current tab unchecks it. selectTab then sets every button again, which keeps exactly one
        // checked.
        connect(button, &QToolButton::clicked, this, [this, chosen] { selectTab(chosen); });
        tabRow->addWidget(button);
        m_tabButtons.push_back(button);
    }
    tabRow->addStretch(1);
    tabStrip->setWidget(tabs);
    column->addWidget(tabStrip);

    for (QScrollArea *page : {m_questsPage, m_leaderboardPage, m_historyPage}) {
        page->setFrameShape(QFrame::NoFrame);
        page->setWidgetResizable(true);
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        m_pages->addWidget(page);
    }
    m_questsPage->setObjectName(QStringLiteral("questsPage"));
    m_leaderboardPage->setObjectName(QStringLiteral("leaderboardPage"));
    m_historyPage->setObjectName(QStringLiteral("historyPage"));
    column->addWidget(m_pages, 1);
    // Needs the buttons and the pages, so it comes after both loops.
    selectTab(Tab::quests);

    // The watches come last because their callbacks write to the pills and pages made above. They
    // are kept as members beside the widgets they serve, and each callback captures this.
    m_boardWatch = container.listen(questBoardProvider, [this](const auto *, const auto &board) { showBoard(board); }, true);
    m_leaderboardWatch = container.listen(questLeaderboardProvider, [this](const auto *, const auto &rows) { showLeaderboard(rows); }, true);
    m_historyWatch = container.listen(questHistoryProvider, [this](const auto *, const auto &rows) { showHistory(rows); }, true);
}

void QuestsSection::selectTab(Tab tab)
{
    m_tab = tab;
    for (size_t i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons[i]->setChecked(i == size_t(tab));
    m_pages->setCurrentIndex(int(tab));
}

// Puts a progress ring or an error on the page and returns true, or leaves the page alone and
// returns false. False is given only when there is a value and no error, and the callers rely on
// that when they use the value without testing it. An error takes the page even if an older value
// is still there.
template<typename T>
bool QuestsSection::showState(QScrollArea *page, const AsyncValue<T> &value)
{
    const QColor ink = QColor::fromRgba(m_container.read(brevadineColorsProvider).ink);
    if (value.hasValue() && !value.hasError())
        return false;   // a refresh keeps the last value on screen
    auto *state = new QWidget;
    // The layout is in place before setWidget is called, as QScrollArea requires; a layout added
    // afterwards would leave the content invisible.
    auto *column = new QVBoxLayout(state);
    if (value.hasError()) {
        QLabel *text = label(tr("Something went wrong.\n") + noticeText(value.errorPtr()), 14, ink, state);
        text->setObjectName(QStringLiteral("questError"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text, 0, Qt::AlignCenter);
    } else {
        column->addWidget(new ProgressRing(28, 3, withOpacity(ink, 0.6), state), 0, Qt::AlignCenter);
    }
    page->setWidget(state);
    return true;
}

void QuestsSection::showBoard(const AsyncValue<QuestBoard> &board)
{
    // An error counts as no board even when an older value is held, so the pills disappear
    // together with the page's content. During a refresh that still holds a value they stay.
    const QuestBoard *loaded = board.hasError() ? nullptr : board.valueOrNull();
    m_pills->setVisible(loaded != nullptr);
    if (loaded) {
        m_levelPill->setText(tr("Level %1").arg(loaded->questLevel));
        m_pointsPill->setText(tr("%1 pts").arg(loaded->questPoints));
    }
    if (showState(m_questsPage, board))
        return;
    const QColor ink = QColor::fromRgba(m_container.read(brevadineColorsProvider).ink);
    // loaded cannot be null here: showState returned false, so there is a value without an error.
    if (loaded->entries.empty()) {
        m_questsPage->setWidget(emptyState(QStringLiteral("flag"), tr("No quests available yet"),
                                           tr("Check back soon — new quests appear as the catalog grows and as you level up."), ink));
        return;
    }
    // The level card leads the list and scrolls with it. A board with no entries returned above,
    // so it shows the empty state without this card.
    std::vector<QWidget *> rows{new QuestLevelCard(*loaded)};
    // This list fixes the order of the groups, while cards within a group keep the server's order.
    // With two daily quests, none weekly and one monthly, rows holds six widgets: the level card,
    // the daily heading, its two cards, the monthly heading and its card.
    for (const QuestCadence cadence : {QuestCadence::daily, QuestCadence::weekly, QuestCadence::monthly}) {
        std::vector<QWidget *> cards;
        for (const QuestBoardEntry &entry : loaded->entries)
            if (entry.quest->cadence == cadence)
                cards.push_back(questCard(entry, ink));
        // Tested before the heading is made, so a cadence without quests leaves no heading over an
        // empty group.
        if (cards.empty())
            continue;
        auto *heading = new QWidget;
        heading->setObjectName(QStringLiteral("cadenceHeader"));
        heading->setProperty("cadence", cadenceLabel(cadence));
        auto *row = new QHBoxLayout(heading);
        row->setContentsMargins(0, 12, 0, 0);
        QLabel *text = label(cadenceLabel(cadence).toUpper(), 12, withOpacity(ink, 0.6), heading, QFont::Bold);
        // Letter spacing is set through the font because Qt's style sheets have no property for
        // it.
        QFont spaced = text->font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        text->setFont(spaced);
        row->addWidget(text);
        auto *rule = new QWidget(heading);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(withOpacity(ink, 0.15))));
        row->addWidget(rule, 1);
        rows.push_back(heading);
        rows.insert(rows.end(), cards.begin(), cards.end());
    }
    m_questsPage->setWidget(listPage(rows));
}

void QuestsSection::showLeaderboard(const AsyncValue<RecordList<LeaderboardEntry>> &entries)
{
    if (showState(m_leaderboardPage, entries))
        return;
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    if (entries.valueOrNull()->empty()) {
        m_leaderboardPage->setWidget(emptyState(QStringLiteral("leaderboard"), tr("The leaderboard is empty"),
                                                tr("Only authors with a public profile appear here. Make your profile public to compete!"),
                                                QColor::fromRgba(colors.ink)));
        return;
    }
    std::vector<QWidget *> rows;
    // The rows follow the order of the record list; nothing is sorted here, neither by rank nor by
    // points.
    for (const LeaderboardEntry &entry : *entries.valueOrNull())
        rows.push_back(leaderRow(entry, colors));
    m_leaderboardPage->setWidget(listPage(rows));
}

void QuestsSection::showHistory(const AsyncValue<RecordList<QuestCompletion>> &completions)
{
    if (showState(m_historyPage, completions))
        return;
    const QColor ink = QColor::fromRgba(m_container.read(brevadineColorsProvider).ink);
    if (completions.valueOrNull()->empty()) {
        m_historyPage->setWidget(emptyState(QStringLiteral("history"), tr("No completed quests yet"),
                                            tr("Complete a quest and it will be logged here."), ink));
        return;
    }
    std::vector<QWidget *> rows;
    // As with the leaderboard, the list's own order is kept, and the value may be used directly
    // because showState has returned false.
    for (const QuestCompletion &completion : *completions.valueOrNull())
        rows.push_back(historyRow(completion, ink));
    m_historyPage->setWidget(listPage(rows));
}

// Wide: the pills on the title row, right-aligned; narrow: on a line of their own under it.
void QuestsSection::placePills()
{
    // Measured on the whole window rather than on this widget, so the section changes its
    // arrangement at the window width that isMobileScreen tests, however much room the section
    // itself has.
    const bool narrow = isMobileScreen(window()->width());
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    // Taken out of both layouts without asking which one holds the pills, since removing a widget
    // a layout does not hold does nothing. Removal leaves the parent and visibility as they are,
    // so pills hidden for want of a board stay hidden when moved.
    m_titleRow->removeWidget(m_pills);
    m_titleColumn->removeWidget(m_pills);
    if (narrow)
        m_titleColumn->addWidget(m_pills, 0, Qt::AlignLeft);
    else
        m_titleRow->addWidget(m_pills);
}

void QuestsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Done on resize and not in the constructor, where the section may not yet sit in its final
    // window and window() would give the wrong width. The check in placePills makes the many calls
    // during a drag cheap.
    placePills();
}

void QuestsSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The one opaque ground of the section; the tab strip and the three pages are transparent and
    // let it show through.
    painter.fillRect(rect(), kGround);
}

} // namespace brevadine::app
