// app/workspace/live_reload_notice.h: one notice over the bottom of the Workspace section that
// tells of a tab changed on the server: reloaded (it goes after 3 seconds), left alone because it
// holds unsaved edits (it stays, offering "Reload", until the author acts or dismisses it), or
// told as it is (where words were kept, that an item went), which stays until dismissed or until
// every tab it tells of is closed. LiveReloadNotices stacks them.
#pragma once

#include "app/workspace/section_notice.h"
#include "protocol/values/uuid.h"

#include <QStringList>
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
    enum class Kind { Reloaded, Question, Told };

    // `reload` is the question's action. A told event without a tab tells of none.
    LiveReloadNotice(const LiveReloadEvent &event, std::function<void()> reload, QWidget *parent);
    ~LiveReloadNotice() override;

    using SectionNotice::showOverSection;   // the stack shows it

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] std::optional<protocol::Uuid> sceneId() const { return m_sceneId; }
    // It says that words are in a snapshot of its scene.
    [[nodiscard]] bool namesSnapshot() const { return m_inSnapshot; }
    // The tabs it tells of: one for a reload or a question; those a told notice stays for.
    [[nodiscard]] const QStringList &tabs() const { return m_tabs; }
    // About the tab and the scene: a scene of none on either side stands for every scene of the tab.
    [[nodiscard]] bool isAbout(const QString &tabId, const std::optional<protocol::Uuid> &sceneId) const;
    // Said of one more tab (the same words told of another tab that shows the scene).
    void alsoTells(const QString &tabId);
    void followTab(const QString &fromTabId, const QString &toTabId);
    // The tab is closed: a told notice goes with the last tab it tells of, the others with theirs.
    void tabClosed(const QString &tabId);
    [[nodiscard]] bool goesByItself() const { return m_hide.isActive(); }
    // Settled when the question's editor says so; the connection ends with the notice.
    void watch(QMetaObject::Connection connection) { m_watch = connection; }

    [[nodiscard]] QPushButton *reloadButton() const { return m_reload; }

private:
    Kind m_kind;
    QStringList m_tabs;
    std::optional<protocol::Uuid> m_sceneId;
    bool m_inSnapshot = false;
    bool m_toldOfTabs = false;   // a told notice that goes with its tabs; one told of none stays
    QPushButton *m_reload;
    std::function<void()> m_onReload;
    QTimer m_hide;
    QMetaObject::Connection m_watch;
};

} // namespace brevadine::app
