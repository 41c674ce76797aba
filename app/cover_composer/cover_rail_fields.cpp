// app/cover_composer/cover_rail_fields.cpp
#include "app/cover_composer/cover_rail_fields.h"

#include "app/dialogs/brevadine_dialog.h"

#include <QHBoxLayout>
#include <QLabel>

namespace brevadine::app {

QLabel *coverRailHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    heading->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1px; color: #5B6CB8;"));
    return heading;
}

DialogTextField *coverRailField(const BrevadineDialog &dialog, const CoverRailFieldSpec &spec, QWidget *parent)
{
    auto *field = new DialogTextField(dialog, FieldDecoration{spec.label, {}, std::nullopt}, parent);
    QLineEdit *edit = field->edit();
    if (!spec.key.isEmpty())
        edit->setObjectName(spec.key);
    edit->setText(spec.start);
    field->setCheck(spec.check);
    if (spec.changed)
        QObject::connect(edit, &QLineEdit::textEdited, field, spec.changed);
    if (spec.completed)
        QObject::connect(edit, &QLineEdit::returnPressed, field, spec.completed);
    return field;
}

DialogChoiceField *coverRailChooser(const BrevadineDialog &dialog, const QString &label, const QString &key, QWidget *parent)
{
    auto *field = new DialogChoiceField(dialog, FieldDecoration{label, {}, std::nullopt}, parent);
    field->box()->setObjectName(key);
    return field;
}

void retireCoverRailPart(QWidget *part)
{
    if (!part)
        return;
    part->hide();
    part->setParent(nullptr);
    part->deleteLater();
}

QWidget *coverRailRow(const QList<QWidget *> &widgets, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget *each : widgets)
        layout->addWidget(each, 1, Qt::AlignTop);
    return row;
}

} // namespace brevadine::app
