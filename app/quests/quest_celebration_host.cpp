// app/quests/quest_celebration_host.cpp
#include "app/quests/quest_celebration_host.h"

#include "app/components/window_translucency.h"
#include "app/dialogs/dialog_style.h"
#include "app/events/quest_tracker.h"
#include "app/local/clock_provider.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>
#include <utility>

namespace brevadine::app {

using namespace protocol;

namespace {

Q_LOGGING_CATEGORY(lcCelebration, "brevadine.quest.celebration")

const QColor kQuestCelebrationHostGold = QColor::fromRgba(0xFFE0B341);
constexpr int kFrameMs = 16;
constexpr int kBurstMs = 2000;

// The card: a blue gradient, a thin gold border, a deep shadow.
class CelebrationCard : public QWidget
{
public:
    CelebrationCard(const QuestCompletion &completion, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("celebrationCard"));
        setMaximumWidth(420);
        const QColor cream = QColor::fromRgba(0xFFF2EBDD);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(32, 32, 32, 28);
        column->setSpacing(14);
        auto *trophy = new QLabel(this);
        trophy->setFixedSize(76, 76);
        trophy->setAlignment(Qt::AlignCenter);
        trophy->setPixmap(common::Icon("emoji_events", kQuestCelebrationHostGold, 40).pixmap());
        trophy->setStyleSheet(QStringLiteral("background: %1; border: 2px solid %2; border-radius: 38px;")
                                  .arg(cssColor(withOpacity(kQuestCelebrationHostGold, 0.14)), cssColor(kQuestCelebrationHostGold)));
        column->addWidget(trophy, 0, Qt::AlignHCenter);
        auto *heading = new QLabel(tr("Quest Complete!"), this);
        heading->setObjectName(QStringLiteral("celebrationHeading"));
        QFont headingFont = heading->font();
        headingFont.setPixelSize(24);
        headingFont.setBold(true);
        headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        heading->setFont(headingFont);
        heading->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(kQuestCelebrationHostGold)));
        heading->setAlignment(Qt::AlignCenter);
        column->addWidget(heading);
        auto *text = new QLabel(tr("Congratulations, you completed \"%1\" and have been awarded %2 points!")
                                    .arg(completion.questName)
                                    .arg(completion.pointsAwarded),
                                this);
        text->setObjectName(QStringLiteral("celebrationText"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        QFont textFont = text->font();
        textFont.setPixelSize(15);
        text->setFont(textFont);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(cream)));
        column->addWidget(text);
        if (completion.leveledUp) {
            auto *pill = new QWidget(this);
            pill->setObjectName(QStringLiteral("celebrationLevelUp"));
            pill->setAttribute(Qt::WA_StyledBackground);
            pill->setStyleSheet(QStringLiteral("QWidget#celebrationLevelUp { background: rgba(76, 175, 80, 50);"
                                               " border: 1px solid rgba(76, 175, 80, 160); border-radius: 14px; }"));
            auto *row = new QHBoxLayout(pill);
            row->setContentsMargins(12, 6, 14, 6);
            row->setSpacing(6);
            auto *icon = new QLabel(pill);
            icon->setPixmap(common::Icon("trending_up", QColor::fromRgba(0xFF8FE39A), 18).pixmap());
            row->addWidget(icon);
            auto *level = new QLabel(tr("Level up! You reached level %1").arg(completion.levelAfter), pill);
            level->setObjectName(QStringLiteral("celebrationLevelText"));
            level->setStyleSheet(QStringLiteral("color: #B8F0BE; font-weight: 600; background: transparent; border: none;"));
            row->addWidget(level);
            column->addWidget(pill, 0, Qt::AlignHCenter);
        }
        auto *awesome = new QPushButton(tr("Awesome!"), this);
        awesome->setObjectName(QStringLiteral("celebrationAwesome"));
        awesome->setCursor(Qt::PointingHandCursor);
        awesome->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: #1A1C29; font-weight: bold; border: none;"
                                              " border-radius: 10px; padding: 10px 28px; min-width: 120px; outline: none; }"
                                              // its light border is the focus look: the style's dotted box would be a second one inside it
                                              " QPushButton:focus { border: 2px solid #F2EBDD; }")
                                   .arg(cssColor(kQuestCelebrationHostGold)));
        column->addWidget(awesome, 0, Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QLinearGradient blue(box.topLeft(), box.bottomRight());
        blue.setColorAt(0, QColor::fromRgba(0xFF1E2A5A));
        blue.setColorAt(1, QColor::fromRgba(0xFF2E3F86));
        QPainterPath shape;
        shape.addRoundedRect(box, 20, 20);
        painter.fillPath(shape, blue);
        painter.setPen(QPen(withOpacity(kQuestCelebrationHostGold, 0.7), 1.2));
        painter.drawPath(shape);
    }
};

} // namespace

// ---- the overlay

CelebrationOverlay::CelebrationOverlay(ProviderContainer &container, QWidget *window)
    : QWidget(window, Qt::Tool | Qt::FramelessWindowHint), m_container(container), m_window(window), m_ticker(new QTimer(this))
{
    setObjectName(QStringLiteral("celebrationOverlay"));
    m_translucent = makeTranslucentIfShown(this);
    setFocusPolicy(Qt::StrongFocus);
    m_colors = {QColor::fromRgba(container.read(brevadineColorsProvider).interfaceBlue), kQuestCelebrationHostGold, QColor::fromRgba(0xFF7EB8A4),
                QColor::fromRgba(0xFFCF7070), QColor::fromRgba(0xFFF2EBDD)};
    m_ticker->setInterval(kFrameMs);
    connect(m_ticker, &QTimer::timeout, this, &CelebrationOverlay::step);
    if (!m_translucent) {
        m_backdropRefresh = new QTimer(this);
        m_backdropRefresh->setInterval(250);
        connect(m_backdropRefresh, &QTimer::timeout, this, [this] {
            if (!isVisible()) {
                m_backdropRefresh->stop();
                return;
            }
            takeBackdrop();
            update();
        });
    }
    window->installEventFilter(this);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &CelebrationOverlay::onFocusChanged);
}

// QWidget's destructor hides the overlay after this part has gone: the focus changes of that
// hiding must not reach it.
CelebrationOverlay::~CelebrationOverlay()
{
    disconnect(m_focusWatch);
}

void CelebrationOverlay::cover()
{
    setGeometry(QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()));
    if (!m_translucent) {
        takeBackdrop();
        m_backdropRefresh->start();
    }
}

// The covered window and the windows standing over it (an open dialog), as they are now.
void CelebrationOverlay::takeBackdrop()
{
    m_backdrop = QPixmap(size());
    m_backdrop.fill(palette().color(QPalette::Window));
    QPainter painter(&m_backdrop);
    painter.drawPixmap(0, 0, m_window->grab());
    const QRect covered(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other == this || other == m_window->window() || !other->isVisible() || other->isMinimized())
            continue;
        const QRect place(other->mapToGlobal(QPoint(0, 0)), other->size());
        if (place.intersects(covered))
            painter.drawPixmap(place.topLeft() - covered.topLeft(), other->grab());
    }
}

void CelebrationOverlay::celebrate(const QuestCompletion &completion)
{
    delete m_card;
    m_card = new CelebrationCard(completion, this);
    connect(m_card->findChild<QPushButton *>(QStringLiteral("celebrationAwesome")), &QPushButton::clicked, this,
            &CelebrationOverlay::dismissed);
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    if (!layout) {
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
    }
    layout->addWidget(m_card, 0, Qt::AlignCenter);
    cover();
    showAndTakeKeyboardIfAtRest();
    // A new burst of confetti for every celebration.
    ++m_bursts;
    m_particles.clear();
    m_burstFrames = kBurstMs / kFrameMs;
    emitParticles();
    m_ticker->start();
}

// The keyboard stays where the author types or answers a dialog: a key meant for the text
// must never land on the card. Only a window at rest hands its keyboard to "Awesome!": at once,
// or once the dialog that was open has closed, when a key would otherwise reach what the card
// covers.
void CelebrationOverlay::showAndTakeKeyboardIfAtRest()
{
    QWidget *focused = QApplication::focusWidget();
    const bool typing = focused && focused->testAttribute(Qt::WA_InputMethodEnabled);
    const bool busy = typing || QApplication::activeModalWidget()
        || (QApplication::activeWindow() && QApplication::activeWindow() != m_window->window());
    m_waitsForRest = busy && !typing;
    if (testAttribute(Qt::WA_ShowWithoutActivating) != busy || isHidden()) {
        hide();   // window flags change only on a hidden window
        setAttribute(Qt::WA_ShowWithoutActivating, busy);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus, busy);
        m_card->setFocusPolicy(busy ? Qt::NoFocus : Qt::StrongFocus);
        if (auto *awesome = m_card->findChild<QPushButton *>(QStringLiteral("celebrationAwesome")))
            awesome->setFocusPolicy(busy ? Qt::NoFocus : Qt::StrongFocus);
        for (QWidget *child : m_card->findChildren<QWidget *>())
            if (busy)
                child->setFocusPolicy(Qt::NoFocus);
    }
    QPointer<QWidget> activeBefore = QApplication::activeWindow();
    QPointer<QWidget> focusedBefore = focused;
    show();
    raise();
    if (!busy) {
        activateWindow();
        m_card->findChild<QPushButton *>(QStringLiteral("celebrationAwesome"))->setFocus(Qt::OtherFocusReason);
    } else if (activeBefore) {
        // Some window systems activate a new window whatever its flags: hand the keyboard back.
        activeBefore->activateWindow();
        if (focusedBefore)
            focusedBefore->setFocus(Qt::OtherFocusReason);
    }
}

// The keyboard came back to the covered window from a dialog: unless it is in a text, the
// card takes it.
void CelebrationOverlay::onFocusChanged(QWidget *, QWidget *now)
{
    if (!m_waitsForRest || !isVisible() || !now || now->window() != m_window->window() || QApplication::activeModalWidget())
        return;
    if (now->testAttribute(Qt::WA_InputMethodEnabled)) {
        m_waitsForRest = false;   // the author writes on: the card stays out of the way
        return;
    }
    showAndTakeKeyboardIfAtRest();
}

// Straight down from the top centre, 18 at a time.
void CelebrationOverlay::emitParticles()
{
    QRandomGenerator &random = *QRandomGenerator::global();
    for (int i = 0; i < 18; ++i) {
        const double force = 8 + random.bounded(14.0);
        const double angle = std::numbers::pi / 2 + (random.bounded(1.0) - 0.5) * 0.9;   // a cone around straight down
        const double width = 20 + random.bounded(10.0);
        m_particles.push_back({QPointF(width / 2 + double(this->width()) / 2, 0), QPointF(std::cos(angle) * force, std::sin(angle) * force),
                               QSizeF(width, width / 2), m_colors[size_t(random.bounded(int(m_colors.size())))],
                               random.bounded(360.0), random.bounded(12.0) - 6});
    }
}

void CelebrationOverlay::step()
{
    ++m_frame;
    if (m_burstFrames > 0) {
        --m_burstFrames;
        if (QRandomGenerator::global()->bounded(1.0) < 0.04)   // the emission frequency
            emitParticles();
    }
    for (Particle &particle : m_particles) {
        particle.velocity *= 1 - 0.04;          // drag
        particle.velocity.ry() += 0.25 * 4;     // gravity, per frame at this frame rate
        particle.position += particle.velocity;
        particle.angle += particle.spin;
    }
    std::erase_if(m_particles, [this](const Particle &particle) { return particle.position.y() > height() + 40; });
    if (m_burstFrames <= 0 && m_particles.empty())
        m_ticker->stop();
    update();
}

void CelebrationOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_translucent)
        painter.drawPixmap(0, 0, m_backdrop);
    painter.fillRect(rect(), QColor(0, 0, 0, 115));   // the scrim: black at 45 %
    painter.setPen(Qt::NoPen);
    for (const Particle &particle : m_particles) {
        painter.save();
        painter.translate(particle.position);
        painter.rotate(particle.angle);
        painter.setBrush(particle.color);
        painter.drawRect(QRectF(-particle.size.width() / 2, -particle.size.height() / 2, particle.size.width(), particle.size.height()));
        painter.restore();
    }
}

// A click anywhere, the card included, dismisses: on its release, so that no part of the click
// is left over for what the overlay covered.
void CelebrationOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
}

void CelebrationOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (std::exchange(m_pressed, false))
        emit dismissed();
}

// Escape closes the card, and so does Enter, which "Awesome!" alone would let through.
void CelebrationOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit dismissed();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A card that had the keyboard hands it back to the window it covered: without that, a window
// system that does not pass the focus on by itself leaves no window taking keys.
void CelebrationOverlay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (windowHandle() && QGuiApplication::focusWindow() == windowHandle() && m_window)
        m_window->window()->activateWindow();
}

bool CelebrationOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        cover();
    return QWidget::eventFilter(watched, event);
}

// ---- the host

QuestCelebrationHost::QuestCelebrationHost(ProviderContainer &container, QWidget *child, QWidget *parent)
    : QWidget(parent), m_container(container), m_child(child ? child : new QWidget(this))
{
    setObjectName(QStringLiteral("questCelebrationHost"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_child);
    m_busSubscription = questCelebrationBus(container).listen(
        [this](const std::shared_ptr<const QuestCompletion> &completion) { enqueue(*completion); });
    m_questsWatch = container.listen(questsEnabledProvider, [this](const bool *, const bool &) { draw(); });
    // Signing in is the first chance to ask for what was completed while the author was away.
    m_profileWatch = container.listen(authorProfileProvider, [this](const auto *previous, const auto &profile) {
        const bool before = previous && currentProfile(*previous);
        if (!before && currentProfile(profile))
            flush();
    });
}

QuestCelebrationHost::~QuestCelebrationHost()
{
    *m_alive = false;
    delete m_overlay;   // a top-level window of its own: it goes with the host
}

void QuestCelebrationHost::setChild(QWidget *child)
{
    layout()->replaceWidget(m_child, child);
    delete m_child;
    m_child = child;
}

CelebrationOverlay *QuestCelebrationHost::overlay() const
{
    return m_overlay && m_overlay->isVisible() ? m_overlay.data() : nullptr;
}

void QuestCelebrationHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstFlushDone)
        return;
    m_firstFlushDone = true;
    // After the first frame: the window is on screen before the server is asked.
    QTimer::singleShot(0, this, &QuestCelebrationHost::flush);
}

void QuestCelebrationHost::flush()
{
    // Signed out, the server would only refuse: the sign-in flushes.
    if (!currentProfile(m_container.read(authorProfileProvider)))
        return;
    questTracker(m_container).flushPending();   // runs on by itself, swallowing its errors
}

void QuestCelebrationHost::enqueue(const QuestCompletion &completion)
{
    if (m_shown && m_shown->id == completion.id)
        return;
    if (std::ranges::any_of(m_queue, [&](const QuestCompletion &queued) { return queued.id == completion.id; }))
        return;
    m_queue.push_back(completion);
    if (!m_shown)
        showNext();
}

void QuestCelebrationHost::showNext()
{
    m_displayTimer.reset();
    if (m_queue.empty()) {
        m_shown.reset();
        draw();
        return;
    }
    m_shown = m_queue.front();
    m_queue.pop_front();
    m_displayTimer = m_container.read(clockProvider)->startTimer(kShownFor, [this] { dismissCurrent(); });
    if (m_overlay && m_container.read(questsEnabledProvider))
        m_overlay->hide();   // shown again below with the new card and a new burst
    draw();
}

// Shows the card of the shown completion, or nothing with quests off or nothing shown.
void QuestCelebrationHost::draw()
{
    const bool visible = m_shown && m_container.read(questsEnabledProvider);
    if (!visible) {
        if (m_overlay)
            m_overlay->hide();
        return;
    }
    if (!m_overlay) {
        m_overlay = new CelebrationOverlay(m_container, window());
        connect(m_overlay, &CelebrationOverlay::dismissed, this, &QuestCelebrationHost::dismissCurrent);
    }
    if (!m_overlay->isVisible() || m_overlay->property("completionId").toString() != m_shown->id.toString()) {
        m_overlay->setProperty("completionId", m_shown->id.toString());
        m_overlay->celebrate(*m_shown);
    }
}

void QuestCelebrationHost::dismissCurrent()
{
    m_displayTimer.reset();
    if (!m_shown) {
        showNext();
        return;
    }
    if (m_acknowledging)
        return;   // a second press while the server answers changes nothing
    acknowledge(*m_shown);
}

QCoro::Task<> QuestCelebrationHost::acknowledge(QuestCompletion completion)
{
    const std::weak_ptr<bool> alive = m_alive;
    ProviderContainer &container = m_container;
    m_acknowledging = true;
    try {
        const std::vector<Uuid> ids{completion.id};
        co_await container.read(clientProvider)->quest.acknowledgeCompletions(ids);
    } catch (const std::exception &error) {
        // Still pending on the server: a later flush brings it back.
        qCInfo(lcCelebration) << "Quest completion not acknowledged:" << error.what();
    }
    if (alive.expired())
        co_return;
    m_acknowledging = false;
    QuestActions::refreshAll(container);   // the board, and with it the leaderboard and history
    container.invalidate(authorProfileProvider);
    showNext();
}

} // namespace brevadine::app
