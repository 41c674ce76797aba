// app/shell/top_window_bar.cpp
#include "app/shell/top_window_bar.h"

#include "app/components/rail_items.h"
#include "app/components/window_controls.h"
#include "app/components/window_drag_areas.h"
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/local/write_queue.h"
#include "app/platform/asset_paths.h"
#include "app/shell/help_button.h"
#include "app/shell/notification_icon.h"
#include "app/shell/project_selector.h"
#include "app/shell/refresh_button.h"
#include "app/shell/search_bar.h"
#include "app/state/cache_warming.h"
#include "app/state/discussion_poll.h"
#include "app/state/notification_state.h"
#include "app/state/project_state.h"
#include "app/state/scenes_held.h"
#include "app/state/session_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace brevadine::app {
namespace {

// Draws and feeds the bar across the top of the window, from the brand to the window buttons.
// Provider subscriptions, the setters and a half-minute timer all end in TopWindowBar::refresh(),
// which reads the shared container afresh and hands the save's age to the indicator. The indicator
// also listens for itself, and ranks offline, conflict, waiting and unsaved above that age. When
// the width or the pieces change, fitToWidth() folds items away in a fixed order. The container
// has to outlive the bar, because the destructor still reads from it to detach and to stop the
// poll.
const QColor kBarText = QColor::fromRgba(0xFFF7F7FC);
const QColor kGrey = QColor::fromRgba(0xFF9698B4);

// The alpha replaces the colour's own instead of scaling it; the colour comes by value, so the
// caller's stays as it was.
QColor topWindowBarWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// An icon drawn at a fixed size, in a colour that may change.
class IconView : public QWidget
{
public:
    IconView(const QString &icon, int size, QWidget *parent) : QWidget(parent), m_icon(icon) { setFixedSize(size, size); }
    void present(const QString &icon, QColor color)
    {
        m_icon = icon;
        m_color = color;
        update();
    }
    [[nodiscard]] QString icon() const { return m_icon; }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        common::Icon(m_icon, m_color).paint(painter, QRectF(rect()));
    }
private:
    QString m_icon;
    QColor m_color;
};

} // namespace

// Whole units, rounded down: 119 seconds is "1 min ago", 150 is "2 min ago", 3599 is "59 min ago"
// and 7200 is "2 hr ago". A save dated after now gives a negative difference, which falls under
// the first limit and reads "just now". Hours are the largest unit, so two days read "48 hr ago".
QString saveAgeLabel(const std::optional<QDateTime> &lastSaved, const QDateTime &now)
{
    if (!lastSaved)
        return QStringLiteral("Auto-saved");
    const qint64 seconds = lastSaved->secsTo(now);   // instants: the time zones do not matter
    if (seconds < 60)
        return QStringLiteral("Auto-saved just now");
    if (seconds < 120)
        return QStringLiteral("Auto-saved 1 min ago");
    if (seconds < 3600)
        return QStringLiteral("Auto-saved %1 min ago").arg(seconds / 60);
    if (seconds < 7200)
        return QStringLiteral("Auto-saved 1 hr ago");
    return QStringLiteral("Auto-saved %1 hr ago").arg(seconds / 3600);
}

// The size is rounded up so that a scaled diameter is not cut off: 19.8 makes a widget of 20
// pixels. The ring starts at the value 0.0, not at none, so no timer runs until setValue() asks
// for the turning form.
ValueRing::ValueRing(double diameter, double stroke, QColor color, QWidget *parent)
    : QWidget(parent), m_stroke(stroke), m_color(std::move(color))
{
    setFixedSize(int(std::ceil(diameter)), int(std::ceil(diameter)));
}

// The timer runs only while there is no value. An id of 0 in m_timer means no timer, so a repeated
// none does not start a second one, and the first real value stops it.
void ValueRing::setValue(std::optional<double> value)
{
    m_value = value;
    if (!value && !m_timer)
        m_timer = startTimer(16);
    else if (value && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
    update();
}

void ValueRing::timerEvent(QTimerEvent *)
{
    // Eight degrees a tick is 45 ticks a turn, about 0.7 seconds at 16 ms each. The remainder
    // keeps the angle from 0 to 359.
    m_angle = (m_angle + 8) % 360;
    update();
}

void ValueRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the line it follows, so the box shrinks by half the stroke on each
    // side to keep the whole stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(m_stroke / 2, m_stroke / 2, -m_stroke / 2, -m_stroke / 2);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    if (m_value) {
        painter.setPen(QPen(topWindowBarWithAlpha(m_color, 0.2), m_stroke));
        painter.drawEllipse(box);
        painter.setPen(pen);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. 90 * 16
        // starts at the top and the negative span fills clockwise: a value of 0.25 spans -1440, a
        // quarter turn. The clamp keeps a value above 1 from going round again.
        painter.drawArc(box, 90 * 16, -int(std::clamp(*m_value, 0.0, 1.0) * 360 * 16));
    } else {
        painter.setPen(pen);
        // The angle is negated so that the three-quarter arc turns clockwise, the way the filled
        // ring grows.
        painter.drawArc(box, -m_angle * 16, 270 * 16);
    }
}

// The ring is a child of m_caching and is built with it as parent, so m_caching has to stay
// declared before m_cachingRing in the class. The subscriptions come after the labels and the
// ring, since refresh() writes to them.
SaveOrOfflineIndicator::SaveOrOfflineIndicator(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_label(new QLabel(this)), m_caching(new QWidget(this)),
      m_cachingRing(new ValueRing(11, 1.5, topWindowBarWithAlpha(kGrey, 0.6), m_caching))
{
    setObjectName(QStringLiteral("saveIndicator"));
    m_label->setObjectName(QStringLiteral("saveIndicatorText"));
    QFont labelFont = m_label->font();
    labelFont.setPixelSize(13);
    m_label->setFont(labelFont);
    auto *row = new QHBoxLayout(this);
    // The icon takes 16 of these pixels and the other 8 are the gap before the text.
    row->setContentsMargins(24, 0, 0, 0);   // the icon is painted in the margin
    row->setSpacing(0);
    row->addWidget(m_label);
    row->addWidget(m_caching);
    auto *caching = new QHBoxLayout(m_caching);
    caching->setContentsMargins(12, 0, 0, 0);
    caching->setSpacing(5);
    caching->addWidget(m_cachingRing);
    auto *word = new QLabel(tr("Caching"), m_caching);
    QFont wordFont = word->font();
    wordFont.setPixelSize(11);
    word->setFont(wordFont);
    // kGrey at an alpha of 0.6, written out for the style sheet (0.6 * 255 = 153); it has to
    // change together with the ring's colour above.
    word->setStyleSheet(QStringLiteral("color: rgba(150, 152, 180, 153);"));
    caching->addWidget(word);
    m_cachingWord = word;
    m_connectivityWatch = container.listen(connectivityProvider, [this](const auto *, const auto &) { refresh(); });
    m_warmingWatch = container.listen(cacheWarmingProvider, [this](const auto *, const auto &) { refresh(); });
    m_conflictWatch = container.listen(sceneConflictsWaitingProvider, [this](const auto *, const auto &) { refresh(); });
    m_unsavedWatch = container.listen(unsavedScenesProvider, [this](const auto *, const auto &) { refresh(); });
    refresh();
}

// The label is kept as a property and not set as the text, because refresh() may have something
// more urgent to show. A later refresh() from a subscription can then bring the age back without
// asking the bar for it.
void SaveOrOfflineIndicator::present(const std::optional<QDateTime> &lastSaved, const QString &label)
{
    m_lastSaved = lastSaved;
    m_label->setProperty("ageText", label);
    refresh();
}

QString SaveOrOfflineIndicator::text() const
{
    return m_label->text();
}

bool SaveOrOfflineIndicator::showsCaching() const
{
    // isHidden() tells whether the part itself was hidden, so the answer holds even while the bar
    // or its window is not on screen.
    return !m_caching->isHidden();
}

void SaveOrOfflineIndicator::refresh()
{
    m_online = readIsOnline(m_container);
    // The queue is only listened to once the container already holds it, and the flag keeps that
    // to one subscription. None of the subscriptions here tells of the queue's arrival, so a later
    // refresh() finds it, at the latest the one that follows the bar's half-minute tick.
    if (!m_queueWatched && m_container.holds(writeQueueProvider)) {
        m_queueWatched = true;
        m_queueWatch = m_container.listen(writeQueueProvider, [this](const auto *, const auto &) { refresh(); });
    }
    // A save waiting in the queue is on this device only: "Auto-saved" would say more than is true.
    m_waiting = m_queueWatched && !m_container.read(writeQueueProvider).pending.empty();
    // Nor over words the server refused, until the author says which version stays.
    // (A queued save that meets a conflict is still on this device: it waits to sync.)
    m_conflicted = !m_container.read(sceneConflictsWaitingProvider).isEmpty();
    // Nor while the editors hold words the next save has yet to take, as their status lines say.
    m_unsaved = !m_container.read(unsavedScenesProvider).isEmpty();
    const QColor mist = QColor::fromRgba(FrameLook::read(m_container).mist.rgba());
    QPalette colors = m_label->palette();
    colors.setColor(QPalette::WindowText, m_online ? mist : topWindowBarWithAlpha(mist, 0.6));
    m_label->setPalette(colors);
    // The first state that holds wins: with a conflict and a waiting save together, the conflict
    // is shown. paintEvent() tests in the same order, so a new state has to go into both places or
    // the icon and the words will disagree.
    m_label->setText(!m_online     ? tr("Offline")
                     : m_conflicted ? tr("Not saved — conflict to resolve")
                     : m_waiting    ? tr("Waiting to sync")
                     : m_unsaved    ? tr("Unsaved changes")
                                    : m_label->property("ageText").toString());
    // Empty until the first present(), which is the case for the refresh() in the constructor; the
    // plain "Auto-saved" stands in. The time passed is not looked at when there is no save.
    if (m_label->text().isEmpty())
        m_label->setText(saveAgeLabel(std::nullopt, QDateTime::currentDateTimeUtc()));
    const WarmingState warming = m_container.read(cacheWarmingProvider);
    // This hides the ring and its word together. fitToWidth() hides only the word, so the two do
    // not undo each other.
    m_caching->setVisible(m_online && warming.running);
    // No total yet means a turning ring, which also avoids dividing by zero. With 3 of 12 scenes
    // done the ring stands at 0.25.
    m_cachingRing->setValue(warming.total < 1 ? std::nullopt : std::optional(double(warming.done) / warming.total));
    m_caching->setToolTip(tr("Caching offline content (%1/%2 scenes)").arg(warming.done).arg(warming.total));
    // The label repaints itself when its text changes, but the icon is painted by this widget and
    // needs its own request.
    update();
}

void SaveOrOfflineIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box(0, (height() - 16) / 2.0, 16, 16);
    if (m_online && m_conflicted)
        common::Icon("sync_problem", kGrey).paint(painter, box);
    else if (m_online && m_waiting)
        common::Icon("cloud_upload", kGrey).paint(painter, box);
    else if (m_online && m_unsaved)
        common::Icon("edit", kGrey).paint(painter, box);
    else if (m_online)
        common::Icon("check_circle", m_lastSaved ? QColor::fromRgba(0xFF86B78B) : kGrey).paint(painter, box);
    else
        common::Icon("wifi_off", topWindowBarWithAlpha(kGrey, 0.7)).paint(painter, box);
}

TopWindowBar::TopWindowBar(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_studio(new QLabel(QStringLiteral("STUDIO"), this)),
      m_indicator(new SaveOrOfflineIndicator(container, this)), m_words(new QLabel(this)),
      m_goalRing(new ValueRing(18 * uiScaleFactor(container.read(uiScaleProvider)), 2, QColor::fromRgba(0xFF9DBB90), this)),
      m_refresh(new RefreshButton(container, this)), m_projectSelector(new ProjectSelector(container, this)),
      m_search(new SearchBar(container, this)), m_bell(new NotificationIcon(container, this)), m_help(new HelpButton(container, this))
{
    setObjectName(QStringLiteral("topWindowBar"));
    // The scale is read while the bar is built and refresh() does not look at it again, so the
    // height, the logo and the goal ring keep the sizes they get here.
    const double s = uiScaleFactor(container.read(uiScaleProvider));
    setFixedHeight(int(std::lround(44 * s)));
    markWindowDragArea(this);   // a press moves the window, a double click maximises or restores it
    markWindowControl(m_search);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(std::lround(8 * s)), 0, 0, 0);
    row->setSpacing(0);
    auto *logo = new QLabel(this);
    logo->setPixmap(QPixmap(assetPath(QStringLiteral("images/logo_new.png")))
                        .scaled(int(38 * s), int(24 * s), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(int(38 * s), int(24 * s));
    row->addWidget(logo);
    row->addSpacing(2);
    auto *name = new QLabel(QStringLiteral("Brevadine"), this);
    name->setObjectName(QStringLiteral("brandName"));
    QFont nameFont(kDisplayFamily);
    nameFont.setPixelSize(20);
    nameFont.setWeight(QFont::Bold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: #F7F7FC;"));
    row->addWidget(name);
    m_brandName = name;
    auto *divider = new QWidget(this);
    m_brandDivider = divider;
    // paintEvent() finds the two dividers by their object names and draws their strokes; the
    // widgets themselves only hold the place. A name changed here without the other makes the line
    // vanish.
    divider->setObjectName(QStringLiteral("brandDivider"));
    divider->setFixedSize(13, 30);   // the 2-pixel stroke is painted in its middle
    row->addWidget(divider);
    QFont studioFont(kInterFamily);
    studioFont.setPixelSize(10);
    studioFont.setWeight(QFont::Medium);
    studioFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    m_studio->setFont(studioFont);
    row->addWidget(m_studio);
    // The three stretches have equal weight, so spare width is shared evenly before the selector,
    // after it and after the indicator.
    row->addStretch(1);
    // Its whole name or a narrower bar: squeezed, the box draws its arrow over the name.
    m_projectSelector->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    row->addWidget(m_projectSelector);
    row->addStretch(1);
    row->addWidget(m_indicator);
    row->addSpacing(16);   // where the stretch runs out, "Auto-saved" and the count still stand apart
    row->addStretch(1);
    m_words->setObjectName(QStringLiteral("wordCount"));
    QFont wordsFont = m_words->font();
    wordsFont.setPixelSize(14);
    m_words->setFont(wordsFont);
    m_words->setStyleSheet(QStringLiteral("color: #F7F7FC;"));
    row->addWidget(m_words);
    row->addSpacing(20);
    m_goalRing->setObjectName(QStringLiteral("dailyGoalRing"));
    row->addWidget(m_goalRing);
    row->addSpacing(20);
    row->addWidget(m_search);
    row->addWidget(m_bell);
    row->addSpacing(4);
    row->addWidget(m_refresh);
    row->addWidget(m_help);
    row->addSpacing(4);
    auto *buttonsDivider = new QWidget(this);
    buttonsDivider->setFixedSize(16, 16);
    buttonsDivider->setObjectName(QStringLiteral("buttonsDivider"));
    row->addWidget(buttonsDivider);
    row->addWidget(new WindowControls(this), 0, Qt::AlignTop);

    m_ageTimer.setInterval(kAgeTickMs);
    // Nothing else happens as a save grows older, so the tick keeps the label moving; it lags by
    // half a minute at most.
    connect(&m_ageTimer, &QTimer::timeout, this, &TopWindowBar::refresh);
    m_ageTimer.start();
    m_profileWatch = container.listen(authorProfileProvider, [this](const auto *, const auto &) { refresh(); });
    // The saved count from the start and after every save, without waiting for the server.
    m_wordsWatch = container.listen(projectWordCountProvider, [this](const auto *, const auto &) { showSavedWords(); });
    showSavedWords();
    // The sink's setters write to the labels and the ring, so the bar attaches only after all of
    // them exist. The destructor detaches it again.
    container.read(topWindowBarStateProvider)->attach(this);
    refresh();
    // With the bar as context the call is dropped if the bar is destroyed first; m_pollStarted
    // then stays false and the destructor leaves the poll alone.
    QTimer::singleShot(0, this, &TopWindowBar::startJobs);   // after the first frame
}

TopWindowBar::~TopWindowBar()
{
    m_container.read(topWindowBarStateProvider)->detach(this);
    if (m_pollStarted)
        m_container.read(discussionPollServiceProvider)->stop();
}

void TopWindowBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToWidth();
}

bool TopWindowBar::event(QEvent *event)
{
    // The pieces grow and shrink without the bar changing size ("Caching" comes and goes, the
    // save's age or the project's name gets longer or shorter): fitted again once they no longer
    // fit, or once they need less than at the last fit while something is folded away, which may
    // fit again (a restart's passing "Caching" folded the wordmark away until the next resize).
    // Only then, as fitting asks for a layout of its own.
    if (event->type() == QEvent::LayoutRequest && m_brandName && layout()) {
        // One widget for each folding step of fitToWidth(); the brand divider goes with "STUDIO"
        // and needs no entry. A step added there needs its widget here.
        const std::array pieces{static_cast<QWidget *>(m_studio), static_cast<QWidget *>(m_words), static_cast<QWidget *>(m_brandName),
                                static_cast<QWidget *>(m_indicator->cachingWord())};
        // Visibility is asked relative to the bar, so the answers hold before the window is shown.
        // The caching word counts as folded whenever its whole part is hidden.
        const bool anyShown = std::ranges::any_of(pieces, [this](QWidget *piece) { return piece->isVisibleTo(this); });
        const bool anyFolded = std::ranges::any_of(pieces, [this](QWidget *piece) { return !piece->isVisibleTo(this); });
        const int needed = layout()->minimumSize().width();
        // Take a bar 900 wide, last fitted at 880 with "STUDIO" folded. A need of 920 folds more,
        // and a need of 820 tries to bring pieces back. Fitting changes visibility and so causes
        // another layout request; the strict comparison with m_fittedWidth, and anyShown once
        // everything is folded, keep that from going round for ever.
        if ((needed > width() && anyShown) || (needed < m_fittedWidth && anyFolded))
            fitToWidth();
    }
    return QWidget::event(event);
}

// Shows every piece, then measures and folds one group at a time until the rest fits. A bar 800
// wide whose pieces need 900 drops "STUDIO" with its divider; if 840 is still needed the word
// count goes too, and at 760 it stops. The order of the array is the order of sacrifice.
void TopWindowBar::fitToWidth()
{
    const std::array<std::vector<QWidget *>, 4> leftOut{{{m_studio, m_brandDivider}, {m_words}, {m_brandName}, {m_indicator->cachingWord()}}};
    for (const std::vector<QWidget *> &items : leftOut)
        for (QWidget *item : items)
            item->setVisible(true);
    for (const std::vector<QWidget *> &items : leftOut) {
        // The layout keeps its computed sizes, so they are thrown away before each measurement;
        // otherwise the width from before the last fold could come back.
        layout()->invalidate();
        m_fittedWidth = layout()->minimumSize().width();
        if (m_fittedWidth <= width())
            return;
        for (QWidget *item : items)
            item->setVisible(false);
    }
    layout()->invalidate();
    // Reached when all four groups are folded. The need is recorded even if it is still wider than
    // the bar, so that event() has a true figure to compare with.
    m_fittedWidth = layout()->minimumSize().width();
}

void TopWindowBar::startJobs()
{
    setupNotifications(m_container);   // stays installed after the bar, replaced by the next
    m_container.read(discussionPollServiceProvider)->start();
    m_pollStarted = true;
}

void TopWindowBar::setWordCount(int count)
{
    m_wordCount = count;
    refresh();
}

void TopWindowBar::setLastSaved(const QDateTime &time)
{
    m_lastSaved = time;
    refresh();
}

// While the count has no data, the last number stays on the bar instead of dropping to zero.
void TopWindowBar::showSavedWords()
{
    if (const AsyncValue<WordCountPair> words = m_container.read(projectWordCountProvider); words.hasData())
        setWordCount(int(words.value().current));
}

QString TopWindowBar::wordCountText() const
{
    return m_words->text();
}

// Safe to call at any time after construction and as often as needed: it adds nothing and derives
// everything shown from the container, m_wordCount and m_lastSaved.
void TopWindowBar::refresh()
{
    const FrameLook look = FrameLook::read(m_container);
    QPalette studio = m_studio->palette();
    studio.setColor(QPalette::WindowText, look.primary);
    m_studio->setPalette(studio);
    m_words->setText(QString::number(m_wordCount) + QStringLiteral(" words"));   // no singular, no grouping
    // The clock the saves are dated by: tests drive both by hand.
    const QDateTime now = m_container.read(clockProvider)->currentTime().toDateTime();
    m_indicator->present(m_lastSaved, saveAgeLabel(m_lastSaved, now));
    const AsyncValue<std::optional<protocol::AuthorProfile>> profile = m_container.read(authorProfileProvider);
    // A profile that failed to load hides the ring, while one without a goal leaves it visible and
    // empty.
    m_goalRing->setVisible(!profile.hasError());
    const std::optional<protocol::AuthorProfile> loaded = currentProfile(profile);
    const qint64 goal = loaded ? loaded->dailyWordGoal.value_or(0) : 0;
    // 250 words towards a goal of 1000 give 0.25, and 1500 give a full ring. Without a goal the
    // value is 0.0 and not none, which would set the ring turning; the test also avoids dividing
    // by zero.
    m_goalRing->setValue(goal >= 1 ? std::clamp(double(m_wordCount) / double(goal), 0.0, 1.0) : 0.0);
    update();
}

void TopWindowBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const FrameLook look = FrameLook::read(m_container);
    painter.fillRect(rect(), look.midnight);
    // A faint line along the bottom edge, painted over the background just filled.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(255, 255, 255, 20));
    // A divider folded away by fitToWidth() keeps its last place, which the selector now covers.
    if (const auto *divider = findChild<QWidget *>(QStringLiteral("brandDivider")); divider && divider->isVisibleTo(this)) {
        const QRect box = divider->geometry();
        // The 30-pixel divider loses 7 at each end, which leaves a stroke 16 high.
        painter.fillRect(QRectF(box.center().x() - 1, box.top() + 7, 2, box.height() - 14), topWindowBarWithAlpha(look.mist, 0.25));
    }
    if (const auto *divider = findChild<QWidget *>(QStringLiteral("buttonsDivider")); divider && divider->isVisibleTo(this)) {
        const QRect box = divider->geometry();
        painter.fillRect(QRectF(box.center().x(), 14, 1, height() - 28), QColor(255, 255, 255, 31));
    }
}

} // namespace brevadine::app
