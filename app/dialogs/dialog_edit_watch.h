// app/dialogs/dialog_edit_watch.h: whether the author has typed into, or changed, any field of a
// dialog since it opened. The frame asks before a click beside the card may close the dialog.
#pragma once

#include <memory>

class QObject;
class QWidget;

namespace brevadine::app {

class DialogEditWatch
{
public:
    // Follows the fields under `root` not followed yet: what changes them from now on counts.
    // `context` ends the connections; the fields' own values as they are now are the untouched ones.
    void follow(QWidget *root, QObject *context);
    [[nodiscard]] bool edited() const { return *m_edited; }
    // For a field the watch does not know: its dialog says the author changed it.
    void markEdited() { *m_edited = true; }

private:
    // Shared with the editors' listeners, which may outlive the dialog by a moment in its teardown.
    std::shared_ptr<bool> m_edited = std::make_shared<bool>(false);
};

} // namespace brevadine::app
