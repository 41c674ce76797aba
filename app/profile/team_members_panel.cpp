// app/profile/team_members_panel.cpp
#include "app/profile/team_members_panel.h"

#include "app/profile/team_choices.h"
#include "app/screens/startup_screens.h"
#include "app/state/presence.h"
#include "app/state/session_state.h"
#include "app/state/team_state.h"
#include "app/theme/brevadine_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// "active" or "idle" as the presence stream tells it; anyone it does not name is offline. The
// stream never tells authors of themselves: their own line shows what they report.
QString statusOf(const PresenceState &presence, const protocol::AuthorProfile &person, const std::optional<protocol::Uuid> &me)
{
    // Must come before the lookup, which would give "offline" for an author missing from the
    // stream. While `me` is empty, everyone goes through the lookup.
    if (me && person.id == *me)
        return presence.ownStatus;
    const auto it = presence.presences.constFind(person.id.toString());
    return it == presence.presences.constEnd() ? QStringLiteral("offline") : it->status;
}

} // namespace

MemberRow::MemberRow(const protocol::AuthorProfile &profile, const QString &status, QRgb softInk, QWidget *parent)
    : QWidget(parent), m_status(status)
{
    setObjectName(QStringLiteral("memberRow"));
    const QString name = profile.penName && !profile.penName->isEmpty() ? *profile.penName : QStringLiteral("?");
    setProperty("penName", name);
    // Any status other than "active" and "idle" gets the soft ink, the same as "offline".
    m_dot = status == u"active" ? QColor(0x6D, 0xBF, 0x9E) : status == u"idle" ? QColor(0xCF, 0xAE, 0x52) : QColor::fromRgba(softInk);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    auto *dot = new QWidget;
    dot->setObjectName(QStringLiteral("presenceDot"));
    dot->setFixedSize(6, 6);
    // The radius is half of the 6 pixel side, which makes the square a circle.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(m_dot.name()));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto *label = new QLabel(name);
    // Left to itself a QLabel guesses the format, and a pen name holding tags would be drawn as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // cut, not widened, by a long name
    // Only "offline" dims the name, to an alpha of 89; an unfamiliar status keeps the brighter
    // 199.
    label->setStyleSheet(QStringLiteral("font-size: 11px; color: rgba(255, 255, 255, %1);").arg(status == u"offline" ? 89 : 199));
    row->addWidget(label, 1);
}

// Sets up the fixed header and scroll area once; refresh() then replaces only what is in `m_rows`.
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
    // `m_rows` was made without a parent; from here `list` owns it, and widgets added to it become
    // children of `list`. It is set before the scroll area takes `list`, as QScrollArea expects.
    list->setLayout(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    // One handler serves both subscriptions, since a change of members or of presence can alter
    // the order as well as the rows.
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(teamMemberProfilesProvider(teamId), again));
    m_watches.push_back(container.listen(presenceProvider, again));
    refresh();
}

QStringList TeamMembersPanel::shownNames() const
{
    QStringList names;
    for (MemberRow *row : rows())
        names << row->penName();
    return names;
}

// The layout also holds a stretch, whose widget() is null, and sometimes the ring; the cast gives
// null for both, so they are left out.
QList<MemberRow *> TeamMembersPanel::rows() const
{
    QList<MemberRow *> shown;
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto *row = qobject_cast<MemberRow *>(m_rows->itemAt(i)->widget()))
            shown << row;
    return shown;
}

// refresh() puts the ring in first place and only when there are no people, so looking at item 0
// is enough. The count is tested first because itemAt(0) is null in an empty layout.
bool TeamMembersPanel::showsSpinner() const
{
    return m_rows->count() > 0 && qobject_cast<ProgressRing *>(m_rows->itemAt(0)->widget());
}

// Empties the layout and builds it anew, so no row is ever updated in place and a MemberRow
// pointer should not be kept across a refresh.
void TeamMembersPanel::refresh()
{
    // takeAt(0) returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        // takeAt() hands over the item, and deleting it does not delete its widget. The stretch
        // has no widget and goes entirely here.
        delete item;
    }
    const protocol::RecordList<protocol::AuthorProfile> people = m_container.read(teamMemberProfilesProvider(m_teamId));
    // The ring stays for as long as the list is empty; the early return leaves presence and
    // colours unread.
    if (people.empty()) {
        m_rows->addWidget(new ProgressRing(12, 1.5, QColor(255, 255, 255, 51)), 0, Qt::AlignHCenter);
        m_rows->addStretch(1);
        return;
    }
    const PresenceState &presence = m_container.read(presenceProvider);
    const QRgb softInk = m_container.read(brevadineColorsProvider).softInk;
    const AsyncValue<std::optional<protocol::AuthorProfile>> profile = m_container.read(authorProfileProvider);
    // Two things can be missing: the value has not loaded, or it has loaded and holds no profile.
    // Either way `me` is empty; hasData() is tested before the pointer is followed.
    const std::optional<protocol::Uuid> me = profile.hasData() && *profile.valueOrNull() ? std::optional((*profile.valueOrNull())->id) : std::nullopt;
    for (const protocol::AuthorProfile &person : byPresence(people, presence))
        m_rows->addWidget(new MemberRow(person, statusOf(presence, person, me), softInk));
    // Takes up the spare height below, so that a few rows stay together at the top.
    m_rows->addStretch(1);
}

} // namespace brevadine::app
