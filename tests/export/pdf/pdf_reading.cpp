// tests/export/pdf/pdf_reading.cpp
#include "tests/export/pdf/pdf_reading.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace brevadine::exporter::testing {

// Writes PDF bytes into a temporary directory and reads them back by running command-line tools on
// that file, turning their text, XML or JSON into counts and small structs. The readers go through
// runTool, which blocks for up to a minute and calls a run ok when the process ended normally with
// exit code 0. pageCount, check and imageObjectCount turn a failed run into -1 or an empty string;
// the others parse whatever output came, so a missing tool looks like an empty result there. Each
// call starts a new process, and no result is kept.
ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // This is also false when the program could not be started, so a missing tool and a timeout
    // both give the default result: not ok, no output.
    if (!process.waitForFinished(60'000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAllStandardOutput())};
}

QString PdfPageWords::text() const
{
    QStringList texts;
    for (const PdfWord &word : words)
        texts << word.text;
    return texts.join(u' ');
}

const PdfWord *PdfPageWords::lowest() const
{
    // y grows downwards, so the largest yMax is the lowest word; among equals the first one wins.
    // The pointer handed out goes into words and ends with it.
    const auto it = std::ranges::max_element(words, {}, &PdfWord::yMax);
    return it == words.end() ? nullptr : &*it;
}

const PdfWord *PdfPageWords::find(const QString &text) const
{
    const auto it = std::ranges::find(words, text, &PdfWord::text);
    return it == words.end() ? nullptr : &*it;
}

// The path is built from m_dir, so m_dir has to stay declared before m_path: members are
// initialised in that order.
PdfReading::PdfReading(const QByteArray &pdf) : m_path(m_dir.filePath(QStringLiteral("book.pdf")))
{
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

int PdfReading::pageCount() const
{
    const ToolRun run = runTool(QStringLiteral("pdfinfo"), {m_path});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run.output);
    return run.ok && match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PdfReading::metadata() const
{
    return runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), m_path}).output;
}

QStringList PdfReading::fontLines() const
{
    const ToolRun run = runTool(QStringLiteral("pdffonts"), {m_path});
    QStringList lines = run.output.split(u'\n', Qt::SkipEmptyParts);
    return lines.size() >= 2 ? lines.mid(2) : QStringList();   // past the heading and its rule
}

QString PdfReading::check() const
{
    const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), m_path});
    return run.ok ? run.output : QString();
}

std::vector<PdfPageWords> PdfReading::pages() const
{
    const ToolRun run = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_path, QStringLiteral("-")});
    std::vector<PdfPageWords> pages;
    QXmlStreamReader xml(run.output);
    // A parse error also ends the loop, so damaged output gives the pages read up to that point.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attribute = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        if (xml.name() == u"page") {
            pages.push_back({attribute("width"), attribute("height"), {}});
        } else if (xml.name() == u"word" && !pages.empty()) {
            // The box is taken before the text, because readElementText moves the reader to the
            // end tag, where the start tag's attributes are gone.
            PdfWord word{QString(), attribute("xMin"), attribute("yMin"), attribute("xMax"), attribute("yMax")};
            word.text = xml.readElementText();
            pages.back().words.push_back(word);
        }
    }
    return pages;
}

std::vector<PdfImagePlacement> PdfReading::imagePlacements() const
{
    const ToolRun run = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_path});
    std::vector<PdfImagePlacement> placements;
    // Past the heading and its rule: "page num type width height color comp bpc enc interp object ID ...".
    for (const QString &line : run.output.split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        // Counted from 0, the page is field 0 and the object is field 10, so a usable line has at
        // least 11 fields.
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() > 10)
            placements.push_back({fields[0].toInt(), fields[10].toInt()});
    }
    return placements;
}

int PdfReading::imageObjectCount() const
{
    const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"),
                                                         QStringLiteral("--json-stream-data=none"), m_path});
    const QJsonArray qpdf = QJsonDocument::fromJson(run.output.toUtf8()).object().value(QLatin1String("qpdf")).toArray();
    // Entry 0 of the array is qpdf's header, entry 1 the map of objects.
    const QJsonObject objects = qpdf.at(1).toObject();
    int count = 0;
    // A missing key yields an undefined value, which compares unequal, so objects that are no
    // streams add 0. Soft masks are image streams too and are counted.
    for (auto it = objects.begin(); it != objects.end(); ++it)
        count += it.value()[QLatin1String("stream")][QLatin1String("dict")][QLatin1String("/Subtype")] == QLatin1String("/Image");
    return run.ok ? count : -1;
}

void PdfReading::renderPage(int page, const QString &pathStem) const
{
    (void)runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                               QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), QStringLiteral("-singlefile"), m_path, pathStem});
}

} // namespace brevadine::exporter::testing
