// app/profile/team_members_panel.h: the "MEMBERS" column of a team's chat window: the owner and
// the accepted members, those present first; a spinner while there is nobody to show yet.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QWidget>

class QVBoxLayout;

namespace brevadine::app {

// One member: a dot of their presence and their pen name, dimmed while they are offline.
class MemberRow : public QWidget
{
    Q_OBJECT
public:
    MemberRow(const protocol::AuthorProfile &profile, const QString &status, QRgb softInk, QWidget *parent = nullptr);
    [[nodiscard]] QString penName() const { return property("penName").toString(); }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QColor dotColor() const { return m_dot; }

private:
    QString m_status;
    QColor m_dot;
};

class TeamMembersPanel : public QWidget
{
    Q_OBJECT
public:
    TeamMembersPanel(ProviderContainer &container, protocol::Uuid teamId, QWidget *parent = nullptr);
    [[nodiscard]] QStringList shownNames() const;   // in the column's order
    [[nodiscard]] bool showsSpinner() const;
    [[nodiscard]] QList<MemberRow *> rows() const;

private:
    void refresh();

    ProviderContainer &m_container;
    protocol::Uuid m_teamId;
    QVBoxLayout *m_rows;
    std::vector<Subscription> m_watches;
};

} // namespace brevadine::app
