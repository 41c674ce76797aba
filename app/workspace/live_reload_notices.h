// app/workspace/live_reload_notices.h: the notices of changes made elsewhere, stacked over the
// bottom of the Workspace section, the oldest nearest the edge. Each is closed on its own. A newer
// reload or question replaces the one about the same tab and scene; a told notice (where words
// are) is replaced by nothing, the same words told again join it, and it replaces a reload or a
// question of its tab and scene.
#pragma once

#include "app/workspace/live_reload_notice.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace brevadine::app {

struct LiveReloadEvent;

class LiveReloadNotices : public QObject
{
    Q_OBJECT
public:
    static constexpr int kGap = 8;

    explicit LiveReloadNotices(QWidget *section);

    // The notice that shows the event, new or the one already telling these words.
    LiveReloadNotice *present(const LiveReloadEvent &event, std::function<void()> reload);
    // The question about the tab (and the scene; none stands for all of the tab's) is settled.
    void withdrawConflict(const QString &tabId, const std::optional<protocol::Uuid> &sceneId);
    void followTab(const QString &fromTabId, const QString &toTabId);
    void tabClosed(const QString &tabId);
    // A scene deleted takes its snapshots along: a notice that says words are in one of them would send the author nowhere.
    void sceneGone(const std::function<bool(const protocol::Uuid &)> &isGone);

    // Those showing, the oldest first.
    [[nodiscard]] std::vector<LiveReloadNotice *> shown() const;
    // The tabs a question is asked about.
    [[nodiscard]] QStringList questionTabs() const;
    // The tabs the notices tell of.
    [[nodiscard]] QStringList tabs() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeMatching(const std::function<bool(const LiveReloadNotice &)> &matches);
    void stack();

    QWidget *m_section;
    std::vector<QPointer<LiveReloadNotice>> m_notices;   // the oldest first
};

} // namespace brevadine::app
