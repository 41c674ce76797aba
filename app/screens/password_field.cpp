// app/screens/password_field.cpp
#include "app/screens/password_field.h"

#include "app/screens/password_rules.h"

#include <QLineEdit>

#include <algorithm>

namespace brevadine::app {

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

} // namespace brevadine::app
