// export/pdf/pdf_merge.cpp
#include "export/pdf/pdf_merge.h"

#include <algorithm>

namespace brevadine::exporter {
namespace {

// Splits each part into its header and its numbered objects by way of the cross-reference table,
// shifts the object numbers so that no two parts share one, and writes everything out again under
// one new table and trailer. readPart finds the objects and the numbers of the catalogue, the
// information and the page tree root; renumbered moves the references; joinPdfParts hangs the
// later page trees under the first one. Streams are copied byte for byte, since only the text
// before them is rewritten.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The cut falls just before the word "stream", so that binary data which happens to look like a
// reference is not changed. An object without a stream stands in head as a whole.
struct PdfObject
{
    QByteArray head;   // the text before the stream, if any: the only place references stand
    QByteArray rest;   // the stream, "endstream" and "endobj", as written
};

// The numbers are those of the part's own file, before any shift; 0 means not found.
struct PdfPart
{
    QByteArray header;                 // "%PDF-1.4" and the binary comment
    std::vector<PdfObject> objects;    // object n at n - 1
    int catalog = 0;
    int info = 0;
    int pageRoot = 0;
    int pageCount = 0;
};

// The number written after `key` ("/Root 3 0 R" gives 3 for "/Root "), or 0.
int numberAfter(QByteArrayView text, QByteArrayView key)
{
    // The first match counts and the digits must follow it at once, which is why the keys end in a
    // space.
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return 0;
    qsizetype end = at + key.size();
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return text.sliced(at + key.size(), end - at - key.size()).toInt();
}

std::optional<PdfPart> readPart(const QByteArray &pdf)
{
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    if (start < 0)
        return std::nullopt;
    const qsizetype numberEnd = pdf.indexOf('\n', start + 10);
    const qsizetype table = pdf.mid(start + 10, numberEnd - start - 10).trimmed().toLongLong();
    // "xref\n0 " is 7 bytes long, so the number of entries starts at table + 7.
    if (table <= 0 || !pdf.mid(table).startsWith("xref\n0 "))
        return std::nullopt;
    const qsizetype countEnd = pdf.indexOf('\n', table + 7);
    const int count = pdf.mid(table + 7, countEnd - table - 7).toInt();
    std::vector<qsizetype> offsets;
    // Entry 0 heads the free list and names no object. Each entry is 20 bytes: ten digits of
    // offset, a space, five of generation, a space, then "n" for an object in use, at index 17.
    for (int i = 1; i < count; ++i) {
        const qsizetype line = countEnd + 1 + qsizetype(i) * 20;
        if (line + 20 > pdf.size() || pdf.at(line + 17) != 'n')
            return std::nullopt;
        offsets.push_back(pdf.mid(line, 10).toLongLong());
    }
    // Objects may stand in the file in another order than their numbers, so one ends where the
    // next higher offset begins. The table's own offset closes the last.
    std::vector<qsizetype> sorted = offsets;
    sorted.push_back(table);
    std::ranges::sort(sorted);

    PdfPart part;
    part.header = pdf.left(sorted.front());
    for (const qsizetype offset : offsets) {
        const qsizetype end = *std::ranges::upper_bound(sorted, offset);
        const QByteArray span = pdf.mid(offset, end - offset);
        const qsizetype stream = span.indexOf("stream\n");
        const qsizetype cut = stream < 0 ? span.size() : stream;
        part.objects.push_back({span.left(cut), span.mid(cut)});
    }
    const QByteArrayView trailer = QByteArrayView(pdf).sliced(table);
    part.catalog = numberAfter(trailer, "/Root ");
    part.info = numberAfter(trailer, "/Info ");
    if (part.catalog < 1 || part.catalog > int(part.objects.size()))
        return std::nullopt;
    part.pageRoot = numberAfter(part.objects[size_t(part.catalog - 1)].head, "/Pages ");
    if (part.pageRoot < 1 || part.pageRoot > int(part.objects.size()))
        return std::nullopt;
    part.pageCount = numberAfter(part.objects[size_t(part.pageRoot - 1)].head, "/Count ");
    return part;
}

// The object's text with its own number and every "N 0 R" moved on by `base`.
QByteArray renumbered(const QByteArray &head, int base)
{
    QByteArray out;
    out.reserve(head.size() + 16);
    qsizetype from = 0;
    // Copies the text up to the number that ends at `at`, then the number plus `base`: with base
    // 40, "/Parent 3 0 R" becomes "/Parent 43 0 R". `from` is the first byte not yet copied;
    // without digits it stays, and the text goes out with the next copy.
    const auto moveNumberBefore = [&](qsizetype at) {
        qsizetype first = at;
        while (first > from && isDigit(head[first - 1]))
            --first;
        if (first == at)
            return;
        out.append(head.constData() + from, first - from);
        out.append(QByteArray::number(head.mid(first, at - first).toInt() + base));
        from = at;
    };
    // The object's own number comes first, so the search for references below starts behind it.
    const qsizetype own = head.indexOf(" 0 obj");
    if (own > 0)
        moveNumberBefore(own);
    for (qsizetype at = head.indexOf(" 0 R", from); at >= 0; at = head.indexOf(" 0 R", at + 4)) {
        const qsizetype after = at + 4;
        if (after < head.size() && ((head[after] >= 'A' && head[after] <= 'Z') || (head[after] >= 'a' && head[after] <= 'z')))
            continue;   // an operator such as "RG", not a reference
        moveNumberBefore(at);
    }
    out.append(head.constData() + from, head.size() - from);
    return out;
}

} // namespace

std::optional<QByteArray> joinPdfParts(const std::vector<QByteArray> &parts)
{
    // A single part goes back unread and unchanged, whatever its layout.
    if (parts.size() == 1)
        return parts.front();
    std::vector<PdfPart> read;
    for (const QByteArray &bytes : parts) {
        std::optional<PdfPart> part = readPart(bytes);
        if (!part)
            return std::nullopt;
        read.push_back(std::move(*part));
    }
    if (read.empty())
        return std::nullopt;

    // Parts of 40, 25 and 30 objects get the bases 0, 40 and 65, so object 3 of the second part
    // becomes 43.
    std::vector<int> bases;
    int total = 0;
    int pages = 0;
    for (const PdfPart &part : read) {
        bases.push_back(total);
        total += int(part.objects.size());
        pages += part.pageCount;
    }
    // The first part's base is 0: its root, catalogue and information keep their numbers in the
    // joined file.
    const int root = read.front().pageRoot;

    QByteArray out = read.front().header;
    std::vector<qsizetype> offsets;
    offsets.reserve(size_t(total));
    for (size_t k = 0; k < read.size(); ++k) {
        const PdfPart &part = read[k];
        for (size_t i = 0; i < part.objects.size(); ++i) {
            QByteArray head = renumbered(part.objects[i].head, bases[k]);
            const int number = int(i) + 1;
            if (k == 0 && number == root) {
                // The first part's page tree holds the other parts' trees after its own pages.
                QByteArray kids;
                for (size_t other = 1; other < read.size(); ++other)
                    kids += QByteArray::number(read[other].pageRoot + bases[other]) + " 0 R\n";
                const qsizetype close = head.indexOf(']', head.indexOf("/Kids"));
                const qsizetype count = head.indexOf("/Count ");
                if (close < 0 || count < 0)
                    return std::nullopt;
                qsizetype countEnd = count + 7;
                while (countEnd < head.size() && isDigit(head[countEnd]))
                    ++countEnd;
                // With the count standing behind the Kids array, replacing it first leaves `close`
                // valid; inserting the kids first would move the count.
                head.replace(count + 7, countEnd - count - 7, QByteArray::number(pages));
                head.insert(close, kids);
            } else if (k > 0 && number == part.pageRoot) {
                // A later root becomes an inner node of the tree and needs a parent. Its own count
                // stays, as it still covers just its own pages.
                const qsizetype open = head.indexOf("<<");
                if (open < 0)
                    return std::nullopt;
                head.insert(open + 2, "\n/Parent " + QByteArray::number(root) + " 0 R");
            }
            // Offsets are taken while writing, because the new numbers change the length of the
            // heads.
            offsets.push_back(out.size());
            out += head;
            out += part.objects[i].rest;
        }
    }
    const qsizetype table = out.size();
    // The size is one more than the objects, for the free entry 0. The later parts' catalogues are
    // still in the file, but the trailer names only the first.
    out += "xref\n0 " + QByteArray::number(total + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(total + 1) + "\n/Info " + QByteArray::number(read.front().info)
        + " 0 R\n/Root " + QByteArray::number(read.front().catalog) + " 0 R\n>>\nstartxref\n" + QByteArray::number(table)
        + "\n%%EOF\n";
    return out;
}

} // namespace brevadine::exporter
