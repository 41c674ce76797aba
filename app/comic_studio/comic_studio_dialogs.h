// app/comic_studio/comic_studio_dialogs.h: the comic studio's two questions: the removal alert
// before a spread or page goes, and the choice after a save was refused as changed elsewhere.
#pragma once

#include "app/comic_studio/comic_studio_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

// True for "Delete"; false for "Cancel", the close button, Escape or a click beside it.
QCoro::Task<bool> confirmComicRemoval(ProviderContainer &container, QPointer<QWidget> parent, QString title, QString message);

// "Reload latest" or "Keep my changes": whose version stands where both changed an item; none
// for "Cancel" or a dismissal.
QCoro::Task<std::optional<ComicConflictChoice>> askComicConflict(ProviderContainer &container, QPointer<QWidget> parent);

} // namespace brevadine::app
