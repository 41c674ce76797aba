// tests/fuzz/stored_format_fuzzer.cpp: libFuzzer target for the stored-format reader.
// Any input must either be refused with a RichTextError or load into a tree whose saved text
// reads back to the same document; a crash, a sanitizer report or a drifting round trip aborts.
#include "richtext/document/errors.h"
#include "richtext/document/node.h"
#include "richtext/document/stored_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace brevadine::richtext;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    Delta loaded;
    try {
        loaded = Root::fromDelta(readStoredDelta(text))->toDelta();
    } catch (const RichTextError &) {
        return 0;   // refused with a read error: what the reader is for
    }
    const std::string saved = writeStoredDelta(loaded);
    const Delta reloaded = Root::fromDelta(readStoredDelta(std::string_view(saved)))->toDelta();
    if (reloaded != loaded) {
        std::fprintf(stderr, "saved text does not read back the same:\n%s\n%s\n", saved.c_str(), writeStoredDelta(reloaded).c_str());
        std::abort();
    }
    return 0;
}
