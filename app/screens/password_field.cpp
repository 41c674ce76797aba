// app/screens/password_field.cpp
#include "app/screens/password_field.h"

#include "app/screens/password_rules.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brevadine::app {
namespace {

// An eye, struck through while the text is hidden; drawn, since no icon theme can be relied on.
QIcon eyeIcon(bool struck)
{
    QPixmap pixmap(40, 40);   // drawn at twice the shown size, for sharp edges on dense screens
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xC4, 0xC5, 0xDA), 2.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath lid;
    lid.moveTo(6, 20);
    lid.quadTo(20, 6, 34, 20);
    lid.quadTo(20, 34, 6, 20);
    painter.drawPath(lid);
    painter.drawEllipse(QPointF(20, 20), 4.5, 4.5);
    if (struck)
        painter.drawLine(QPointF(9, 31), QPointF(31, 9));
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

} // namespace

void keepToPasswordCharacters(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &typed) {
        const QString kept = passwordInput(typed);
        if (kept != typed) {
            const int cursor = edit->cursorPosition() - int(typed.size() - kept.size());
            edit->setText(kept);
            edit->setCursorPosition(std::max(0, cursor));
        }
    });
}

QAction *addRevealButton(QLineEdit *edit)
{
    QAction *reveal = edit->addAction(eyeIcon(true), QLineEdit::TrailingPosition);
    reveal->setObjectName(QStringLiteral("revealPassword"));
    reveal->setCheckable(true);
    reveal->setToolTip(QObject::tr("Show password"));
    QObject::connect(reveal, &QAction::toggled, edit, [edit, reveal](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        reveal->setIcon(eyeIcon(!shown));
        reveal->setToolTip(shown ? QObject::tr("Hide password") : QObject::tr("Show password"));
    });
    return reveal;
}

} // namespace brevadine::app
