// app/workspace/live_reload_notice.cpp
#include "app/workspace/live_reload_notice.h"

#include "app/state/live_reload.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app {

LiveReloadNotice::LiveReloadNotice(QWidget *parent) : SectionNotice(Edge::Bottom, parent), m_reload(addAction(tr("Reload")))
{
    setObjectName(QStringLiteral("liveReloadNotice"));
    textLabel()->setObjectName(QStringLiteral("liveReloadText"));
    m_reload->setObjectName(QStringLiteral("liveReloadAction"));
    dismissButton()->setObjectName(QStringLiteral("liveReloadDismiss"));
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
    connect(m_reload, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onReload)
            m_onReload();
    });
}

void LiveReloadNotice::present(const LiveReloadEvent &event, std::function<void()> reload)
{
    // A plain "reloaded" never covers what stays until dismissed: a question still open about
    // another tab or scene, or a notice of where words were kept. The author would lose sight
    // of a change that waits on an answer, or of their words.
    const bool staying = isVisible() && !m_hide.isActive();
    const bool sameQuestion = !m_conflictTab.isEmpty() && event.tabId == m_conflictTab
                              && (!m_conflictScene || !event.sceneId || *m_conflictScene == *event.sceneId);
    if (!event.conflict && event.text.isEmpty() && staying && !sameQuestion)
        return;
    hide();
    m_hide.stop();
    // A scene is named: in a chapter's tab the author must know which of its scenes it is.
    const QString subject = event.sceneTitle.isEmpty() ? event.label : event.label + tr(" “%1”").arg(event.sceneTitle);
    m_conflictTab = event.conflict && event.text.isEmpty() ? event.tabId : QString();
    m_conflictScene = event.conflict && event.text.isEmpty() ? event.sceneId : std::nullopt;
    m_toldTab = event.text.isEmpty() ? QString() : event.tabId;
    if (!event.text.isEmpty()) {
        textLabel()->setText(event.text);   // stays until dismissed or its tab is closed: it says where words are
        m_onReload = nullptr;
        m_reload->hide();
    } else if (event.conflict) {
        textLabel()->setText(subject + tr(" was updated on the server. Reload to discard your unsaved changes and see the latest?"));
        m_onReload = std::move(reload);
        m_reload->show();
    } else {
        textLabel()->setText(subject + tr(" updated elsewhere \u2014 reloaded."));
        m_onReload = nullptr;
        m_reload->hide();
        m_hide.start(kReloadedDuration);
    }
    showOverSection();
}

void LiveReloadNotice::followTab(const QString &fromTabId, const QString &toTabId)
{
    if (!m_toldTab.isEmpty() && m_toldTab == fromTabId)
        m_toldTab = toTabId;
}

void LiveReloadNotice::withdrawTold(const QString &tabId)
{
    if (m_toldTab.isEmpty() || m_toldTab != tabId)
        return;
    m_toldTab.clear();
    hide();
}

void LiveReloadNotice::withdrawConflict(const QString &tabId, const std::optional<protocol::Uuid> &sceneId)
{
    if (m_conflictTab.isEmpty() || m_conflictTab != tabId || (m_conflictScene && sceneId && *m_conflictScene != *sceneId))
        return;
    m_conflictTab.clear();
    m_conflictScene.reset();
    hide();
}

} // namespace brevadine::app
