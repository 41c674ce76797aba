// tests/richtext/edit_sequence_property_test.cpp: random runs of typing, deleting, formatting, undo
// and redo keep the document whole and put typed text in place of the range it replaces. 10^5 edits
// from a fixed seed, in runs of 100 on fresh documents; each run draws from its own stream, so a
// failure names the seed and the run, and BREVADINE_PROPERTY_SEED=<seed> replays it or explores
// other seeds.
#include "richtext_test_support.h"
#include "seeded_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

namespace richtext_test {
namespace {

constexpr std::uint64_t kEditSequenceSeed = 0xED17'2026'1221ULL;
constexpr int kRuns = 1'000;
constexpr int kEditsPerRun = 100;   // no more than the history keeps: undoing everything reaches the start

// Spans chosen so that the rules meet their cases often: line breaks, spaces after addresses,
// surrogate pairs, embeds of both kinds.
LeafValue randomData(Random &random)
{
    if (random.percent(8))
        return random.percent(50) ? block_embed::image(QStringLiteral("p.png")) : block_embed::video(QStringLiteral("v.mp4"));
    static const char16_t *const kSpans[] = {u"a", u"bc", u" ", u"\n", u"https://x.org", u"/p", u"\U0001F600", u"d\ne", u"\n\n"};
    return QString::fromUtf16(random.pick(kSpans));
}

Attribute randomAttribute(Random &random)
{
    static const Attribute kAttributes[] = {
        Attribute::bold(), Attribute::italic(), Attribute::unset(keys::bold), *Attribute::fromKeyValue(keys::link, "https://y.org"),
        Attribute::unset(keys::link), Attribute::header(1), Attribute::header(2), Attribute::unset(keys::header),
        Attribute::bulletList(), Attribute::orderedList(), Attribute::unset(keys::list), Attribute::blockQuote(),
        Attribute::codeBlock(), Attribute::indentLevel(1), Attribute::centerAlignment(), Attribute::unset(keys::align)};
    return random.pick(kAttributes);
}

const char *const kStarts[] = {
    R"([{"insert":"\n"}])",
    R"([{"insert":"Plain text on one line\n"}])",
    R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"some "},{"insert":"bold","attributes":{"bold":true}},{"insert":" words\n"}])",
    R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"after\n"}])",
    R"([{"insert":"see "},{"insert":"link","attributes":{"link":"https://x.org"}},{"insert":"\n"},{"insert":{"image":"p.png"}},{"insert":"\nquote"},{"insert":"\n","attributes":{"blockquote":true}}])"};

TEST(EditSequences, KeepTheDocumentWholeAndUndoToTheStart)
{
    const std::uint64_t seed = propertySeed(kEditSequenceSeed);
    int failures = 0;
    for (int run = 0; run < kRuns && failures < 3; ++run) {
        Random random(seed, run);
        qint64 now = 1'700'000'000'000;
        const char *start = random.pick(kStarts);
        Document doc = document(start, [&now] { return now; });
        std::ostringstream edits;   // what the run did, for the failure message
        const auto fail = [&](const std::string &what) {
            ++failures;
            ADD_FAILURE() << what << "\n seed " << seed << ", run " << run << "\n start " << start << "\n edits" << edits.str()
                          << "\n document " << json(doc.toDelta());
        };
        // The document each undo and redo step must give back, kept beside the history's own steps.
        std::vector<Delta> undoStates;
        std::vector<Delta> redoStates;
        bool failed = false;
        for (int edit = 0; edit < kEditsPerRun && !failed; ++edit) {
            now += random.percent(50) ? random.below(200) : 400 + random.below(1000);
            const qsizetype length = doc.length();
            const Delta previous = doc.toDelta();
            const size_t undoSteps = doc.history().stack().undo.size();
            std::optional<Delta> expected;
            std::optional<QString> expectedText;   // where the edit's plain text is known beforehand
            const int kind = int(random.below(100));
            try {
                if (kind < 35) {
                    const qsizetype index = random.below(length);
                    const qsizetype replaced = random.percent(20) ? random.below(std::min<qsizetype>(4, length - 1 - index) + 1) : 0;
                    const LeafValue data = randomData(random);
                    const QString *text = std::get_if<QString>(&data);
                    edits << "\n  replace(" << index << ", " << replaced << ", "
                          << (text != nullptr ? QString(*text).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toStdString() : "embed") << ")";
                    // Text without line breaks takes the range's place exactly; only a range that
                    // starts with an inline embed's line break keeps that break.
                    const QString plain = doc.toPlainText();
                    const bool keepsEmbedLine = replaced >= 2 && index > 0 && plain.at(index - 1) == QChar(0xFFFC)
                                                && plain.at(index) == QLatin1Char('\n');
                    if (text != nullptr && !text->contains(QLatin1Char('\n')) && !keepsEmbedLine)
                        expectedText = plain.left(index) + *text + plain.mid(index + replaced);
                    doc.replace(index, replaced, data);
                } else if (kind < 55) {
                    const qsizetype index = random.below(length);
                    const qsizetype count = 1 + random.below(std::min<qsizetype>(5, length - index));
                    edits << "\n  remove(" << index << ", " << count << ")";
                    doc.remove(index, count);
                } else if (kind < 80) {
                    const qsizetype index = random.below(length);
                    const qsizetype count = random.below(std::min<qsizetype>(7, length - index));
                    const Attribute attribute = randomAttribute(random);
                    edits << "\n  format(" << index << ", " << count << ", " << attribute.toString().toStdString() << ")";
                    doc.format(index, count, attribute);
                } else if (kind < 92) {
                    edits << "\n  undo";
                    if (doc.undo().changed) {
                        expected = undoStates.back();
                        undoStates.pop_back();
                        redoStates.push_back(previous);
                    }
                } else {
                    edits << "\n  redo";
                    if (doc.redo().changed) {
                        expected = redoStates.back();
                        redoStates.pop_back();
                        undoStates.push_back(previous);
                    }
                }
                if (kind < 80) {
                    const size_t steps = doc.history().stack().undo.size();
                    if (!doc.hasRedo())
                        redoStates.clear();
                    if (steps > undoSteps)
                        undoStates.push_back(previous);
                    else if (steps < undoSteps)
                        undoStates.pop_back();   // the change undid the step it joined
                }
            } catch (const std::exception &error) {
                fail(std::string("edit threw: ") + error.what());
                failed = true;
                break;
            }
            if (const std::string fault = treeFault(doc); !fault.empty()) {
                fail(fault);
                failed = true;
            } else if (expectedText && doc.toPlainText() != *expectedText) {
                fail("the replaced range does not hold the text: " + expectedText->toStdString());
                failed = true;
            } else if (expected && doc.toDelta() != *expected) {
                fail("the step does not give back " + json(*expected));
                failed = true;
            }
        }
        if (failed)
            continue;
        while (!undoStates.empty() && doc.undo().changed) {
            edits << "\n  undo";
            if (doc.toDelta() != undoStates.back()) {
                fail("undoing everything: the step does not give back " + json(undoStates.back()));
                break;
            }
            undoStates.pop_back();
        }
        if (!undoStates.empty() || doc.hasUndo())
            fail("the history does not hold a step for every change");
        else if (doc.toDelta() != delta(start))
            fail("undoing everything does not give the start");
        else if (const std::string fault = treeFault(doc); !fault.empty())
            fail("after undoing everything: " + fault);
    }
}

} // namespace
} // namespace richtext_test
