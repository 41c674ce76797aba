// app/world/world_node_editor.h: the tab of one world-building entry: its type, name,
// the fields of the template chosen for it, its tags, the scenes that mention it and its notes.
// Every edit marks it dirty, tells the world-building guard how to save it and restarts the
// author's auto-save delay. Saves go through the world actions (online or queued offline), one
// at a time: typing during a save leaves the entry dirty and the next save writes it, and a close
// during a save waits for that save and then writes what came after. The editor reads its entry
// once; the workspace reloads the tab (only while it is clean) to show changes made elsewhere.
// Each save names the version of the entry it was based on; one refused because another device
// saved the entry since keeps the page as a new entry beside it, and the tab then shows the
// other device's version.
#pragma once

#include "app/providers/providers.h"
#include "app/state/workspace_tabs.h"
#include "protocol/records.h"
#include "richtext/document/doc_change.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace brevadine::richtext {
class RichController;
}

namespace brevadine::app {

class SerialSaves;
class SpellCheckedRichEditor;
class TabHost;
class WorldNodeTagEditor;

// The version of the entry the page starts from, and the entry as that version holds it.
struct WorldNodeBasis
{
    protocol::Timestamp version;
    protocol::WorldNode stored;
};

// How a save ended. A refused one (the entry changed on another device since the version the
// page was based on) kept the page as the new entry `copyName`, with `keptEdits` edits.
struct WorldNodeSave
{
    bool ok = false;
    bool refused = false;
    bool gone = false;   // deleted on another device: the page went into a new entry
    QString copyName;
    std::optional<protocol::WorldNode> kept;
    quint64 keptEdits = 0;
};

class WorldNodeEditor : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    WorldNodeEditor(ProviderContainer &container, TabHost *workspace, protocol::Uuid nodeId, QString tabId,
                    QWidget *parent = nullptr);
    ~WorldNodeEditor() override;

    [[nodiscard]] bool hasUnsavedChanges() const override;
    // Writes what is not written yet, after a save in flight; does not wait.
    void flushPendingSaves() override;
    [[nodiscard]] QCoro::Task<> savesLanded() override;

    // The Save button's and the guard's action: done once the entry's saves have landed.
    QCoro::Task<> saveNode();

    [[nodiscard]] bool isLoaded() const { return m_node.has_value(); }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const;
    [[nodiscard]] const std::optional<protocol::WorldNode> &node() const { return m_node; }
    // The record a save would write now.
    [[nodiscard]] protocol::WorldNode buildUpdatedNode() const;
    [[nodiscard]] quint64 editCount() const { return m_edits; }
    [[nodiscard]] const std::vector<protocol::WorldNodeTemplate> &templates() const { return m_templates; }
    [[nodiscard]] std::optional<protocol::WorldNodeTemplate> selectedTemplate() const;
    [[nodiscard]] richtext::RichController *notes() const { return m_notes.get(); }
    [[nodiscard]] QLineEdit *nameInput() const { return m_name; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] QComboBox *templatePicker() const { return m_picker; }
    [[nodiscard]] QToolButton *manageTemplatesButton() const { return m_manage; }
    [[nodiscard]] WorldNodeTagEditor *tagEditor() const { return m_tagEditor; }
    [[nodiscard]] SpellCheckedRichEditor *notesEditor() const { return m_notesEditor; }

private:
    QCoro::Task<> loadNode();
    QCoro::Task<> loadMentionedScenes(protocol::Uuid nodeId);
    QCoro::Task<> loadTemplatesForType(protocol::WorldNodeType type, std::optional<protocol::Uuid> templateId);
    QCoro::Task<> showTemplateManager();
    void fill(const protocol::WorldNode &node);
    void showMissing();
    void buildPage();
    void showTemplatePicker();
    void showTemplateFields();
    void showMentions();
    void watchNotes();
    void markDirty();
    void startSave();
    void onSaved(const WorldNodeSave &outcome, const protocol::WorldNode &record, quint64 edits);
    void onRefused(const WorldNodeSave &outcome);
    void discard();
    void updateSaveButton();
    [[nodiscard]] const void *guardKey() const { return m_saves.get(); }

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    protocol::Uuid m_nodeId;
    QString m_tabId;

    std::optional<protocol::WorldNode> m_node;   // as last loaded or saved
    QStringList m_tags;
    protocol::RecordList<protocol::Scene> m_mentioned;
    std::vector<protocol::WorldNodeTemplate> m_templates;
    std::optional<qsizetype> m_selected;   // into m_templates
    protocol::StringMap m_extra;

    std::unique_ptr<richtext::RichController> m_notes;
    richtext::ChangeStream::Subscription m_notesWatch;
    std::shared_ptr<SerialSaves> m_saves;
    std::shared_ptr<WorldNodeBasis> m_basis;   // shared with the saves in flight
    QTimer m_autoSave;
    bool m_loading = false;
    bool m_dirty = false;
    quint64 m_edits = 0;            // rises with each edit
    quint64 m_submitted = 0;        // the edits the last save handed in held

    QStackedWidget *m_stack;
    QLabel *m_missing = nullptr;   // shown instead of the page when the entry is gone
    QWidget *m_page = nullptr;
    QLineEdit *m_name = nullptr;
    QToolButton *m_manage = nullptr;
    QWidget *m_pickerBox = nullptr;
    QComboBox *m_picker = nullptr;
    QPushButton *m_save = nullptr;
    QWidget *m_fieldsSection = nullptr;
    QLabel *m_fieldsTitle = nullptr;
    QVBoxLayout *m_fieldsColumn = nullptr;
    WorldNodeTagEditor *m_tagEditor = nullptr;
    QWidget *m_mentions = nullptr;
    SpellCheckedRichEditor *m_notesEditor = nullptr;
};

} // namespace brevadine::app
