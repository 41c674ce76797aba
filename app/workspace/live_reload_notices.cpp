// app/workspace/live_reload_notices.cpp
#include "app/workspace/live_reload_notices.h"

#include "app/state/live_reload.h"

#include <QEvent>

#include <algorithm>

namespace brevadine::app {

LiveReloadNotices::LiveReloadNotices(QWidget *section) : QObject(section), m_section(section)
{
    // Before any notice's own filter: those run first, placing each, and the stack follows.
    section->installEventFilter(this);
}

LiveReloadNotice *LiveReloadNotices::present(const LiveReloadEvent &event, std::function<void()> reload)
{
    const bool told = !event.text.isEmpty();
    if (told) {
        // The same words told of another tab that shows the scene: one notice for both.
        for (LiveReloadNotice *notice : shown()) {
            if (notice->kind() == LiveReloadNotice::Kind::Told && notice->text() == event.text) {
                notice->alsoTells(event.tabId);
                return notice;
            }
        }
    }
    // What the tab showed is read anew, or asked about anew: the older reload or question of it
    // says no more than this one. Told of a scene (or of a tab of none), what became of it says
    // more than either. A told notice says where words are, and stays.
    if (!event.tabId.isEmpty())
        closeMatching([&](const LiveReloadNotice &notice) {
            if (notice.kind() == LiveReloadNotice::Kind::Told)
                return false;
            return told ? notice.tabs().contains(event.tabId) && notice.sceneId() == event.sceneId
                        : notice.isAbout(event.tabId, event.sceneId);
        });
    auto *notice = new LiveReloadNotice(event, std::move(reload), m_section);
    notice->installEventFilter(this);
    m_notices.emplace_back(notice);
    notice->showOverSection();
    stack();
    return notice;
}

void LiveReloadNotices::withdrawConflict(const QString &tabId, const std::optional<protocol::Uuid> &sceneId)
{
    closeMatching([&](const LiveReloadNotice &notice) {
        return notice.kind() == LiveReloadNotice::Kind::Question && notice.isAbout(tabId, sceneId);
    });
}

void LiveReloadNotices::followTab(const QString &fromTabId, const QString &toTabId)
{
    for (LiveReloadNotice *notice : shown())
        notice->followTab(fromTabId, toTabId);
}

void LiveReloadNotices::tabClosed(const QString &tabId)
{
    for (LiveReloadNotice *notice : shown())
        notice->tabClosed(tabId);
}

void LiveReloadNotices::sceneGone(const std::function<bool(const protocol::Uuid &)> &isGone)
{
    closeMatching([&](const LiveReloadNotice &notice) { return notice.namesSnapshot() && isGone(*notice.sceneId()); });
}

std::vector<LiveReloadNotice *> LiveReloadNotices::shown() const
{
    std::vector<LiveReloadNotice *> out;
    for (const QPointer<LiveReloadNotice> &notice : m_notices)
        if (notice && !notice->isHidden())
            out.push_back(notice);
    return out;
}

QStringList LiveReloadNotices::questionTabs() const
{
    QStringList out;
    for (LiveReloadNotice *notice : shown())
        if (notice->kind() == LiveReloadNotice::Kind::Question)
            out << notice->tabs();
    out.removeDuplicates();
    return out;
}

QStringList LiveReloadNotices::tabs() const
{
    QStringList out;
    for (LiveReloadNotice *notice : shown())
        out << notice->tabs();
    out.removeDuplicates();
    return out;
}

bool LiveReloadNotices::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_section && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        stack();
    // Hidden by its own hand (dismissed, timed out, answered), not with the section: it is done.
    auto *notice = qobject_cast<LiveReloadNotice *>(watched);
    if (notice && event->type() == QEvent::Hide && notice->isHidden()) {
        std::erase_if(m_notices, [notice](const QPointer<LiveReloadNotice> &each) { return !each || each == notice; });
        notice->deleteLater();
        stack();
    }
    return QObject::eventFilter(watched, event);
}

void LiveReloadNotices::closeMatching(const std::function<bool(const LiveReloadNotice &)> &matches)
{
    for (LiveReloadNotice *notice : shown())
        if (matches(*notice))
            notice->hide();
}

void LiveReloadNotices::stack()
{
    int lift = 0;
    for (LiveReloadNotice *notice : shown()) {
        notice->setLift(lift);
        lift += notice->height() + kGap;
    }
}

} // namespace brevadine::app
