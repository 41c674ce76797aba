// app/quests/quest_celebration_host.h: the celebration of completed quests around the
// application's screens: completions from the tracker's bus are shown one at a time, in the
// order they came, each until dismissed or for at most 6 seconds, with a burst of confetti, and
// each is then acknowledged on the server. With quests off nothing is drawn, but every completion
// still takes its turn and is acknowledged. What is waiting to be celebrated is asked for only
// when something may have completed a quest: after the first frame and at sign-in (what another
// device left), and once the writing pauses (the tracker's). Time alone or coming back to the
// foreground asks nothing.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/clock.h"
#include "protocol/records.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

namespace brevadine::app {

class CelebrationOverlay;

class QuestCelebrationHost : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kShownFor{6000};

    // `child`: the application's screens, laid out inside the host; none leaves an empty box.
    QuestCelebrationHost(ProviderContainer &container, QWidget *child, QWidget *parent = nullptr);
    ~QuestCelebrationHost() override;
    // In place of the empty box: for screens made with the host as their parent, which keeps
    // their place in the window's focus chain.
    void setChild(QWidget *child);

    [[nodiscard]] const std::optional<protocol::QuestCompletion> &shownCompletion() const { return m_shown; }
    [[nodiscard]] size_t queued() const { return m_queue.size(); }
    // The card's window while one is drawn; none with quests off or nothing shown.
    [[nodiscard]] CelebrationOverlay *overlay() const;
    void dismissCurrent();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void enqueue(const protocol::QuestCompletion &completion);
    void showNext();
    QCoro::Task<> acknowledge(protocol::QuestCompletion completion);
    void flush();
    void draw();

    ProviderContainer &m_container;
    QWidget *m_child;
    std::deque<protocol::QuestCompletion> m_queue;
    std::optional<protocol::QuestCompletion> m_shown;
    bool m_acknowledging = false;
    bool m_firstFlushDone = false;
    std::shared_ptr<void> m_busSubscription;
    std::unique_ptr<protocol::ClockTimer> m_displayTimer;
    QPointer<CelebrationOverlay> m_overlay;
    Subscription m_questsWatch;
    Subscription m_profileWatch;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The scrim, the confetti and the card over the host's window, dialogs included.
class CelebrationOverlay : public QWidget
{
    Q_OBJECT
public:
    CelebrationOverlay(ProviderContainer &container, QWidget *window);
    ~CelebrationOverlay() override;
    void celebrate(const protocol::QuestCompletion &completion);
    [[nodiscard]] QWidget *card() const { return m_card; }
    [[nodiscard]] int confettiBursts() const { return m_bursts; }
    [[nodiscard]] size_t particles() const { return m_particles.size(); }
    [[nodiscard]] int frames() const { return m_frame; }
    void cover();   // over the window, wherever it is now

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Particle
    {
        QPointF position;
        QPointF velocity;
        QSizeF size;
        QColor color;
        double angle = 0;
        double spin = 0;
    };
    void step();
    void emitParticles();
    void takeBackdrop();
    void showAndTakeKeyboardIfAtRest();
    void onFocusChanged(QWidget *old, QWidget *now);

    ProviderContainer &m_container;
    QWidget *m_window;
    QWidget *m_card = nullptr;
    std::vector<Particle> m_particles;
    std::vector<QColor> m_colors;
    int m_bursts = 0;
    int m_frame = 0;
    bool m_pressed = false;   // the press of a click that dismisses on its release
    bool m_waitsForRest = false;   // shown over a dialog: the keyboard comes once it has closed
    QMetaObject::Connection m_focusWatch;
    int m_burstFrames = 0;   // frames left of the current burst's emission
    QTimer *m_ticker;
    // Where see-through pixels would be drawn black (X11 without a compositing manager), the
    // overlay draws the windows it covers itself, taken again while it is shown so that what
    // the author types behind it still appears.
    bool m_translucent = false;
    QPixmap m_backdrop;
    QTimer *m_backdropRefresh = nullptr;
};

} // namespace brevadine::app
