// app/world/world_node_editor.cpp
#include "app/world/world_node_editor.h"

#include "app/components/editor_providers.h"
#include "app/components/flow_layout.h"
#include "app/components/manuscript/rich_document_parser.h"
#include "app/components/manuscript/world_node_hover.h"
#include "app/components/serial_saves.h"
#include "app/screens/startup_screens.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/state/action_support.h"
#include "app/state/auto_save_delay.h"
#include "app/state/live_reload.h"
#include "app/state/local_deletes.h"
#include "app/state/navigation_state.h"
#include "app/state/project_state.h"
#include "app/state/tab_host.h"
#include "app/state/world_actions.h"
#include "app/state/world_state.h"
#include "app/state/your_version_name.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_theme.h"
#include "app/world/world_node_field_inputs.h"
#include "app/world/world_node_tag_editor.h"
#include "app/world/world_node_templates.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "protocol/client/changed_elsewhere.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/document/stored_format.h"
#include "richtext/toolbar/config/toolbar_presets.h"
#include "richtext/toolbar/simple_toolbar.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Scene;
using protocol::Uuid;
using protocol::WorldNode;
using protocol::WorldNodeTemplate;
using protocol::WorldNodeType;

namespace {

// The caption row of a section (its title in capitals and a rule filling the row), the content 12 below.
QWidget *section(const QString &title, QWidget *content, QWidget *parent, QLabel **titleLabel = nullptr)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *caption = new QHBoxLayout;
    caption->setSpacing(10);
    auto *label = new QLabel(title.toUpper(), box);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1px; color: #666B88;"));
    caption->addWidget(label);
    auto *rule = new QFrame(box);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #DDE1E7;"));
    caption->addWidget(rule, 1);
    column->addLayout(caption);
    column->addWidget(content);
    if (titleLabel)
        *titleLabel = label;
    return box;
}

std::vector<WorldNodeTemplate> ofType(const protocol::RecordList<WorldNodeTemplate> &all, WorldNodeType type)
{
    std::vector<WorldNodeTemplate> kept;
    for (const WorldNodeTemplate &each : all)
        if (each.type == type)
            kept.push_back(each);
    return kept;
}

protocol::Timestamp entryVersionOf(const WorldNode &node)
{
    return node.updatedAt.value_or(node.createdAt);
}

// What the author made of an entry: where it sits in the tree and its stamps aside, so that a
// move elsewhere does not count as another device's work.
std::string entryWorkOf(WorldNode node)
{
    node.parentId.reset();
    node.sortOrder = 0;
    node.createdAt = {};
    node.updatedAt.reset();
    return node.toJson().dump();
}

// The page of a refused save, as a new entry beside the one that changed elsewhere. An entry
// deleted elsewhere gives its name to the new one, so the author finds the page where it was.
QCoro::Task<WorldNode> keepEntryCopy(ProviderContainer &container, WorldNode refused, bool gone = false)
{
    WorldNode copy = refused;
    if (!gone) {
        QStringList taken;
        try {
            const protocol::RecordList<WorldNode> stored = co_await serverClient(container).world.getAllNodes(refused.projectId);
            for (const WorldNode &each : stored)
                taken << each.name;
        } catch (...) {
            // Unread, the names are not known: the first name is still a copy, and it is made.
        }
        copy.name = yourVersionName(refused.name, taken);
    }
    copy.updatedAt.reset();
    copy.children.reset();
    const WorldNode kept = co_await WorldBuilderActions::createNode(container, std::move(copy));
    // The tab reads the entry anew from this list: it must hold the other device's version.
    (void)co_await futureOf(container, worldNodesProvider(refused.projectId));
    co_return kept;
}

// A save outlives its editor; it reaches back only while the editor is there. Each write is
// based on the version the one before stored. A refused one keeps the newest page (or its own
// record, the editor gone) as a copy, unless the newer version holds this device's own work (a
// move, or the queue's replay): it is based on that and sent again.
QCoro::Task<> writeNode(ProviderContainer *container, WorldNode record, quint64 edits, QPointer<WorldNodeEditor> editor,
                        std::shared_ptr<WorldNodeBasis> basis, std::function<void(const WorldNodeSave &, const WorldNode &, quint64)> landed,
                        const void *guardKey)
{
    WorldNodeSave outcome;
    for (int attempt = 0; attempt < 2 && !outcome.ok; ++attempt) {
        outcome.refused = false;
        try {
            const std::optional<QString> basedOn = basis->version.toIsoString();
            const WorldNode saved = co_await WorldBuilderActions::updateNode(*container, record, basedOn);   // writes its own line on a failure
            // Offline the caller's record comes back and the version stays.
            if (saved.updatedAt && saved.updatedAt != record.updatedAt && *saved.updatedAt > basis->version)
                basis->version = *saved.updatedAt;
            basis->stored = saved;
            outcome.ok = true;
        } catch (const protocol::ServerCallException &error) {
            outcome.refused = error.statusCode() == protocol::kChangedElsewhere;
            outcome.gone = error.statusCode() == protocol::ServerCallNotFound().statusCode();
        } catch (...) {
        }
        if (!outcome.refused)
            break;
        std::optional<WorldNode> stored;
        try {
            stored = co_await WorldBuilderActions::readStoredNode(*container, record);
        } catch (...) {
        }
        if (!stored || entryVersionOf(*stored) <= basis->version || entryWorkOf(*stored) != entryWorkOf(basis->stored))
            break;
        basis->version = entryVersionOf(*stored);
    }
    if (outcome.gone && container->read(localDeletesProvider)->contains(record.id))
        outcome.gone = false;   // deleted here: the author asked for it to go
    if (outcome.refused || outcome.gone) {
        const WorldNode mine = editor ? editor->buildUpdatedNode() : record;
        const quint64 held = editor ? editor->editCount() : edits;
        try {
            std::optional<WorldNode> kept;
            try {
                kept = co_await keepEntryCopy(*container, mine, outcome.gone);
            } catch (const protocol::ServerCallException &) {
                if (!outcome.gone || !mine.parentId)
                    throw;
            }
            if (!kept) {
                WorldNode topLevel = mine;   // its folder went with it
                topLevel.parentId.reset();
                kept = co_await keepEntryCopy(*container, topLevel, true);
            }
            outcome.copyName = kept->name;
            outcome.kept = kept;
            outcome.keptEdits = held;
        } catch (...) {
            outcome.refused = outcome.gone = false;   // nothing kept: the words stay on the page, unsaved
        }
    }
    if (outcome.ok)
        container->invalidate(linkedWorldNodesProvider);   // the entries shown with scenes are read again
    if (editor)
        landed(outcome, record, edits);
    else if (outcome.ok || outcome.refused || outcome.gone)
        worldBuildingGuardProvider.notifier(*container).markClean(guardKey);   // a closed editor's flush has landed
}

} // namespace

WorldNodeEditor::WorldNodeEditor(ProviderContainer &container, TabHost *workspace, Uuid nodeId, QString tabId, QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_nodeId(nodeId), m_tabId(std::move(tabId)),
      m_saves(std::make_shared<SerialSaves>()), m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("worldNodeEditor"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#worldNodeEditor { background: #F7F7FC; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    auto *loading = new QWidget(m_stack);
    auto *centre = new QVBoxLayout(loading);
    centre->addWidget(new ProgressRing(28, 3, QColor::fromRgba(0xFF6366F1), loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    m_autoSave.setSingleShot(true);
    connect(&m_autoSave, &QTimer::timeout, this, [this] {
        if (m_dirty)
            startSave();   // after a save in flight, when one runs
    });
    connect(m_saves.get(), &SerialSaves::idle, this, &WorldNodeEditor::updateSaveButton);
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    QTimer::singleShot(0, this, [this] { loadNode(); });   // after the first frame
}

WorldNodeEditor::~WorldNodeEditor()
{
    m_autoSave.stop();
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
    // The workspace flushed before a close; anything else that ends the view keeps the words too.
    if (m_dirty && m_node && m_submitted != m_edits)
        startSave();
    m_notesWatch.cancel();
    delete m_page;   // the views go before the controller they hold
    m_page = nullptr;
}

bool WorldNodeEditor::isSaving() const
{
    return m_saves->isBusy();
}

bool WorldNodeEditor::hasUnsavedChanges() const
{
    return m_dirty || m_saves->isBusy();
}

QCoro::Task<> WorldNodeEditor::savesLanded()
{
    return SerialSaves::settled(m_saves);
}

void WorldNodeEditor::flushPendingSaves()
{
    m_autoSave.stop();
    // A save in flight that holds every edit is enough; otherwise one more runs after it.
    if (m_dirty && m_node && (m_submitted != m_edits || !m_saves->isBusy()))
        startSave();
}

QCoro::Task<> WorldNodeEditor::saveNode()
{
    QPointer self(this);
    const std::shared_ptr<SerialSaves> saves = m_saves;
    if (m_node && m_dirty) {
        m_autoSave.stop();
        startSave();
    }
    co_await SerialSaves::settled(saves);
}

// ---- loading

QCoro::Task<> WorldNodeEditor::loadNode()
{
    QPointer self(this);
    const Uuid nodeId = m_nodeId;
    // A tab restored at start-up is made before the project has loaded: it waits for it.
    std::optional<protocol::Project> current;
    try {
        current = co_await futureOf(m_container, initialLoadProvider);
    } catch (...) {
    }
    if (!self || !current)
        co_return;   // the indicator stays
    const Uuid projectId = current->id;
    std::optional<WorldNode> found;
    try {
        const WorldNodeList nodes = co_await futureOf(m_container, worldNodesProvider(projectId));
        for (const WorldNode &each : nodes)
            if (each.id == nodeId)
                found = each;
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!found) {
        showMissing();   // deleted elsewhere, or its tab outlived it: a ring that never ends says nothing
        co_return;
    }
    fill(*found);
}

void WorldNodeEditor::showMissing()
{
    if (!m_missing) {
        m_missing = new QLabel(tr("World node not found"), m_stack);
        m_missing->setObjectName(QStringLiteral("entryMissing"));
        m_missing->setAlignment(Qt::AlignCenter);
        m_missing->setStyleSheet(QStringLiteral("color: #666B88; font-size: 14px;"));
        m_stack->addWidget(m_missing);
    }
    m_stack->setCurrentWidget(m_missing);
}

void WorldNodeEditor::fill(const WorldNode &node)
{
    m_loading = true;
    m_node = node;
    // The tab's label follows a rename made in the tree or on another device.
    if (m_workspace)
        m_workspace->updateTabTitle(m_tabId, node.name);
    m_basis = std::make_shared<WorldNodeBasis>(WorldNodeBasis{entryVersionOf(node), node});
    m_tags.clear();
    for (const QString &tag : node.tags.value_or(std::vector<QString>{}))
        m_tags << tag;
    m_extra = node.extraFields.value_or(protocol::StringMap{});
    m_mentioned.clear();
    m_templates.clear();
    m_selected.reset();
    m_notesWatch.cancel();
    delete m_page;
    m_page = nullptr;
    m_name = nullptr;
    m_manage = nullptr;
    m_pickerBox = nullptr;
    m_picker = nullptr;
    m_save = nullptr;
    m_fieldsSection = nullptr;
    m_fieldsTitle = nullptr;
    m_fieldsColumn = nullptr;
    m_tagEditor = nullptr;
    m_mentions = nullptr;
    m_notesEditor = nullptr;
    // Stored text that is no Delta opens as its plain words; the next save stores it as a Delta.
    m_notes = std::make_unique<richtext::RichController>(
        std::make_shared<richtext::Document>(parseRichDocument(node.notes.value_or(QString()))), m_container.read(editorClipboardProvider));
    buildPage();
    watchNotes();
    if (node.type != WorldNodeType::folder) {
        loadMentionedScenes(node.id);
        loadTemplatesForType(node.type, node.templateId);
    }
    m_loading = false;
    m_dirty = false;
    m_submitted = m_edits;
    worldBuildingGuardProvider.notifier(m_container).markClean(guardKey());
    updateSaveButton();
}

QCoro::Task<> WorldNodeEditor::loadMentionedScenes(Uuid nodeId)
{
    QPointer self(this);
    protocol::RecordList<Scene> scenes;
    try {
        scenes = co_await WorldBuilderActions::getMentionedScenes(m_container, nodeId);
    } catch (...) {
        scenes.clear();   // "Not yet detected in any scene."
    }
    if (!self)
        co_return;
    m_mentioned = std::move(scenes);
    showMentions();
}

QCoro::Task<> WorldNodeEditor::loadTemplatesForType(WorldNodeType type, std::optional<Uuid> templateId)
{
    QPointer self(this);
    const AsyncValue<std::optional<protocol::Project>> project = m_container.read(initialLoadProvider);
    const std::optional<protocol::Project> *current = project.valueOrNull();
    if (!current || !*current)
        co_return;
    const Uuid projectId = (*current)->id;
    protocol::RecordList<WorldNodeTemplate> all;
    try {
        all = co_await WorldBuilderActions::getTemplates(m_container, projectId);
    } catch (...) {
        co_return;   // offline: the templates and the choice stay as they were
    }
    if (!self)
        co_return;
    m_templates = ofType(all, type);
    // Not an edit: the choice reaches the server with the next save.
    if (templateId) {
        const auto it = std::ranges::find_if(m_templates, [&](const WorldNodeTemplate &each) { return each.id == templateId; });
        if (it != m_templates.end())
            m_selected = it - m_templates.begin();
        else if (!m_templates.empty())
            m_selected = 0;
    } else {
        m_selected = m_templates.empty() ? std::nullopt : std::optional<qsizetype>(0);
    }
    if (m_selected && *m_selected >= qsizetype(m_templates.size()))
        m_selected.reset();
    showTemplatePicker();
    showTemplateFields();
}

QCoro::Task<> WorldNodeEditor::showTemplateManager()
{
    QPointer self(this);
    const AsyncValue<std::optional<protocol::Project>> project = m_container.read(initialLoadProvider);
    const std::optional<protocol::Project> *current = project.valueOrNull();
    if (!current || !*current || !m_node)
        co_return;
    const Uuid projectId = (*current)->id;
    const WorldNodeType type = m_node->type;
    co_await WorldNodeTemplateManager::show(m_container, this, projectId, type);
    if (!self || !m_node)
        co_return;
    // The stored choice again: an unsaved pick gives way to what the entry holds.
    loadTemplatesForType(m_node->type, m_node->templateId);
}

// ---- the page

void WorldNodeEditor::buildPage()
{
    const WorldNode &node = *m_node;
    const WorldNodeTypeLook &look = worldNodeTypeLook(node.type);
    const QColor primary = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), m_container.read(brevadineColorsProvider)).primary;

    auto *scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("worldNodePage"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("worldNodeContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("QWidget#worldNodeContent { background: #F7F7FC; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 48);
    column->setSpacing(28);
    scroll->setWidget(content);
    m_page = scroll;

    // The header: type icon, caption and name, the template tools, Save.
    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    auto *iconBox = new QLabel(content);
    iconBox->setFixedSize(44, 44);
    iconBox->setAlignment(Qt::AlignCenter);
    iconBox->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 0.12); border-radius: 10px;")
                               .arg(primary.red()).arg(primary.green()).arg(primary.blue()));
    iconBox->setPixmap(common::Icon(look.iconName, primary, 22).pixmap());
    header->addWidget(iconBox, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *caption = new QLabel(QString::fromUtf16(look.label).toUpper(), content);
    caption->setObjectName(QStringLiteral("typeCaption"));
    caption->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 600; letter-spacing: 1px; color: #666B88;"));
    names->addWidget(caption);
    m_name = new QLineEdit(node.name, content);
    m_name->setObjectName(QStringLiteral("nodeName"));
    m_name->setFrame(false);
    m_name->setStyleSheet(QStringLiteral("QLineEdit { font-size: 22pt; font-weight: 700; background: transparent; color: #0A0B12; }"));
    connect(m_name, &QLineEdit::textEdited, this, &WorldNodeEditor::markDirty);
    // A name cleared and left shows the stored one again, as the save keeps it: an entry without a
    // name has no row to find it by in the tree.
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (m_node && m_name->text().trimmed().isEmpty())
            m_name->setText(m_node->name);
    });
    names->addWidget(m_name);
    header->addLayout(names, 1);
    if (node.type != WorldNodeType::folder) {
        m_manage = new QToolButton(content);
        m_manage->setObjectName(QStringLiteral("manageTemplates"));
        m_manage->setIcon(common::Icon("tune", QColor::fromRgba(0xFF666B88), 20));
        m_manage->setToolTip(tr("Manage Templates"));
        m_manage->setAutoRaise(true);
        connect(m_manage, &QToolButton::clicked, this, [this] { showTemplateManager(); });
        header->addWidget(m_manage, 0, Qt::AlignVCenter);
        m_pickerBox = new QWidget(content);
        auto *pickerColumn = new QVBoxLayout(m_pickerBox);
        pickerColumn->setContentsMargins(0, 0, 0, 0);
        pickerColumn->setSpacing(2);
        auto *pickerCaption = new QLabel(tr("TEMPLATE"), m_pickerBox);
        pickerCaption->setStyleSheet(QStringLiteral("font-size: 10px; font-weight: 600; letter-spacing: 1px; color: #666B88;"));
        pickerColumn->addWidget(pickerCaption);
        m_picker = new QComboBox(m_pickerBox);
        m_picker->setObjectName(QStringLiteral("templatePicker"));
        m_picker->setFixedWidth(150);
        pickerColumn->addWidget(m_picker);
        connect(m_picker, &QComboBox::activated, this, [this](int index) {
            const std::optional<qsizetype> chosen = index <= 0 ? std::nullopt : std::optional<qsizetype>(index - 1);
            if (chosen == m_selected)
                return;
            m_selected = chosen;
            showTemplateFields();
            markDirty();
        });
        m_pickerBox->hide();   // until the type's templates are in
        header->addWidget(m_pickerBox, 0, Qt::AlignVCenter);
    }
    m_save = new QPushButton(tr("Save"), content);
    m_save->setObjectName(QStringLiteral("saveNode"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 8px 18px;"
                                         " font-weight: 600; } QPushButton:disabled { background: #C9CBD9; }")
                              .arg(primary.name()));
    connect(m_save, &QPushButton::clicked, this, [this] { saveNode(); });
    header->addWidget(m_save, 0, Qt::AlignVCenter);
    column->addLayout(header);

    if (node.type == WorldNodeType::folder) {
        auto *hint = new QWidget(content);
        hint->setObjectName(QStringLiteral("folderHint"));
        hint->setAttribute(Qt::WA_StyledBackground);
        hint->setStyleSheet(QStringLiteral("QWidget#folderHint { background: white; border: 1px solid #DDE1E7; border-radius: 10px; }"));
        auto *row = new QHBoxLayout(hint);
        row->setContentsMargins(16, 14, 16, 14);
        auto *icon = new QLabel(hint);
        icon->setPixmap(common::Icon("folder", QColor::fromRgba(0xFFD8B56A), 20).pixmap());
        row->addWidget(icon);
        auto *text = new QLabel(tr("Folder — drag nodes here to organise them."), hint);
        text->setStyleSheet(QStringLiteral("font-style: italic; color: #666B88;"));
        row->addWidget(text, 1);
        column->addWidget(hint);
        column->addStretch(1);
        m_stack->addWidget(m_page);
        m_stack->setCurrentWidget(m_page);
        return;
    }

    // Template fields: shown once a template with fields is chosen.
    auto *fields = new QWidget(content);
    m_fieldsColumn = new QVBoxLayout(fields);
    m_fieldsColumn->setContentsMargins(0, 0, 0, 0);
    m_fieldsColumn->setSpacing(12);
    m_fieldsSection = section(QString(), fields, content, &m_fieldsTitle);
    m_fieldsSection->setObjectName(QStringLiteral("templateFields"));
    m_fieldsSection->hide();
    column->addWidget(m_fieldsSection);

    m_tagEditor = new WorldNodeTagEditor(
        m_tags,
        [this](const QStringList &tags) {
            m_tags = tags;
            m_tagEditor->setTags(tags);
            markDirty();
        },
        primary, content);
    column->addWidget(section(tr("Tags"), m_tagEditor, content));

    m_mentions = new QWidget(content);
    m_mentions->setObjectName(QStringLiteral("mentions"));
    new FlowLayout(6, m_mentions);
    column->addWidget(section(tr("Appears In"), m_mentions, content));
    showMentions();

    auto *box = new QWidget(content);
    box->setObjectName(QStringLiteral("notesBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#notesBox { background: white; border: 1px solid #D5D8E0; border-radius: 8px; }"));
    box->setFixedHeight(340);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 1);
    boxColumn->setSpacing(0);
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const richtext::ToolbarInk ink{QColor::fromRgba(colors.softInk), QColor::fromRgba(colors.inkBlack)};
    auto *toolbar = new richtext::RichSimpleToolbar(m_notes.get(), inkedToolbar(richtext::ToolbarPreset::WorldBuilding, ink, Qt::white), box);
    boxColumn->addWidget(toolbar);
    auto *rule = new QFrame(box);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #DDE1E7;"));
    boxColumn->addWidget(rule);
    richtext::RichEditorConfig config;
    config.padding = QMarginsF(8, 8, 8, 8);
    m_notesEditor = new SpellCheckedRichEditor(m_container, *m_notes, config, nullptr, box);
    m_notesEditor->setObjectName(QStringLiteral("notesEditor"));
    boxColumn->addWidget(m_notesEditor, 1);
    column->addWidget(section(tr("Notes"), box, content));
    column->addStretch(1);

    m_stack->addWidget(m_page);
    m_stack->setCurrentWidget(m_page);
}

void WorldNodeEditor::showTemplatePicker()
{
    if (!m_picker)
        return;
    m_picker->clear();
    QFont italic = m_picker->font();
    italic.setItalic(true);
    m_picker->addItem(tr("None"));
    m_picker->setItemData(0, italic, Qt::FontRole);
    for (const WorldNodeTemplate &each : m_templates)
        m_picker->addItem(each.name);
    m_picker->setCurrentIndex(m_selected ? int(*m_selected) + 1 : 0);
    m_pickerBox->setVisible(!m_templates.empty());
}

std::optional<WorldNodeTemplate> WorldNodeEditor::selectedTemplate() const
{
    return m_selected ? std::optional(m_templates.at(size_t(*m_selected))) : std::nullopt;
}

void WorldNodeEditor::showTemplateFields()
{
    if (!m_fieldsSection)
        return;
    while (QLayoutItem *item = m_fieldsColumn->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    const std::optional<WorldNodeTemplate> chosen = selectedTemplate();
    if (!chosen || chosen->fields.empty()) {
        m_fieldsSection->hide();
        return;
    }
    m_fieldsTitle->setText(chosen->name.toUpper());
    for (const protocol::WorldNodeTemplateField &field : chosen->fields) {
        const QString key = field.name;
        m_fieldsColumn->addWidget(worldNodeFieldInput(field, m_extra.value(key), [this, key](const QString &value) {
            m_extra.insert(key, value);   // two fields of one internal name share the value
            markDirty();
        }, m_fieldsSection));
    }
    m_fieldsSection->show();
}

void WorldNodeEditor::showMentions()
{
    if (!m_mentions)
        return;
    QLayout *flow = m_mentions->layout();
    while (QLayoutItem *item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_mentioned.empty()) {
        auto *none = new QLabel(tr("Not yet detected in any scene."), m_mentions);
        none->setObjectName(QStringLiteral("noMentions"));
        none->setStyleSheet(QStringLiteral("color: #666B88; font-style: italic;"));
        flow->addWidget(none);
        return;
    }
    for (const Scene &scene : m_mentioned) {
        auto *chip = new QWidget(m_mentions);
        chip->setObjectName(QStringLiteral("sceneChip"));
        chip->setAttribute(Qt::WA_StyledBackground);
        chip->setStyleSheet(QStringLiteral("QWidget#sceneChip { background: white; border: 1px solid #DDE1E7; border-radius: 10px; }"));
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 4, 10, 4);
        row->setSpacing(5);
        auto *icon = new QLabel(chip);
        icon->setPixmap(common::Icon("description", QColor::fromRgba(0xFF666B88), 14).pixmap());
        row->addWidget(icon);
        auto *title = new QLabel(scene.title, chip);
        title->setTextFormat(Qt::PlainText);
        title->setStyleSheet(QStringLiteral("font-size: 12px; color: #262A3C;"));
        row->addWidget(title);
        flow->addWidget(chip);
    }
}

// ---- edits and saves

void WorldNodeEditor::watchNotes()
{
    // Changes of the words and their formats, as they are made: a close right after a key must
    // find the entry dirty. A caret or selection move is no edit.
    m_notesWatch = m_notes->changes().listenInStep([this](const richtext::DocChange &) { markDirty(); });
}

void WorldNodeEditor::markDirty()
{
    if (m_loading || !m_node)
        return;
    ++m_edits;
    if (!m_dirty) {
        m_dirty = true;
        QPointer self(this);
        const std::shared_ptr<SerialSaves> saves = m_saves;
        WorldBuildingGuardNotifier::SaveAction save = [self, saves]() -> QCoro::Task<> {
            if (self)
                return self->saveNode();
            return SerialSaves::settled(saves);   // the editor is gone: its flush is under way
        };
        WorldBuildingGuardNotifier::DiscardAction drop = [self] {
            if (self)
                self->discard();
        };
        worldBuildingGuardProvider.notifier(m_container).markDirty(guardKey(), std::move(save), std::move(drop));
    }
    m_autoSave.start(int(m_container.read(autoSaveDelayProvider)) * 1000);
    updateSaveButton();
}

void WorldNodeEditor::startSave()
{
    if (!m_node)
        return;
    m_autoSave.stop();
    const WorldNode record = buildUpdatedNode();   // the snapshot this save writes
    const quint64 edits = m_edits;
    m_submitted = edits;
    ProviderContainer *container = &m_container;
    const QPointer<WorldNodeEditor> self(this);
    const void *key = guardKey();
    std::function<void(const WorldNodeSave &, const WorldNode &, quint64)> landed = [self](const WorldNodeSave &outcome,
                                                                                           const WorldNode &saved, quint64 held) {
        if (self)
            self->onSaved(outcome, saved, held);
    };
    const std::shared_ptr<WorldNodeBasis> basis = m_basis;
    m_saves->submit([container, record, edits, self, basis, landed, key]() {
        return writeNode(container, record, edits, self, basis, landed, key);
    });
    updateSaveButton();
}

void WorldNodeEditor::onSaved(const WorldNodeSave &outcome, const WorldNode &record, quint64 edits)
{
    if (outcome.refused || outcome.gone) {
        onRefused(outcome);
        return;
    }
    if (outcome.ok) {
        m_node = record;
        if (edits == m_edits) {
            m_dirty = false;
            worldBuildingGuardProvider.notifier(m_container).markClean(guardKey());
        }
        if (m_workspace)
            m_workspace->updateTabTitle(m_tabId, record.name);
    }
    // A failed save leaves the entry dirty: the next edit, Save, the guard or the flush tries again.
    updateSaveButton();
}

void WorldNodeEditor::onRefused(const WorldNodeSave &outcome)
{
    if (outcome.gone && outcome.kept) {
        // The deleted entry is no more to write to: the page's next saves go to the new one.
        const QString name = m_node ? m_node->name : QString();
        m_node = *outcome.kept;
        m_nodeId = outcome.kept->id;
        *m_basis = WorldNodeBasis{entryVersionOf(*outcome.kept), *outcome.kept};
        liveReloadProvider.notifier(m_container).tell(m_tabId, tr("“%1” was deleted on another device. What this device had is "
                                                                  "in the new entry “%2”.").arg(name, outcome.copyName));
    }
    if (outcome.keptEdits != m_edits) {
        m_dirty = true;   // typed on while the copy was made: the next save keeps those words too
        m_autoSave.start(int(m_container.read(autoSaveDelayProvider)) * 1000);
        updateSaveButton();
        return;
    }
    // Everything on the page is in the copy: the tab now shows the other device's version.
    m_dirty = false;
    m_submitted = m_edits;
    worldBuildingGuardProvider.notifier(m_container).markClean(guardKey());
    if (outcome.gone) {
        updateSaveButton();
        return;
    }
    LiveReloadNotifier &live = liveReloadProvider.notifier(m_container);
    const QString name = m_node ? m_node->name : QString();
    const QString tabId = m_tabId;
    live.reloadTab(tabId);   // ends this editor
    live.tell(tabId, tr("“%1” was replaced by the version saved on another device. What this device had is in the new "
                        "entry “%2” beside it.")
                         .arg(name, outcome.copyName));
}

void WorldNodeEditor::discard()
{
    // The stored entry again; a save under way still lands, and the reload shows what it wrote.
    m_autoSave.stop();
    m_dirty = false;
    loadNode();
}

void WorldNodeEditor::updateSaveButton()
{
    if (!m_save)
        return;
    const bool saving = m_saves->isBusy();
    m_save->setEnabled(m_dirty && !saving);
    m_save->setText(saving ? tr("Saving…") : tr("Save"));
}

WorldNode WorldNodeEditor::buildUpdatedNode() const
{
    const WorldNode &node = *m_node;
    WorldNode record;
    record.id = node.id;
    record.projectId = node.projectId;
    record.parentId = node.parentId;
    record.sortOrder = node.sortOrder;
    record.type = node.type;
    record.createdAt = node.createdAt;
    // Exactly as typed, but never blank: the other edits go with the stored name.
    record.name = m_name && !m_name->text().trimmed().isEmpty() ? m_name->text() : node.name;
    if (node.type != WorldNodeType::folder) {
        record.notes = QString::fromStdString(richtext::writeStoredDelta(m_notes->document().toDelta()));
        std::vector<QString> tags(m_tags.begin(), m_tags.end());
        record.tags = std::move(tags);
        if (const std::optional<WorldNodeTemplate> chosen = selectedTemplate())
            record.templateId = chosen->id;
        record.extraFields = m_extra;
    }
    record.updatedAt = protocol::Timestamp::now();
    return record;
}

} // namespace brevadine::app

#include "moc_world_node_editor.cpp"
