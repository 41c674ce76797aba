// app/world/world_node_field_inputs.cpp
#include "app/world/world_node_field_inputs.h"

#include "app/components/markdown/markdown_text_field.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brevadine::app {

// Builds the input widget for one template field and reports the author's changes as text through
// a callback. worldNodeFieldInput chooses by the field's fieldType: a tick box, a markdown field,
// or the one-line input that lineInput makes for every other kind. The stored value is put in
// before the change signal is connected, so building an input reports nothing. No value is kept
// here beyond the widget itself, so the caller has to store what onChange hands it.
bool storedTick(const QString &value)
{
    return value == QStringLiteral("true");
}

namespace {

// Object names are "field_" plus the internal name, so a field named eye_color gives
// field_eye_color.
QWidget *lineInput(const protocol::WorldNodeTemplateField &field, const QString &stored, bool numeric,
                   std::function<void(const QString &)> onChange, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *label = new QLabel(field.label, box);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 12px; color: #666B88;"));
    column->addWidget(label);
    auto *edit = new QLineEdit(stored, box);
    edit->setObjectName(QStringLiteral("field_") + field.name);
    edit->setStyleSheet(QStringLiteral("QLineEdit { font-size: 12px; padding: 8px 12px; background: white;"
                                       " border: 1px solid #D5D8E0; border-radius: 8px; }"));
    if (numeric)
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);   // a hint only: the text is kept as typed
    // textEdited fires for the author's typing but not for setText, so filling the input from code
    // does not count as an edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [onChange](const QString &text) { onChange(text); });
    column->addWidget(edit);
    return box;
}

} // namespace

QWidget *worldNodeFieldInput(const protocol::WorldNodeTemplateField &field, const QString &stored,
                             std::function<void(const QString &)> onChange, QWidget *parent)
{
    if (field.fieldType == QStringLiteral("checkbox")) {
        auto *box = new QCheckBox(field.label, parent);
        box->setObjectName(QStringLiteral("field_") + field.name);
        // Must come before the connect below, or showing a stored "true" would itself be reported
        // as a change. A value such as "TRUE" shows unticked and stays stored until the author
        // toggles the box.
        box->setChecked(storedTick(stored));
        QObject::connect(box, &QCheckBox::toggled, box,
                         [onChange](bool ticked) { onChange(ticked ? QStringLiteral("true") : QStringLiteral("false")); });
        return box;
    }
    if (field.fieldType == QStringLiteral("multiline")) {
        MarkdownNoteLook look;
        look.fontSize = 12;
        look.minLines = 6;
        look.placeholder = QObject::tr("Click to add ") + field.label.toLower() + QStringLiteral("…");
        auto *markdown = new MarkdownTextField(field.label, stored, look, parent);
        markdown->setObjectName(QStringLiteral("field_") + field.name);
        QObject::connect(markdown, &MarkdownTextField::changed, markdown, [onChange](const QString &text) { onChange(text); });
        return markdown;
    }
    // A kind this function does not know also lands here, so its stored text stays visible and
    // editable.
    return lineInput(field, stored, field.fieldType == QStringLiteral("number"), std::move(onChange), parent);
}

} // namespace brevadine::app
