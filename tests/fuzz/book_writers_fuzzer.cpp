// tests/fuzz/book_writers_fuzzer.cpp: libFuzzer target for stored rich text in the EPUB and DOCX
// writers. Any input, as a scene's stored text, must give well-formed XML in both: the EPUB page
// markup (with run-in and drop-cap opening) and the DOCX paragraphs (with drop cap and run-in),
// with one note for every reference. A crash, a sanitizer report or a failed check aborts.
#include "export/docx/docx_paragraphs.h"
#include "export/epub/epub_xhtml.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brevadine::exporter;

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

void requireWellFormed(const QString &xml, const char *what)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        std::fprintf(stderr, "%s: %s\n%s\n", what, qPrintable(reader.errorString()), qPrintable(xml));
    require(!reader.hasError(), what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    QStringList epubNotes;
    const QString html = epubApplyRunIn(epubDeltaToXhtml(stored, &epubNotes), 3);
    requireWellFormed(QLatin1String(R"(<body xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">)") + html
                          + QLatin1String("</body>"),
                      "EPUB markup");
    require(html.count(QLatin1String("epub:type=\"noteref\"")) == epubNotes.size(), "one EPUB note a reference");

    QString body;
    QStringList docxNotes;
    docx::writeDelta(body, stored, 360, QStringLiteral("Times New Roman"), docxNotes, docx::DropCap{QStringLiteral("Georgia"), 3}, 2);
    requireWellFormed(QLatin1String(R"(<w:body xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)") + body
                          + QLatin1String("</w:body>"),
                      "DOCX paragraphs");
    require(body.count(QLatin1String("<w:footnoteReference ")) == docxNotes.size(), "one DOCX note a reference");
    return 0;
}
