// app/screens/password_field.h: what every password field of the sign-in screens shares.
#pragma once

class QLineEdit;

namespace brevadine::app {

// Drops, as they are typed or pasted, the characters the password rules don't allow, keeping
// the caret where the author was typing.
void keepToPasswordCharacters(QLineEdit *edit);

} // namespace brevadine::app
