// app/illustrations/reference_editors.h: the editors of a project's character sheets (with their
// visual traits) and style bibles. Palette colours and prompt fragments are stored as JSON array
// texts: colours are shown joined by ", " and split again at commas and line feeds; fragments,
// which may hold commas themselves, are shown one per line and split at line feeds only.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/definitions/visual_reference.h"

#include <QCoroTask>

#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

// The compact JSON array of the trimmed, non-empty pieces of `text` split at `separators`; none
// when no piece is left (the field is then left out of the record).
[[nodiscard]] std::optional<QString> referenceListJson(const QString &text, const QString &separators);
// A stored array's items joined by `glue`; a stored text that is no JSON array, shown unchanged.
[[nodiscard]] QString referenceListText(const std::optional<QString> &json, const QString &glue);
[[nodiscard]] std::optional<QString> paletteJson(const QString &text);
[[nodiscard]] QString paletteText(const std::optional<QString> &json);
[[nodiscard]] std::optional<QString> fragmentsJson(const QString &text);
[[nodiscard]] QString fragmentsText(const std::optional<QString> &json);

// What both editors share: Cancel and Save at the foot, and the save that closes the editor once
// the record is stored and otherwise keeps it open with what was typed.
class ReferenceEditorDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    using BrevadineDialog::BrevadineDialog;

protected:
    void addCancelAndSave();
    // Builds the record from the fields (throwing what the author must set right first) and stores it.
    virtual QCoro::Task<> write() = 0;
    // A save failed and the fields are editable again.
    virtual void reopened() {}

private:
    QCoro::Task<> save();

    DialogButton *m_cancel = nullptr;
    DialogButton *m_save = nullptr;
};

class CharacterSheetEditorDialog : public ReferenceEditorDialog
{
    Q_OBJECT
public:
    CharacterSheetEditorDialog(ProviderContainer &container, protocol::Uuid projectId, std::optional<protocol::CharacterSheet> sheet,
                               QWidget *parent);
    // True once saved; false or none otherwise.
    static QCoro::Task<bool> edit(ProviderContainer &container, protocol::Uuid projectId, std::optional<protocol::CharacterSheet> sheet,
                                  QWidget *parent);

    struct TraitRow
    {
        QWidget *row = nullptr;
        QLineEdit *kind = nullptr;
        QLineEdit *value = nullptr;
        QToolButton *remove = nullptr;
        QString key;   // carried from the loaded trait; rows added here have none
    };
    [[nodiscard]] const std::vector<TraitRow> &traitRows() const { return m_traits; }
    void addTrait(const QString &kind = {}, const QString &key = {}, const QString &value = {});
    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QPlainTextEdit *notesField() const { return m_notes; }
    [[nodiscard]] QLineEdit *paletteField() const { return m_palette; }
    [[nodiscard]] QPlainTextEdit *fragmentsField() const { return m_fragments; }

private:
    QCoro::Task<> write() override;
    void reopened() override { refreshTraits(); }
    void removeTrait(QWidget *row);
    void refreshTraits();

    protocol::Uuid m_projectId;
    std::optional<protocol::CharacterSheet> m_sheet;
    std::optional<protocol::Uuid> m_newId;   // made once, for every save of a new sheet
    QLineEdit *m_name;
    QPlainTextEdit *m_notes;
    QVBoxLayout *m_traitColumn;
    std::vector<TraitRow> m_traits;
    QLineEdit *m_palette;
    QPlainTextEdit *m_fragments;
};

class StyleBibleEditorDialog : public ReferenceEditorDialog
{
    Q_OBJECT
public:
    StyleBibleEditorDialog(ProviderContainer &container, protocol::Uuid projectId, std::optional<protocol::StyleBible> bible, QWidget *parent);
    static QCoro::Task<bool> edit(ProviderContainer &container, protocol::Uuid projectId, std::optional<protocol::StyleBible> bible,
                                  QWidget *parent);

    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QLineEdit *artStyleField() const { return m_artStyle; }
    [[nodiscard]] QLineEdit *moodField() const { return m_mood; }
    [[nodiscard]] QLineEdit *paletteField() const { return m_palette; }
    [[nodiscard]] QPlainTextEdit *fragmentsField() const { return m_fragments; }
    [[nodiscard]] QPlainTextEdit *notesField() const { return m_notes; }

private:
    QCoro::Task<> write() override;

    protocol::Uuid m_projectId;
    std::optional<protocol::StyleBible> m_bible;
    std::optional<protocol::Uuid> m_newId;
    QLineEdit *m_name;
    QLineEdit *m_artStyle;
    QLineEdit *m_mood;
    QLineEdit *m_palette;
    QPlainTextEdit *m_fragments;
    QPlainTextEdit *m_notes;
};

} // namespace brevadine::app
