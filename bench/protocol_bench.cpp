// bench/protocol_bench.cpp: the cost of the record layer over the bare JSON library.
// Run: build/bench/protocol_bench. The *RoundTrip benchmarks read a text into records and write
// them back (parseJson, decode, encode, writeJson) and print "ratio": their time over a bare
// nlohmann::ordered_json parse and dump of the same bytes, timed side by side in each iteration.
// The other benchmarks split that time into its steps; ReadManyKeys reads one object of many keys.
#include "protocol/records.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using brevadine::protocol::Json;
using brevadine::protocol::Project;
using brevadine::protocol::Protocol;

std::string uuidText(int n)
{
    // The fixed part has 24 characters and the number is padded to 12, which makes 36 plus the
    // terminating zero. n = 7 ends in 000000000007, so different numbers give different ids of
    // equal length.
    char text[37];
    std::snprintf(text, sizeof text, "6f1c8d52-0b7a-4c1e-9d3f-%012d", n);
    return text;
}

// A project of 4 books x 2 drafts x 30 chapters x 8 scenes, fields as the server sends them.
std::string projectTreeText()
{
    // One counter numbers the whole tree. The project takes 1, which is why the books can name
    // uuidText(1) as their project, and 0 is left for the author because the counter is raised
    // before use.
    int next = 0;
    // The quotes are part of the returned text, so callers write just the key and colon before it.
    auto stamp = [] { return std::string(R"("2024-01-02T03:04:05.123Z")"); };
    std::string json = R"({"__className__":"Project","id":")" + uuidText(++next)
        + R"(","name":"The Long Winter","description":"A saga","type":"fiction","isPinned":false,"createdAt":)"
        + stamp() + R"(,"authorId":")" + uuidText(0) + R"(","books":[)";
    for (int book = 0; book < 4; ++book) {
        const std::string bookId = uuidText(++next);
        // The comma goes before every book but the first. The std::string around the literal is
        // needed, as two plain character pointers cannot be added; the levels below do the same.
        json += (book ? "," : "") + std::string(R"({"__className__":"Book","id":")") + bookId
            + R"(","projectId":")" + uuidText(1) + R"(","title":"Book )" + std::to_string(book)
            + R"(","status":"draft","sortOrder":)" + std::to_string(book) + R"(,"createdAt":)" + stamp()
            + R"(,"drafts":[)";
        for (int draft = 0; draft < 2; ++draft) {
            // The id is kept in a variable because the chapters written further down repeat it as
            // their draftId; books and chapters hand theirs down in the same way.
            const std::string draftId = uuidText(++next);
            json += (draft ? "," : "") + std::string(R"({"__className__":"Draft","id":")") + draftId
                + R"(","bookId":")" + bookId + R"(","name":"Draft","version":)" + std::to_string(draft + 1)
                + R"(,"status":"active","isActive":true,"isLocked":false,"wordCount":81234,"createdAt":)" + stamp()
                + R"(,"chapters":[)";
            for (int chapter = 0; chapter < 30; ++chapter) {
                const std::string chapterId = uuidText(++next);
                json += (chapter ? "," : "") + std::string(R"({"__className__":"Chapter","id":")") + chapterId
                    + R"(","draftId":")" + draftId + R"(","title":"Chapter )" + std::to_string(chapter)
                    + R"(","chapterNumber":)" + std::to_string(chapter + 1) + R"(,"sortOrder":)"
                    + std::to_string(chapter) + R"(,"wordCount":2750,"createdAt":)" + stamp() + R"(,"scenes":[)";
                for (int scene = 0; scene < 8; ++scene) {
                    const std::string sceneId = uuidText(++next);
                    const std::string contentId = uuidText(++next);
                    // A scene uses two numbers, one for itself and one for its content. Its two
                    // times differ in precision, three fractional digits in createdAt and six in
                    // updatedAt, so the decoder meets both lengths.
                    json += (scene ? "," : "") + std::string(R"({"__className__":"Scene","id":")")
                        + sceneId + R"(","chapterId":")" + chapterId + R"(","contentId":")"
                        + contentId + R"(","title":"Scene )" + std::to_string(scene)
                        + R"(","summary":"Snow falls on the harbour while the ships wait.","sceneNumber":)"
                        + std::to_string(scene + 1) + R"(,"sortOrder":)" + std::to_string(scene)
                        + R"(,"status":"draft","wordCount":344,"createdAt":)" + stamp()
                        + R"(,"updatedAt":"2024-02-03T04:05:06.789012Z"})";
                }
                // Closes the scene array and then the chapter that holds it. Each outer level ends
                // with the same pair, so the text is valid JSON only if every loop closes what it
                // opened.
                json += "]}";
            }
            json += "]}";
        }
        json += "]}";
    }
    return json + "]}";
}

const std::string &treeText()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and the benchmarks here share the same bytes.
    static const std::string text = projectTreeText();
    return text;
}

// 10,000 scenes as a list answer, each with every field the server fills.
const std::string &sceneListText()
{
    static const std::string text = [] {
        std::string json = "[";
        for (int scene = 0; scene < 10'000; ++scene) {
            // Scene ids take the even numbers and content ids the odd ones, so the two never
            // coincide: scene 5 gets 10 and 11. The scenes all belong to one chapter.
            json += (scene ? "," : "") + std::string(R"({"__className__":"Scene","id":")") + uuidText(2 * scene)
                + R"(","chapterId":")" + uuidText(7) + R"(","contentId":")" + uuidText(2 * scene + 1)
                + R"(","title":"Scene )" + std::to_string(scene)
                + R"(","summary":"Snow falls on the harbour while the ships wait.","sceneNumber":)"
                + std::to_string(scene + 1) + R"(,"sortOrder":)" + std::to_string(scene)
                + R"(,"povCharacter":"Ingrid","location":"The harbour","status":"draft","wordCount":344,)"
                + R"("targetWordCount":1500,"createdAt":"2024-01-02T03:04:05.123Z","updatedAt":"2024-02-03T04:05:06.789012Z"})";
        }
        return json + "]";
    }();
    return text;
}

// Bytes in, records, bytes out: what a client does with an answer it caches.
template<typename T> std::string recordRoundTrip(const std::string &text)
{
    const T value = Protocol::standard().deserialize<T>(brevadine::common::parseJson(text));
    // Writing through Codec<T> lets one template serve both a single Project and a list of scenes.
    return brevadine::common::writeJson(brevadine::protocol::Codec<T>::write(value));
}

// The ordered variant keeps the keys in the order they were read, so this baseline also writes the
// fields back in their original order.
std::string bareRoundTrip(const std::string &text)
{
    return nlohmann::ordered_json::parse(text).dump();
}

// Both trips run in turn on the same text, so a slowdown of the machine that lasts a while weighs
// on both. The library's own time covers the two together; the ratio alone sets them apart. Totals
// of 30 ms for records and 10 ms for bare JSON would give 3.
template<typename T> void roundTripAgainstBare(benchmark::State &state, const std::string &text)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration records{};
    Clock::duration bare{};
    for (auto _ : state) {
        const auto start = Clock::now();
        // The result is a temporary that dies at the end of this statement, so releasing it counts
        // towards the records' share; the bare trip below is charged in the same way.
        benchmark::DoNotOptimize(recordRoundTrip<T>(text));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(bareRoundTrip(text));
        records += middle - start;
        bare += Clock::now() - middle;
    }
    // Both totals are in the same clock unit, so the raw counts can be divided without converting
    // them.
    state.counters["ratio"] = double(records.count()) / double(bare.count());
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(text.size()));
}

void ProjectTreeRoundTrip(benchmark::State &state)
{
    roundTripAgainstBare<Project>(state, treeText());
}
BENCHMARK(ProjectTreeRoundTrip)->Unit(benchmark::kMillisecond);

void SceneListRoundTrip(benchmark::State &state)
{
    roundTripAgainstBare<brevadine::protocol::RecordList<brevadine::protocol::Scene>>(state, sceneListText());
}
BENCHMARK(SceneListRoundTrip)->Unit(benchmark::kMillisecond);

// One object of N keys, as anyone may send it: read, then decoded as a scene, which finds none
// of its fields among them. Both stay linear in N (the server's side: server_bench).
void ReadManyKeys(benchmark::State &state)
{
    std::string text = "{";
    // Each numbered key can end in a comma because the title always follows. For N = 2 the text is
    // {"k0":0,"k1":1,"title":"Scene"}.
    for (int key = 0; key < state.range(0); ++key)
        text += "\"k" + std::to_string(key) + "\":" + std::to_string(key) + ',';
    text += R"("title":"Scene"})";
    for (auto _ : state) {
        const Json json = brevadine::common::parseJson(text);
        // The catch sits inside the loop, so a refused object ends that one attempt and the next
        // iteration still runs. The time then includes the throw, while an exception of another
        // type would end the run.
        try {
            benchmark::DoNotOptimize(Protocol::standard().deserialize<brevadine::protocol::Scene>(json));
        } catch (const brevadine::protocol::TypeError &) {
        }
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(text.size()));
}
// The sizes differ by a factor of five, so linear work shows about five times the time and
// quadratic work about twenty-five.
BENCHMARK(ReadManyKeys)->Arg(60'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

void ParseProjectTreeJson(benchmark::State &state)
{
    // The parsed tree is dropped in each iteration, so the time includes freeing it as well as
    // building it.
    for (auto _ : state)
        benchmark::DoNotOptimize(brevadine::common::parseJson(treeText()));
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(treeText().size()));
}
BENCHMARK(ParseProjectTreeJson)->Unit(benchmark::kMillisecond);

void DecodeProjectTree(benchmark::State &state)
{
    // Parsed once ahead of the loop, so the time is that of turning ready JSON into records. The
    // throughput is still stated in bytes of the source text, which makes it comparable with the
    // parsing benchmark.
    const Json json = brevadine::common::parseJson(treeText());
    for (auto _ : state)
        benchmark::DoNotOptimize(Protocol::standard().deserialize<Project>(json));
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(treeText().size()));
}
BENCHMARK(DecodeProjectTree)->Unit(benchmark::kMillisecond);

void EncodeProjectTree(benchmark::State &state)
{
    // Reading and decoding happen before the timing starts; the loop then measures two steps
    // together, building the JSON from the records and writing it out as text.
    const Project project = Protocol::standard().deserialize<Project>(brevadine::common::parseJson(treeText()));
    for (auto _ : state)
        benchmark::DoNotOptimize(brevadine::common::writeJson(project.toJson()));
}
BENCHMARK(EncodeProjectTree)->Unit(benchmark::kMillisecond);

void CopyProjectTree(benchmark::State &state)
{
    const Project project = Protocol::standard().deserialize<Project>(brevadine::common::parseJson(treeText()));
    // Called without arguments, copyWith replaces no field, so what is timed is the copy itself
    // and its release.
    for (auto _ : state)
        benchmark::DoNotOptimize(project.copyWith());
}
BENCHMARK(CopyProjectTree)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
