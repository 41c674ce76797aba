// tests/export/pdf/pdf_finish_test.cpp: QPdfWriter's file made into the kept one, read in
// pieces of any size: every page box exact, the table moved to match, the author added.
#include "tests/export/pdf/pdf_reading.h"

#include "export/errors.h"
#include "export/pdf/pdf_finish.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brevadine::exporter::testing {
namespace {

// Six pages of 200.5 x 300.25 points (QPdfWriter writes 201 x 300), each with a picture of noise
// that does not compress, so that page boxes lie far apart in a file of some size.
QByteArray finishRawPdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Harbour Lights"));
    const QPageSize size(QSizeF(200.5, 300.25), QPageSize::Point, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter(&writer);
    QRandomGenerator random(31);
    for (int page = 0; page < 6; ++page) {
        if (page > 0)
            writer.newPage();
        QImage noise(90, 90, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
        painter.drawImage(QRectF(10, 10, 180, 180), noise);
    }
    painter.end();
    return bytes;
}

QByteArray finishedPdf(const QByteArray &raw, qint64 pieceBytes, const std::optional<QString> &author)
{
    QByteArray rawCopy = raw;
    QBuffer in(&rawCopy);
    in.open(QIODevice::ReadOnly);
    QByteArray finished;
    QBuffer out(&finished);
    out.open(QIODevice::WriteOnly);
    writeFinishedPdf(in, out, PdfSheet{200.5, 300.25}, author, pieceBytes);
    return finished;
}

TEST(PdfFinish, EveryPageBoxIsExactAndTheFileChecksWhateverThePieceSize)
{
    const QByteArray raw = finishRawPdf();
    ASSERT_EQ(raw.count("/MediaBox [0 0 201.000000 300.000000]"), 6);
    const QByteArray whole = finishedPdf(raw, qint64(raw.size()) * 2, QStringLiteral("Ada Quill"));
    EXPECT_EQ(whole.count("/MediaBox [0 0 200.5 300.25]"), 6);
    EXPECT_EQ(whole.count("/MediaBox ["), 6);
    const PdfReading reading(whole);
    EXPECT_FALSE(reading.check().isEmpty());
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                              QStringLiteral("6"), reading.path()}).output;
    EXPECT_EQ(info.count(QStringLiteral("200.5 x 300.25 pts")), 6) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author: +Ada Quill")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Harbour Lights")))) << info.toStdString();
    // Pieces smaller than a box split every box across reads: the same file comes out.
    for (const qint64 piece : {qint64(5), qint64(64), qint64(4096)})
        EXPECT_TRUE(finishedPdf(raw, piece, QStringLiteral("Ada Quill")) == whole) << "pieces of " << piece;
    const QByteArray anonymous = finishedPdf(raw, 4096, std::nullopt);
    EXPECT_FALSE(anonymous.contains("/Author"));
    EXPECT_FALSE(PdfReading(anonymous).check().isEmpty());
}

TEST(PdfFinish, AFileOfAnotherLayoutIsCopiedAsItIs)
{
    for (const QByteArray &raw : {QByteArray("not a PDF at all"), QByteArray("%PDF-1.4\nstartxref\n99999\n%%EOF\n"), QByteArray()})
        EXPECT_EQ(finishedPdf(raw, 3, QStringLiteral("Ada Quill")), raw);
}

TEST(PdfFinish, AnOutputThatCannotBeWrittenFails)
{
    QByteArray raw = finishRawPdf();
    QBuffer in(&raw);
    in.open(QIODevice::ReadOnly);
    QBuffer closed;   // never opened: every write fails
    EXPECT_THROW(writeFinishedPdf(in, closed, PdfSheet{200.5, 300.25}, std::nullopt), ExportError);
}

} // namespace
} // namespace brevadine::exporter::testing
