// app/world/world_node_templates.h: the two dialogs that manage world-entry templates,
// named lists of custom fields for one entry type. The manager lists the project's templates
// (one type's, or all) and adds, edits, clones and deletes them; the template editor creates or
// edits one. Both talk to the server straight away: templates are neither cached nor queued, and
// a write that fails is told inside the dialog, which keeps what was typed.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

// An internal name as typed becomes lower case with every space an underscore.
[[nodiscard]] QString internalFieldName(const QString &typed);
// "field_" and the number of fields before it, or the next number no field of the list has.
[[nodiscard]] QString newFieldName(const std::vector<protocol::WorldNodeTemplateField> &fields);

class WorldNodeTemplateManager : public BrevadineDialog
{
    Q_OBJECT
public:
    WorldNodeTemplateManager(ProviderContainer &container, protocol::Uuid projectId, std::optional<protocol::WorldNodeType> type,
                             QWidget *parent);
    // Done when the dialog has closed, in any way.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, protocol::Uuid projectId,
                              std::optional<protocol::WorldNodeType> type = std::nullopt);

    [[nodiscard]] const std::vector<protocol::WorldNodeTemplate> &shownTemplates() const { return m_shown; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] QCheckBox *showAllTypes() const { return m_showAll; }
    [[nodiscard]] QString message() const;

private:
    QCoro::Task<> loadTemplates();
    QCoro::Task<> editTemplate(std::optional<protocol::WorldNodeTemplate> edited);
    QCoro::Task<> cloneTemplate(protocol::WorldNodeTemplate cloned);
    QCoro::Task<> deleteTemplate(protocol::WorldNodeTemplate removed);
    void filter();
    void showList();
    void tell(const QString &text);

    protocol::Uuid m_projectId;
    std::optional<protocol::WorldNodeType> m_type;
    std::vector<protocol::WorldNodeTemplate> m_all;
    std::vector<protocol::WorldNodeTemplate> m_shown;
    bool m_loading = true;
    QLabel *m_message;
    QStackedWidget *m_stack;
    QLabel *m_empty;
    QWidget *m_list;
    QVBoxLayout *m_rows;
    QCheckBox *m_showAll = nullptr;
};

class TemplateEditorDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    TemplateEditorDialog(ProviderContainer &container, protocol::Uuid projectId, std::optional<protocol::WorldNodeTemplate> edited,
                         std::optional<protocol::WorldNodeType> initialType, QWidget *parent);
    // True after a save; none when cancelled or dismissed.
    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid projectId,
                                    std::optional<protocol::WorldNodeTemplate> edited,
                                    std::optional<protocol::WorldNodeType> initialType = std::nullopt);

    [[nodiscard]] const std::vector<protocol::WorldNodeTemplateField> &fields() const { return m_fields; }
    [[nodiscard]] protocol::WorldNodeType selectedType() const { return m_selectedType; }
    [[nodiscard]] QString message() const;
    void addField();
    void removeField(qsizetype index);

protected:
    void setBusy(bool busy) override;

private:
    void showFields();
    void save();

    protocol::Uuid m_projectId;
    std::optional<protocol::WorldNodeTemplate> m_edited;
    protocol::WorldNodeType m_selectedType;
    std::vector<protocol::WorldNodeTemplateField> m_fields;   // copies: the given template is never touched
    DialogTextField *m_name;
    DialogChoiceField *m_typeChoice;
    QWidget *m_cards;
    QVBoxLayout *m_cardColumn;
    QLabel *m_message;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
