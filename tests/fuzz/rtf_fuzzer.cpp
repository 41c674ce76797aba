// tests/fuzz/rtf_fuzzer.cpp: libFuzzer target for the RTF reader. Any bytes give a well-formed
// Delta or one of the reader's own errors; a crash, a stack overflow or a sanitizer report aborts.
#include "import_fuzz_checks.h"

#include "import/errors.h"
#include "import/rtf/rtf_to_rich.h"

#include <cstdint>

using namespace brevadine::importer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    try {
        import_fuzz::checkDelta(RtfToRich::convert(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    } catch (const ImportError &) {
    }
    return 0;
}
