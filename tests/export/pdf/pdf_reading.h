// tests/export/pdf/pdf_reading.h: a written PDF as readers see it, through poppler-utils and qpdf.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace brevadine::exporter::testing {

// One word as pdftotext places it, in points from the page's top left corner.
struct PdfWord
{
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    [[nodiscard]] double height() const { return yMax - yMin; }
};

struct PdfPageWords
{
    double width = 0;
    double height = 0;
    std::vector<PdfWord> words;
    [[nodiscard]] QString text() const;              // the words joined by blanks
    [[nodiscard]] const PdfWord *lowest() const;     // the word nearest the bottom: the footer
    [[nodiscard]] const PdfWord *find(const QString &text) const;
};

// One image drawn, as pdfimages -list names it: its page and the object that holds its pixels.
struct PdfImagePlacement
{
    int page = 0;
    int object = 0;
};

class PdfReading
{
public:
    explicit PdfReading(const QByteArray &pdf);
    [[nodiscard]] int pageCount() const;                 // pdfinfo's "Pages:"
    [[nodiscard]] QString metadata() const;              // pdfinfo -meta: the XMP packet
    [[nodiscard]] QStringList fontLines() const;         // pdffonts, one line per font
    [[nodiscard]] QString check() const;                 // qpdf --check output; empty when it failed
    [[nodiscard]] std::vector<PdfPageWords> pages() const;   // pdftotext -bbox
    [[nodiscard]] std::vector<PdfImagePlacement> imagePlacements() const;   // pdfimages -list
    [[nodiscard]] int imageObjectCount() const;   // image streams in the file, drawn or not (qpdf --json)
    // pdftoppm of one page into path (without ".png").
    void renderPage(int page, const QString &pathStem) const;
    [[nodiscard]] QString path() const { return m_path; }
private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The output of a tool, and whether it ran and exited 0.
struct ToolRun
{
    bool ok = false;
    QString output;
};
[[nodiscard]] ToolRun runTool(const QString &program, const QStringList &arguments);

} // namespace brevadine::exporter::testing
