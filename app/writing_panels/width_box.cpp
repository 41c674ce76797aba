// app/writing_panels/width_box.cpp
#include "app/writing_panels/width_box.h"

#include "app/writing_panels/toolbar_look.h"

#include <QEasingCurve>

namespace brevadine::app {

// Drives the opening and closing by fixing the widget's width at each animation step. Each resize
// that follows places the content again at the full open width, so the box's edge only clips it.
// setOpen() starts each run, also for setOpenWidth() on an open box.
WidthBox::WidthBox(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(0);
    m_animation.setDuration(kToolbarAnimationMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setFixedWidth(value.toInt()); });
}

void WidthBox::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    if (m_content) {   // later: the content may be what is telling the box to drop it
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        placeContent();
        m_content->show();
    }
}

void WidthBox::setOpenWidth(int width)
{
    m_openWidth = width;
    placeContent();
    if (m_open)
        setOpen(true);
}

void WidthBox::setOpen(bool open)
{
    const int target = open ? m_openWidth : 0;
    m_open = open;
    // A matching width alone does not end the work: closing right after opening began may find the
    // width still 0, and the running animation would carry on to the open width.
    if (target == width() && !isAnimating())
        return;
    m_animation.stop();
    if (!isVisible()) {   // nothing to watch yet: the first frame shows the right width
        setFixedWidth(target);
        return;
    }
    // Starting from the present width lets a reversal halfway turn back without a jump.
    m_animation.setStartValue(width());
    m_animation.setEndValue(target);
    m_animation.start();
}

void WidthBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void WidthBox::placeContent()
{
    if (m_content)
        m_content->setGeometry(0, 0, m_openWidth, height());
}

} // namespace brevadine::app
