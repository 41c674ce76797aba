// export/screenplay/script_validation.h: structural findings in a script: speech without a
// speaker, elements the profile has no FDX paragraph type for, action before the first scene.
// Advisory: the editor lists them and the export preflight counts them; nothing is blocked.
#pragma once

#include "export/screenplay/script_model.h"

#include <QList>
#include <QString>

namespace brevadine::screenplay {

struct ScriptValidationIssue
{
    QString code;   // "dialogue_without_character", "no_fdx_mapping", "missing_scene_heading"
    QString message;
    QString blockId;

    friend bool operator==(const ScriptValidationIssue &, const ScriptValidationIssue &) = default;
};
[[nodiscard]] QString textForm(const ScriptValidationIssue &issue);

// In block order; a block's findings in the order speech, profile, scene.
[[nodiscard]] QList<ScriptValidationIssue> validateScriptDocument(const ScriptDocument &document);

} // namespace brevadine::screenplay
