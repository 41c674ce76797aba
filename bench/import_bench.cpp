// bench/import_bench.cpp: the book of the export benchmarks (about 790,000 words, 1,266 headings)
// imported as Markdown, DOCX and RTF: the parse and the rich text of every scene, as an import
// makes them on its worker. Where pandoc is installed, each also reports pandoc_ratio: pandoc's
// time to read the same file into Markdown (-f markdown, -f docx, -f rtf) over ours.
// DialogStall/<format> drives the import dialog offscreen from the pick to the full review list
// and reports ui_stall_ms, the longest time the interface thread did not answer (goal: under 50).
// Run: build/bench/import_bench (the iterations are set per benchmark)
#include "app/import/docx_import_dialog.h"
#include "app/import/file_questions.h"
#include "app/import/markdown_import_dialog.h"
#include "app/state/project_state.h"
#include "bench/harbour_book.h"
#include "export/docx/docx_generator.h"
#include "import/docx/docx_parser.h"
#include "import/markdown/markdown_parser.h"
#include "import/rtf/rtf_to_rich.h"
#include "import/text/delta_ops.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace {

using namespace brevadine;

// The book as RTF, written from its stored text: headings as bold lines, bold and italic runs as
// groups, each footnote as a footnote group.
QByteArray rtfBook()
{
    const exporter::ProseBookInput &input = bench::harbourBook().input;
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\n";
    const auto escaped = [](const std::string &text) {
        QByteArray out;
        for (const QChar c : QString::fromStdString(text)) {
            if (c == u'\\' || c == u'{' || c == u'}')
                out += '\\' + QByteArray(1, char(c.unicode()));
            else if (c == u'\n')
                out += "\\par\n";
            else if (c.unicode() < 128)
                out += char(c.unicode());
            else
                out += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
        }
        return out;
    };
    for (const protocol::Chapter &chapter : input.chapters) {
        rtf += "{\\b " + escaped(chapter.title.toStdString()) + "}\\par\n";
        // A chapter's scenes may be unset, and an empty list then stands in so that the loop does
        // nothing.
        for (const protocol::Scene &scene : chapter.scenes ? *chapter.scenes : protocol::RecordList<protocol::Scene>()) {
            const auto content = input.sceneContents.find(scene.id);
            // A scene without stored text is left out of the RTF.
            if (content == input.sceneContents.end() || !content->second)
                continue;
            for (const nlohmann::json &op : nlohmann::json::parse(content->second->toStdString())) {
                const std::string text = op.at("insert").get<std::string>();
                // An op without attributes gets an empty object, so the tests below need no case
                // for plain text.
                const nlohmann::json attributes = op.value("attributes", nlohmann::json::object());
                // The first attribute that matches decides the group, the footnote before bold and
                // italic. A footnote leaves its raised mark in the text, with the note's own group
                // right behind it.
                if (attributes.contains("footnote"))
                    rtf += escaped(text) + "{\\super\\chftn}{\\*\\footnote\\chftn " + escaped(attributes.at("footnote").get<std::string>()) + '}';
                else if (attributes.contains("bold"))
                    rtf += "{\\b " + escaped(text) + '}';
                else if (attributes.contains("italic"))
                    rtf += "{\\i " + escaped(text) + '}';
                else
                    rtf += escaped(text);
            }
        }
    }
    // Closes the group that the header opened.
    return rtf + '}';
}

struct Inputs
{
    QTemporaryDir dir;
    QString markdownPath;
    QString docxPath;
    QString rtfPath;
};

const Inputs &inputs()
{
    // Built on the first call and kept until the process ends, so the temporary folder and its
    // paths stay valid for each benchmark that asks. The benchmarks call this before their timed
    // loops, so writing the book is not measured.
    static const Inputs *built = [] {
        auto *made = new Inputs;
        // The path comes back even when the file could not be opened; readAll then gives an empty
        // array.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            const QString path = made->dir.filePath(name);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            return path;
        };
        made->markdownPath = write(QStringLiteral("book.md"), bench::harbourBook().markdown.toUtf8());
        made->docxPath = write(QStringLiteral("book.docx"), exporter::DocxGenerator::generate(bench::harbourBook().input));
        made->rtfPath = write(QStringLiteral("book.rtf"), rtfBook());
        return made;
    }();
    return *built;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Seconds pandoc takes to read the file into Markdown, or nothing when it is not installed.
std::optional<double> pandocSeconds(const QString &path, const char *from)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty())
        return std::nullopt;
    // The clock covers the whole process, from its start to its exit.
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(pandoc, {QStringLiteral("-f"), QString::fromLatin1(from), QStringLiteral("-t"), QStringLiteral("markdown"), path,
                           QStringLiteral("-o"), path + QStringLiteral(".out.md")});
    // Ten minutes at most. A timeout, a failed start or a non-zero exit gives nothing, and the
    // caller then leaves the ratio out.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return std::nullopt;
    return double(timer.nsecsElapsed()) / 1e9;
}

// Reads the file once before the loop, so the imports work from memory, and passes the same bytes
// to each. The import returns its word count, which also shows whether the formats yield the same
// amount of text.
template<typename Import>
void runImport(benchmark::State &state, const QString &path, const char *pandocFormat, Import import)
{
    const QByteArray bytes = readAll(path);
    double seconds = 0;
    qint64 words = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        words = import(bytes);
        seconds += double(timer.nsecsElapsed()) / 1e9;
    }
    state.counters["words"] = double(words);
    // Pandoc runs once, after the timed loop. If it takes 12 s and three imports take 6 s
    // together, the mean is 2 s and the ratio 6; above 1 the import here is the faster.
    if (const std::optional<double> pandoc = pandocSeconds(path, pandocFormat))
        state.counters["pandoc_ratio"] = *pandoc / (seconds / double(state.iterations()));
}

void BM_ImportMarkdown(benchmark::State &state)
{
    runImport(state, inputs().markdownPath, "markdown", [](const QByteArray &bytes) {
        // Turning the bytes into a QString is part of the timed import. Each section is made into
        // rich text of its own, and its words are counted from that result.
        qint64 words = 0;
        for (const importer::ParsedSection &section : importer::MarkdownParser::parseFile(QString::fromUtf8(bytes), QStringLiteral("book")))
            words += importer::deltaWordCount(importer::MarkdownParser::toRichDelta(section.text));
        return words;
    });
}
BENCHMARK(BM_ImportMarkdown)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportDocx(benchmark::State &state)
{
    // The parser takes the file's bytes as they are, and each section counts its own words.
    runImport(state, inputs().docxPath, "docx", [](const QByteArray &bytes) {
        qint64 words = 0;
        for (const importer::DocxSection &section : importer::DocxParser::parse(bytes))
            words += section.wordCount();
        return words;
    });
}
BENCHMARK(BM_ImportDocx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportRtf(benchmark::State &state)
{
    // The whole file becomes one delta, with no split into sections, and the words are counted
    // over all of it.
    runImport(state, inputs().rtfPath, "rtf", [](const QByteArray &bytes) {
        return qint64(importer::deltaWordCount(importer::RtfToRich::convert(bytes)));
    });
}
BENCHMARK(BM_ImportRtf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The longest gap between turns of the event loop while `until` is false, within a minute.
double longestStallMs(const std::function<bool()> &until)
{
    // A timer with no interval fires on each turn of the event loop, so the time between two beats
    // is how long the loop was held up by one piece of work. A handler that blocks for 80 ms shows
    // as a gap of at least 80.
    QElapsedTimer clock;
    clock.start();
    // Measured from here, so a delay before the first beat counts too.
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start();
    // The condition is tested between short turns of the loop, and its own cost falls into the
    // gaps, so it should be cheap. After a minute the wait ends and the longest gap so far is
    // returned.
    while (!until() && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return double(longest) / 1e6;
}

// The button is given by its object name and must exist in the dialog, as it is clicked without a
// test.
template<typename Dialog>
void runDialog(benchmark::State &state, const QString &path, const char *button)
{
    app::ProviderContainer container;
    // Stands for a load that has finished and found no project, so the dialog has a settled state
    // to start from.
    container.overrideWithValue(app::initialLoadProvider, app::AsyncValue<std::optional<protocol::Project>>::data(std::nullopt));
    app::FileQuestions questions;
    // Answers the file question at once with the prepared path, so no file chooser opens to wait
    // for a user.
    questions.openFiles = [path](QWidget *, app::OpenFilesQuestion) -> QCoro::Task<QStringList> { co_return QStringList{path}; };
    container.overrideWithValue(app::fileQuestionsProvider, questions);
    QMainWindow window;
    window.resize(1200, 900);
    window.show();
    double stall = 0;
    for (auto _ : state) {
        QCoro::Task<> shown = Dialog::show(container, &window);
        // The dialog must be a child of the window by the time show returns. It can be deleted
        // while events run, and the QPointer then turns null, hence the tests after each wait.
        QPointer<Dialog> guard = window.findChild<Dialog *>();
        if (!guard)
            break;
        guard->template findChild<QPushButton *>(QString::fromLatin1(button))->click();
        // Until every heading of the book has its row in the review list.
        stall = std::max(stall, longestStallMs([&] { return !guard || (guard->phase() == app::ImportPhase::review && guard->listBuilt()); }));
        // For the Markdown, 66 part and 1,200 chapter headings make the 1,266 to compare this
        // count with.
        state.counters["rows"] = guard ? guard->rowsBuilt() : 0;
        // Closes the dialog without a result, so nothing is imported.
        if (guard)
            guard->closeWith(std::nullopt);
        // Deletions that wait in the queue are carried out now, so the next iteration's findChild
        // can't meet the dialog just closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["ui_stall_ms"] = stall;
}

void BM_DialogStallMarkdown(benchmark::State &state)
{
    runDialog<app::MarkdownImportDialog>(state, inputs().markdownPath, "singleFile");
}
BENCHMARK(BM_DialogStallMarkdown)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DialogStallDocx(benchmark::State &state)
{
    runDialog<app::DocxImportDialog>(state, inputs().docxPath, "chooseDocx");
}
BENCHMARK(BM_DialogStallDocx)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
