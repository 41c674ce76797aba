// tests/export/screenplay/script_validation_test.cpp: each finding of the script checks with
// its message, the speaker state that decides the speech check, and the order of findings.
#include "export/screenplay/script_validation.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::screenplay {
namespace {

using Type = ScriptElementType;

// Each case lists blocks as type and text and the findings expected for them, and one
// parameterised test builds the document, validates it and compares the two lists. Findings are
// flattened to strings, so that code, block, message and order are checked in a single comparison
// and a failure prints readable text. An empty list of findings means that the script must pass
// without any.
struct CheckCase
{
    const char *name;
    ScriptFormatProfile profile;
    QList<std::pair<Type, QString>> blocks;
    QStringList findings;   // "code@index: message"
};

class ScriptChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ScriptChecks, FindWhatIsWrongAndNothingElse)
{
    ScriptDocument document{GetParam().profile, {}};
    // A block's id is the number of blocks before it, read before the block is added. The first is
    // "0", so the part after "@" in a finding is the block's position.
    for (const auto &[type, text] : GetParam().blocks)
        document.blocks.push_back(ScriptBlock{QString::number(document.blocks.size()), type, text, {}});
    QStringList found;
    for (const ScriptValidationIssue &issue : validateScriptDocument(document))
        found << issue.code + u'@' + issue.blockId + QStringLiteral(": ") + issue.message;
    // The whole lists are compared, so an extra finding or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(found, GetParam().findings);
}

const auto screen = ScriptFormatProfile::screen;
const auto stage = ScriptFormatProfile::stage;

// Pairs of cases mark the limits. In "clean", the dialogue after an action still belongs to ANNA,
// while a new scene heading ends her turn and leaves "Hello?" without a speaker. An action of
// blanks alone before the heading is no finding. When one block has two findings, the mapping
// comes before the missing heading.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptChecks, ::testing::Values(
    CheckCase{"empty", screen, {}, {}},
    CheckCase{"clean", screen,
              {{Type::sceneHeading, "INT. A"}, {Type::character, "ANNA"}, {Type::parenthetical, "(low)"}, {Type::dialogue, "Hi."},
               {Type::action, "She sits."}, {Type::dialogue, "Still hers."}, {Type::transition, "CUT"}}, {}},
    CheckCase{"action_first", screen, {{Type::action, "Rain falls."}, {Type::sceneHeading, "EXT. ROAD"}},
              {"missing_scene_heading@0: Action \"...\" appears before the first scene heading."}},
    CheckCase{"blank_action_first", screen, {{Type::action, "  \t"}, {Type::sceneHeading, "EXT. ROAD"}}, {}},
    CheckCase{"a_heading_ends_the_speaker", screen,
              {{Type::sceneHeading, "INT. A"}, {Type::character, "ANNA"}, {Type::sceneHeading, "INT. B"}, {Type::dialogue, "Hello?"}},
              {"dialogue_without_character@3: Dialogue \"Hello?\" has no preceding character cue."}},
    CheckCase{"parenthetical_first", screen, {{Type::sceneHeading, "INT. A"}, {Type::parenthetical, "(beat)"}},
              {"dialogue_without_character@1: Parenthetical \"(beat)\" has no preceding character cue."}},
    CheckCase{"shot_in_a_stage_play", stage, {{Type::scene, "SCENE 1"}, {Type::shot, "CLOSE ON"}},
              {"no_fdx_mapping@1: Shot is not part of the stage profile and has no direct FDX mapping."}},
    CheckCase{"song_in_a_screenplay", screen, {{Type::sceneHeading, "INT. A"}, {Type::songLyric, "La la"}},
              {"no_fdx_mapping@1: Song/lyric is not part of the screen profile and has no direct FDX mapping."}},
    CheckCase{"two_findings_of_one_block", stage, {{Type::action, "Before anything."}, {Type::act, "ACT I"}},
              {"no_fdx_mapping@0: Action is not part of the stage profile and has no direct FDX mapping.",
               "missing_scene_heading@0: Action \"...\" appears before the first scene heading."}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::screenplay
