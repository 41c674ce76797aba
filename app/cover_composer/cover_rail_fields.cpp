// app/cover_composer/cover_rail_fields.cpp
#include "app/cover_composer/cover_rail_fields.h"

#include "app/dialogs/brevadine_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <functional>

namespace brevadine::app {
namespace {

// Enter closes the field's gesture and stays in the field: passed on to the dialog, it would
// press the dialog's default button, "Add text", and add a layer the author never asked for.
class CoverRailEnterKeeper : public QObject
{
public:
    CoverRailEnterKeeper(std::function<void()> completed, QObject *parent) : QObject(parent), m_completed(std::move(completed)) {}

    // Installed on the line edit, this sees a key before the edit does, so it decides whether the
    // edit gets the key at all.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The Enter key on the number pad arrives with KeypadModifier set, so that bit is
            // masked out before the comparison. Plain Return and keypad Enter both match;
            // Shift+Return or Ctrl+Enter keeps a modifier and goes on to the edit as usual.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (m_completed)
                    m_completed();
                // The key is consumed even when no callback was given, because the dialog must not
                // see it in that case either.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_completed;
};

} // namespace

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
    // textEdited reports typing and not setText, so the starting text and later changes made by
    // code do not come back through this callback. With the field as context, the connection ends
    // when the field is destroyed.
    if (spec.changed)
        QObject::connect(edit, &QLineEdit::textEdited, field, spec.changed);
    // The edit owns its filter, so both go together and nothing has to remove it.
    edit->installEventFilter(new CoverRailEnterKeeper(spec.completed, edit));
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
    // Without a parent nobody else would free the part. The deletion waits for the event loop,
    // after the signal handler now running has returned.
    part->deleteLater();
}

QWidget *coverRailRow(const QList<QWidget *> &widgets, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Equal stretch shares the width evenly, and top alignment keeps a short widget level with the
    // top of a taller neighbour.
    for (QWidget *each : widgets)
        layout->addWidget(each, 1, Qt::AlignTop);
    return row;
}

} // namespace brevadine::app
