// export/docx/docx_paragraphs.h: WordprocessingML paragraphs and runs as the DOCX writer builds
// them, as text: the building blocks and stored rich text turned into paragraphs.
// Units: font sizes in half-points, spacing in twentieths of a point, w:line in 240ths of a line.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace brevadine::exporter::docx {

struct RunFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool smallCaps = false;
    int size = 24;
};

// w:t, with xml:space "preserve" when the text begins or ends with a space.
[[nodiscard]] QString textElement(const QString &text);
[[nodiscard]] QString run(const QString &text, const QString &font, const RunFormat &format = {});
[[nodiscard]] QString spacing(int after, std::optional<int> before, int line);
// alignment "left" writes no w:jc.
[[nodiscard]] QString paragraph(const QString &alignment, int line, const QString &runs, int spaceAfter = 0);
[[nodiscard]] QString centeredParagraph(const QString &text, const QString &font, const RunFormat &format, int line = 240,
                                        std::optional<int> spaceBefore = std::nullopt, int spaceAfter = 0);
// A chapter's title: centred, and marked as a top-level heading so that Word's navigation and our
// own import find the chapter.
[[nodiscard]] QString chapterTitleParagraph(const QString &text, const QString &font, const RunFormat &format);
[[nodiscard]] QString pageBreak();
[[nodiscard]] QString dropCapParagraph(const QString &letter, const QString &font, int lines);
// The scene-break image, relationship "rId6", 274320 EMU high. Every drawing of a document
// carries its own id (from 1): Word refuses a document whose drawings share one.
[[nodiscard]] QString ornamentParagraph(qint64 widthEmu, int line, int drawingId);

struct DropCap
{
    QString font;
    int lines = 3;
};

// Appends the paragraphs of one stored text to body and its notes to footnotes (numbered by the
// list's length). Null, empty or non-JSON text writes nothing; a fault inside (attributes that
// are no map, a header that is no whole number) keeps what was written and drops the rest.
void writeDelta(QString &body, const QString &storedText, int line, const QString &font, QStringList &footnotes,
                const std::optional<DropCap> &dropCap = std::nullopt, int runInWords = 0);

} // namespace brevadine::exporter::docx
