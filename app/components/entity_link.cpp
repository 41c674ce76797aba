// app/components/entity_link.cpp
#include "app/components/entity_link.h"

#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/tab_host.h"
#include "app/state/world_state.h"

namespace brevadine::app {

// Turns links to project items into JSON and into workspace tabs, and brings their stored titles
// up to date. Opening goes from openEntityLink through entityLinkTab, which maps the kind's name
// to a tab kind and gives up when that or the id is missing. Refreshing works the other way: it
// gathers the titles of the loaded project into one map keyed by id, then walks the board's
// elements and rewrites those that differ.
common::Json EntityLinkTarget::toProperties() const
{
    common::Json json = common::Json::object();
    json["entityKind"] = entityKind.toStdString();
    json["entityId"] = entityId.toStdString();
    json["entityTitle"] = entityTitle.toStdString();
    // The key is left out, not written as null, when there is no type.
    if (worldNodeType)
        json["worldNodeType"] = worldNodeType->toStdString();
    return json;
}

std::optional<WorkspaceTabKind> tabKindForEntityKind(const QString &kind)
{
    return workspaceTabKindNamed(kind);
}

std::optional<WorkspaceTab> entityLinkTab(const std::optional<QString> &kind, const std::optional<QString> &id,
                                          const std::optional<QString> &title, const std::optional<QString> &worldNodeType)
{
    const std::optional<WorkspaceTabKind> tabKind = tabKindForEntityKind(kind.value_or(QString()));
    // A missing kind became an empty string above, so it fails here like an unknown name.
    if (!tabKind || !id)
        return std::nullopt;
    std::optional<protocol::WorldNodeType> type;
    // The index of the matching name is cast to the enum, so the name table must keep the
    // enumerators' order. An unknown name leaves the type empty and the tab still opens.
    if (worldNodeType)
        for (size_t i = 0; i < protocol::kWorldNodeTypeNames.size(); ++i)
            if (QLatin1StringView(protocol::kWorldNodeTypeNames[i].data(), qsizetype(protocol::kWorldNodeTypeNames[i].size())) == *worldNodeType)
                type = protocol::WorldNodeType(i);
    return WorkspaceTab(*tabKind, id->toLower(), title.value_or(QObject::tr("Untitled")), type);
}

bool openEntityLink(TabHost &controller, const std::optional<QString> &kind, const std::optional<QString> &id,
                    const std::optional<QString> &title, const std::optional<QString> &worldNodeType)
{
    const std::optional<WorkspaceTab> tab = entityLinkTab(kind, id, title, worldNodeType);
    if (!tab)
        return false;
    controller.openTab(*tab);
    return true;
}

namespace {

// Key is a template parameter because some families take the project id itself and others an
// optional of it. A list with no value yet adds nothing, so links to its items keep their titles.
template<typename List, typename Family, typename Key, typename Name>
void addTitles(ProviderContainer &container, const Family &family, const Key &projectId, QHash<QString, QString> &titles, Name name)
{
    const auto value = container.read(family(projectId));
    if (const List *list = value.valueOrNull())
        for (const auto &item : *list)
            titles.insert(item.id.toString(), name(item));
}

} // namespace

bool refreshEntityLinkTitles(ProviderContainer &container, ResearchBoardContent &content)
{
    const AsyncValue<std::optional<protocol::Project>> project = container.read(initialLoadProvider);
    const std::optional<protocol::Project> *current = project.valueOrNull();
    // Two different cases: a null pointer means the project has no value yet, an empty optional
    // means there is no project.
    if (!current || !*current)
        return false;
    // One map serves every kind, so an element is matched by its id alone and its entityKind is
    // not consulted.
    QHash<QString, QString> titles;
    for (const protocol::Book &book : (*current)->books.value_or(protocol::RecordList<protocol::Book>())) {
        titles.insert(book.id.toString(), book.title);
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>()))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>())) {
                titles.insert(chapter.id.toString(), chapter.title);
                for (const protocol::Scene &scene : chapter.scenes.value_or(protocol::RecordList<protocol::Scene>()))
                    titles.insert(scene.id.toString(), scene.title);
            }
    }
    const protocol::Uuid projectId = (*current)->id;
    const auto byName = [](const auto &item) { return item.name; };
    addTitles<WorldNodeList>(container, worldNodesProvider, projectId, titles, byName);
    addTitles<protocol::RecordList<protocol::Note>>(container, notesProvider, std::optional(projectId), titles, byName);
    addTitles<PlotList>(container, plotsProvider, projectId, titles, byName);
    addTitles<protocol::RecordList<protocol::ResearchBoard>>(container, researchBoardsProvider, std::optional(projectId), titles, byName);

    bool changed = false;
    for (CanvasElement &element : content.elements) {
        if (element.type != ElementType::entityLink)
            continue;
        const auto id = element.properties.find("entityId");
        if (id == element.properties.end() || !id->is_string())
            continue;
        // Lowered to match the keys, which relies on toString giving ids in lower case.
        const auto found = titles.constFind(QString::fromStdString(id->get<std::string>()).toLower());
        if (found == titles.constEnd())
            continue;
        const auto stored = element.properties.find("entityTitle");
        // An equal title is skipped so that the result reports real changes only: "Opening" stored
        // as "Draft" is rewritten and gives true, and a second call gives false. A title that is
        // absent or not a string is written anew.
        if (stored != element.properties.end() && stored->is_string() && QString::fromStdString(stored->get<std::string>()) == *found)
            continue;
        element.properties["entityTitle"] = found->toStdString();
        changed = true;
    }
    return changed;
}

} // namespace brevadine::app
