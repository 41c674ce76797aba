// export/pdf/pdf_blocks.h: what a page is made of, in points: paragraphs of styled runs,
// vertical space, rules and images. The rich-text converter and the writer build these; the
// page layer (pdf_pages.h) lays them out.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace brevadine::exporter {

struct PdfRun
{
    QString text;
    QFont font;
    bool underline = false;
    bool strike = false;
};

// The first letter of a paragraph set large, raised, with the paragraph in a column beside it.
struct PdfDropCap
{
    QString letter;
    QFont font;
    double raisePt = 0;
    double gapPt = 3;
};

struct PdfParagraph
{
    std::vector<PdfRun> runs;
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineGapPt = 0;       // added between the lines of the paragraph
    double spaceBeforePt = 0;
    double spaceAfterPt = 0;
    QColor color = Qt::black;
    std::optional<PdfDropCap> dropCap;
};

struct PdfSpace
{
    double heightPt = 0;
};

// A horizontal line centred in a band, from the left edge to rightInsetPt short of the right.
struct PdfRule
{
    double bandPt = 16;
    double thicknessPt = 0.5;
    double rightInsetPt = 0;
};

// Scaled to fit the box (full width, heightPt high), aspect kept, centred.
struct PdfImage
{
    QImage image;
    double heightPt = 0;
};

using PdfBlock = std::variant<PdfParagraph, PdfSpace, PdfRule, PdfImage>;

[[nodiscard]] inline PdfParagraph singleRunParagraph(QString text, QFont font, Qt::Alignment alignment)
{
    PdfParagraph paragraph;
    PdfRun run;
    run.text = std::move(text);
    run.font = std::move(font);
    paragraph.runs.push_back(std::move(run));
    paragraph.alignment = alignment;
    return paragraph;
}

} // namespace brevadine::exporter
