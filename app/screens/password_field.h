// app/screens/password_field.h: what every password field of the sign-in screens shares.
#pragma once

class QAction;
class QLineEdit;

namespace brevadine::app {

// A button at the end of the field that shows what is typed, and hides it again. The action is
// checked while the text shows; it is named "revealPassword".
QAction *addRevealButton(QLineEdit *edit);

} // namespace brevadine::app
