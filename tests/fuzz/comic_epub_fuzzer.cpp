// tests/fuzz/comic_epub_fuzzer.cpp: libFuzzer target for the comic-book EPUB writer and its HTML
// preview. The input becomes a book of one page whose numbers are the input's raw bytes read as
// doubles, so NaN, both infinities and huge values reach every place that layout enters. Each run
// must end in an EPUB or in the writer's fixed refusal when the preflight finds an error, and
// neither the package nor the preview may carry a number that is not finite.
#include "export/errors.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_book_epub_preflight.h"
#include "export/pdf/pdf_font_cache.h"
#include "tests/protocol/client/task_runner.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

QByteArray tiny(const char *format)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The four font files read once for the whole run, as the application's loader would serve them.
class KeptFonts : public FontLoader
{
public:
    QCoro::Task<QByteArray> load(QString fileName) override
    {
        if (!m_kept.contains(fileName)) {
            FolderFontLoader folder(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
            QByteArray bytes = co_await folder.load(fileName);
            m_kept.insert(fileName, bytes);
        }
        co_return m_kept.value(fileName);
    }
private:
    QHash<QString, QByteArray> m_kept;
};

ComicBookExportDocument documentOf(Bytes &in)
{
    static const char *const kShapes[] = {"speech", "thought", "shout", "whisper", "cloud"};
    static const char *const kAlignments[] = {"left", "right", "center", "justify", ""};
    static const char *const kColours[] = {"#112233", "#11223344", "red", "#12345", ""};
    ComicBookExportDocument document;
    document.id = QStringLiteral("fuzz");
    document.title = QStringLiteral("Fuzz");
    document.language = QStringLiteral("en");
    document.trimWidthPt = in.number();
    document.trimHeightPt = in.number();
    document.readingDirection = in.flag() ? QStringLiteral("rightToLeft") : QStringLiteral("leftToRight");
    document.assets.push_back(ComicBookExportAsset{QStringLiteral("art"), 8, 6, QStringLiteral("Sea"), tiny("PNG")});
    document.assets.push_back(ComicBookExportAsset{QStringLiteral("bmp"), in.small(5000), in.small(5000), std::nullopt, tiny("BMP")});
    if (in.flag())
        document.coverAssetId = in.flag() ? QStringLiteral("art") : QStringLiteral("bmp");
    ComicBookExportPage page;
    page.id = QStringLiteral("p1");
    page.backgroundColor = QString::fromLatin1(kColours[in.small(5)]);
    for (int n = in.small(4); n > 0; --n) {
        ComicBookExportPanel panel;
        panel.id = QStringLiteral("panel%1").arg(n);
        panel.readingOrder = panel.sortOrder = in.small(4);
        panel.x = in.number();
        panel.y = in.number();
        panel.width = in.number();
        panel.height = in.number();
        panel.borderWidth = in.number();
        panel.gutter = in.number();
        panel.cornerRadius = in.number();
        panel.rotationDegrees = in.number();
        panel.clipContent = in.flag();
        if (in.flag())
            panel.backgroundColor = QString::fromLatin1(kColours[in.small(5)]);
        page.panels.push_back(panel);
    }
    for (int n = in.small(6); n > 0; --n) {
        ComicBookExportElement element;
        element.id = QStringLiteral("e%1").arg(n);
        element.type = ComicBookExportElementType(in.small(5));
        element.readingOrder = element.sortOrder = in.small(6);
        if (!page.panels.isEmpty() && in.flag())
            element.panelId = page.panels[in.small(int(page.panels.size()))].id;
        element.x = in.number();
        element.y = in.number();
        element.width = in.number();
        element.height = in.number();
        element.assetId = in.flag() ? QStringLiteral("art") : QStringLiteral("bmp");
        element.text = QStringLiteral("Hey & <you>!");
        if (in.flag()) {
            element.tailX = in.number();
            element.tailY = in.number();
        }
        element.fontSize = in.number();
        element.shape = QString::fromLatin1(kShapes[in.small(5)]);
        element.alignment = QString::fromLatin1(kAlignments[in.small(5)]);
        element.fill = QString::fromLatin1(kColours[in.small(5)]);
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

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Qt writes a number that is not finite as "nan" or "inf"; no template text holds either.
void expectFiniteMarkup(const QString &markup)
{
    if (markup.contains(QLatin1String("nan")) || markup.contains(QLatin1String("inf")))
        fail("a number that is not finite reached the markup");
}

} // namespace

static void runOnce(const uint8_t *data, size_t size)
{
    static KeptFonts &fonts = *new KeptFonts;   // kept to the end, as the application keeps its loader
    Bytes in(data, size);
    const ComicBookExportDocument document = documentOf(in);
    const bool blocked = hasBlockingIssue(ComicBookEpubPreflight::run(document));
    try {
        const QByteArray epub = brevadine::protocol::testing::finish(ComicBookEpubGenerator::generate(document, fonts));
        if (blocked || !epub.startsWith("PK") || !epub.contains("mimetypeapplication/epub+zip"))
            fail("the writer returned no EPUB, or one the preflight should have stopped");
    } catch (const StateError &error) {
        if (!blocked || error.message() != QLatin1String("Comic EPUB export has blocking preflight issues."))
            fail("a refusal other than the preflight's");
    }
    try {
        const QString html = ComicBookEpubGenerator::previewHtml(document);
        if (blocked || !html.startsWith(QLatin1String("<!DOCTYPE html>")))
            fail("the preview is no HTML, or one the preflight should have stopped");
        expectFiniteMarkup(html);
    } catch (const StateError &error) {
        if (!blocked || error.message() != QLatin1String("Comic EPUB preview has blocking preflight issues."))
            fail("a preview refusal other than the preflight's");
    }
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Images are decoded and encoded through Qt's plugins. Never destroyed: at exit Qt's own
    // thread storage goes before a static application could.
    static QGuiApplication *application = new QGuiApplication(*argc, *argv);
    Q_UNUSED(application);
    const uint8_t warmUp[] = {1, 1, 5, 0, 1, 1, 2, 1, 3, 1, 4, 1};
    runOnce(warmUp, sizeof warmUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    runOnce(data, size);
    return 0;
}
