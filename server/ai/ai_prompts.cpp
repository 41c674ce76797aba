// server/ai/ai_prompts.cpp
#include "server/ai/ai_prompts.h"

#include "common/english_text.h"
#include "common/json_text.h"
#include "server/manuscript/manuscript_tree.h"

#include <QRegularExpression>

#include <algorithm>

namespace brevadine::server {

using namespace protocol;

namespace {

// Limits what the story bible adds to a prompt: notes and fields are each cut at 400 characters,
// and at most 12 entries are listed.
constexpr qsizetype kNoteLength = 400;
constexpr size_t kBibleEntries = 12;

// Collapses line breaks and runs of spaces first, so that an entry stays on one line and the limit
// counts visible text. A text of 900 characters becomes at most 400 and an ellipsis; the trim
// removes a space left at the cut.
QString shortened(const QString &text)
{
    QString plain = text.simplified();
    if (plain.size() > kNoteLength)
        plain = plain.left(kNoteLength).trimmed() + u'…';
    return plain;
}

// Turns a protocol name into words for the prompt: a name such as "plotThread" would become "Plot
// Thread". The name is looked up by the enum's number, so the table must follow the enum's order.
QString typeLabel(WorldNodeType type)
{
    static const QRegularExpression wordStart(QStringLiteral("([a-z])([A-Z])"));
    const std::string_view name = protocolEnumNames(type)[size_t(type)];
    QString label = QString::fromLatin1(name.data(), qsizetype(name.size())).replace(wordStart, QStringLiteral("\\1 \\2"));
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

// Characters come first, then places, then the rest, which share one rank. The order matters
// because storyBibleOf drops what comes after the twelfth entry.
int typeRank(WorldNodeType type)
{
    return type == WorldNodeType::character ? 0 : type == WorldNodeType::location ? 1 : 2;
}

// Joins the fields on one line for the story bible, as "name: value, name: value". Blank values
// are left out, so the result is empty when nothing was filled in.
QString filledFields(const WorldNode &node)
{
    QStringList fields;
    if (node.extraFields)
        for (const auto &[name, value] : *node.extraFields)
            if (!value.trimmed().isEmpty())
                fields.append(name + QStringLiteral(": ") + value.trimmed());
    return fields.join(QStringLiteral(", "));
}

// Gives a labelled line with its line break, or nothing at all for a blank value, so callers can
// join several without leaving bare labels.
QString optionalLine(const QString &label, const QString &value)
{
    return value.trimmed().isEmpty() ? QString() : label + value.trimmed() + u'\n';
}

} // namespace

// Builds the canon block from the nodes given, or an empty text when there are none besides
// folders, so that no heading stands alone. Each entry reads "- Type — name: notes [fields]", and
// notes and fields appear only when there are any.
QString storyBibleOf(const std::vector<WorldNode> &nodes)
{
    std::vector<WorldNode> kept;
    std::ranges::copy_if(nodes, std::back_inserter(kept), [](const WorldNode &node) { return node.type != WorldNodeType::folder; });
    if (kept.empty())
        return {};
    // Sorts by rank, then by name. QString compares character codes, so "Zed" comes before "anna".
    // The stable sort keeps nodes of equal rank and name in the order they came in.
    std::ranges::stable_sort(kept, [](const WorldNode &a, const WorldNode &b) {
        return std::pair(typeRank(a.type), a.name) < std::pair(typeRank(b.type), b.name);
    });
    // Must follow the sort: of 10 characters, 5 places and 3 others, the 10 characters and the
    // first 2 places by name stay.
    if (kept.size() > kBibleEntries)
        kept.resize(kBibleEntries);
    QString block = QStringLiteral("Story bible (keep the writing consistent with these canon details):\n");
    for (const WorldNode &node : kept) {
        QString line = QStringLiteral("- ") + typeLabel(node.type) + QStringLiteral(" — ") + node.name;
        if (const QString notes = plainTextOf(node.notes.value_or(QString())).trimmed(); !notes.isEmpty())
            line += QStringLiteral(": ") + shortened(notes);
        if (const QString fields = filledFields(node); !fields.isEmpty())
            line += QStringLiteral(" [") + shortened(fields) + u']';
        block += line + u'\n';
    }
    return block;
}

// The heading is added only when a synopsis or notes exist, so the result is either empty or a
// block that ends in a line break.
QString sceneNotesOf(const Scene &scene)
{
    const QString notes = optionalLine(QStringLiteral("Synopsis: "), scene.summary.value_or(QString()))
                          + optionalLine(QStringLiteral("Notes: "), plainTextOf(scene.notes.value_or(QString())));
    return notes.isEmpty() ? QString() : QStringLiteral("Scene notes:\n") + notes;
}

// Gives the whole profile for roleplay: unlike the story bible it shortens nothing and puts each
// filled field on its own line.
QString personaOf(const WorldNode &node)
{
    QString profile = QStringLiteral("Name: ") + node.name;
    if (const QString notes = plainTextOf(node.notes.value_or(QString())).trimmed(); !notes.isEmpty())
        profile += u'\n' + notes;
    if (node.extraFields)
        for (const auto &[name, value] : *node.extraFields)
            if (!value.trimmed().isEmpty())
                profile += u'\n' + name + QStringLiteral(": ") + value.trimmed();
    return profile;
}

// Joins the parts in a fixed order: role, story notes, scene, tone, instruction, and last the
// demand for bare prose. Parts without content vanish together with their headings. The texts are
// concatenated and not passed through arg, so a "%1" in the author's text stays as written.
QString generatePrompt(const QString &mode, const QString &selectedText, const QString &sceneText, const QString &tone,
                       const QString &storyNotes)
{
    const QString selected = selectedText.trimmed();
    QString instruction;
    // Modes are compared exactly. An unknown one, such as "Continue" with a capital, gets the
    // plain last instruction, which leaves the selected text out. In "continue" mode the selected
    // text is optional and is added as the author's request.
    if (mode == u"continue")
        instruction = QStringLiteral("Continue the scene naturally from where it leaves off. Write 2–4 sentences of new prose "
                                     "that flow seamlessly from the existing text. Do not repeat the existing text.")
                      + (selected.isEmpty() ? QString() : QStringLiteral("\n\nThe author asks for:\n") + selected);
    else if (mode == u"expand")
        instruction = QStringLiteral("Expand and enrich the selected passage below with more sensory detail, interiority, "
                                     "and texture, while preserving its meaning and voice. Return only the rewritten, "
                                     "expanded passage.\n\nSelected passage:\n")
                      + selected;
    else if (mode == u"describe")
        instruction = QStringLiteral("Write a vivid, specific description for the following subject, grounded in the scene "
                                     "and story canon. Return only the description (2–4 sentences).\n\nSubject:\n")
                      + selected;
    else if (mode == u"brainstorm")
        instruction = QStringLiteral("Brainstorm a short, varied list of ideas for the following request. Return 5–8 concise "
                                     "bullet points, one idea per line starting with \"- \".\n\nRequest:\n")
                      + selected;
    else
        instruction = QStringLiteral("Continue the scene naturally.");
    // Trimmed only to test for blank text: the scene itself goes in as given, so a continuation
    // sees exactly how it ends.
    const QString scene = sceneText.trimmed().isEmpty() ? QString() : QStringLiteral("Scene so far:\n") + sceneText + QStringLiteral("\n\n");
    // "Neutral" stands for no wish about tone, so it adds no line, just like a blank tone.
    const QString toneLine = tone.trimmed().isEmpty() || tone == u"Neutral" ? QString()
                                                                            : QStringLiteral("Match this tone: ") + tone.trimmed() + QStringLiteral(".\n");
    // The added line break leaves a blank line after the notes when they already end in one, as
    // the block from storyBibleOf does.
    return QStringLiteral("You are a skilled fiction-writing collaborator. Write in the author's voice.\n\n")
           + (storyNotes.isEmpty() ? QString() : storyNotes + u'\n') + scene + toneLine + instruction
           + QStringLiteral("\n\nOutput only the requested prose with no preamble, labels, or commentary.");
}

// With a persona the model plays that character, otherwise it is a writing helper. The history is
// written out as one labelled transcript inside the prompt, and the prompt ends by asking for the
// next message of the same speaker.
QString chatPrompt(const std::vector<AiChatMessage> &history, const QString &storyNotes, const QString &sceneText,
                   const std::optional<WorldNode> &persona)
{
    // The same name labels the model's earlier messages and closes the prompt. With a persona
    // called Mira, the transcript has "Mira: …" and the end reads "Reply as Mira".
    const QString name = persona ? persona->name : QStringLiteral("Assistant");
    QString opening;
    if (!persona)
        opening = QStringLiteral("You are a sharp, encouraging writing collaborator helping the author develop their story. "
                                 "Be concrete and reference the story bible when relevant.");
    else
        opening = QStringLiteral("You are roleplaying as ") + name
                  + QStringLiteral(", a character in the author's story. Stay fully in character — speak in first person, "
                                   "reflect their voice, knowledge, and personality, and never break character or mention "
                                   "being an AI.\n\nCharacter profile:\n")
                  + personaOf(*persona);
    QString transcript;
    // Any role other than "assistant" is labelled as the author. Messages go in the order given,
    // so the caller must pass the oldest first.
    for (const AiChatMessage &message : history)
        transcript += (message.role == u"assistant" ? name : QStringLiteral("Author")) + QStringLiteral(": ")
                      + message.content.trimmed() + u'\n';
    // Starts with a line break of its own, so the spacing stays right whether or not there are
    // story notes before it.
    const QString scene = sceneText.trimmed().isEmpty() ? QString() : QStringLiteral("\nScene so far:\n") + sceneText.trimmed() + u'\n';
    return opening + u'\n' + (storyNotes.isEmpty() ? QString() : u'\n' + storyNotes) + scene
           + QStringLiteral("\nConversation so far:\n") + transcript.trimmed() + QStringLiteral("\n\nReply as ") + name
           + QStringLiteral(" with a single message. Output only the reply text — no name prefix, no quotation marks "
                            "around the whole reply.");
}

// Asks for feedback in a fixed JSON shape. The key names and the listed values of "type" and
// "severity" are what a reader of the reply can expect, so a change here must be matched there.
QString editorPrompt(const QString &text, const QStringList &focusAreas, const QString &genreContext)
{
    // An empty list means the whole text is to be judged; otherwise the areas are listed as given,
    // for example "pacing, dialogue".
    const QString focus = focusAreas.isEmpty() ? QStringLiteral("all aspects of the writing") : focusAreas.join(QStringLiteral(", "));
    // The excerpt goes last and unchanged. The model is told to quote it exactly, so altering the
    // text here would give quotes that are not found in the author's own text.
    return QStringLiteral("You are an expert fiction editor. Analyze the excerpt below and return structured feedback as valid JSON.\n\n")
           + optionalLine(QStringLiteral("Genre/style context: "), genreContext) + QStringLiteral("Focus areas: ") + focus
           + QStringLiteral(
               "\n\nReturn ONLY this JSON shape — no markdown, no explanation, just the JSON:\n{\n"
               "  \"summary\": \"2–3 sentence overall assessment of the writing\",\n"
               "  \"suggestions\": [\n    {\n"
               "      \"type\": \"clarity|pacing|dialogue|style|grammar|show_vs_tell\",\n"
               "      \"original\": \"exact verbatim text from the excerpt\",\n"
               "      \"suggested\": \"improved version of that text\",\n"
               "      \"explanation\": \"one-sentence reason for the change\",\n"
               "      \"severity\": \"minor|moderate|significant\"\n    }\n  ]\n}\n\n"
               "Rules:\n- \"original\" must be an exact quote from the text (used for find-and-replace)\n"
               "- Provide 5–12 of the most impactful suggestions\n- Do not invent text that is not in the excerpt\n"
               "- Keep \"suggested\" close in length to \"original\" unless a structural change is warranted\n\nExcerpt:\n")
           + text;
}

// Measures and cuts nothing itself: book.cut tells whether the text was shortened, and it must
// agree with book.text. The model is told about a cut so that it does not judge the beginning as
// if it were the whole book.
QString analysisPrompt(const BookText &book)
{
    // The arg call applies to the one literal before it, so a "%1" in the title or the manuscript
    // is not replaced.
    return QStringLiteral("You are an experienced developmental editor. Read the manuscript of the book \"") + book.title
           + QStringLiteral("\" below and assess it as a whole.\n")
           + optionalLine(QStringLiteral("Genre: "), book.genre)
           + QStringLiteral("The manuscript is given in at most %1 characters").arg(kAnalysisBudget)
           + (book.cut ? QStringLiteral("; it is longer, so only its beginning is given: judge what is there.\n")
                       : QStringLiteral("; this is the whole text.\n"))
           + QStringLiteral(
               "\nReturn ONLY this JSON shape — no markdown, no explanation, just the JSON:\n{\n"
               "  \"summary\": \"a paragraph on what the book is and how well it works\",\n"
               "  \"strengths\": [\"one strength per entry\"],\n"
               "  \"concerns\": [\"one concern per entry\"],\n"
               "  \"sections\": [{\"title\": \"a chapter or part\", \"assessment\": \"what works and what does not\"}],\n"
               "  \"nextSteps\": [\"one concrete revision step per entry\"]\n}\n\nManuscript:\n")
           + book.text;
}

// Builds one sentence from the kind of name, the genre and the setting, then fixes the reply's
// form to a JSON array of strings, which is what namesIn reads.
QString namePrompt(const QString &nameType, const QString &genre, const QString &setting, const QString &gender, qint64 count)
{
    // "Female" gives " (female names)", while an empty gender or "Any" gives nothing. The phrase
    // is used for the "Character" kind alone.
    const QString genderPhrase = gender.isEmpty() || gender == u"Any" ? QString() : QStringLiteral(" (") + gender.toLower() + QStringLiteral(" names)");
    QString kind;
    // The four known kinds are matched exactly. Another one is used as typed, in lower case:
    // "Ship" gives "ship names", and "character" gives "character names" without the gender
    // phrase. A blank kind asks for plain "names".
    if (nameType == u"Character")
        kind = QStringLiteral("character names") + genderPhrase;
    else if (nameType == u"Place")
        kind = QStringLiteral("place/location names (cities, towns, regions, landmarks)");
    else if (nameType == u"Organization")
        kind = QStringLiteral("organization or faction names (guilds, orders, companies, groups)");
    else if (nameType == u"Title")
        kind = QStringLiteral("book titles or story titles");
    else
        kind = nameType.trimmed().isEmpty() ? QStringLiteral("names") : nameType.trimmed().toLower() + QStringLiteral(" names");
    // A blank setting leaves the whole phrase out, so the sentence still ends properly after
    // "story".
    const QString settingPhrase = setting.trimmed().isEmpty()
                                      ? QString()
                                      : QStringLiteral(" in ") + common::withIndefiniteArticle(setting.trimmed()) + QStringLiteral(" setting");
    // Each arg call fills its own literal before the parts are joined, so the count appears at the
    // start and the end, and a "%1" typed by the author is left alone.
    return QStringLiteral("Generate exactly %1 unique and evocative ").arg(count) + kind + QStringLiteral(" for ")
           + common::withIndefiniteArticle(genre) + QStringLiteral(" story") + settingPhrase
           + QStringLiteral(".\n\nReturn ONLY a JSON array of strings. Each entry should be a name followed by a short "
                            "parenthetical note (2-6 words) that hints at its character or feel. No numbering, no extra "
                            "text, just the JSON array.\n\nExample format:\n[\"Erevan Dusk (brooding elven wanderer)\", "
                            "\"Mira Ashfen (warm but secretive herbalist)\"]\n\nGenerate %1 names now:")
                 .arg(count);
}

// Takes the array out of a reply that may have words around it. None means the reply could not be
// used; an empty list means an array without a non-blank name. The number of names is not compared
// with the count that was asked for.
std::optional<QStringList> namesIn(const QString &reply)
{
    // Cuts from the first "[" to the last "]". In the reply Sure: ["Ada"] ok these are at 6 and
    // 12, so 7 characters are parsed.
    const qsizetype first = reply.indexOf(u'[');
    const qsizetype last = reply.lastIndexOf(u']');
    // With no closing bracket last is -1, so the second test also covers that case, besides a "]"
    // that stands before the "[".
    if (first < 0 || last < first)
        return std::nullopt;
    try {
        const common::Json json = common::parseJson(reply.mid(first, last - first + 1).toUtf8(), 4);
        if (!json.is_array())
            return std::nullopt;
        QStringList names;
        for (const common::Json &entry : json) {
            // One entry that is not a string makes the whole reply unusable, whereas a blank
            // string is just skipped.
            if (!entry.is_string())
                return std::nullopt;
            if (const QString name = QString::fromStdString(entry.get<std::string>()).trimmed(); !name.isEmpty())
                names.append(name);
        }
        return names;
    } catch (const std::exception &) {
        // Text that does not parse is a possible reply from a model, so it gives none here and the
        // exception does not reach the caller.
        return std::nullopt;
    }
}

// Describes the picture line by line and leaves out the wishes that are blank. The front cover
// asks for room for a title; the back cover asks for room for the blurb and ignores the title and
// pen name.
QString coverPrompt(const CoverRequest &request)
{
    const QString side = request.backCover ? QStringLiteral("the back cover") : QStringLiteral("the front cover");
    QString prompt = QStringLiteral("Artwork for ") + side + QStringLiteral(" of ") + common::withIndefiniteArticle(request.genre.trimmed())
                     + QStringLiteral(" book.\n")
                     + optionalLine(QStringLiteral("Mood: "), request.mood) + optionalLine(QStringLiteral("Art style: "), request.artStyle)
                     + optionalLine(QStringLiteral("Colour palette: "), request.colorPalette)
                     + optionalLine(QStringLiteral("Main subject: "), request.mainSubject)
                     + optionalLine(QStringLiteral("Format: "), request.imageSize);
    if (request.backCover)
        prompt += QStringLiteral("A quieter companion to the front: leave calm space for the blurb.\n");
    else if (request.bookTitle && !request.bookTitle->trimmed().isEmpty()) {
        // The pen name is mentioned only together with a title. The flag also picks the ending,
        // "which are set later" for two things and "which is set later" for one.
        const bool named = request.penName && !request.penName->trimmed().isEmpty();
        prompt += QStringLiteral("Leave clear space for the title \"") + request.bookTitle->trimmed() + u'"'
                  + (named ? QStringLiteral(" and the author name \"") + request.penName->trimmed() + u'"' : QString())
                  + (named ? QStringLiteral(", which are set later.\n") : QStringLiteral(", which is set later.\n"));
    }
    // Stands last for both covers: the title and author name are added to the picture later, so
    // lettering drawn into it would be in the way.
    return prompt + QStringLiteral("Do not draw any text, letters or logos.");
}

// Gives width by height: "Portrait" is 1024 wide and 1536 high, and "Landscape" is the reverse.
// The names are matched exactly, and any other text gives none, so the caller has to decide what
// an unknown format means.
std::optional<QString> coverImageSize(const QString &imageSize)
{
    if (imageSize == u"Portrait")
        return QStringLiteral("1024x1536");
    if (imageSize == u"Square")
        return QStringLiteral("1024x1024");
    if (imageSize == u"Landscape")
        return QStringLiteral("1536x1024");
    return std::nullopt;
}

} // namespace brevadine::server
