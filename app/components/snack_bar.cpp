// app/components/snack_bar.cpp
#include "app/components/snack_bar.h"

#include <QEvent>

namespace brevadine::app {

// Keeps one message label as a direct child of each window that has shown one, and reuses it: a
// new message replaces the text and colour, places the label again and restarts its timer. The
// timer only hides the label; the window deletes it.
SnackBar::SnackBar(QWidget *window) : QLabel(window)
{
    setObjectName(QStringLiteral("snackBar"));
    setWordWrap(true);
    setMargin(14);
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
}

SnackBar *SnackBar::current(QWidget *anyWidget)
{
    auto *snack = anyWidget->window()->findChild<SnackBar *>(QString(), Qt::FindDirectChildrenOnly);
    return snack && snack->isVisible() ? snack : nullptr;
}

SnackBar *SnackBar::show(QWidget *anyWidget, const QString &text, QRgb background, std::chrono::milliseconds duration)
{
    QWidget *window = anyWidget->window();
    auto *snack = window->findChild<SnackBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!snack)
        snack = new SnackBar(window);
    snack->setText(text);
    snack->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 6px; }")
                             .arg(QColor::fromRgba(background).name(QColor::HexArgb)));
    snack->place();
    snack->QWidget::show();
    snack->raise();
    // Starting a running timer begins it anew, so a replacing message gets its full time.
    snack->m_hide.start(duration);
    return snack;
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void SnackBar::place()
{
    const QWidget *window = parentWidget();
    // A window 500 wide gives 468, with 16 free on each side; from 672 on the width stays 640.
    const int width = std::min(window->width() - 32, 640);
    setFixedWidth(width);
    // The height of wrapped text depends on the width fixed above, and the move below needs that
    // height.
    adjustSize();
    move((window->width() - width) / 2, window->height() - height() - 16);
}

} // namespace brevadine::app
