// app/dialogs/entity_link_picker.cpp
#include "app/dialogs/entity_link_picker.h"

#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/world_state.h"
#include "common/icons/icon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// These are the headings in the order they are shown. showEntries() compares the translated form
// of each with an entry's section, so entries() must pass the same words through tr(). An entry
// under a fifth section would get no row.
constexpr std::array kSections{"Manuscript", "World", "Planning", "Boards"};

// Answers none both while the load has no value and when it has loaded without a project. The
// project is returned as a copy, because the pointer from valueOrNull() belongs to the local
// AsyncValue.
std::optional<protocol::Project> currentProject(ProviderContainer &container)
{
    const AsyncValue<std::optional<protocol::Project>> project = container.read(initialLoadProvider);
    const std::optional<protocol::Project> *value = project.valueOrNull();
    return value ? *value : std::nullopt;
}

// Null when the family's provider has no value for this key. The pointer is taken from holder, so
// the caller declares the holder first and keeps it unchanged for as long as it walks the list.
template<typename List, typename Key, typename Family>
const List *loaded(ProviderContainer &container, const Family &family, const Key &key, AsyncValue<List> &holder)
{
    holder = container.read(family(key));
    return holder.valueOrNull();
}

QString worldNodeTypeName(protocol::WorldNodeType type)
{
    // The enum value is the index into the table, so the names must stand in the order of the
    // enum. The length is passed along because a string_view need not end in a zero.
    const std::string_view name = protocol::kWorldNodeTypeNames[size_t(type)];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

EntityLinkPicker::EntityLinkPicker(ProviderContainer &container, QWidget *parent)
    : BrevadineDialog(container, tr("Link to Project Entity"), 460, parent)
{
    setObjectName(QStringLiteral("entityLinkPicker"));
    auto *body = new QWidget;
    body->setFixedHeight(440);   // with the frame's title and buttons: 560
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("entitySearch"));
    m_search->setPlaceholderText(tr("Search..."));
    m_search->addAction(common::Icon("search", QColor::fromRgba(colors().softInk), 18), QLineEdit::LeadingPosition);
    m_list = new QListWidget(body);
    m_list->setObjectName(QStringLiteral("entityList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_empty = new QLabel(body);
    m_empty->setObjectName(QStringLiteral("entityListEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    // The list and this label have the same stretch, and showEntries() shows just one of them at a
    // time, so whichever is visible fills the space below the search field.
    layout->addWidget(m_empty, 1);
    setContent(body);
    DialogButton *cancel = addAction(tr("Cancel"), false);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    setFirstFocus(m_search);

    connect(m_search, &QLineEdit::textChanged, this, &EntityLinkPicker::showEntries);
    // Activation serves the keyboard and the next connection a plain click. Both hand over a row
    // number, since the targets are kept by row and not in the items.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { choose(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(m_list->row(item)); });
    // Comes last: it fills the list at once and so needs the search field, the list and the empty
    // label to exist.
    follow();
}

QCoro::Task<std::optional<EntityLinkTarget>> EntityLinkPicker::show(ProviderContainer &container, QWidget *parent)
{
    auto *picker = new EntityLinkPicker(container, parent);
    // The dialog may be gone once run() answers: the choice is kept outside it.
    const std::shared_ptr<std::optional<EntityLinkTarget>> chosen = picker->m_chosen;
    co_await picker->run();
    // Still empty unless choose() filled it. The answer of run() itself is not used, so Cancel and
    // a dismissal look the same to the caller.
    co_return *chosen;
}

void EntityLinkPicker::follow()
{
    ProviderContainer &c = container();
    // followLists() runs before showEntries(), so that after a change of project the new lists are
    // already followed when the rows are rebuilt. The first fill comes from the two calls below.
    m_projectWatch = c.listen(initialLoadProvider, [this](const auto *, const auto &) { followLists(), showEntries(); }, false);
    followLists();
    showEntries();
}

// The project's four lists; followed anew only when another project became current.
void EntityLinkPicker::followLists()
{
    const std::optional<protocol::Project> project = currentProject(container());
    const std::optional<protocol::Uuid> id = project ? std::optional(project->id) : std::nullopt;
    // Only the id is compared. A renamed scene changes the project but not its id, so the watches
    // stay and the project watch redraws the rows. With no project at the start, both sides are
    // empty and nothing is followed.
    if (id == m_followedProject)
        return;
    m_followedProject = id;
    // The former project's watches go before the new ones are added, and also when no project is
    // left.
    m_listWatches.clear();
    if (!id)
        return;
    ProviderContainer &c = container();
    const auto refresh = [this](const auto *, const auto &) { showEntries(); };
    // Chapters and scenes have no watch here, since they are part of the project tree that
    // m_projectWatch covers.
    m_listWatches.push_back(c.listen(worldNodesProvider(*id), refresh, false));
    m_listWatches.push_back(c.listen(notesProvider(id), refresh, false));
    m_listWatches.push_back(c.listen(plotsProvider(*id), refresh, false));
    m_listWatches.push_back(c.listen(researchBoardsProvider(id), refresh, false));
}

std::vector<EntityLinkPicker::Entry> EntityLinkPicker::entries(ProviderContainer &container)
{
    // A list that has not loaded adds nothing, so the result may be partial. The watches call
    // showEntries() again as lists arrive, which collects everything anew.
    std::vector<Entry> entries;
    const std::optional<protocol::Project> project = currentProject(container);
    if (!project)
        return entries;
    const QString manuscript = tr("Manuscript");
    // Missing books, drafts, chapters or scenes count as empty lists. Each chapter is followed by
    // its own scenes: chapter A with scenes 1 and 2, then chapter B with scene 3, gives A, 1, 2,
    // B, 3.
    for (const protocol::Book &book : project->books.value_or(protocol::RecordList<protocol::Book>()))
        for (const protocol::Draft &draft : book.drafts.value_or(protocol::RecordList<protocol::Draft>()))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(protocol::RecordList<protocol::Chapter>())) {
                entries.push_back({QStringLiteral("menu_book"), manuscript, {QStringLiteral("chapter"), chapter.id.toString(), chapter.title, {}}});
                for (const protocol::Scene &scene : chapter.scenes.value_or(protocol::RecordList<protocol::Scene>()))
                    entries.push_back({QStringLiteral("description"), manuscript, {QStringLiteral("scene"), scene.id.toString(), scene.title, {}}});
            }
    AsyncValue<WorldNodeList> worldNodes;
    // World nodes are the only kind that fills the target's last field, with the name of the
    // node's type.
    if (const WorldNodeList *nodes = loaded(container, worldNodesProvider, project->id, worldNodes))
        for (const protocol::WorldNode &node : *nodes)
            entries.push_back({QStringLiteral("public"), tr("World"),
                               {QStringLiteral("worldNode"), node.id.toString(), node.name, worldNodeTypeName(node.type)}});
    AsyncValue<protocol::RecordList<protocol::Note>> notes;
    // The id is wrapped in an optional to give the same key that followLists() listens with. The
    // boards below do likewise, while world nodes and plots take the plain id.
    if (const auto *list = loaded(container, notesProvider, std::optional(project->id), notes))
        for (const protocol::Note &note : *list)
            entries.push_back({QStringLiteral("sticky_note_2"), tr("Planning"), {QStringLiteral("note"), note.id.toString(), note.name, {}}});
    AsyncValue<PlotList> plots;
    if (const PlotList *list = loaded(container, plotsProvider, project->id, plots))
        for (const protocol::Plot &plot : *list)
            entries.push_back({QStringLiteral("timeline"), tr("Planning"), {QStringLiteral("plot"), plot.id.toString(), plot.name, {}}});
    AsyncValue<protocol::RecordList<protocol::ResearchBoard>> boards;
    if (const auto *list = loaded(container, researchBoardsProvider, std::optional(project->id), boards))
        for (const protocol::ResearchBoard &board : *list)
            entries.push_back({QStringLiteral("dashboard"), tr("Boards"),
                               {QStringLiteral("researchBoard"), board.id.toString(), board.name, {}}});
    return entries;
}

void EntityLinkPicker::showEntries()
{
    // Rows and targets are cleared together and rebuilt together, because choose() relies on row n
    // of the list being element n of m_rowTargets.
    m_list->clear();
    m_rowTargets.clear();
    const std::optional<protocol::Project> project = currentProject(container());
    // Only titles are searched, by substring and without regard to case: "ar" finds both "Arvia"
    // and "Harbor". The text is not trimmed, so a typed space has to occur in the title too.
    const QString query = m_search->text().toLower();
    std::vector<Entry> shown;
    if (project)
        for (Entry &entry : entries(container()))
            if (query.isEmpty() || entry.target.entityTitle.toLower().contains(query))
                shown.push_back(std::move(entry));
    if (!project)
        m_empty->setText(tr("No project loaded."));
    else if (shown.empty())
        m_empty->setText(query.isEmpty() ? tr("No entities found.") : tr("No results for \"%1\".").arg(m_search->text()));
    m_empty->setVisible(shown.empty());
    m_list->setVisible(!shown.empty());
    for (const char *section : kSections) {
        const QString name = tr(section);
        bool headed = false;
        // Every section goes through all the shown entries, which groups the rows whatever order
        // they came in. The heading is made at the first match, so a section without matches has
        // none.
        for (const Entry &entry : shown) {
            if (entry.section != name)
                continue;
            if (!headed) {
                auto *header = new QListWidgetItem(name.toUpper(), m_list);
                header->setFlags(Qt::NoItemFlags);
                QFont font = header->font();
                font.setPointSizeF(font.pointSizeF() * 0.8);
                font.setBold(true);
                font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
                header->setFont(font);
                header->setForeground(theme().primary);
                // The heading takes up a row, so it needs an empty target to keep the numbers in
                // step. Two chapters and a note give heading, chapter, chapter, heading, note,
                // with empty targets at 0 and 3.
                m_rowTargets.push_back({});
                headed = true;
            }
            new QListWidgetItem(common::Icon(entry.icon, QColor::fromRgba(colors().softInk), 18), entry.target.entityTitle, m_list);
            m_rowTargets.push_back(entry.target);
        }
    }
}

void EntityLinkPicker::choose(int row)
{
    // Headings are turned away here by their empty id, and a row outside the targets is ignored as
    // well.
    if (row < 0 || size_t(row) >= m_rowTargets.size() || m_rowTargets[size_t(row)].entityId.isEmpty())
        return;
    *m_chosen = m_rowTargets[size_t(row)];
    // The choice is stored before closing, since show() reads it as soon as run() answers.
    closeWith(true);
}

} // namespace brevadine::app
