// tests/fuzz/comic_format_fuzzer.cpp: libFuzzer target for the comic layout texts: the element,
// panel geometry and panel style decoders, the edit operations that decode, the export adapter,
// and the merge of two versions holding the texts, which never fails and never drops an element. The input is split at 0x1F into a geometry, a style and a payload text; its first byte
// picks the element type and whether the texts are read as UTF-16 code units, so that lone
// surrogates reach the readers too. Decoding may only fail with the format's own errors, and what
// decodes must write texts that decode again to the same value and the same texts.
#include "comic_books/comic_book_editing.h"
#include "comic_books/comic_book_export_adapter.h"
#include "comic_books/comic_book_layout.h"
#include "comic_books/comic_layout_merge.h"
#include "protocol/definitions/comic_book.h"
#include "protocol/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

using namespace brevadine;
using namespace brevadine::comic_books;

namespace {

const char *const kTypes[] = {"artwork", "balloon", "caption", "sfx", "text", "image"};

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "%s %s\n", what, detail.toStdString().c_str());
    std::abort();
}

// Runs a decode; false when it failed as the format allows, abort for anything else.
template<typename Body> bool allowed(Body &&body)
{
    try {
        body();
        return true;
    } catch (const common::JsonTextError &) {
    } catch (const protocol::TypeError &) {
    } catch (const protocol::FormatError &error) {
        const QString &message = error.message();
        if (!message.endsWith(QLatin1String("must be a JSON object.")) && !message.startsWith(QLatin1String("Unsupported comic element type: ")))
            fail("unexpected format error", message);
    } catch (const std::exception &error) {
        fail("unexpected exception", QString::fromUtf8(error.what()));
    }
    return false;
}

QString textOf(const uint8_t *data, size_t size, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);
    return text;
}

void checkFrame(const NormalizedRect &frame)
{
    const bool inside = frame.width() >= 0.01 && frame.width() <= 1 && frame.height() >= 0.01 && frame.height() <= 1
                        && frame.x() >= 0 && frame.x() + frame.width() <= 1 + 1e-12 && frame.y() >= 0
                        && frame.y() + frame.height() <= 1 + 1e-12;
    if (!inside)
        fail("frame outside the unit square");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    const QString type = QString::fromLatin1(kTypes[(control & 0x7F) % 6]);
    const bool utf16 = control & 0x80;
    QString texts[3] = {QStringLiteral("{}"), QStringLiteral("{}"), QStringLiteral("{}")};
    size_t start = 1;
    for (int part = 0; part < 3 && start <= size; ++part) {
        size_t end = start;
        while (end < size && (part == 2 || data[end] != 0x1F))
            ++end;
        texts[part] = textOf(data + start, end - start, utf16);
        start = end + 1;
    }
    const QString &geometry = texts[0];
    const QString &style = texts[1];
    const QString &payload = texts[2];

    protocol::ComicElement record;
    record.type = type;
    record.panelId = protocol::Uuid::random();
    record.geometryJson = geometry;
    record.payloadJson = payload;
    protocol::ComicPanel panel;
    panel.id = *record.panelId;
    panel.geometryJson = geometry;
    panel.styleJson = style;

    allowed([&] {
        const ComicElementData element = ComicElementData::fromRecord(record);
        checkFrame(element.frame);
        const QString geometryText = element.geometryText();
        const QString payloadText = element.payloadText();
        ComicElementData again;
        if (!allowed([&] {
                again = ComicElementData::fromStorage(element.id, element.panelId, type, 0, 0, geometryText, payloadText);
            }))
            fail("its own texts do not decode", payloadText);
        if (again.geometryText() != geometryText || again.payloadText() != payloadText)
            fail("a second rewrite changed the texts", payloadText);
        if (!(again == again) || qHash(again) != qHash(again))
            fail("an element is not equal to itself");
    });
    allowed([&] {
        const ComicPanelData decoded = ComicPanelData::fromRecord(panel);
        checkFrame(decoded.frame);
        const ComicPanelStyle reread = ComicPanelStyle::fromJson(parseComicJson(decoded.styleText()));
        if (comicJsonText(reread.toJson()) != decoded.styleText())
            fail("a second style rewrite changed it", decoded.styleText());
    });

    protocol::ComicBookPage page;
    page.panels = protocol::RecordList<protocol::ComicPanel>({panel});
    page.elements = protocol::RecordList<protocol::ComicElement>({record});
    protocol::ComicBookSpread spread;
    spread.pages = protocol::RecordList<protocol::ComicBookPage>({page});
    const std::vector<protocol::ComicBookSpread> spreads{spread};
    protocol::ComicBookDocument document;

    allowed([&] { (void)ComicBookLayout::fromStorage(document, spreads); });
    allowed([&] { (void)ComicBookEditing::detachPanelElements(*page.elements, NormalizedRect(0.1, 0.1, 0.5, 0.5), panel.id); });
    allowed([&] { (void)ComicBookEditing::countAssetReferences(spreads, protocol::Uuid::random()); });
    allowed([&] {
        const auto replaced = ComicBookEditing::replaceAssetReferences(spreads, protocol::Uuid::random(), std::nullopt);
        if ((*(*replaced[0].pages)[0].elements).size() != 1)
            fail("an element of another asset was dropped");
    });
    allowed([&] {
        const exporter::ComicBookExportDocument exported = buildComicBookExportDocument({}, {}, document, spreads);
        if (exported.pages.size() != 1 || exported.pages[0].elements.size() != 1 || exported.pages[0].panels.size() != 1)
            fail("the export lost a panel or an element");
    });
    // The stored element reworded on one side to the texts read and on the other to them swapped.
    {
        protocol::ComicBookSpread stored = spread;
        protocol::ComicElement &storedElement = (*(*stored.pages)[0].elements)[0];
        storedElement.geometryJson = QStringLiteral("{}");
        storedElement.payloadJson = QStringLiteral("{}");
        protocol::ComicBookSpread swapped = spread;
        protocol::ComicElement &other = (*(*swapped.pages)[0].elements)[0];
        std::swap(other.geometryJson, other.payloadJson);
        const ComicLayoutVersion base{document, protocol::RecordList<protocol::ComicBookSpread>({stored})};
        const ComicLayoutVersion mine{document, protocol::RecordList<protocol::ComicBookSpread>({spread})};
        const ComicLayoutVersion theirs{document, protocol::RecordList<protocol::ComicBookSpread>({swapped})};
        for (const ComicMergePreference preference : {ComicMergePreference::mine, ComicMergePreference::theirs}) {
            const ComicLayoutMerge merged = mergeComicLayouts(base, mine, theirs, preference);
            if (merged.spreads.size() != 1 || merged.spreads[0].pages->size() != 1)
                fail("the merge lost a spread or a page");
            const protocol::RecordList<protocol::ComicElement> &elements = *(*merged.spreads[0].pages)[0].elements;
            if (std::ranges::find(elements, record.id, &protocol::ComicElement::id) == elements.end()
                || elements.size() != size_t(1 + merged.copiesKept))
                fail("the merge lost an element", payload);
        }
    }
    (void)comicPlainDelta(payload);   // never fails
    return 0;
}
