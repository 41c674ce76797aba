// app/shell/activity_detector.cpp
#include "app/shell/activity_detector.h"

#include "app/state/presence.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace brevadine::app {

ActivityDetector::ActivityDetector(ProviderContainer &container, QObject *parent) : QObject(parent), m_container(container)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ActivityDetector::~ActivityDetector()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ActivityDetector::isActivity(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:   // a held key repeats as presses
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;   // a drag, not a hover
    default:
        return false;
    }
}

bool ActivityDetector::eventFilter(QObject *watched, QEvent *event)
{
    // An event that propagates reaches the filter more than once; presence takes repeats cheaply.
    if (isActivity(event) && m_container.holds(presenceProvider))   // before sign-in nothing listens
        presenceProvider.notifier(m_container).reportActivity();
    return QObject::eventFilter(watched, event);
}

} // namespace brevadine::app
