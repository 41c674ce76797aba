// app/profile/team_members_panel.cpp
#include "app/profile/team_members_panel.h"

#include "app/profile/team_choices.h"
#include "app/screens/startup_screens.h"
#include "app/state/presence.h"
#include "app/state/team_state.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

QColor presenceColor(const PresenceState &presence, const protocol::AuthorProfile &person)
{
    const auto it = presence.presences.constFind(person.id.toString());
    if (it != presence.presences.constEnd() && it->status == u"active")
        return QColor(0xFF4CAF50);
    if (it != presence.presences.constEnd() && it->status == u"idle")
        return QColor(0xFFFFEB3B);
    return QColor(255, 255, 255, 60);
}

} // namespace

TeamMembersPanel::TeamMembersPanel(ProviderContainer &container, protocol::Uuid teamId, QWidget *parent)
    : QWidget(parent), m_container(container), m_teamId(teamId), m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("teamMembersPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    auto *header = new QLabel(tr("MEMBERS"));
    header->setStyleSheet(QStringLiteral("font-size: 9px; font-weight: 800; letter-spacing: 0.9px; color: rgba(255, 255, 255, 77);"));
    column->addWidget(header);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *list = new QWidget;
    list->setLayout(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(teamMemberProfilesProvider(teamId), again));
    m_watches.push_back(container.listen(presenceProvider, again));
    refresh();
}

QStringList TeamMembersPanel::shownNames() const
{
    QStringList names;
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto *label = qobject_cast<QLabel *>(m_rows->itemAt(i)->widget()))
            names << label->property("penName").toString();
    return names;
}

bool TeamMembersPanel::showsSpinner() const
{
    return m_rows->count() > 0 && qobject_cast<ProgressRing *>(m_rows->itemAt(0)->widget());
}

void TeamMembersPanel::refresh()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        delete item;
    }
    const protocol::RecordList<protocol::AuthorProfile> people = m_container.read(teamMemberProfilesProvider(m_teamId));
    if (people.empty()) {
        m_rows->addWidget(new ProgressRing(12, 1.5, QColor(255, 255, 255, 51)), 0, Qt::AlignHCenter);
        m_rows->addStretch(1);
        return;
    }
    const PresenceState &presence = m_container.read(presenceProvider);
    for (const protocol::AuthorProfile &person : byPresence(people, presence)) {
        const QString name = penNameOrUnknown(person.penName);
        auto *row = new QLabel;
        row->setProperty("penName", name);
        row->setTextFormat(Qt::RichText);
        row->setText(QStringLiteral("<span style=\"color:%1\">●</span>&nbsp;%2")
                         .arg(presenceColor(presence, person).name(QColor::HexArgb), name.toHtmlEscaped()));
        row->setStyleSheet(QStringLiteral("font-size: 11px; color: rgba(232, 223, 208, 200);"));
        m_rows->addWidget(row);
    }
    m_rows->addStretch(1);
}

} // namespace brevadine::app
