// app/screens/password_field.cpp
#include "app/screens/password_field.h"

#include "common/icons/icon.h"

#include <QAction>
#include <QLineEdit>

namespace brevadine::app {
namespace {

// An eye, struck through while the text is hidden.
QIcon eyeIcon(bool struck)
{
    return common::Icon(struck ? "visibility_off" : "visibility", QColor(0xC4, 0xC5, 0xDA), 20);
}

} // namespace

// The action starts unchecked with the struck eye, and the echo mode is not set here, so the field
// has to be in Password mode already for icon and text to agree.
QAction *addRevealButton(QLineEdit *edit)
{
    QAction *reveal = edit->addAction(eyeIcon(true), QLineEdit::TrailingPosition);
    reveal->setObjectName(QStringLiteral("revealPassword"));
    reveal->setCheckable(true);
    reveal->setToolTip(QObject::tr("Show password"));
    // toggled comes from a click and from setChecked alike, so echo mode, icon and tooltip change
    // together.
    QObject::connect(reveal, &QAction::toggled, edit, [edit, reveal](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        reveal->setIcon(eyeIcon(!shown));
        reveal->setToolTip(shown ? QObject::tr("Hide password") : QObject::tr("Show password"));
    });
    return reveal;
}

} // namespace brevadine::app
