// app/dialogs/dialog_fields.cpp
#include "app/dialogs/dialog_fields.h"

#include "app/dialogs/brevadine_dialog.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace brevadine::app {
namespace {

// Provides the parts a form dialog is put together from: a text field with a message line, a
// drop-down, the column that stacks them, and the readers that judge typed text. Both field types
// start from the same labelled column and tint their icon from the dialog's colours. A text
// field's check returns a message, and validate() passes it to showMessage(), which updates the
// label and the border together; an empty message stands for success throughout.
QVBoxLayout *labelledColumn(QWidget *field, const QString &label)
{
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!label.isEmpty()) {
        auto *text = new QLabel(label, field);
        text->setProperty("fieldLabel", true);
        column->addWidget(text);
    }
    return column;
}

QColor iconColor(const BrevadineDialog &dialog)
{
    QColor color = QColor::fromRgba(dialog.colors().inkBlack);
    color.setAlphaF(0.7f);
    return color;
}

} // namespace

QString checkName(const QString &text, const QString &emptyMessage)
{
    return text.trimmed().isEmpty() ? emptyMessage : QString();
}

// Takes the text apart in order: sign, base prefix, digits, range. "-0x10" gives negative, base 16
// and "10", so the answer is -16.
std::optional<qint64> parseWholeNumber(const QString &text)
{
    QStringView rest = QStringView(text).trimmed();
    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    int base = 10;
    // A bare "0x" has just two characters, so it stays in base 10 and fails the digit check at its
    // x.
    if (rest.size() > 2 && (rest.startsWith(u"0x") || rest.startsWith(u"0X"))) {
        base = 16;
        rest = rest.mid(2);
    }
    // toLongLong alone would take spaces, a second sign or a bare "0x"; the digits are checked first.
    const bool digitsOnly = !rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [base](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (base == 16 && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
    });
    if (!digitsOnly)
        return std::nullopt;
    bool ok = false;
    // The magnitude is read unsigned because the lowest qint64 has a magnitude of
    // 9223372036854775808, one more than the highest qint64 can hold.
    const qulonglong magnitude = rest.toULongLong(&ok, base);
    constexpr qulonglong kMost = static_cast<qulonglong>(std::numeric_limits<qint64>::max());
    if (!ok || magnitude > kMost + (negative ? 1 : 0))
        return std::nullopt;
    // The subtraction is done unsigned, where wrapping is defined; negating after the cast would
    // overflow for the lowest value.
    return negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
}

DialogTextField::DialogTextField(const BrevadineDialog &dialog, const FieldDecoration &decoration, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_message(new QLabel(this))
{
    QVBoxLayout *column = labelledColumn(this, decoration.label);
    m_edit->setPlaceholderText(decoration.hint);
    m_edit->setAccessibleName(decoration.label);
    if (decoration.icon) {
        m_edit->addAction(common::Icon(*decoration.icon, iconColor(dialog), 20, common::DisabledLook::Same), QLineEdit::LeadingPosition);
        m_edit->setProperty("leadingIcon", true);   // the icon takes the inner spacing's place
    }
    column->addWidget(m_edit);
    m_message->setProperty("fieldError", true);
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);
}

// A field without a check passes, and passing also clears a message left from an earlier attempt.
bool DialogTextField::validate()
{
    const QString text = m_check ? m_check(m_edit->text()) : QString();
    showMessage(text);
    return text.isEmpty();
}

void DialogTextField::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    m_edit->setProperty("invalid", !text.isEmpty());
    // Style sheet rules that test a property are applied when a widget is polished, so a changed
    // property shows only after this is done again.
    m_edit->style()->unpolish(m_edit);   // the border follows the property
    m_edit->style()->polish(m_edit);
}

QString DialogTextField::message() const
{
    // isHidden() reflects the explicit hide() alone. isVisible() would also be false while the
    // dialog itself isn't on screen, and the message would be lost.
    return m_message->isHidden() ? QString() : m_message->text();
}

DialogChoiceField::DialogChoiceField(const BrevadineDialog &dialog, const FieldDecoration &decoration, QWidget *parent)
    : QWidget(parent), m_box(new QComboBox(this))
{
    QVBoxLayout *column = labelledColumn(this, decoration.label);
    m_box->setPlaceholderText(decoration.hint);
    m_box->setAccessibleName(decoration.label);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (decoration.icon) {
        m_icon = common::Icon(*decoration.icon, iconColor(dialog), 20, common::DisabledLook::Same);
        m_box->setIconSize(QSize(20, 20));
    }
    column->addWidget(m_box);
}

void DialogChoiceField::addChoice(const QString &label, const QVariant &value)
{
    // Without an icon in the decoration m_icon is a null icon, and the item shows its label alone.
    m_box->addItem(m_icon, label, value);
}

QWidget *dialogForm(const QString &intro, const QList<QWidget *> &fields, bool gapAbove)
{
    // The form is created without a parent, so the caller has to place it in a dialog; the layout
    // makes the form the parent of the fields.
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!intro.isEmpty()) {
        auto *text = new QLabel(intro, form);
        text->setProperty("dialogIntro", true);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addSpacing(8);   // 24 px after the intro
    } else if (gapAbove) {
        column->addSpacing(0);   // with the spacing after it: 16 px
    }
    for (QWidget *field : fields)
        column->addWidget(field);
    // The stretch takes up spare height, which keeps the fields together at the top.
    column->addStretch();
    return form;
}

} // namespace brevadine::app
