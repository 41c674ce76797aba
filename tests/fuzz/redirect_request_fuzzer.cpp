// tests/fuzz/redirect_request_fuzzer.cpp: libFuzzer target for the sign-in listener's request
// parser. The input is fed in pieces whose sizes its first byte chooses; whatever it is, the
// reader never holds more than its limit, ends Complete only for a head that ended within it,
// and a verdict carries either a code or a failure, and its page never says "connected" for one
// without a code. A crash, a sanitizer report or a broken rule aborts.
#include "app/settings/redirect_request.h"

#include <cstdint>
#include <cstdlib>

using namespace brevadine::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    RedirectRequestReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.feed(bytes.mid(at, piece));
    const qsizetype headEnd = std::min(bytes.indexOf("\r\n\r\n") < 0 ? bytes.size() : bytes.indexOf("\r\n\r\n"),
                                       bytes.indexOf("\n\n") < 0 ? bytes.size() : bytes.indexOf("\n\n"));
    if (reader.reading() == RedirectRequestReader::Reading::Complete && headEnd > RedirectRequestReader::kMaxHeadBytes)
        std::abort();
    if (reader.reading() != RedirectRequestReader::Reading::Complete && !reader.parameters().isEmpty())
        std::abort();
    const RedirectVerdict verdict = judgeRedirect(reader.parameters(), QStringLiteral("expected-state"));
    if (verdict.code.has_value() == !verdict.failure.isEmpty())
        std::abort();
    if (verdict.code && (verdict.code->isEmpty() || reader.parameters().value(QStringLiteral("state")) != u"expected-state"))
        std::abort();
    if (!verdict.code && redirectPage(verdict).contains("You're connected"))
        std::abort();
    return 0;
}
