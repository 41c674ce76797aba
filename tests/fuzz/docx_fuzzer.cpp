// tests/fuzz/docx_fuzzer.cpp: libFuzzer target for the Word reader. The input is the document
// part, packed into a small archive with a fixed styles part, so the fuzzer reaches the XML walk;
// inputs starting "PK" are also read as a whole archive.
#include "import_fuzz_checks.h"

#include "import/docx/docx_parser.h"
#include "import/errors.h"

#include "../import/zip_fixture.h"

#include <cstdint>

using namespace brevadine::importer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray styles = R"(<w:styles xmlns:w="w"><w:style w:styleId="T"><w:name w:val="heading 1"/></w:style></w:styles>)";
    const QByteArray archive = testing_zip_fixture::makeZip({{"word/document.xml", input}, {"word/styles.xml", styles}});
    for (const QByteArray &bytes : {archive, input}) {
        try {
            for (const DocxSection &section : DocxParser::parse(bytes)) {
                import_fuzz::checkDelta(section.deltaJson);
                (void)section.wordCount();
                (void)section.charCount();
            }
        } catch (const ImportError &) {   // a file it cannot read is refused with its reason
        }
    }
    return 0;
}
