// tests/fuzz/story_beats_fuzzer.cpp: libFuzzer target for story assist's beats parser and the
// picture-book packing over its beats. Any text must parse or fail with the parser's one format
// error (a marker number beyond 64 bits); the beats must be trimmed and non-empty, CRLF must read
// like LF, and no page may hold more than five beats. Anything else aborts.
#include "app/story_assist/layout_suggestion_engine.h"
#include "protocol/errors.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brevadine::app;

namespace {
[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "%s:\n%s\n", what, text.toUtf8().constData());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<StoryBeatInput> beats;
    try {
        beats = StoryBeatParser::parseFreeformText(text);
    } catch (const brevadine::protocol::FormatError &) {
        return 0;   // the one failure the parser has
    }
    for (const StoryBeatInput &beat : beats) {
        if (beat.body.isEmpty() || beat.body != beat.body.trimmed())
            fail("a beat's body is empty or untrimmed", text);
        if (beat.kind != u"narration" && beat.kind != u"dialogue" && beat.kind != u"illustration_note")
            fail("unknown beat kind", text);
        if ((beat.kind == u"dialogue") != beat.speaker.has_value())
            fail("only dialogue has a speaker", text);
    }
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    if (StoryBeatParser::parseFreeformText(crlf) != beats)
        fail("CRLF reads differently from LF", text);
    const LayoutProposal proposal = LayoutSuggestionEngine::suggestForPictureBook(beats, PageSizeMetrics{612, 792, 36});
    qsizetype placed = 0;
    for (const ProposalPage &page : proposal.pages) {
        if (page.elements.isEmpty() || page.elements.size() > LayoutSuggestionEngine::kPictureBookPageLines)
            fail("a picture-book page holds no beat or more than five", text);
        placed += page.elements.size();
    }
    if (placed != beats.size())
        fail("a beat was lost or doubled on the way to the pages", text);
    return 0;
}
