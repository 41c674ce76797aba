// app/dialogs/dialog_fields.h: the fields every dialog builds its form from: a labelled text
// field with its hint, leading icon and the message its check gives, and a labelled drop-down.
// Messages appear when the author confirms, not while typing.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace brevadine::app {

class BrevadineDialog;

// The shared name check: "Please enter a name" (or the caller's message) for a text that is
// empty after trimming; no error otherwise, whatever the length.
[[nodiscard]] QString checkName(const QString &text, const QString &emptyMessage = QStringLiteral("Please enter a name"));

// The strict whole-number reading of the trimmed text: an optional sign, then decimal digits or
// "0x" and hexadecimal digits ("010" is ten); none for anything else or beyond 64 bits.
[[nodiscard]] std::optional<qint64> parseWholeNumber(const QString &text);

// The field's look: its label, hint and 20-px leading icon.
struct FieldDecoration
{
    QString label;
    QString hint;
    std::optional<QString> icon;
};

class DialogTextField : public QWidget
{
    Q_OBJECT
public:
    // The message of a text that fails the check; empty when it passes.
    using Check = std::function<QString(const QString &)>;

    DialogTextField(const BrevadineDialog &dialog, const FieldDecoration &decoration, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *edit() const { return m_edit; }
    [[nodiscard]] QString text() const { return m_edit->text(); }
    [[nodiscard]] QString trimmed() const { return m_edit->text().trimmed(); }
    void setCheck(Check check) { m_check = std::move(check); }
    // Runs the check and shows its message under the field; true when it passed.
    bool validate();
    // Shows a message under the field as a failed check would; an empty text hides it.
    void showMessage(const QString &text);
    [[nodiscard]] QString message() const;

private:
    QLineEdit *m_edit;
    QLabel *m_message;
    Check m_check;
};

class DialogChoiceField : public QWidget
{
    Q_OBJECT
public:
    DialogChoiceField(const BrevadineDialog &dialog, const FieldDecoration &decoration, QWidget *parent = nullptr);
    [[nodiscard]] QComboBox *box() const { return m_box; }
    // An item shown with the field's icon.
    void addChoice(const QString &label, const QVariant &value = {});
private:
    QComboBox *m_box;
    QIcon m_icon;
};

// The body of a form dialog: an optional one-sentence intro, then the fields 16 px apart (24 px
// after the intro); `gapAbove` puts 16 px above a form without intro.
[[nodiscard]] QWidget *dialogForm(const QString &intro, const QList<QWidget *> &fields, bool gapAbove = false);

} // namespace brevadine::app
