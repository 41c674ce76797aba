// app/dialogs/name_dialog.h: the dialog of one name field that creates or renames one item of the
// manuscript. Its texts, its Cancel and its write come from the row that opens it; the part,
// chapter and scene creation dialogs and the book, draft, chapter and scene renames are rows.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

#include <functional>
#include <optional>

namespace brevadine::app {

class DialogTextField;

struct NameDialogTexts
{
    const char *title;
    const char *intro;   // nullptr: none, and 16 px above the field
    const char *label;
    const char *hint;
    const char *icon;   // a Material icon name
    const char *confirm;
    const char *emptyMessage;
    const char *errorPrefix;
    bool cancelWhileBusy;        // Cancel stays pressable while the write runs
    BrevadineDialog::Result cancelResult;
};

class NameDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    // Writes the trimmed name; must not capture the dialog, which may close while it runs.
    using Write = std::function<QCoro::Task<>(ProviderContainer &, QString)>;
    // Names the caller's own record: with the new name as the write starts, back with the current
    // one when it fails. Called only while the dialog is shown, so while the caller waits for it.
    using NameRecord = std::function<void(const QString &)>;

    // With a current name (a rename), confirming it unchanged closes with false and writes nothing.
    NameDialog(ProviderContainer &container, const NameDialogTexts &texts, std::optional<QString> currentName, Write write,
               QWidget *parent, NameRecord nameRecord = {});

    static QCoro::Task<Result> show(ProviderContainer &container, QWidget *parent, const NameDialogTexts &texts,
                                    std::optional<QString> currentName, Write write, NameRecord nameRecord = {});

    [[nodiscard]] DialogTextField *field() const { return m_field; }

protected:
    void setBusy(bool busy) override;

private:
    void confirm();

    const NameDialogTexts &m_texts;
    std::optional<QString> m_current;
    Write m_write;
    NameRecord m_nameRecord;
    DialogTextField *m_field;
    DialogButton *m_cancel;
    DialogButton *m_confirm;
};

} // namespace brevadine::app
