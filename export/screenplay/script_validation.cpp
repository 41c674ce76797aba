// export/screenplay/script_validation.cpp
#include "export/screenplay/script_validation.h"

#include "export/screenplay/script_profile_rules.h"

namespace brevadine::screenplay {

namespace {

using Type = ScriptElementType;

// The checks' own labels: "Song/lyric" differs from the editor's.
QString elementName(Type type)
{
    // A song lyric is the one type given a label here; the others pass through to
    // elementTypeLabel.
    return type == Type::songLyric ? QStringLiteral("Song/lyric") : elementTypeLabel(type);
}

} // namespace

QString textForm(const ScriptValidationIssue &issue)
{
    return QStringLiteral("ScriptValidationIssue(%1: %2)").arg(issue.code, issue.message);
}

// One pass over the blocks carries two flags from block to block, so each finding depends on what
// came earlier in the list. The three tests are independent and one block can fail several: a
// non-blank action ahead of the first scene start, in a profile that doesn't offer actions, yields
// no_fdx_mapping and then missing_scene_heading.
QList<ScriptValidationIssue> validateScriptDocument(const ScriptDocument &document)
{
    const ScriptProfileRules &rules = ScriptProfileRules::forProfile(document.profile);
    QList<ScriptValidationIssue> issues;
    bool speakerInForce = false;
    bool sceneSeen = false;
    for (const ScriptBlock &block : document.blocks) {
        switch (block.type) {
        case Type::sceneHeading:
        case Type::act:
        case Type::scene:
            speakerInForce = false;
            break;
        case Type::character:
            speakerInForce = true;
            break;
        case Type::dialogue:
        case Type::parenthetical:
            // Speech leaves the flag as it was, so one cue covers a whole run of dialogue and
            // parentheticals. An action in between doesn't end it either; a scene heading, act or
            // scene does.
            if (!speakerInForce)
                issues.push_back({QStringLiteral("dialogue_without_character"),
                                  elementName(block.type) + QStringLiteral(" \"") + block.text
                                      + QStringLiteral("\" has no preceding character cue."),
                                  block.id});
            break;
        default:
            break;
        }
        if (!rules.offers(block.type))
            issues.push_back({QStringLiteral("no_fdx_mapping"),
                              elementName(block.type) + QStringLiteral(" is not part of the ") + profileName(document.profile)
                                  + QStringLiteral(" profile and has no direct FDX mapping."),
                              block.id});
        // Set before the action test and not cleared again, so just the actions ahead of the first
        // scene start are reported, one finding for each.
        if (isSceneStart(block.type))
            sceneSeen = true;
        if (!sceneSeen && block.type == Type::action && !block.text.trimmed().isEmpty())
            issues.push_back({QStringLiteral("missing_scene_heading"),
                              QStringLiteral("Action \"...\" appears before the first scene heading."), block.id});
    }
    return issues;
}

} // namespace brevadine::screenplay
