// app/timeline/timeline_image.cpp: a PNG stream of our own over zlib, since Qt's writer
// wants the whole picture in memory: RGBA rows without filters, one deflate stream in IDAT chunks.
#include "app/timeline/timeline_image.h"

#include "export/work/on_worker.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace brevadine::app {
namespace {

// Paints the timeline one horizontal band at a time and streams each band's scanlines through a
// single compressor into PNG chunks, so uncompressed pixels never pile up beyond one band while
// the compressed bytes gather in the result. The pixel size is worked out once and fixes the
// header, the row length and the loop. The band that reaches the bottom must finish the compressed
// stream before the closing chunk is appended. The worker variant runs the same function on copies
// of its arguments.
constexpr int kBandRows = 256;
constexpr int kChunkBytes = 1 << 16;

void appendChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    uchar length[4];
    qToBigEndian(quint32(data.size()), length);
    out.append(reinterpret_cast<const char *>(length), 4);
    // The checksum covers the type and the data but not the length, so its start is noted only
    // after the length has been written.
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(out.constData() + typeAt), uInt(data.size() + 4));
    uchar sum[4];
    qToBigEndian(quint32(crc), sum);
    out.append(reinterpret_cast<const char *>(sum), 4);
}

class Deflater
{
public:
    Deflater()
    {
        // Fast: the canvas is mostly empty rows, which even the quickest level packs well.
        if (deflateInit(&m_stream, Z_BEST_SPEED) != Z_OK)
            throw std::runtime_error("the picture's compressor could not start");
    }
    ~Deflater() { deflateEnd(&m_stream); }
    // zlib's state belongs to one object; a copy would end the same stream twice.
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // The stream's state carries over from call to call, so bands must arrive top to bottom and
    // `last` must be true on the final call only. One call may append several chunks, or none
    // while zlib is still holding its output back.
    void feed(QByteArray &png, const uchar *data, size_t size, bool last)
    {
        m_stream.next_in = const_cast<Bytef *>(data);
        m_stream.avail_in = uInt(size);
        int status = Z_OK;
        // A completely filled buffer may mean more output is waiting, so the loop goes round
        // again. If nothing was left after all, that extra round makes no bytes and ends the loop.
        // The last call also goes on until zlib reports the end of the stream.
        do {
            // The round before may have shrunk the buffer to what it made; zlib needs the full
            // room again.
            m_buffer.resize(kChunkBytes);
            m_stream.next_out = reinterpret_cast<Bytef *>(m_buffer.data());
            m_stream.avail_out = uInt(kChunkBytes);
            status = deflate(&m_stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR)
                throw std::runtime_error("the picture could not be compressed");
            const qsizetype made = kChunkBytes - qsizetype(m_stream.avail_out);
            if (made > 0) {
                m_buffer.resize(made);
                appendChunk(png, "IDAT", m_buffer);
            }
        } while (m_stream.avail_out == 0 || (last && status != Z_STREAM_END));
    }

private:
    z_stream m_stream{};
    QByteArray m_buffer;
};

} // namespace

QSize timelinePictureSize(const QSizeF &canvas, double pixelRatio)
{
    return QSize(int(std::ceil(canvas.width() * pixelRatio)), int(std::ceil(canvas.height() * pixelRatio)));
}

QByteArray renderTimelinePng(const TimelinePainter &painter, const QSizeF &canvas, double pixelRatio)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!painter.layout || !(pixelRatio > 0) || !std::isfinite(pixelRatio) || canvas.isEmpty())
        throw std::runtime_error("there is no timeline picture to render");
    const QSize pixels = timelinePictureSize(canvas, pixelRatio);
    TimelinePainter still = painter;
    still.hoverPosition.reset();
    still.draggingEventId.reset();
    still.dragPreview.reset();

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(quint32(pixels.width()), header.data());
    qToBigEndian(quint32(pixels.height()), header.data() + 4);
    header[8] = 8;    // bits per channel
    header[9] = 6;    // RGBA
    appendChunk(png, "IHDR", header);

    Deflater deflater;
    const size_t rowBytes = size_t(pixels.width()) * 4;
    std::vector<uchar> rows;
    for (int top = 0; top < pixels.height(); top += kBandRows) {
        // The last band takes what is left: 600 rows become 256, 256 and 88.
        const int bandRows = std::min(kBandRows, pixels.height() - top);
        QImage band(pixels.width(), bandRows, QImage::Format_RGBA8888_Premultiplied);
        band.fill(Qt::transparent);
        {
            QPainter on(&band);
            // The shift comes before the scale and so counts in pixels: at ratio 2 and top 256,
            // canvas y 128 lands on the band's first row.
            on.translate(0, -top);
            on.scale(pixelRatio, pixelRatio);
            // The painter skips what lies outside this rectangle. It is in canvas units and
            // reaches one unit further down than the band.
            const QRectF visible(0, top / pixelRatio, canvas.width(), bandRows / pixelRatio + 1);
            still.paint(on, canvas, visible);
        }
        band.convertTo(QImage::Format_RGBA8888);   // PNG keeps straight alpha
        // Each scanline is preceded by one filter byte, so a picture 1000 pixels wide takes 4001
        // bytes a row.
        rows.resize((rowBytes + 1) * size_t(bandRows));
        for (int row = 0; row < bandRows; ++row) {
            uchar *at = rows.data() + size_t(row) * (rowBytes + 1);
            at[0] = 0;   // no filter
            std::memcpy(at + 1, band.constScanLine(row), rowBytes);
        }
        deflater.feed(png, rows.data(), rows.size(), top + bandRows >= pixels.height());
    }
    appendChunk(png, "IEND", QByteArray());
    return png;
}

QCoro::Task<QByteArray> renderTimelinePngOnWorker(TimelinePainter painter, QSizeF canvas, double pixelRatio)
{
    painter.titles = std::make_shared<TimelineTitleCache>();   // the view's own is not for another thread
    std::function<QByteArray()> render = [painter, canvas, pixelRatio] { return renderTimelinePng(painter, canvas, pixelRatio); };
    co_return co_await exporter::onWorker(std::move(render));
}

} // namespace brevadine::app
