// tests/fuzz/layout_text_fuzzer.cpp: libFuzzer target for the workspace's layout text reader.
// Any input must either be refused or read into a layout whose text reads back to the same
// layout; a crash, a sanitizer report or a drifting round trip aborts.
#include "app/workspace/dock_layout.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using brevadine::app::DockLayout;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<DockLayout> layout = DockLayout::fromText(text);
    if (!layout)
        return 0;   // refused: what the reader is for
    const QString written = layout->toText();
    const std::optional<DockLayout> again = DockLayout::fromText(written);
    if (!again || *again != *layout || again->toText() != written) {
        std::fprintf(stderr, "layout text does not read back the same:\n%s\n", written.toUtf8().constData());
        std::abort();
    }
    return 0;
}
