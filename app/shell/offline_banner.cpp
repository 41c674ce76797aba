// app/shell/offline_banner.cpp
#include "app/shell/offline_banner.h"

#include "app/components/closing_saves.h"
#include "app/local/connectivity.h"
#include "app/state/data_reload.h"
#include "app/state/live_reload.h"
#include "app/state/project_state.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace brevadine::app {
namespace {

// Turns connectivity and the write queue into one status strip and asks the author to settle sync
// conflicts. Both provider watches end in refresh(), which reads the current state again, has
// offlineBannerLine() choose one line, and sets icon, text, Retry button and height from it. The
// height is animated, so m_line holds the new meaning while height() may still be on its way. A
// conflict that appears in the queue starts a coroutine, which checks that the banner still exists
// before it goes on after a wait.
QString changes(size_t count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" change") : QStringLiteral(" changes"));
}

QColor backgroundOf(OfflineBannerLine::Kind kind)
{
    switch (kind) {
    case OfflineBannerLine::Kind::offline: return QColor::fromRgba(0xFF7A4E1E);
    case OfflineBannerLine::Kind::syncing: return QColor::fromRgba(0xFF1A4A6E);
    case OfflineBannerLine::Kind::failed: return QColor::fromRgba(0xFF7A1E1E);
    case OfflineBannerLine::Kind::backOnline: return QColor::fromRgba(0xFF1E4D2B);
    case OfflineBannerLine::Kind::nothing: break;
    }
    return Qt::transparent;
}

// The strip's icon: a line icon, or while syncing a small turning ring.
class BannerIcon : public QWidget
{
public:
    explicit BannerIcon(QWidget *parent) : QWidget(parent) { setFixedSize(15, 15); }
    // Starts the timer only on entering syncing and kills it on leaving, so repeated calls while
    // syncing keep the ring turning without a second timer. An id of 0 means no timer runs, which
    // is why it is cleared after killTimer().
    void present(OfflineBannerLine::Kind kind)
    {
        m_kind = kind;
        if (kind == OfflineBannerLine::Kind::syncing && !m_timer)
            m_timer = startTimer(16);
        else if (kind != OfflineBannerLine::Kind::syncing && m_timer) {
            killTimer(m_timer);
            m_timer = 0;
        }
        update();
    }
protected:
    void timerEvent(QTimerEvent *) override
    {
        // 8 degrees every 16 ms make 45 steps, about 0.72 s a turn; 352 + 8 wraps to 0.
        m_angle = (m_angle + 8) % 360;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        switch (m_kind) {
        case OfflineBannerLine::Kind::offline: common::Icon("wifi_off", Qt::white).paint(painter, rect()); break;
        case OfflineBannerLine::Kind::failed: common::Icon("sync_problem", Qt::white).paint(painter, rect()); break;
        case OfflineBannerLine::Kind::backOnline: common::Icon("wifi", Qt::white).paint(painter, rect()); break;
        case OfflineBannerLine::Kind::syncing:
            painter.setPen(QPen(Qt::white, 1.5));
            // drawArc() takes sixteenths of a degree, counter-clockwise when positive, so the
            // negative start turns the ring clockwise and 270 * 16 leaves a quarter open. The
            // inset of 0.75, half the pen's width, keeps the stroke inside the 12 by 12 square.
            painter.drawArc(QRectF(1.5, 1.5, 12, 12).adjusted(0.75, 0.75, -0.75, -0.75), -m_angle * 16, 270 * 16);
            break;
        case OfflineBannerLine::Kind::nothing: break;
        }
    }
private:
    OfflineBannerLine::Kind m_kind = OfflineBannerLine::Kind::nothing;
    int m_timer = 0;
    int m_angle = 0;
};

} // namespace

// backOnline is tested last, so a replay or an error hides it while its timer keeps running: a
// replay that ends without error after one second leaves about three of the four seconds for "Back
// online.".
OfflineBannerLine offlineBannerLine(bool online, const WriteQueueState &queue, bool backOnline)
{
    using Kind = OfflineBannerLine::Kind;
    const size_t count = queue.count();
    if (!online) {
        if (count == 0)
            return {Kind::offline, QStringLiteral("No internet connection — your changes will be saved when you reconnect.")};
        return {Kind::offline, QStringLiteral("No internet connection — ") + changes(count) + QStringLiteral(" queued.")};
    }
    if (queue.syncing)
        return {Kind::syncing, QStringLiteral("Syncing ") + changes(count) + QStringLiteral("...")};
    if (queue.lastError)
        return {Kind::failed, QStringLiteral("Sync failed — will retry when reconnected.")};
    if (backOnline)
        return {Kind::backOnline, QStringLiteral("Back online.")};
    return {};
}

QString conflictQuestion(const std::optional<QString> &sceneTitle)
{
    return u'"' + sceneTitle.value_or(QStringLiteral("A scene")) + u'"'
           + QStringLiteral(" was edited on another device while you were offline. Which version would you like to keep?");
}

OfflineBanner::OfflineBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_icon(new BannerIcon(this)), m_text(new QLabel(this)),
      m_retry(new QPushButton(tr("Retry"), this))
{
    setObjectName(QStringLiteral("offlineBanner"));
    m_text->setObjectName(QStringLiteral("offlineBannerText"));
    m_text->setTextFormat(Qt::PlainText);
    QFont textFont = m_text->font();
    textFont.setPixelSize(12);
    textFont.setWeight(QFont::Medium);
    m_text->setFont(textFont);
    m_text->setStyleSheet(QStringLiteral("color: white;"));
    m_retry->setObjectName(QStringLiteral("syncRetryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setMinimumHeight(28);
    QFont retryFont = m_retry->font();
    retryFont.setPixelSize(12);
    retryFont.setWeight(QFont::DemiBold);
    m_retry->setFont(retryFont);
    m_retry->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; padding: 0 10px; }"
                                          "QPushButton:focus { border: 1px solid rgba(255, 255, 255, 140); border-radius: 4px; }"));
    connect(m_retry, &QPushButton::clicked, this, [this] { writeQueueProvider.notifier(m_container).flush(); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    row->addWidget(m_retry);
    // Also shrinks the new widget to height 0, so the first refresh() compares its target with 0
    // and not with Qt's default height; a strip with nothing to say would otherwise start open.
    setMaximumHeight(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_height.setDuration(200);
    m_height.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_height, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // A fixed height sets minimum and maximum together, so the layout follows each step and
        // the maximum of 0 set above is lifted.
        setFixedHeight(value.toInt());
    });
    m_backOnlineTimer.setSingleShot(true);
    connect(&m_backOnlineTimer, &QTimer::timeout, this, [this] {
        m_backOnline = false;   // the timer dies with the banner: it never fires after it
        refresh();
    });
    m_connectivityWatch = container.listen(connectivityProvider,
                                           [this](const AsyncValue<bool> *previous, const AsyncValue<bool> &next) {
                                               onConnectivity(previous, next);
                                           });
    m_queueWatch = container.listen(
        writeQueueProvider, [this](const WriteQueueState *previous, const WriteQueueState &next) { onQueue(previous, next); },
        true);
    refresh();
}

QSize OfflineBanner::sizeHint() const
{
    // These heights must match the targets in refresh(), or the hint and the animation disagree.
    return {QWidget::sizeHint().width(), m_line.kind == OfflineBannerLine::Kind::nothing ? 0 : 32};
}

void OfflineBanner::onConnectivity(const AsyncValue<bool> *previous, const AsyncValue<bool> &next)
{
    // With no earlier value the author counts as having been online, so a first report of online
    // shows no "Back online.", while a first report of offline takes the second branch. Going
    // offline drops the flag and its timer; the next reconnect starts a full four seconds again.
    const bool wasOnline = !previous || isOnline(*previous);
    const bool isOnlineNow = isOnline(next);
    if (!wasOnline && isOnlineNow) {
        m_backOnlineTimer.stop();
        m_backOnline = true;
        m_backOnlineTimer.start(kBackOnlineMs);
    } else if (wasOnline && !isOnlineNow) {
        m_backOnlineTimer.stop();
        m_backOnline = false;
    }
    refresh();
}

void OfflineBanner::onQueue(const WriteQueueState *previous, const WriteQueueState &next)
{
    // Reloads only at the step from syncing to idle with nothing left over: no error, no pending
    // write, no conflict. Later idle states follow one that was not syncing, so one replay causes
    // one reload.
    if (previous && previous->syncing && !next.syncing && !next.lastError && next.pending.empty() && !next.pendingConflict)
        reloadAfterReplay(m_container);
    // Only the step from no conflict to a conflict asks; further queue changes while it is pending
    // would otherwise stack a dialog each. The entry is copied, since next may be gone when the
    // timer fires.
    if (next.pendingConflict && (!previous || !previous->pendingConflict)) {
        const ConflictEntry conflict = *next.pendingConflict;
        QTimer::singleShot(0, this, [this, conflict] { showConflictDialog(conflict); });   // after this frame
    }
    refresh();
}

std::optional<QString> OfflineBanner::findSceneName(const QString &sceneId) const
{
    const AsyncValue<std::optional<protocol::Project>> tree = m_container.read(initialLoadProvider);
    // Both levels can be empty: no data yet, or data that holds no project. Either way there is no
    // title, and conflictQuestion() falls back to "A scene".
    const std::optional<protocol::Project> *project = tree.valueOrNull();
    if (!project || !*project)
        return std::nullopt;
    for (const protocol::Scene &scene : scenesOf(**project)) {
        if (scene.id.toString() == sceneId)
            return scene.title;
    }
    return std::nullopt;
}

QCoro::Task<> OfflineBanner::showConflictDialog(ConflictEntry conflict)
{
    // The wait for the dialog can outlast the banner, so self tells afterwards whether members may
    // still be used. conflict is taken by value because the coroutine goes on after its caller's
    // copy is gone.
    QPointer self(this);
    const std::optional<QString> title = findSceneName(conflict.sceneId);
    auto *dialog = new SceneConflictDialog(m_container, conflictQuestion(title), tr("Keep my offline changes"), this);
    const BrevadineDialog::Result choice = co_await dialog->run();
    if (!self)
        co_return;   // the banner went first: the conflict stays pending, asked again at the next start
    if (!choice) {
        // Ended unanswered while the banner stands (the window manager closed it, say): the
        // replay would wait on a question nobody asks until the next start.
        QTimer::singleShot(0, this, [this, conflict] { askAgainUnlessEnding(conflict); });
        co_return;
    }
    try {
        co_await writeQueueProvider.notifier(m_container).resolveConflict(*choice);
    } catch (const std::exception &) {
        // The queue keeps its own error, which the strip shows as a failed sync.
        co_return;
    }
    // A snapshot that could not be made leaves the question for the next replay: nothing to tell.
    if (!self || !conflict.screenplayId.isEmpty() || m_container.read(writeQueueProvider).lastError)
        co_return;
    // Reached only when the queue shows no error and the entry has no screenplayId. self is tested
    // first because reading the queue goes through a member.
    liveReloadProvider.notifier(m_container).tellOfflineConflictSettled(protocol::Uuid::parse(conflict.sceneId), *choice);
}

void OfflineBanner::askAgainUnlessEnding(const ConflictEntry &conflict)
{
    const WriteQueueState &queue = m_container.read(writeQueueProvider);
    if (!queue.pendingConflict || *queue.pendingConflict != conflict)
        return;   // settled meanwhile
    // Not while the window ends: its last saves queue the words behind the waiting save, and
    // the next start asks.
    const QWidget *shown = window();
    const auto *closing = shown->findChild<ClosingSaves *>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown->isVisible() || (closing && closing->isSaving()))
        return;
    showConflictDialog(conflict);   // runs on by itself
}

void OfflineBanner::refresh()
{
    const WriteQueueState &queue = m_container.read(writeQueueProvider);
    const OfflineBannerLine line = offlineBannerLine(readIsOnline(m_container), queue, m_backOnline);
    const bool changed = line != m_line;
    m_line = line;
    // BannerIcon is local to this source, so the header holds a plain QWidget; the constructor
    // makes it a BannerIcon, so the cast holds.
    static_cast<BannerIcon *>(m_icon)->present(m_line.kind);
    m_text->setText(m_line.text);
    m_retry->setVisible(m_line.kind == OfflineBannerLine::Kind::failed);
    const int target = m_line.kind == OfflineBannerLine::Kind::nothing ? 0 : 32;
    // An animation already bound for the same target is left running: when the count drops from 3
    // to 2 while the strip opens, it must not start over. A reversed one starts from the current
    // height, say 20 back to 0, so the strip does not jump.
    const bool heading = m_height.state() == QAbstractAnimation::Running && m_height.endValue().toInt() == target;
    if (height() == target) {
        m_height.stop();   // one just started the other way would open an empty strip and keep it
    } else if (!heading) {
        m_height.stop();
        m_height.setStartValue(height());
        m_height.setEndValue(target);
        m_height.start();
    }
    update();
    if (changed)
        emit lineChanged(m_line);
}

void OfflineBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundOf(m_line.kind));
}

} // namespace brevadine::app
