// tests/fuzz/scrivener_fuzzer.cpp: libFuzzer target for the Scrivener reader. The input is the
// project file, packed with one RTF document under a fixed id, so the fuzzer reaches the binder
// walk; a crash or a sanitizer report aborts, the readers' own errors do not.
#include "import_fuzz_checks.h"

#include "import/errors.h"
#include "import/scrivener/scrivener_parser.h"

#include "../import/zip_fixture.h"

#include <cstdint>

using namespace brevadine::importer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray archive = testing_zip_fixture::makeZip(
        {{"P.scriv/P.scrivx", input}, {"P.scriv/Files/Data/A/content.rtf", R"({\rtf1{\b bold} text\par})"}});
    try {
        if (const std::optional<ScrivenerProject> project = ScrivenerParser::parse(archive)) {
            for (const ScrivenerChapter &chapter : project->chapters) {
                for (const ScrivenerScene &scene : chapter.scenes)
                    import_fuzz::checkDelta(scene.content);
            }
            (void)project->totalWords();
        }
    } catch (const ImportError &) {
    }
    return 0;
}
