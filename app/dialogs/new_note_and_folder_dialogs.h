// app/dialogs/new_note_and_folder_dialogs.h: the one-name dialogs of the planning items. A new
// note is created here (online, or offline under a temporary id) and handed back; a new folder
// only has its name handed back, for the opener to create in the category it chose.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

namespace brevadine::app {

struct NewNoteDialog
{
    // The created note, none when closed without creating.
    static QCoro::Task<std::optional<protocol::Note>> show(ProviderContainer &container, QWidget *parent, protocol::Uuid projectId);
};

struct NewPlanningFolderDialog
{
    // The trimmed name, none when closed without Create.
    static QCoro::Task<std::optional<QString>> show(ProviderContainer &container, QWidget *parent);
};

} // namespace brevadine::app
