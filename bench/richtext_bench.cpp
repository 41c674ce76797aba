// bench/richtext_bench.cpp: loading a long stored document into the tree, and typing into it.
// Run: build/bench/richtext_bench. typeIntoDocument types into documents of 50,000 to 5,000,000
// characters and a QTextDocument of the same content in the same run: qt_median_us is the anchor's
// keystroke, ratio ours to it (medians); typeIntoPlainDocument does the same in plain paragraphs.
#include "richtext/document/document.h"
#include "richtext/document/node.h"
#include "richtext/document/stored_format.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace brevadine::richtext;

constexpr qsizetype kDocumentLength = 500'000;
constexpr int kTypedCharacters = 2'000;

// A manuscript-like document of about length characters: paragraphs with bold and italic runs, a
// heading every 25 paragraphs and short bullet lists. With formatted false, plain paragraphs only,
// which is one insert holding every newline.
Delta manuscript(bool formatted, qsizetype wanted = kDocumentLength)
{
    const QString sentence = QStringLiteral("The rain kept on against the window while she wrote. ");
    Delta document;
    qsizetype length = 0;   // counted on the way: Delta::length() walks every operation
    const auto add = [&document, &length](const QString &text, AttributeMap attributes = {}) {
        document.insert(text, std::move(attributes));
        length += text.size();
    };
    for (int paragraph = 0; length < wanted; ++paragraph) {
        if (formatted && paragraph % 25 == 0) {
            add(QStringLiteral("Chapter %1").arg(paragraph / 25 + 1));
            add(QStringLiteral("\n"), {{"header", 2}});
        }
        for (int s = 0; s < 3; ++s) {
            if (formatted && s == 1)
                add(sentence, {{"bold", true}});
            else if (formatted && s == 2 && paragraph % 3 == 0)
                add(sentence, {{"italic", true}, {"color", "#FF1E88E5"}});
            else
                add(sentence);
        }
        if (formatted && paragraph % 10 == 9)
            add(QStringLiteral("\n"), {{"list", "bullet"}});
        else
            add(QStringLiteral("\n"));
    }
    return document;
}

std::string storedDocument(bool formatted)
{
    return writeStoredDelta(manuscript(formatted));
}

// The same content in a QTextDocument, formatted alike: character formats for the inline
// attributes, heading levels and one-item lists for the lines.
void fillTextDocument(QTextDocument &target, const Delta &content)
{
    QTextCursor cursor(&target);
    for (const Operation &operation : content.operations()) {
        const AttributeMap &attributes = operation.attributes();
        QTextCharFormat characters;
        if (attributes.contains(u"bold"))
            characters.setFontWeight(QFont::Bold);
        if (attributes.contains(u"italic"))
            characters.setFontItalic(true);
        if (attributes.contains(u"color"))
            characters.setForeground(QColor(0x1E, 0x88, 0xE5));
        const QStringList lines = operation.text().split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                QTextBlockFormat line;
                if (const Json *header = attributes.find(u"header"))
                    line.setHeadingLevel(int(header->get<int>()));
                cursor.mergeBlockFormat(line);
                if (attributes.contains(u"list"))
                    cursor.createList(QTextListFormat::ListDisc);
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            }
            if (!lines[i].isEmpty())
                cursor.insertText(lines[i], characters);
        }
    }
}

void loadStoredDocument(benchmark::State &state)
{
    const std::string stored = storedDocument(state.range(0) != 0);
    for (auto _ : state) {
        std::unique_ptr<Root> root = Root::fromDelta(readStoredDelta(std::string_view(stored)));
        benchmark::DoNotOptimize(root->length());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(stored.size()));
}
BENCHMARK(loadStoredDocument)->ArgName("formatted")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Where each typed character goes: spread over the document, the same every run.
qsizetype typingPosition(int i, qsizetype length)
{
    return qsizetype((std::uint64_t(i) * 2654435761ULL) % std::uint64_t(length - 1));
}

void composeTypedCharacters(benchmark::State &state)
{
    const Delta loaded = readStoredDelta(std::string_view(storedDocument(true)));
    for (auto _ : state) {
        Delta document = loaded;
        for (int i = 0; i < kTypedCharacters; ++i) {
            Delta change;
            change.retain(typingPosition(i, document.length())).insert(QStringLiteral("x"));
            document = document.compose(change);
        }
        benchmark::DoNotOptimize(document.length());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTypedCharacters);
}
BENCHMARK(composeTypedCharacters)->Unit(benchmark::kMillisecond);

void insertTypedCharactersIntoTree(benchmark::State &state)
{
    const Delta loaded = readStoredDelta(std::string_view(storedDocument(true)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Root> root = Root::fromDelta(loaded);
        state.ResumeTiming();
        for (int i = 0; i < kTypedCharacters; ++i)
            root->insert(typingPosition(i, root->length()), QStringLiteral("x"), std::nullopt);
        benchmark::DoNotOptimize(root->length());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTypedCharacters);
}
BENCHMARK(insertTypedCharactersIntoTree)->Unit(benchmark::kMillisecond);

double median(std::vector<double> &values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Keystrokes through the whole document: rules, tree, operation list and history, one character
// at a time at a caret that moves on with the typing, in the middle of the document or at its end.
// Each keystroke is followed by the same one into a QTextDocument holding the same content, so
// both see the same load. Reports the time of one keystroke (median and 99th percentile, in
// microseconds), the anchor's median and the ratio of the medians; the time is ours alone.
void typeInto(benchmark::State &state, const Delta &content, bool inTheMiddle)
{
    Document document = Document::fromDelta(content);
    QTextDocument anchor;
    anchor.setUndoRedoEnabled(true);
    fillTextDocument(anchor, content);
    qsizetype caret = inTheMiddle ? document.length() / 2 : document.length() - 1;
    QTextCursor anchorCursor(&anchor);
    int anchorCaret = inTheMiddle ? anchor.characterCount() / 2 : anchor.characterCount() - 1;
    std::vector<double> keystrokes;
    std::vector<double> anchorKeystrokes;
    keystrokes.reserve(kTypedCharacters);
    anchorKeystrokes.reserve(kTypedCharacters);
    int typed = 0;
    for (auto _ : state) {
        const QString key = typed % 6 == 5 ? QStringLiteral(" ") : QStringLiteral("x");
        const auto start = std::chrono::steady_clock::now();
        document.insert(caret, key);
        const auto end = std::chrono::steady_clock::now();
        anchorCursor.setPosition(anchorCaret);
        anchorCursor.insertText(key);
        const auto anchorEnd = std::chrono::steady_clock::now();
        keystrokes.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        anchorKeystrokes.push_back(std::chrono::duration<double, std::micro>(anchorEnd - end).count());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ++caret;
        ++anchorCaret;
        ++typed;
    }
    const double ours = median(keystrokes);
    const double theirs = median(anchorKeystrokes);
    state.counters["median_us"] = ours;
    state.counters["p99_us"] = keystrokes[keystrokes.size() * 99 / 100];
    state.counters["qt_median_us"] = theirs;
    state.counters["ratio"] = ours / theirs;
    state.SetItemsProcessed(typed);
}

void typeIntoDocument(benchmark::State &state)
{
    typeInto(state, manuscript(true, state.range(0)), state.range(1) != 0);
}
BENCHMARK(typeIntoDocument)
    ->ArgNames({"length", "middle"})
    ->ArgsProduct({{50'000, 500'000, 5'000'000}, {0, 1}})
    ->Iterations(kTypedCharacters)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same keystrokes into plain paragraphs, stored as one insert: how a scene of prose is stored,
// imported and pasted.
void typeIntoPlainDocument(benchmark::State &state)
{
    typeInto(state, manuscript(false, state.range(0)), state.range(1) != 0);
}
BENCHMARK(typeIntoPlainDocument)
    ->ArgNames({"length", "middle"})
    ->ArgsProduct({{50'000, 500'000, 5'000'000}, {0, 1}})
    ->Iterations(kTypedCharacters)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
