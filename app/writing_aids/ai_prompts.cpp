// app/writing_aids/ai_prompts.cpp: the prompt builders. Their texts are what the local model
// reads; the golden files of the tests hold each one whole.
#include "app/writing_aids/ai_prompts.h"

#include "app/writing_aids/text_rules.h"
#include "common/english_text.h"
#include "protocol/records.h"

#include <algorithm>

namespace brevadine::app {

using protocol::WorldNode;
using protocol::WorldNodeType;

namespace {

// Counted in code points after white space is collapsed. Notes and joined fields are cut
// separately, so one entry can carry up to 400 of each.
constexpr qsizetype kNoteShown = 400;   // characters of a bible entry's notes or fields
constexpr size_t kBibleEntries = 12;

// The enumerator's numeric value is the index into the name table, so the table must list its
// names in enumerator order from zero; the index is not range-checked here. The length is passed
// along because a string_view need not end in a null.
QString enumName(WorldNodeType type)
{
    const std::string_view name = protocol::protocolEnumNames(type)[size_t(type)];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Sort key for buildBibleBlock: characters come first, then locations, then every other type
// together.
int bibleGroup(WorldNodeType type)
{
    return type == WorldNodeType::character ? 0 : type == WorldNodeType::location ? 1 : 2;
}

} // namespace

// Builds one sentence from optional phrases, then the fixed reply format. With "Character",
// "Female" and 5 it starts "Generate exactly 5 unique and evocative character names (female names)
// for". An empty genre is not handled specially, and count is written as given, even zero or
// negative.
QString AiPrompts::buildNamePrompt(const QString &nameType, const QString &genre, const QString &setting, const QString &gender,
                                   int count)
{
    // The phrase brings its own leading space, so leaving it out leaves no double space. "Any" is
    // matched case-sensitively.
    const QString genderPhrase = !gender.isEmpty() && gender != u"Any" ? QStringLiteral(" (") + gender.toLower() + QStringLiteral(" names)")
                                                                        : QString();
    const QString settingPhrase = setting.isEmpty() ? QString() : QStringLiteral(" in ") + common::withIndefiniteArticle(setting) + QStringLiteral(" setting");
    QString kind;
    // Exact, case-sensitive matches; an unknown type falls back to plain "names". Gender affects
    // the character branch alone.
    if (nameType == u"Character")
        kind = QStringLiteral("character names") + genderPhrase;
    else if (nameType == u"Place")
        kind = QStringLiteral("place/location names (cities, towns, regions, landmarks)");
    else if (nameType == u"Organization")
        kind = QStringLiteral("organization or faction names (guilds, orders, companies, groups)");
    else if (nameType == u"Title")
        kind = QStringLiteral("book titles or story titles");
    else
        kind = QStringLiteral("names");
    const QString number = QString::number(count);
    return QStringLiteral("Generate exactly ") + number + QStringLiteral(" unique and evocative ") + kind + QStringLiteral(" for ")
         + common::withIndefiniteArticle(genre) + QStringLiteral(" story") + settingPhrase
         + QStringLiteral(".\n\nReturn ONLY a JSON array of strings. Each entry should be a name followed by a short parenthetical "
                          "note (2-6 words) that hints at its character or feel. No numbering, no extra text, just the JSON "
                          "array.\n\nExample format:\n[\"Erevan Dusk (brooding elven wanderer)\", \"Mira Ashfen (warm but secretive "
                          "herbalist)\"]\n\nGenerate ")
         + number + QStringLiteral(" names now:");
}

// Puts canon, scene and tone before the instruction. Each optional part carries its own trailing
// line breaks, so an empty one vanishes without a gap. The selection is used by "expand",
// "describe" and "brainstorm"; "continue" and unknown modes ignore it.
QString AiPrompts::buildGeneratePrompt(const QString &mode, const QString &selectedText, const QString &sceneText,
                                       const QString &bibleBlock, const QString &tone)
{
    // A block from buildBibleBlock already ends in a line break, so this second one makes the
    // blank line after it.
    const QString biblePart = bibleBlock.isEmpty() ? QString() : bibleBlock + u'\n';
    const QString scenePart = isBlankText(sceneText) ? QString() : QStringLiteral("Scene so far:\n") + sceneText + QStringLiteral("\n\n");
    // A blank tone and exactly "Neutral" both mean that no tone line is written.
    const QString tonePart = isBlankText(tone) || tone == u"Neutral" ? QString() : QStringLiteral("Match this tone: ") + tone + QStringLiteral(".\n");
    const QString selected = trimmedText(selectedText);
    QString instruction;
    if (mode == u"continue")
        instruction = QStringLiteral("Continue the scene naturally from where it leaves off. Write 2–4 sentences of new prose that flow "
                                     "seamlessly from the existing text. Do not repeat the existing text.");
    else if (mode == u"expand")
        instruction = QStringLiteral("Expand and enrich the selected passage below with more sensory detail, interiority, and texture, "
                                     "while preserving its meaning and voice. Return only the rewritten, expanded passage.\n\n"
                                     "Selected passage:\n")
                    + selected;
    else if (mode == u"describe")
        instruction = QStringLiteral("Write a vivid, specific description for the following subject, grounded in the scene and story "
                                     "canon. Return only the description (2–4 sentences).\n\nSubject:\n")
                    + selected;
    else if (mode == u"brainstorm")
        instruction = QStringLiteral("Brainstorm a short, varied list of ideas for the following request. Return 5–8 concise bullet "
                                     "points, one idea per line starting with \"- \".\n\nRequest:\n")
                    + selected;
    else
        instruction = QStringLiteral("Continue the scene naturally.");
    return QStringLiteral("You are a skilled fiction-writing collaborator. Write in the author's voice.\n\n") + biblePart + scenePart
         + tonePart + instruction + QStringLiteral("\n\nOutput only the requested prose with no preamble, labels, or commentary.");
}

// Returns an empty string when there is nothing but folders, which the prompt builders test to
// drop the whole section. The entries are pointers into nodes, so sorting and cutting copy no
// records and leave the caller's order alone.
QString AiPrompts::buildBibleBlock(const std::vector<WorldNode> &nodes)
{
    std::vector<const WorldNode *> entries;
    for (const WorldNode &node : nodes)
        if (node.type != WorldNodeType::folder)
            entries.push_back(&node);
    if (entries.empty())
        return {};
    // Stable, so entries of the same group and name keep their input order and the same input
    // gives the same prompt. Upper case sorts before lower case: "Zed" comes before "adam".
    std::ranges::stable_sort(entries, [](const WorldNode *a, const WorldNode *b) {
        const int groupA = bibleGroup(a->type);
        const int groupB = bibleGroup(b->type);
        return groupA != groupB ? groupA < groupB : a->name < b->name;   // code unit by code unit
    });
    // Cutting after the sort drops the least favoured groups first: of 10 characters, 5 locations
    // and 3 others, the 10 characters and the first 2 locations by name remain.
    if (entries.size() > kBibleEntries)
        entries.resize(kBibleEntries);
    QStringList lines;
    for (const WorldNode *node : entries) {
        QString line = QStringLiteral("- ") + typeLabel(enumName(node->type)) + QStringLiteral(" — ") + node->name;
        // Notes holding only white space count as absent, so no dangling colon is written.
        if (node->notes && !trimmedText(*node->notes).isEmpty())
            line += QStringLiteral(": ") + truncate(*node->notes);
        if (node->extraFields) {
            QStringList fields;
            for (const auto &[name, value] : *node->extraFields)
                if (const QString kept = trimmedText(value); !kept.isEmpty())
                    fields << name + QStringLiteral(": ") + kept;
            // The limit applies to the joined list, not to each value, so a long early field can
            // push out later ones. The bracket is added after the cut and so is always closed. A
            // field Age of "30" gives " [Age: 30]".
            if (const QString joined = fields.join(QStringLiteral(", ")); !joined.isEmpty())
                line += QStringLiteral(" [") + truncate(joined) + u']';
        }
        lines << line;
    }
    return QStringLiteral("Story Bible (keep the writing consistent with these canon details):\n") + lines.join(u'\n') + u'\n';
}

// The persona name ties the prompt together: it labels past replies in the transcript and is named
// again in the closing request. A missing or empty character name selects the assistant, and the
// profile is then ignored.
QString AiPrompts::buildChatPrompt(const std::vector<protocol::AiChatMessage> &messages, const QString &bibleBlock,
                                   const std::optional<QString> &characterName, const std::optional<QString> &characterProfile,
                                   const QString &sceneText)
{
    const bool inCharacter = characterName && !characterName->isEmpty();
    const QString persona = inCharacter ? *characterName : QStringLiteral("Assistant");
    QString opening;
    if (!inCharacter) {
        opening = QStringLiteral("You are a sharp, encouraging writing collaborator helping the author develop their story. Be concrete "
                                 "and reference the story bible when relevant.");
    } else {
        opening = QStringLiteral("You are roleplaying as ") + persona
                + QStringLiteral(", a character in the author's story. Stay fully in character — speak in first person, reflect their "
                                 "voice, knowledge, and personality, and never break character or mention being an AI.");
        if (characterProfile && !characterProfile->isEmpty())
            opening += QStringLiteral("\n\nCharacter profile:\n") + *characterProfile;
    }
    QString transcript;
    // Any role other than "assistant" is labelled Author. Earlier replies take the current
    // persona's name, so with Mira the transcript reads "Author: Hello", then "Mira: Well met".
    for (const protocol::AiChatMessage &message : messages)
        transcript += (message.role == u"assistant" ? persona : QStringLiteral("Author")) + QStringLiteral(": ")
                    + trimmedText(message.content) + u'\n';
    // Drops the last message's line break, so the two breaks before "Reply as" leave exactly one
    // blank line.
    transcript = trimmedEnd(transcript);
    const QString scene = trimmedText(sceneText);
    // Each section starts with a line break and the text before it ends with one, which puts a
    // single blank line between sections whether or not the bible and scene are present.
    return opening + u'\n' + (bibleBlock.isEmpty() ? QString() : u'\n' + bibleBlock)
         + (scene.isEmpty() ? QString() : QStringLiteral("\nScene so far:\n") + scene + u'\n') + QStringLiteral("\nConversation so far:\n")
         + transcript + QStringLiteral("\n\nReply as ") + persona
         + QStringLiteral(" with a single message. Output only the reply text — no name prefix, no quotation marks around the whole "
                          "reply.");
}

// The excerpt goes last and unaltered: trimming it or collapsing its white space could make the
// quotes returned in "original" differ from the author's text and defeat find-and-replace.
QString AiPrompts::buildEditorPrompt(const QString &excerpt, const QStringList &focusAreas, const QString &genreContext,
                                     const QString &extraContext)
{
    const QString focus = focusAreas.isEmpty() ? QStringLiteral("all aspects of the writing") : focusAreas.join(QStringLiteral(", "));
    // The keys and the listed type and severity values are the format asked of the model, so code
    // that reads the reply has to agree with them.
    return QStringLiteral("You are an expert fiction editor. Analyze the excerpt below and return structured feedback as valid JSON.\n\n")
         + (extraContext.isEmpty() ? QString() : extraContext + u'\n')
         + (genreContext.isEmpty() ? QString() : QStringLiteral("Genre/style context: ") + genreContext + u'\n')
         + QStringLiteral("Focus areas: ") + focus
         + QStringLiteral("\n\nReturn ONLY this JSON shape — no markdown, no explanation, just the JSON:\n{\n"
                          "  \"summary\": \"2–3 sentence overall assessment of the writing\",\n"
                          "  \"suggestions\": [\n"
                          "    {\n"
                          "      \"type\": \"clarity|pacing|dialogue|style|grammar|show_vs_tell\",\n"
                          "      \"original\": \"exact verbatim text from the excerpt\",\n"
                          "      \"suggested\": \"improved version of that text\",\n"
                          "      \"explanation\": \"one-sentence reason for the change\",\n"
                          "      \"severity\": \"minor|moderate|significant\"\n"
                          "    }\n"
                          "  ]\n"
                          "}\n\n"
                          "Rules:\n"
                          "- \"original\" must be an exact quote from the text (used for find-and-replace)\n"
                          "- Provide 5–12 of the most impactful suggestions\n"
                          "- Do not invent text that is not in the excerpt\n"
                          "- Keep \"suggested\" close in length to \"original\" unless a structural change is warranted\n\n"
                          "Excerpt:\n")
         + excerpt;
}

// Turns a camel-case name into a label: "magicSystem" gets a space between "c" and "S", then a
// capital, giving "Magic System".
QString AiPrompts::typeLabel(const QString &enumName)
{
    QString spaced;
    spaced.reserve(enumName.size() + 4);
    for (qsizetype i = 0; i < enumName.size(); ++i) {
        // Compares neighbours in the input, not in the growing output. A run of capitals is not
        // split, so "NPCGroup" stays as it is.
        if (i > 0 && enumName[i - 1] >= u'a' && enumName[i - 1] <= u'z' && enumName[i] >= u'A' && enumName[i] <= u'Z')
            spaced += u' ';
        spaced += enumName[i];
    }
    // In ASCII a capital is 32 below its small letter; the range test keeps other characters
    // unchanged, and the emptiness test guards index 0.
    if (!spaced.isEmpty() && spaced[0] >= u'a' && spaced[0] <= u'z')
        spaced[0] = QChar(char16_t(spaced[0].unicode() - 32));
    return spaced;
}

// White space is collapsed first, so the limit counts only what will be shown and line breaks in
// notes cannot break the one-line entry. Counting code points keeps the cut from splitting a
// surrogate pair.
QString AiPrompts::truncate(const QString &text)
{
    const QString collapsed = collapsedWhiteSpace(text);
    if (codePointCount(collapsed) <= kNoteShown)
        return collapsed;
    // The ellipsis comes on top of the limit: 400 code points pass whole, while 401 become 400
    // plus the mark, or fewer when the cut falls just after a space.
    return trimmedEnd(leftCodePoints(collapsed, kNoteShown)) + QStringLiteral("…");
}

} // namespace brevadine::app
