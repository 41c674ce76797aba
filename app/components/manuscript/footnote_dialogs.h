// app/components/manuscript/footnote_dialogs.h: the two footnote dialogs of the manuscript: the
// one that asks for a note's text, and the one that shows a note when its passage is clicked.
#pragma once

#include "app/providers/providers.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace brevadine::app {

// "Footnote", prefilled and focused: the text as typed (untrimmed) on "Save", none on "Cancel" or
// any other way of closing.
QCoro::Task<std::optional<QString>> promptFootnoteText(ProviderContainer &container, QWidget *parent, QString initial);
// "Footnote" holding the note, with "Close".
QCoro::Task<> showFootnote(ProviderContainer &container, QWidget *parent, QString text);

} // namespace brevadine::app
