// bench/richtext_bench.cpp: loading a long stored document into the tree, and typing into it.
#include "richtext/document/document.h"
#include "richtext/document/node.h"
#include "richtext/document/stored_format.h"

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

// A manuscript-like document of about kDocumentLength characters: paragraphs with bold and
// italic runs, a heading every 25 paragraphs and short bullet lists. With formatted false, plain
// paragraphs only, which is one insert holding every newline.
std::string storedDocument(bool formatted)
{
    const QString sentence = QStringLiteral("The rain kept on against the window while she wrote. ");
    Delta document;
    qsizetype length = 0;
    for (int paragraph = 0; length < kDocumentLength; ++paragraph) {
        if (formatted && paragraph % 25 == 0) {
            document.insert(QStringLiteral("Chapter %1").arg(paragraph / 25 + 1));
            document.insert(QStringLiteral("\n"), {{"header", 2}});
        }
        for (int s = 0; s < 3; ++s) {
            if (formatted && s == 1)
                document.insert(sentence, {{"bold", true}});
            else if (formatted && s == 2 && paragraph % 3 == 0)
                document.insert(sentence, {{"italic", true}, {"color", "#FF1E88E5"}});
            else
                document.insert(sentence);
        }
        if (formatted && paragraph % 10 == 9)
            document.insert(QStringLiteral("\n"), {{"list", "bullet"}});
        else
            document.insert(QStringLiteral("\n"));
        length = document.length();
    }
    return writeStoredDelta(document);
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

// Keystrokes through the whole document: rules, tree, operation list and history, one character
// at a time at a caret that moves on with the typing. Reports the time of one keystroke (median
// and 99th percentile, in microseconds) besides the mean.
void typeIntoDocument(benchmark::State &state)
{
    const bool inTheMiddle = state.range(0) != 0;
    Document document = Document::fromDelta(readStoredDelta(std::string_view(storedDocument(true))));
    qsizetype caret = inTheMiddle ? document.length() / 2 : document.length() - 1;
    std::vector<double> keystrokes;
    keystrokes.reserve(kTypedCharacters);
    int typed = 0;
    for (auto _ : state) {
        const QString key = typed % 6 == 5 ? QStringLiteral(" ") : QStringLiteral("x");
        const auto start = std::chrono::steady_clock::now();
        document.insert(caret, key);
        keystrokes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++caret;
        ++typed;
    }
    std::ranges::sort(keystrokes);
    state.counters["median_us"] = keystrokes[keystrokes.size() / 2];
    state.counters["p99_us"] = keystrokes[keystrokes.size() * 99 / 100];
    state.SetItemsProcessed(typed);
}
BENCHMARK(typeIntoDocument)->ArgName("middle")->Arg(0)->Arg(1)->Iterations(kTypedCharacters)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
