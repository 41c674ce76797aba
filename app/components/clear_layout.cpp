// app/components/clear_layout.cpp
#include "app/components/clear_layout.h"

#include <QLayout>
#include <QWidget>

namespace brevadine::app {

// Drains the layout from the front until takeAt returns null; a nested layout is emptied first,
// then deleted as its own item, while widgets outlive their items.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace brevadine::app
