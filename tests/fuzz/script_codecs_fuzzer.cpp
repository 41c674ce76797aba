// tests/fuzz/script_codecs_fuzzer.cpp: libFuzzer target for the Fountain and Markdown script
// readers, the page estimate and the checks. The input is read as UTF-16, so lone surrogates
// and every control character reach the readers. Any input must read without a throw, give
// blocks with ids unique in the document, write and read back, and fill a finite number of
// pages; anything else aborts.
#include "export/screenplay/fountain_codec.h"
#include "export/screenplay/markdown_screenplay_codec.h"
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/script_validation.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

using namespace brevadine::screenplay;

namespace {

void check(const ScriptDocument &document)
{
    QSet<QString> ids;
    for (const ScriptBlock &block : document.blocks)
        ids.insert(block.id);
    if (ids.size() != document.blocks.size())
        std::abort();
    if (ScreenplayPaginator::paginate(document).isEmpty())
        std::abort();
    (void)validateScriptDocument(document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const ScriptDocument fountain = FountainCodec::decode(text);
    check(fountain);
    check(FountainCodec::decode(FountainCodec::encode(fountain, ScreenplayTitlePageData{.title = text.left(40)})));
    const ScriptDocument markdown = MarkdownScreenplayCodec::decode(text);
    check(markdown);
    check(MarkdownScreenplayCodec::decode(MarkdownScreenplayCodec::encode(markdown)));
    return 0;
}
