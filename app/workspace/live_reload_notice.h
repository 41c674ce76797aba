// app/workspace/live_reload_notice.h: the notice over the bottom of the Workspace section that
// tells of a tab changed on the server: reloaded (it goes after 3 seconds), or left alone because
// it holds unsaved edits (it stays, offering "Reload", until the author acts or dismisses it).
#pragma once

#include "app/workspace/section_notice.h"
#include "protocol/values/uuid.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QPushButton;

namespace brevadine::app {

struct LiveReloadEvent;

class LiveReloadNotice : public SectionNotice
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReloadedDuration{3'000};

    explicit LiveReloadNotice(QWidget *parent);
    // Replaces what is shown, but a plain reload never covers a notice that stays (a question
    // about another tab or scene, or where words were kept); `reload` is the conflict's action.
    void present(const LiveReloadEvent &event, std::function<void()> reload);

    // The conflict shown is settled (the scene's edits saved, or answered): the notice goes.
    // A scene of none stands for every scene of the tab.
    void withdrawConflict(const QString &tabId, const std::optional<protocol::Uuid> &sceneId);
    [[nodiscard]] QString conflictTab() const { return m_conflictTab; }

    // A notice that stays (where words are, or that an item went) tells of a tab open when it
    // came: once the author closes that tab, its matter is settled and the notice goes. One told
    // of a tab already gone has no tab, and stays until dismissed.
    [[nodiscard]] QString toldTab() const { return m_toldTab; }
    void untieFromTab() { m_toldTab.clear(); }
    void followTab(const QString &fromTabId, const QString &toTabId);
    void withdrawTold(const QString &tabId);
    [[nodiscard]] std::optional<protocol::Uuid> conflictScene() const { return m_conflictScene; }

    [[nodiscard]] QPushButton *reloadButton() const { return m_reload; }

private:
    QPushButton *m_reload;
    std::function<void()> m_onReload;
    QTimer m_hide;
    QString m_conflictTab;   // the conflict shown, while it is
    QString m_toldTab;       // the tab a notice that stays tells of, while it shows
    std::optional<protocol::Uuid> m_conflictScene;
};

} // namespace brevadine::app
