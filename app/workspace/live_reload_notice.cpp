// app/workspace/live_reload_notice.cpp
#include "app/workspace/live_reload_notice.h"

#include "app/state/live_reload.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app {
namespace {

LiveReloadNotice::Kind kindOf(const LiveReloadEvent &event)
{
    if (!event.text.isEmpty())
        return LiveReloadNotice::Kind::Told;
    return event.conflict ? LiveReloadNotice::Kind::Question : LiveReloadNotice::Kind::Reloaded;
}

} // namespace

LiveReloadNotice::LiveReloadNotice(const LiveReloadEvent &event, std::function<void()> reload, QWidget *parent)
    : SectionNotice(Edge::Bottom, parent), m_kind(kindOf(event)), m_sceneId(event.sceneId), m_reload(addAction(tr("Reload")))
{
    setObjectName(QStringLiteral("liveReloadNotice"));
    textLabel()->setObjectName(QStringLiteral("liveReloadText"));
    m_reload->setObjectName(QStringLiteral("liveReloadAction"));
    dismissButton()->setObjectName(QStringLiteral("liveReloadDismiss"));
    if (!event.tabId.isEmpty())
        m_tabs << event.tabId;
    m_toldOfTabs = m_kind == Kind::Told && !m_tabs.isEmpty();
    m_inSnapshot = m_kind == Kind::Told && event.inSnapshot && event.sceneId;
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
    connect(m_reload, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onReload)
            m_onReload();
    });
    // A scene is named: in a chapter's tab the author must know which of its scenes it is.
    const QString subject = event.sceneTitle.isEmpty() ? event.label : event.label + tr(" “%1”").arg(event.sceneTitle);
    switch (m_kind) {
    case Kind::Told:
        textLabel()->setText(event.text);   // stays until dismissed or its tabs are closed: it says where words are
        m_reload->hide();
        break;
    case Kind::Question:
        textLabel()->setText(subject + tr(" was updated on the server. Reload to discard your unsaved changes and see the latest?"));
        m_onReload = std::move(reload);
        break;
    case Kind::Reloaded:
        textLabel()->setText(subject + tr(" updated elsewhere \u2014 reloaded."));
        m_reload->hide();
        m_hide.start(kReloadedDuration);
        break;
    }
}

LiveReloadNotice::~LiveReloadNotice()
{
    disconnect(m_watch);
}

bool LiveReloadNotice::isAbout(const QString &tabId, const std::optional<protocol::Uuid> &sceneId) const
{
    return m_tabs.contains(tabId) && (!m_sceneId || !sceneId || *m_sceneId == *sceneId);
}

void LiveReloadNotice::alsoTells(const QString &tabId)
{
    if (m_toldOfTabs && !tabId.isEmpty() && !m_tabs.contains(tabId))
        m_tabs << tabId;
}

void LiveReloadNotice::followTab(const QString &fromTabId, const QString &toTabId)
{
    for (QString &tab : m_tabs)
        if (tab == fromTabId)
            tab = toTabId;
    m_tabs.removeDuplicates();
}

void LiveReloadNotice::tabClosed(const QString &tabId)
{
    if (!m_tabs.removeAll(tabId))
        return;
    // A question about a tab no longer open has nothing left to reload; a told notice stays
    // while another tab it tells of is open.
    if (m_kind != Kind::Told || m_tabs.isEmpty())
        hide();
}

} // namespace brevadine::app
