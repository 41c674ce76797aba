// tests/fuzz/cover_json_fuzzer.cpp: libFuzzer target for the readers of stored print covers.
// Any JSON value goes to the composition reader and to the version-one settings reader: each
// must refuse it with its own errors or accept it, and whatever it accepts must validate as it
// is and write a text that reads back to the same value and the same bytes.
#include "common/json_text.h"
#include "export/cover/cover_composition.h"
#include "export/cover/print_cover_spec.h"
#include "export/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

using brevadine::common::Json;
using namespace brevadine::exporter;

namespace {

[[noreturn]] void fault(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// Runs read on the value; a refusal of the readers' own kinds ends quietly, anything else aborts.
template<typename Value, typename Read>
void checkReader(const char *reader, const Json &input, Read read)
{
    Value accepted;
    try
    {
        accepted = read(input);
    }
    catch (const ArgumentError &)
    {
        return;
    }
    catch (const TypeError &)
    {
        return;
    }
    catch (const std::exception &error)
    {
        fault(reader, std::string("threw something else: ") + error.what());
    }

    try
    {
        if (!(accepted.validated() == accepted))
            fault(reader, "accepted a value that validation changes");
        const std::string written = brevadine::common::writeJson(accepted.toJson());
        const Value again = read(brevadine::common::parseJson(written));
        if (!(again == accepted) || brevadine::common::writeJson(again.toJson()) != written)
            fault(reader, "does not read back the same:\n" + written);
    }
    catch (const std::exception &error)
    {
        fault(reader, std::string("refused what it accepted: ") + error.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    Json input;
    try
    {
        input = brevadine::common::parseJson(std::string_view(reinterpret_cast<const char *>(data), size));
    }
    catch (const brevadine::common::JsonTextError &)
    {
        return 0;   // not JSON: refused before any cover reader is reached
    }
    checkReader<CoverComposition>("CoverComposition::fromJson", input,
                                  [](const Json &value) { return CoverComposition::fromJson(value); });
    checkReader<PrintCoverSpec>("PrintCoverSpec::fromJson", input,
                                [](const Json &value) { return PrintCoverSpec::fromJson(value); });
    return 0;
}
