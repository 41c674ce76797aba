// tests/fuzz/comic_pdf_fuzzer.cpp: libFuzzer target for the comic preflight and PDF writer.
// The input becomes a page of panels and elements whose numbers are the input's raw bytes read
// as doubles, so NaN, both infinities and huge values reach every place that layout enters. Each
// run must end in a PDF or in a refusal that carries the preflight's findings, never anything else.
#include "export/fixed_layout/comic_book_pdf_generator.h"
#include "export/fixed_layout/comic_book_preflight.h"
#include "export/pdf/pdf_font_cache.h"
#include "tests/protocol/client/task_runner.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

using namespace brevadine::exporter;

namespace {

// Reads the input front to back; past its end every read gives zero.
class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    double number()
    {
        double value = 0;
        if (m_at + sizeof value <= m_size)
            std::memcpy(&value, m_data + m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    int small(int bound) { return m_at < m_size ? m_data[m_at++] % bound : 0; }
    bool flag() { return small(2) == 1; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

QByteArray tinyPng()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ComicBookExportDocument documentOf(Bytes &in)
{
    static const char *const kShapes[] = {"speech", "thought", "shout", "whisper", "cloud"};
    static const char *const kAlignments[] = {"left", "right", "center", "justify", ""};
    ComicBookExportDocument document;
    document.id = QStringLiteral("fuzz");
    document.title = QStringLiteral("Fuzz");
    document.trimWidthPt = in.number();
    document.trimHeightPt = in.number();
    document.bleedPt = in.number();
    document.assets.push_back(ComicBookExportAsset{QStringLiteral("art"), 8, 6, QStringLiteral("Sea"), tinyPng()});
    document.assets.push_back(ComicBookExportAsset{QStringLiteral("broken"), 8, 6, std::nullopt, QByteArray("not an image")});
    ComicBookExportPage page;
    page.id = QStringLiteral("p1");
    for (int n = in.small(4); n > 0; --n) {
        ComicBookExportPanel panel;
        panel.id = QStringLiteral("panel%1").arg(n);
        panel.x = in.number();
        panel.y = in.number();
        panel.width = in.number();
        panel.height = in.number();
        panel.borderWidth = in.number();
        panel.cornerRadius = in.number();
        panel.rotationDegrees = in.number();
        panel.clipContent = in.flag();
        page.panels.push_back(panel);
    }
    for (int n = in.small(6); n > 0; --n) {
        ComicBookExportElement element;
        element.id = QStringLiteral("e%1").arg(n);
        element.type = ComicBookExportElementType(in.small(5));
        if (!page.panels.isEmpty() && in.flag())
            element.panelId = page.panels[in.small(int(page.panels.size()))].id;
        element.x = in.number();
        element.y = in.number();
        element.width = in.number();
        element.height = in.number();
        element.assetId = in.flag() ? QStringLiteral("art") : QStringLiteral("broken");
        element.text = QStringLiteral("Hey!");
        element.tailX = in.number();
        element.tailY = in.number();
        element.fontSize = in.number();
        element.shape = QString::fromLatin1(kShapes[in.small(5)]);
        element.alignment = QString::fromLatin1(kAlignments[in.small(5)]);
        element.rotationDegrees = in.number();
        element.outlineWidth = in.number();
        element.cropX = in.number();
        element.cropY = in.number();
        element.cropWidth = in.number();
        element.cropHeight = in.number();
        page.elements.push_back(element);
    }
    document.pages.push_back(page);
    return document;
}

} // namespace

static void runOnce(const uint8_t *data, size_t size)
{
    // One font load for the whole run, as the application shares it; kept to the end, as the application is.
    static PdfFontCache &fonts = *new PdfFontCache;
    static FolderFontLoader &loader = *new FolderFontLoader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    Bytes in(data, size);
    const ComicBookExportDocument document = documentOf(in);
    const bool bleed = in.flag();
    const QList<ComicBookIssue> findings = ComicBookPreflight::run(document);
    try {
        ComicBookPdfGenerator generator(loader, fonts);
        const QByteArray pdf = brevadine::protocol::testing::finish(generator.generate(document, bleed));
        if (!pdf.startsWith("%PDF")) {
            std::fprintf(stderr, "the writer returned no PDF\n");
            std::abort();
        }
    } catch (const ComicExportRefused &refused) {
        if (refused.findings().isEmpty() || !hasBlockingIssue(findings)) {
            std::fprintf(stderr, "a refusal without the preflight's errors\n");
            std::abort();
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The writer lays text out with Qt's fonts. Never destroyed: at exit Qt's own thread storage
    // goes before a static application could.
    static QGuiApplication *application = new QGuiApplication(*argc, *argv);
    Q_UNUSED(application);
    // One page of every kind of element first: the font system's caches, made once, are not
    // taken for a leak of the first input.
    const uint8_t warmUp[] = {1, 1, 5, 0, 1, 1, 2, 1, 3, 1, 4, 1};
    runOnce(warmUp, sizeof warmUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    runOnce(data, size);
    return 0;
}
