// app/cover_composer/cover_rail_fields.h: the pieces the composer's side rail builds its sections
// from: a heading, a labelled one-line field with the message its check gives at Apply, and a
// labelled chooser. Keys are object names, which automation and tests find.
#pragma once

#include "app/dialogs/dialog_fields.h"

#include <functional>

class QLabel;

namespace brevadine::app {

class BrevadineDialog;

// A small capitals heading ("INSPECTOR", "PAPER & GUIDES").
[[nodiscard]] QLabel *coverRailHeading(const QString &text, QWidget *parent = nullptr);

struct CoverRailFieldSpec
{
    QString label;
    QString key;                                    // the line edit's object name; may be empty
    QString start;                                  // the starting text
    DialogTextField::Check check;                   // the message at Apply
    std::function<void(const QString &)> changed;   // every edit by the author
    std::function<void()> completed;                // Enter
};

[[nodiscard]] DialogTextField *coverRailField(const BrevadineDialog &dialog, const CoverRailFieldSpec &spec,
                                              QWidget *parent = nullptr);

// A labelled drop-down; the box carries the key.
[[nodiscard]] DialogChoiceField *coverRailChooser(const BrevadineDialog &dialog, const QString &label, const QString &key,
                                                  QWidget *parent = nullptr);

// Takes a part that is being rebuilt off the rail at once and deletes it later: the control whose
// signal led here may be inside it.
void retireCoverRailPart(QWidget *part);

// Two widgets side by side, equally wide.
[[nodiscard]] QWidget *coverRailRow(const QList<QWidget *> &widgets, QWidget *parent = nullptr);

} // namespace brevadine::app
