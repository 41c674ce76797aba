// app/components/window_drag_areas.cpp
#include "app/components/window_drag_areas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace brevadine::app {
namespace {

// Stores the marks as dynamic properties on the widgets themselves, so there is no list to keep up
// when a widget is destroyed. The marking functions write them and insideWindowDragArea() reads
// them on its way up through the parents.
const char *const kDragAreaProperty = "brevadineDragArea";
const char *const kControlProperty = "brevadineControl";

} // namespace

void markWindowDragArea(QWidget *area)
{
    area->setProperty(kDragAreaProperty, true);
}

void markWindowControl(QWidget *control)
{
    control->setProperty(kControlProperty, true);
}

bool insideWindowDragArea(QWidget *widget)
{
    // The nearest answer wins: a label inside a button stops at the button with false, while a
    // plain label in a marked bar reaches the bar with true. Null gives false.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
            || w->property(kControlProperty).toBool())
            return false;   // the controls in a bar keep their own clicks
        if (w->property(kDragAreaProperty).toBool())
            return true;
        // Tested after the marks, so a window that is itself marked still counts.
        if (w->isWindow())
            return false;
    }
    return false;
}

} // namespace brevadine::app
