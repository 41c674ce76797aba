// app/shell/offline_banner.h: the status strip under the top bar: offline with the number of
// queued writes, the replay under way, a failed replay with Retry, and "Back online." for four
// seconds after a reconnect; no strip when there is nothing to say. It also puts a queued
// scene save that conflicts with the server's copy to the author, one dialog per conflict.
#pragma once

#include "app/dialogs/scene_conflict_dialog.h"
#include "app/local/write_queue.h"
#include "app/providers/provider_container.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace brevadine::app {

struct OfflineBannerLine
{
    enum class Kind { nothing, offline, syncing, failed, backOnline };
    Kind kind = Kind::nothing;
    QString text;
    friend bool operator==(const OfflineBannerLine &, const OfflineBannerLine &) = default;
};

// The first case that holds: offline, syncing, failed, back online, nothing.
[[nodiscard]] OfflineBannerLine offlineBannerLine(bool online, const WriteQueueState &queue, bool backOnline);
// "\"Chapter One\" was edited on another device while you were offline. Which version would you like to keep?"
[[nodiscard]] QString conflictQuestion(const std::optional<QString> &sceneTitle);

class OfflineBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBackOnlineMs = 4'000;

    explicit OfflineBanner(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] const OfflineBannerLine &line() const { return m_line; }
    [[nodiscard]] QPushButton *retryButton() const { return m_retry; }
    // The title of the scene in the current project, none when it is not there.
    [[nodiscard]] std::optional<QString> findSceneName(const QString &sceneId) const;
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void lineChanged(const OfflineBannerLine &line);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onConnectivity(const AsyncValue<bool> *previous, const AsyncValue<bool> &next);
    void onQueue(const WriteQueueState *previous, const WriteQueueState &next);
    QCoro::Task<> showConflictDialog(ConflictEntry conflict);
    // The question ended without an answer: asked again while the window stands.
    void askAgainUnlessEnding(const ConflictEntry &conflict);
    void refresh();

    ProviderContainer &m_container;
    bool m_backOnline = false;
    QTimer m_backOnlineTimer;
    OfflineBannerLine m_line;
    QWidget *m_icon;
    QLabel *m_text;
    QPushButton *m_retry;
    QVariantAnimation m_height;
    Subscription m_connectivityWatch;
    Subscription m_queueWatch;
};

} // namespace brevadine::app
