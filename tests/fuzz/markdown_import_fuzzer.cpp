// tests/fuzz/markdown_import_fuzzer.cpp: libFuzzer target for the Markdown importer. Any text
// gives sections whose rich text is a well-formed Delta; a crash or a sanitizer report aborts.
#include "import_fuzz_checks.h"

#include "import/markdown/markdown_parser.h"

#include <cstdint>

using namespace brevadine::importer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const ParsedSection &section : MarkdownParser::parseFile(text, QStringLiteral("File"))) {
        (void)section.wordCount();
        for (const QString &piece : MarkdownParser::splitOnHr(section.text))
            import_fuzz::checkDelta(MarkdownParser::toRichDelta(piece));
    }
    return 0;
}
