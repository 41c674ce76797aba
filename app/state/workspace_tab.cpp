// app/state/workspace_tab.cpp
#include "app/state/workspace_tab.h"

#include <stdexcept>
#include <string_view>

namespace brevadine::app {
namespace {

using protocol::WorldNodeType;

// Gives workspace tabs their text forms and reads them back: a JSON object for storage and a
// "kind:target" id. Fixed tables serve both directions, enum to text by index and text to enum by
// a linear scan, so the order of the rows matters as much as their contents. Loading checks each
// member and then goes through the ordinary constructor, which lower-cases the target, so a loaded
// tab and a freshly opened one get the same id. Malformed JSON throws, while an id that cannot be
// parsed yields an empty optional.
struct KindRow
{
    // Read only by the search by name; the lookups by kind trust the row's position instead, so
    // the two must agree.
    WorkspaceTabKind kind;
    // Goes into stored JSON and tab ids alike, so renaming one makes fromJson throw on tabs stored
    // under the old name.
    std::string_view name;
    std::string_view icon;
};

// One row per kind, in the enumeration's order: the names are stored, the icons drawn.
constexpr std::array<KindRow, kWorkspaceTabKindCount> kKinds{{
    {WorkspaceTabKind::book, "book", "menu_book_rounded"},
    {WorkspaceTabKind::pictureBook, "pictureBook", "auto_stories_outlined"},
    {WorkspaceTabKind::comicBook, "comicBook", "view_quilt_outlined"},
    {WorkspaceTabKind::screenplayProject, "screenplayProject", "theaters_outlined"},
    {WorkspaceTabKind::screenplayDocument, "screenplayDocument", "theaters_outlined"},
    {WorkspaceTabKind::scene, "scene", "description_outlined"},
    {WorkspaceTabKind::chapter, "chapter", "menu_book_outlined"},
    {WorkspaceTabKind::worldNode, "worldNode", "public_rounded"},
    {WorkspaceTabKind::mindMap, "mindMap", "account_tree_outlined"},
    {WorkspaceTabKind::timeline, "timeline", "history_edu_outlined"},
    {WorkspaceTabKind::researchBoard, "researchBoard", "dashboard_customize_outlined"},
    {WorkspaceTabKind::plot, "plot", "timeline_outlined"},
    {WorkspaceTabKind::note, "note", "sticky_note_2_outlined"},
    {WorkspaceTabKind::corkboard, "corkboard", "dashboard_outlined"},
    {WorkspaceTabKind::plotGrid, "plotGrid", "grid_on_rounded"},
    {WorkspaceTabKind::blogPost, "blogPost", "rss_feed_outlined"},
}};

// In the order of WorldNodeType.
constexpr std::array<std::string_view, 22> kWorldNodeIcons{
    "folder", "person", "location_on", "language", "church", "school", "restaurant", "category",
    "access_time", "history", "auto_stories", "gavel", "shield", "business", "directions_car", "shopping_cart",
    "military_tech", "account_balance", "grass", "pets", "theater_comedy", "sports_basketball"};
// Checks the count only, not the order: a type inserted in the middle needs its icon at the same
// index, or the later types all show a neighbour's.
static_assert(kWorldNodeIcons.size() == protocol::kWorldNodeTypeNames.size());

QString text(std::string_view view)
{
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

std::optional<WorldNodeType> worldNodeTypeNamed(const std::string &name)
{
    // The index becomes the enum value, which holds only while the names stand in enumeration
    // order, counted from 0.
    for (size_t i = 0; i < protocol::kWorldNodeTypeNames.size(); ++i)
        if (protocol::kWorldNodeTypeNames[i] == name)
            return WorldNodeType(i);
    return std::nullopt;
}

// The reference points into the given JSON, so it is good only while that object lives unchanged.
const std::string &textMember(const common::Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        throw std::invalid_argument(std::string("a stored tab needs the text \"") + key + '"');
    return it->get_ref<const std::string &>();
}

} // namespace

QString workspaceTabKindName(WorkspaceTabKind kind)
{
    // The kind is the index, with no range check: it has to be a real enumerator, 0 to 15.
    return text(kKinds[size_t(kind)].name);
}

std::optional<WorkspaceTabKind> workspaceTabKindNamed(QStringView name)
{
    for (const KindRow &row : kKinds)
        if (name == QLatin1StringView(row.name.data(), qsizetype(row.name.size())))
            return row.kind;
    return std::nullopt;
}

QString toString(WorkspaceTabKind kind)
{
    return QStringLiteral("WorkspaceTabKind.") + workspaceTabKindName(kind);
}

QString workspaceTabKindIcon(WorkspaceTabKind kind)
{
    return text(kKinds[size_t(kind)].icon);
}

QString worldNodeTypeIcon(WorldNodeType type)
{
    return text(kWorldNodeIcons[size_t(type)]);
}

// Lower-casing here makes "scene:AB1" and "scene:ab1" one tab. The kind and the world-node type
// are not checked against each other.
WorkspaceTab::WorkspaceTab(WorkspaceTabKind kind, const QString &targetId, QString title, std::optional<WorldNodeType> worldNodeType)
    : m_kind(kind), m_targetId(targetId.toLower()), m_title(std::move(title)), m_worldNodeType(worldNodeType)
{
}

QString WorkspaceTab::icon() const
{
    return m_worldNodeType ? worldNodeTypeIcon(*m_worldNodeType) : workspaceTabKindIcon(m_kind);
}

WorkspaceTab WorkspaceTab::copyWith(QString title) const
{
    WorkspaceTab copy = *this;
    // Only the title changes, so the copy keeps its id and names the same tab, yet operator==
    // tells the two apart when the titles differ.
    copy.m_title = std::move(title);
    return copy;
}

common::Json WorkspaceTab::toJson() const
{
    common::Json json = common::Json::object();
    json["kind"] = workspaceTabKindName(m_kind).toStdString();
    json["targetId"] = m_targetId.toStdString();
    json["title"] = m_title.toStdString();
    // The key is left out when there is no type; fromJson reads a missing key and a null alike.
    if (m_worldNodeType)
        json["worldNodeType"] = protocol::enumName(*m_worldNodeType).toStdString();
    return json;
}

WorkspaceTab WorkspaceTab::fromJson(const common::Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("a stored tab is an object");
    const std::optional<WorkspaceTabKind> kind = workspaceTabKindNamed(QString::fromStdString(textMember(json, "kind")));
    if (!kind)
        throw std::invalid_argument("a stored tab's kind is none of the tab kinds");
    std::optional<WorldNodeType> type;
    if (const auto it = json.find("worldNodeType"); it != json.end() && !it->is_null()) {
        // The order counts: the string test guards the get, and the assignment inside the
        // condition both fills the type and rejects an unknown name.
        if (!it->is_string() || !(type = worldNodeTypeNamed(it->get<std::string>())))
            throw std::invalid_argument("a stored tab's world-node type is none of the types");
    }
    return WorkspaceTab(*kind, QString::fromStdString(textMember(json, "targetId")),
                        QString::fromStdString(textMember(json, "title")), type);
}

std::optional<std::pair<WorkspaceTabKind, QString>> WorkspaceTab::parseId(const QString &id)
{
    // The first colon splits, so "note:A:b" gives note and "a:b". "note:" gives an empty target,
    // and ":x" gives nothing, because no kind has an empty name.
    const qsizetype colon = id.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const std::optional<WorkspaceTabKind> kind = workspaceTabKindNamed(QStringView(id).left(colon));
    if (!kind)
        return std::nullopt;
    return std::pair(*kind, id.mid(colon + 1).toLower());
}

} // namespace brevadine::app
