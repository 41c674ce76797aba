// app/components/see_through_list.cpp
#include "app/components/see_through_list.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QString>
#include <QWidget>

namespace brevadine::app {

// Wraps the row layout in a new widget and hands it to the scroll area, which owns it from then on
// and deletes any content widget it held before.
void makeSeeThroughList(QScrollArea *scroll, QBoxLayout *rows, const QString &listName)
{
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(scroll);
    list->setObjectName(listName);
    // The layout goes in before setWidget, which otherwise may leave the list unseen.
    list->setLayout(rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);   // setWidget turned it on
}

} // namespace brevadine::app
