// tests/fuzz/markdown_fuzzer.cpp: libFuzzer target for Markdown to Delta.
// Any input must give a well-formed pasted Delta; a crash, a sanitizer report, a stack overflow
// from deep nesting or a malformed result aborts.
#include "paste_fuzz_checks.h"

#include "richtext/markdown/markdown_to_delta.h"

#include <cstdint>

using namespace brevadine::richtext;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QString markdown = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    paste_fuzz::checkPasted(deltaFromMarkdown(markdown));
    return 0;
}
