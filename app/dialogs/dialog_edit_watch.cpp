// app/dialogs/dialog_edit_watch.cpp
#include "app/dialogs/dialog_edit_watch.h"

#include "app/dialogs/brevadine_dialog.h"
#include "richtext/editor/rich_editor.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>

namespace brevadine::app {
namespace {

// Marks a widget once followed: a dialog's steps add fields, and the next look must not hook the
// old ones twice.
constexpr char kFollowedProperty[] = "brevadineEditFollowed";

void followEditWatchField(QWidget *widget, QObject *context, const std::shared_ptr<bool> &edited)
{
    const auto mark = [edited] { *edited = true; };
    // Signals the author's input alone raises where Qt has them, so a field the dialog fills after
    // it opened (a loaded profile, a chosen preset) does not count as the author's.
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        QObject::connect(line, &QLineEdit::textEdited, context, mark);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        QObject::connect(plain, &QPlainTextEdit::textChanged, context, [plain, mark] {
            if (!plain->isReadOnly())
                mark();
        });
    } else if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
        QObject::connect(rich, &QTextEdit::textChanged, context, [rich, mark] {
            if (!rich->isReadOnly())
                mark();
        });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QObject::connect(combo, &QComboBox::activated, context, mark);
    } else if (auto *dates = qobject_cast<QDateTimeEdit *>(widget)) {
        QObject::connect(dates, &QDateTimeEdit::dateTimeChanged, context, mark);
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        QObject::connect(spin, &QSpinBox::valueChanged, context, mark);
    } else if (auto *doubleSpin = qobject_cast<QDoubleSpinBox *>(widget)) {
        QObject::connect(doubleSpin, &QDoubleSpinBox::valueChanged, context, mark);
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(widget); slider && !qobject_cast<QScrollBar *>(widget)) {
        QObject::connect(slider, &QAbstractSlider::actionTriggered, context, mark);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !qobject_cast<DialogButton *>(widget)) {
        // A check box, a radio button, a toggle: only a click that changes its state.
        QObject::connect(button, &QAbstractButton::clicked, context, [button, mark] {
            if (button->isCheckable())
                mark();
        });
    } else if (auto *editor = qobject_cast<richtext::RichEditor *>(widget)) {
        // The controller tells of every selection move too: only a change of the document counts.
        richtext::RichController &controller = editor->controller();
        const QString untouched = controller.document().toPlainText();
        const bool undoBefore = controller.hasUndo();
        controller.addListener([&controller, untouched, undoBefore, edited] {
            if (controller.document().toPlainText() != untouched || (!undoBefore && controller.hasUndo()))
                *edited = true;
        });
    }
}

} // namespace

void DialogEditWatch::follow(QWidget *root, QObject *context)
{
    if (!root)
        return;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        if (widget->property(kFollowedProperty).toBool())
            continue;
        widget->setProperty(kFollowedProperty, true);
        followEditWatchField(widget, context, m_edited);
    }
}

} // namespace brevadine::app
