// app/commands/power_bar.cpp
#include "app/commands/power_bar.h"

#include "app/commands/command_actions.h"
#include "app/state/app_context.h"
#include "app/state/feature_flags.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"
#include "app/state/tab_host.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

// Lays a command bar over the host's window, filters the command table while the user types and
// adds server search hits after a pause. A text change refills m_rows through rebuildRows, then
// refreshView fits the list and the card to them; that order matters, as the heights come from the
// row count. runSearch is a coroutine that can resume after the bar has closed or the text has
// changed, so it checks both before using its answer. Keys caught by the event filter and clicks
// on the list both end in execute, which copies what it needs, closes the bar and then acts.
constexpr QRgb kSelectedTitle = 0xFFF2EBDD;
// These two limits set how many rows are in view at once, not how many exist; the rest are reached
// by scrolling.
constexpr int kMaxRowsEmpty = 7;
constexpr int kMaxRowsTyped = 8;

// The 1-pixel line that runs while a search is out.
class ProgressLine : public QWidget
{
public:
    explicit ProgressLine(QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color)) { setFixedHeight(1); }
protected:
    // The timer lives only between show and hide, so the line costs no wake-ups while no search is
    // out.
    void showEvent(QShowEvent *) override { m_timer = startTimer(16); }
    void hideEvent(QHideEvent *) override { killTimer(m_timer); }
    void timerEvent(QTimerEvent *) override
    {
        // Steps of 2 up to 200 make 100 ticks of 16 ms, about 1.6 seconds a sweep.
        m_phase = (m_phase + 2) % 200;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Phase 0 puts the start at minus a third of the width, where the segment, itself a third
        // wide, is just out of sight on the left; phase 50 starts at 0, and phase 198 is almost
        // off the right edge.
        const double start = (m_phase - 50) / 150.0 * width();
        painter.fillRect(QRectF(start, 0, width() / 3.0, height()), m_color);
    }
private:
    QColor m_color;
    int m_timer = 0;
    int m_phase = 0;
};

} // namespace

// The rows, each 52 pixels: placed without measuring, which the keyboard scrolling relies on.
class PowerBarList : public QWidget
{
public:
    // The bar is kept in a member because the scroll area later becomes the list's parent, so
    // parentWidget() would not lead back to it.
    PowerBarList(PowerBarOverlay *bar, ProviderContainer &container) : QWidget(bar), m_bar(bar), m_container(container)
    {
        setObjectName(QStringLiteral("powerBarList"));
        setCursor(Qt::PointingHandCursor);
    }
protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // With rows of 52 pixels a press at y = 130 gives row 2. No upper bound is needed here,
        // since execute rejects an index outside the rows.
        const int index = int(event->position().y()) / PowerBarOverlay::kRowHeight;
        if (event->button() == Qt::LeftButton)
            m_bar->execute(index);   // the bar may be gone after this
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const BrevadineColors colors = m_container.read(brevadineColorsProvider);
        const QColor mist = QColor::fromRgba(colors.mist);
        const std::vector<PowerBarResult> &rows = m_bar->rows();
        // Only the rows touching the exposed area are painted. QRect's bottom() is the last pixel
        // inside, so an area from 104 to 207 covers rows 2 and 3 and not row 4. An empty list
        // makes last -1 and the loop does not run.
        const int first = std::max(0, event->rect().top() / PowerBarOverlay::kRowHeight);
        const int last = std::min(int(rows.size()) - 1, event->rect().bottom() / PowerBarOverlay::kRowHeight);
        for (int index = first; index <= last; ++index)
            paintRow(painter, rows[size_t(index)], index, index == m_bar->selectedIndex(), colors, mist);
    }
private:
    void paintRow(QPainter &painter, const PowerBarResult &row, int index, bool selected, const BrevadineColors &colors,
                  const QColor &mist)
    {
        const QRectF box(0, index * PowerBarOverlay::kRowHeight, width(), PowerBarOverlay::kRowHeight);
        const QColor badge = badgeColor(row.badge, colors);
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 18));
            painter.drawRoundedRect(box.adjusted(8, 2, -8, -2), 8, 8);
        }
        common::Icon(row.icon, selected ? badge : withAlpha(mist, 0.7)).paint(painter, QRectF(box.left() + 22, box.center().y() - 10, 20, 20));
        // The chip first, so the texts know how far they may run.
        QFont chipFont = font();
        chipFont.setPointSizeF(9);
        chipFont.setWeight(QFont::ExtraBold);
        chipFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        const QString chip = badgeText(row.badge);
        // The 14 extra pixels leave 7 on either side of the label, so the chip's width follows its
        // text and differs from row to row.
        const double chipWidth = QFontMetricsF(chipFont).horizontalAdvance(chip) + 14;
        const QRectF chipBox(box.right() - 22 - chipWidth, box.center().y() - 10, chipWidth, 20);
        painter.setPen(QPen(withAlpha(badge, 0.35), 1));
        painter.setBrush(withAlpha(badge, 0.12));
        painter.drawRoundedRect(chipBox, 4, 4);
        painter.setFont(chipFont);
        painter.setPen(badge);
        painter.drawText(chipBox, Qt::AlignCenter, chip);

        const double textLeft = box.left() + 56;
        // The texts end 12 pixels before the chip; what does not fit is cut with an ellipsis
        // rather than drawn under it.
        const double textWidth = chipBox.left() - 12 - textLeft;
        QFont titleFont = font();
        titleFont.setPointSizeF(14);
        titleFont.setWeight(selected ? QFont::DemiBold : QFont::Normal);
        painter.setFont(titleFont);
        painter.setPen(selected ? QColor::fromRgba(kSelectedTitle) : withAlpha(mist, 0.85));
        const QFontMetricsF titleMetrics(titleFont);
        painter.drawText(QRectF(textLeft, box.top() + 7, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(row.title, Qt::ElideRight, textWidth));
        QFont subtitleFont = font();
        subtitleFont.setPointSizeF(11);
        painter.setFont(subtitleFont);
        painter.setPen(withAlpha(mist, 0.6));
        const QFontMetricsF subtitleMetrics(subtitleFont);
        // Placed by the title's measured height, 2 pixels below its box, so a font with taller
        // lines pushes the subtitle down instead of overlapping it.
        painter.drawText(QRectF(textLeft, box.top() + 9 + titleMetrics.height(), textWidth, subtitleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(row.subtitle, Qt::ElideRight, textWidth));
    }

    PowerBarOverlay *m_bar;
    ProviderContainer &m_container;
};

// The query must arrive in lower case, as only the row's own texts are lowered here. A hit
// anywhere in either text is enough: "pdf" finds "Export PDF".
bool PowerBarResult::matches(const QString &q) const
{
    return title.toLower().contains(q) || subtitle.toLower().contains(q);
}

PowerBarResult commandResult(const CommandRow &row)
{
    PowerBarResult result;
    result.title = row.title;
    result.subtitle = row.subtitle;
    result.icon = row.icon;
    result.badge = row.badge;
    // Points into the static command table, so it stays valid after the bar is gone. A set command
    // is also how execute tells a command row from a search hit.
    result.command = &row;
    return result;
}

PowerBarResult contentResult(const protocol::SearchResult &hit)
{
    const ContentType &type = contentTypeFor(hit.resultType);
    PowerBarResult result;
    result.title = hit.title;
    // The category stands in only when the breadcrumb is absent; one that is present but blank is
    // shown as it is.
    result.subtitle = hit.breadcrumb.value_or(type.category);
    result.icon = type.icon;
    result.badge = PowerBarBadge::open;
    result.searchResult = hit;
    return result;
}

// Read afresh at each call, so a switch that changes while the bar is open shows at the next
// rebuild of the rows. Without a profile the user counts as no moderator.
CommandSwitches commandSwitches(ProviderContainer &container)
{
    const std::optional<protocol::AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    return {.ai = container.read(aiEnabledProvider), .quests = container.read(questsEnabledProvider),
            .moderator = profile && profile->isModerator};
}

// Keeps the table's order and returns pointers to its entries, not copies. A row needs all the
// switches it asks for; one that is off is enough to drop it.
std::vector<const CommandRow *> availableCommands(const CommandSwitches &switches)
{
    std::vector<const CommandRow *> rows;
    for (const CommandRow &row : commandTable()) {
        if ((row.requiresAi && !switches.ai) || (row.requiresQuests && !switches.quests)
            || (row.requiresModerator && !switches.moderator))
            continue;
        rows.push_back(&row);
    }
    return rows;
}

// The overlay's parent is the host's top-level window, so it covers all of it even when the host
// is a smaller widget inside. The host itself is remembered separately, to be handed to the
// command later.
PowerBarOverlay::PowerBarOverlay(ProviderContainer &container, QWidget *host)
    : QWidget(host->window()), m_container(container), m_host(host), m_card(new QWidget(this)), m_field(new QLineEdit(m_card)),
      m_hint(new QLabel(m_card)), m_progress(nullptr), m_divider(new QWidget(m_card)), m_scroll(new QScrollArea(m_card)),
      m_list(new PowerBarList(this, container))
{
    setObjectName(QStringLiteral("powerBar"));
    setAccessibleName(tr("Close power bar"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const QColor mist = QColor::fromRgba(colors.mist);

    m_card->setObjectName(QStringLiteral("powerBarCard"));
    m_card->setAttribute(Qt::WA_NoMousePropagation);   // only the dimmed area closes the bar
    m_card->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the border and background to the card; a rule without it
    // would style the card's children too.
    m_card->setStyleSheet(QStringLiteral("QWidget#powerBarCard { background: %1; border: 1px solid rgba(255, 255, 255, 20);"
                                         " border-radius: 16px; }")
                              .arg(QColor::fromRgba(colors.interfaceBlue).name()));
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(48);
    shadow->setOffset(0, 18);
    shadow->setColor(QColor(0, 0, 0, 150));
    m_card->setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(0);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 14, 16, 14);
    searchRow->setSpacing(12);
    auto *bolt = new QLabel(m_card);
    bolt->setPixmap(common::Icon("bolt", QColor::fromRgba(0xFF6366F1), 22).pixmap());
    searchRow->addWidget(bolt);
    m_field->setObjectName(QStringLiteral("powerBarField"));
    m_field->setPlaceholderText(tr("Search or type a command…"));
    QFont fieldFont = m_field->font();
    fieldFont.setPointSizeF(18);
    m_field->setFont(fieldFont);
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #F2EBDD; border: none; }"));
    QPalette fieldColors = m_field->palette();
    fieldColors.setColor(QPalette::PlaceholderText, withAlpha(mist, 0.6));
    m_field->setPalette(fieldColors);
    searchRow->addWidget(m_field, 1);
    auto *esc = new QLabel(QStringLiteral("ESC"), m_card);   // a reminder; it does nothing itself
    esc->setObjectName(QStringLiteral("powerBarEsc"));
    esc->setStyleSheet(QStringLiteral("QLabel { color: rgba(%1, %2, %3, 170); border: 1px solid rgba(255, 255, 255, 38);"
                                      " border-radius: 4px; padding: 2px 6px; font-size: 9pt; font-weight: 700; }")
                           .arg(mist.red()).arg(mist.green()).arg(mist.blue()));
    searchRow->addWidget(esc);
    column->addLayout(searchRow);

    m_hint->setObjectName(QStringLiteral("powerBarHint"));
    m_hint->setText(tr("Try: new scene · export PDF · go to discussions"));
    QFont hintFont = m_hint->font();
    hintFont.setPointSizeF(11);
    m_hint->setFont(hintFont);
    m_hint->setContentsMargins(22, 0, 20, 10);
    m_hint->setStyleSheet(QStringLiteral("QLabel { color: rgba(%1, %2, %3, 140); }").arg(mist.red()).arg(mist.green()).arg(mist.blue()));
    column->addWidget(m_hint);

    m_progress = new ProgressLine(QColor::fromRgba(0xFF6366F1), m_card);
    m_progress->setObjectName(QStringLiteral("powerBarProgress"));
    column->addWidget(m_progress);
    m_divider->setFixedHeight(1);
    m_divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 20);"));
    column->addWidget(m_divider);
    m_scroll->setObjectName(QStringLiteral("powerBarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                           " QScrollBar:vertical { background: transparent; width: 6px; margin: 4px 2px; }"
                                           " QScrollBar::handle:vertical { background: rgba(255, 255, 255, 40); border-radius: 2px;"
                                           " min-height: 24px; }"
                                           " QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                                           " QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"));
    // Makes the scroll area the list's parent and owner.
    m_scroll->setWidget(m_list);
    // Focus has to stay in the field, because the arrow keys, Enter and Escape are caught by the
    // filter installed on it.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_scroll);

    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchPauseMs);
    // The query is read when the timer fires, so after several quick keystrokes one search goes
    // out, with the latest text.
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { runSearch(m_query); });
    m_scrollAnimation.setDuration(80);
    m_scrollAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_scroll->verticalScrollBar()->setValue(value.toInt()); });
    connect(m_field, &QLineEdit::textChanged, this, &PowerBarOverlay::onQueryChanged);
    m_field->installEventFilter(this);
    // A child is not resized along with its parent by itself; watching the window lets the overlay
    // keep covering it.
    parentWidget()->installEventFilter(this);

    // Rows first, since refreshView sizes the list by them. Both come after every child has been
    // made, including the progress line, which starts out null.
    rebuildRows(QString());
    refreshView();
}

PowerBarOverlay::~PowerBarOverlay()
{
    m_searchTimer.stop();   // no search starts after the bar has gone
}

// The geometry is set before the bar becomes visible, so it does not appear at a wrong size first.
// QWidget::show is named in full because this static show hides it.
PowerBarOverlay *PowerBarOverlay::show(ProviderContainer &container, QWidget *host)
{
    auto *bar = new PowerBarOverlay(container, host);
    bar->layOut();
    bar->QWidget::show();
    bar->raise();
    bar->m_field->setFocus(Qt::PopupFocusReason);
    return bar;
}

// Safe to call twice: the flag lets closed() go out once. Deletion is deferred because this runs
// inside mouse and key handlers of the bar and its children, which still have to return.
void PowerBarOverlay::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_searchTimer.stop();
    hide();
    emit closed();
    deleteLater();
}

// isHidden() reports the widget's own flag, not whether it is on screen, so the answer is right
// even before the bar itself is shown.
bool PowerBarOverlay::showsHint() const
{
    return !m_hint->isHidden();
}

int PowerBarOverlay::visibleListHeight() const
{
    return m_scroll->isHidden() ? 0 : m_scroll->height();
}

int PowerBarOverlay::scrollOffset() const
{
    return m_scroll->verticalScrollBar()->value();
}

void PowerBarOverlay::onQueryChanged(const QString &text)
{
    if (text == m_query)
        return;
    // Every change restarts the pause, so a search goes out only once the typing rests.
    m_searchTimer.stop();
    m_query = text;
    if (!text.isEmpty()) {
        rebuildRows(text.toLower());   // not trimmed: spaces are matched too
        // Spaces do not count towards the two characters: " a " filters the commands but starts no
        // search. Hits already received stay listed until a newer answer replaces them or the
        // field is emptied.
        if (text.trimmed().size() >= 2)
            m_searchTimer.start();
    } else {
        // A search still out is not cancelled here; its answer is dropped later, because its query
        // no longer equals the text.
        m_hits.clear();
        rebuildRows(QString());
    }
    refreshView();
}

// Expects the query in lower case, as matches() does. An empty one lists the available commands
// without hits; otherwise the matching commands come first and the hits after them. Callers must
// follow with refreshView, since the sizes are not touched here.
void PowerBarOverlay::rebuildRows(const QString &q)
{
    m_rows.clear();
    for (const CommandRow *row : availableCommands(commandSwitches(m_container))) {
        PowerBarResult result = commandResult(*row);
        if (q.isEmpty() || result.matches(q))
            m_rows.push_back(std::move(result));
    }
    if (!q.isEmpty())
        for (const protocol::SearchResult &hit : m_hits)   // the server's order, never filtered here
            m_rows.push_back(contentResult(hit));
    // The old index could point past the end of the new rows, so the selection returns to the
    // first. The animation is stopped before the scroll bar is reset, or its next step would move
    // the list away again.
    m_selected = 0;
    m_scrollAnimation.stop();
    m_scroll->verticalScrollBar()->setValue(0);
}

// The query is taken by value because the coroutine outlives the call; a reference to m_query
// would show later edits and hide that the text has changed.
QCoro::Task<> PowerBarOverlay::runSearch(QString query)
{
    const std::optional<protocol::AuthorProfile> profile = appContext(m_container).authorProfile;
    if (!profile)
        co_return;
    // The bar may be deleted while the answer is awaited; this pointer lives in the coroutine and
    // then turns null.
    QPointer self(this);
    // If search 5 starts while 4 is out, a late answer to 4 no longer matches the counter and is
    // ignored, and the progress line keeps running for 5.
    const quint64 sequence = ++m_searchSequence;
    m_searching = true;
    refreshView();
    const SearchCall call = m_container.read(searchCallProvider);
    SearchHits hits;
    bool answered = false;
    try {
        hits = co_await call(profile->id, query);
        answered = true;
    } catch (const std::exception &) {
        // Silent: the progress line goes, the rows stay.
    }
    // The null check must come first, since the other two conditions read members of the bar.
    if (!self || m_closed || sequence != m_searchSequence)
        co_return;   // closed, or a newer search is out and its answer decides
    m_searching = false;
    // If the text changed during the search, the hits are dropped although the progress line
    // stops. A failed search also leaves the rows and the selection alone.
    if (answered && m_query == query) {
        m_hits = std::move(hits);
        rebuildRows(query.toLower());
    }
    refreshView();
}

void PowerBarOverlay::moveSelection(int delta)
{
    if (m_rows.empty())
        return;
    // Stops at both ends without wrapping round; a press that changes nothing does not restart the
    // animation.
    const int next = std::clamp(m_selected + delta, 0, int(m_rows.size()) - 1);
    if (next == m_selected)
        return;
    m_selected = next;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    m_scrollAnimation.stop();
    m_scrollAnimation.setStartValue(bar->value());
    // Brings the selected row to the top as far as the range allows. With 12 rows and 7 in view
    // the maximum is 5 × 52 = 260: row 3 scrolls to 156, while rows 5 to 11 all rest at 260. This
    // holds only while every row is exactly kRowHeight tall.
    m_scrollAnimation.setEndValue(std::min(next * kRowHeight, bar->maximum()));
    m_scrollAnimation.start();
    m_list->update();
}

void PowerBarOverlay::execute(int index)
{
    if (m_closed || index < 0 || index >= int(m_rows.size()))
        return;
    const PowerBarResult row = m_rows[size_t(index)];   // a copy: the bar goes before the row runs
    // Host and container are taken into locals before close(), so nothing below has to reach into
    // the bar any more. The QPointer turns null if the window goes away in the meantime.
    const QPointer<QWidget> host = m_host;
    ProviderContainer &container = m_container;
    if (row.command) {
        const CommandRun run = row.command->run;
        close();
        run(host.data(), container);
        return;
    }
    // A row without a command came from contentResult, which sets the hit, so the optional holds a
    // value here.
    const protocol::SearchResult hit = *row.searchResult;
    const std::optional<WorkspaceTabKind> kind = contentTypeFor(hit.resultType).tabKind;
    // Fetched only for hits that open a tab; the shared pointer keeps the tab host alive until the
    // tab is opened.
    const std::shared_ptr<TabHost> tabs = kind ? container.read(tabHostProvider) : nullptr;
    close();
    if (kind) {
        // The workspace is brought up first and the tab opened in it afterwards, named by the
        // hit's id and title.
        CommandActions::goTo(container, BrevadineSection::workspace);
        const WorkspaceTab tab(*kind, hit.id.toString(), hit.title);
        tabs->openTab(tab);
    } else if (hit.resultType == u"project") {
        // A project has no tab of its own and leads to its section instead. Other hits without a
        // tab kind do no more than close the bar.
        CommandActions::goTo(container, BrevadineSection::projects);
    }
}

bool PowerBarOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is observed, not consumed: it runs on to the return at the end so that the window
    // still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layOut();
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        // Before the field's own keys: these four never move the caret or submit the field.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Down:
            moveSelection(+1);
            return true;
        case Qt::Key_Up:
            moveSelection(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!m_rows.empty())
                execute(std::clamp(m_selected, 0, int(m_rows.size()) - 1));
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    // Any other key gets here and goes on to the field, so typing and moving the caret sideways
    // work as usual.
    return QWidget::eventFilter(watched, event);
}

void PowerBarOverlay::mousePressEvent(QMouseEvent *)
{
    close();   // the dimmed area: the card takes its own presses
}

void PowerBarOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 140));   // black at 55 %
}

void PowerBarOverlay::layOut()
{
    const QRect window = parentWidget()->rect();
    setGeometry(window);
    // Leaves at least 20 pixels free on either side in a narrow window; in a wide one the card
    // keeps its full width and is centred.
    const int width = std::min(kCardWidth, window.width() - 40);
    const int top = int(window.height() * 0.12);
    m_card->setFixedWidth(width);
    // Brings the layout up to date with the heights and visibility refreshView has just set;
    // without it the size hint read next could be the old one.
    m_card->layout()->activate();
    // In a window 800 high the card starts at 96 and may grow to 684, which leaves 20 pixels below
    // it.
    const int height = std::min(m_card->sizeHint().height(), window.height() - top - 20);
    m_card->setGeometry((window.width() - width) / 2, top, width, height);
}

void PowerBarOverlay::refreshView()
{
    m_hint->setVisible(m_query.isEmpty());
    m_progress->setVisible(m_searching);
    const bool hasRows = !m_rows.empty();
    m_divider->setVisible(hasRows);
    m_scroll->setVisible(hasRows);
    const int rows = int(m_rows.size());
    // The list gets the height of all its rows and the scroll area only that of those in view: 12
    // rows with an empty query make 624 and 364 pixels, and the difference is what can be
    // scrolled.
    m_list->setFixedHeight(rows * kRowHeight);
    const int shown = std::min(rows, m_query.isEmpty() ? kMaxRowsEmpty : kMaxRowsTyped);
    m_scroll->setFixedHeight(shown * kRowHeight);
    m_list->update();
    // Comes last because it measures the card, whose height depends on everything shown, hidden or
    // resized above.
    layOut();
}

} // namespace brevadine::app
