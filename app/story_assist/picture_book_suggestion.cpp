// app/story_assist/picture_book_suggestion.cpp: the picture-book half of the engine.
#include "app/story_assist/layout_suggestion_engine.h"

#include "common/json_text.h"

#include <algorithm>

namespace brevadine::app {
namespace {

using common::Json;

// This test splits the beats in two throughout the packing: notes become image placeholders, and
// all other kinds become text.
bool isNote(const StoryBeatInput &beat) { return beat.kind == u"illustration_note"; }

// Lines of 42 characters (UTF-16 code units, as the text is stored); a note takes one line.
int beatLines(const StoryBeatInput &beat)
{
    if (isNote(beat))
        return 1;
    const qsizetype width = LayoutSuggestionEngine::kPictureBookLineWidth;
    // Rounds up to whole lines: 42 characters take one line and 43 take two. An empty body still
    // costs one line, so a page holds at most five beats.
    return int(std::max<qsizetype>(1, (beat.body.size() + width - 1) / width));
}

QString preview(const QString &body)
{
    const QString text = body.trimmed();
    // A body of 25 characters is cut to 21 plus the ellipsis, while one of 24 stays whole.
    return text.size() > 24 ? text.first(21) + QChar(0x2026) : text;
}

// Writes the beat as a Delta's list of insert operations, ending in a newline. The body goes in
// untrimmed.
QString deltaFor(const StoryBeatInput &beat)
{
    Json ops = Json::array();
    if (beat.kind == u"dialogue") {
        Json spoken = {{"insert", beat.body.toStdString()}};
        if (beat.speaker)
            spoken["attributes"] = Json{{"speaker", beat.speaker->toStdString()}};
        ops.push_back(std::move(spoken));
        // The newline is an operation of its own so that the speaker attribute covers only the
        // spoken words.
        ops.push_back(Json{{"insert", "\n"}});
    } else {
        ops.push_back(Json{{"insert", (beat.body + u'\n').toStdString()}});
    }
    return QString::fromStdString(common::writeJson(ops));
}

QList<QString> pageWarnings(const QList<StoryBeatInput> &beats)
{
    QList<QString> warnings;
    for (const StoryBeatInput &beat : beats)
        if (beat.kind == u"dialogue")
            warnings.append(QStringLiteral("Dialogue by \"%1\" on a picture-book page.").arg(beat.speaker.value_or(QString())));
    return warnings;
}

// The safe area cut into one equal band per beat, top to bottom.
QList<NormalizedRect> stackFrames(qsizetype count, const NormalizedRect &safe)
{
    QList<NormalizedRect> frames;
    // The count is at least 1, because the packing makes no empty page. Three beats in a safe area
    // 0.9 high get bands of 0.3, however long their texts are.
    const double h = std::clamp(safe.height() / double(count), 0.01, 1.0);
    for (qsizetype j = 0; j < count; ++j)
        frames.append(NormalizedRect(safe.x(), safe.y() + double(j) * h, safe.width(), h).clamp());
    return frames;
}

ProposalPage pictureBookPage(int number, const QList<StoryBeatInput> &beats, const PageSizeMetrics &pageSize)
{
    ProposalPage page{.number = number, .kind = QStringLiteral("picture-book"), .warnings = pageWarnings(beats)};
    const QList<NormalizedRect> frames = stackFrames(beats.size(), pageSize.safeArea());
    // Texts and images are counted separately for their ids: text, note, text on page 2 gives
    // txt-2-0, img-2-0, txt-2-1. The frames follow the beat's position instead.
    int texts = 0;
    int images = 0;
    for (qsizetype j = 0; j < beats.size(); ++j) {
        const StoryBeatInput &beat = beats[j];
        ProposalElement element{.frame = frames[j], .sourceRef = sourceRefOf(beat)};
        if (isNote(beat)) {
            element.id = QStringLiteral("img-%1-%2").arg(number).arg(images++);
            element.kind = QStringLiteral("image");
            element.placeholder = true;
            element.properties.insert(QStringLiteral("note"), beat.body.trimmed());
        } else {
            element.id = QStringLiteral("txt-%1-%2").arg(number).arg(texts++);
            element.kind = QStringLiteral("text");
            element.delta = deltaFor(beat);
        }
        page.elements.append(std::move(element));
    }
    return page;
}

} // namespace

ProposalSourceRef sourceRefOf(const StoryBeatInput &beat)
{
    // Keeps the body as written, even where the element itself shows a trimmed text.
    return ProposalSourceRef{beat.kind, beat.body, beat.span.page, beat.span.panel};
}

// Fills pages greedily in script order and ignores the script's page numbers, which survive only
// in the sourceRef of the elements.
LayoutProposal LayoutSuggestionEngine::suggestForPictureBook(const QList<StoryBeatInput> &beats, const PageSizeMetrics &pageSize)
{
    QList<QList<StoryBeatInput>> cut;
    QList<StoryBeatInput> open;
    int cost = 0;
    for (const StoryBeatInput &beat : beats) {
        const int lines = beatLines(beat);
        // Beats of 2, 2 and 2 lines give a page of two beats and a page of one, since 6 is over
        // the limit of 5. The check for an open page keeps a beat that is too long by itself from
        // leaving an empty page before it; that beat then stands alone, as any beat after it
        // exceeds the limit.
        if (!open.isEmpty() && cost + lines > kPictureBookPageLines) {
            cut.append(std::exchange(open, {}));
            cost = 0;
        }
        open.append(beat);
        cost += lines;
    }
    if (!open.isEmpty())
        cut.append(std::move(open));

    LayoutProposal proposal;
    // An oversized beat is reported but not split. The limit is 5 lines of 42, so 210 characters
    // pass and 211 give a warning. These warnings belong to the proposal, those about dialogue to
    // the page.
    for (const StoryBeatInput &beat : beats)
        if (!isNote(beat) && beatLines(beat) > kPictureBookPageLines)
            proposal.warnings.append(QStringLiteral("Beat \"%1\" is oversized for a picture-book page.").arg(preview(beat.body)));
    for (qsizetype i = 0; i < cut.size(); ++i)
        proposal.pages.append(pictureBookPage(int(i) + 1, cut[i], pageSize));
    return proposal;
}

} // namespace brevadine::app
