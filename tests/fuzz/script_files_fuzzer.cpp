// tests/fuzz/script_files_fuzzer.cpp: libFuzzer target for the Final Draft reader and the Word
// script reader. The first byte chooses what the rest is: FDX text, a Word document part, a
// whole package, or a document part packed into one. Only the readers' own error may come out;
// whatever reads has ids unique in the document; anything else aborts.
#include "export/screenplay/docx_screenplay_codec.h"
#include "export/screenplay/fdx_codec.h"
#include "export/zip/zip_writer.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace brevadine::screenplay;

namespace {

void checkIds(const ScriptDocument &document)
{
    QSet<QString> ids;
    for (const ScriptBlock &block : document.blocks)
        ids.insert(block.id);
    if (ids.size() != document.blocks.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    try {
        switch (data[0] % 4) {
        case 0: {
            const FdxImportReview review = FdxCodec::decodeWithReview(bytes);
            checkIds(review.document);
            for (const FdxUnresolvedParagraph &paragraph : review.unresolved)
                if (paragraph.id.isEmpty())
                    std::abort();
            (void)FdxCodec::encodeWithWarnings(review.document, ScreenplayTitlePageData{.title = QString::fromUtf8(bytes.left(40))});
            break;
        }
        case 1:
            checkIds(DocxScreenplayCodec::decodeXml(bytes));
            break;
        case 2:
            checkIds(DocxScreenplayCodec::decode(bytes));
            break;
        default: {
            const std::vector<brevadine::exporter::ZipEntry> entries{{QStringLiteral("word/document.xml"), bytes}};
            const ScriptDocument read = DocxScreenplayCodec::decode(brevadine::exporter::encodeZip(entries));
            checkIds(read);
            checkIds(DocxScreenplayCodec::decode(DocxScreenplayCodec::encode(read, QStringLiteral("t"))));
        }
        }
    } catch (const ScriptFileError &) {
    }
    return 0;
}
