// export/pdf/pdf_finish.cpp
#include "export/pdf/pdf_finish.h"

#include "export/errors.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace brevadine::exporter {
namespace {

QByteArray pointText(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

// A PDF text string: UTF-16BE with its byte order mark, in hexadecimal, so no character needs escaping.
QByteArray pdfTextString(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

QByteArray readAt(QIODevice &device, qint64 offset, qint64 length)
{
    if (!device.seek(offset))
        return {};
    return device.read(length);
}

QByteArray digitsAt(const QByteArray &text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text.at(end))))
        ++end;
    return text.mid(at, end - at);
}

void writeAll(QIODevice &out, const QByteArray &bytes)
{
    if (out.write(bytes) != bytes.size())
        throw ExportError(QStringLiteral("The PDF could not be written: ") + out.errorString());
}

constexpr qsizetype kLongestBox = 128;
constexpr qint64 kDictionaryBytes = 1 << 20;   // the information dictionary holds a title and dates

// Copies raw[0, end) to out with each page box written again as `exact`; returns where the
// copy grew: (offset in raw after which, total growth so far).
std::vector<std::pair<qint64, qint64>> copyWithExactBoxes(QIODevice &raw, qint64 end, QIODevice &out, const QByteArray &exact, qint64 piece)
{
    static const QByteArray kBox("/MediaBox [");
    std::vector<std::pair<qint64, qint64>> shifts;
    qint64 growth = 0;
    QByteArray window;        // raw from windowStart on, not yet written
    qint64 windowStart = 0;
    qint64 next = 0;
    raw.seek(0);
    while (true) {
        if (next < end) {
            const QByteArray read = raw.read(std::min(piece, end - next));
            if (read.isEmpty())
                throw ExportError(QStringLiteral("The PDF could not be read back: ") + raw.errorString());
            window += read;
            next += read.size();
        }
        const bool last = next >= end;
        qsizetype from = 0;
        for (qsizetype at = window.indexOf(kBox); at >= 0; at = window.indexOf(kBox, from)) {
            const qsizetype close = window.indexOf(']', at);
            if (close < 0 || close - at > kLongestBox) {
                if (!last && window.size() - at <= kLongestBox)
                    break;   // the box may end in the next piece
                from = at + 1;   // not a box QPdfWriter writes: kept as it is
                continue;
            }
            writeAll(out, QByteArray::fromRawData(window.constData() + from, at - from));
            writeAll(out, exact);
            growth += exact.size() - (close + 1 - at);
            shifts.emplace_back(windowStart + at, growth);
            from = close + 1;
        }
        // The end may hold the start of a box: it stays for the next piece.
        const qsizetype upTo = last ? window.size() : std::max(from, window.size() - kLongestBox);
        writeAll(out, QByteArray::fromRawData(window.constData() + from, upTo - from));
        if (last)
            break;
        window = window.mid(upTo);
        windowStart += upTo;
    }
    return shifts;
}

// The Author entry as an incremental update of the finished file, whose end (from its
// cross-reference table on) is `tail` at offset `tailOffset`: the information dictionary is
// QPdfWriter's own with the entry added, read from raw at the object's offset there. The earlier
// revision stays intact, so readers and checkers accept either. Nothing for another layout.
QByteArray authorUpdate(QIODevice &raw, qint64 rawInfoOffset, const QByteArray &tail, qint64 tailOffset, qint64 finishedSize,
                        const QString &author)
{
    const qsizetype trailer = tail.lastIndexOf("trailer");
    const qsizetype infoKey = tail.indexOf("/Info ", trailer);
    const qsizetype sizeKey = tail.indexOf("/Size ", trailer);
    const qsizetype rootKey = tail.indexOf("/Root ", trailer);
    if (trailer < 0 || infoKey < 0 || sizeKey < 0 || rootKey < 0 || rawInfoOffset < 0)
        return {};
    const QByteArray infoObject = digitsAt(tail, infoKey + 6);
    const QByteArray rootObject = digitsAt(tail, rootKey + 6);
    const qint64 size = digitsAt(tail, sizeKey + 6).toLongLong();
    const QByteArray object = readAt(raw, rawInfoOffset, kDictionaryBytes);
    const qsizetype open = object.indexOf("<<");
    const qsizetype close = object.indexOf(">>", open);   // the dictionary holds texts only, nothing nested
    if (!object.startsWith(infoObject + " 0 obj") || open < 0 || close < 0 || size <= 0)
        return {};
    QByteArray out = tail.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qint64 offset = finishedSize + out.size();
    out += QByteArray::number(size) + " 0 obj\n<<\n/Author " + pdfTextString(author) + '\n' + object.mid(open + 2, close - open - 2)
           + ">>\nendobj\n";
    const qint64 table = finishedSize + out.size();
    out += "xref\n" + QByteArray::number(size) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Info " + QByteArray::number(size) + " 0 R\n/Root "
           + rootObject + " 0 R\n/Prev " + QByteArray::number(tailOffset) + "\n>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}

} // namespace

void writeFinishedPdf(QIODevice &raw, QIODevice &out, const PdfSheet &sheet, const std::optional<QString> &author, qint64 pieceBytes)
{
    const qint64 size = raw.size();
    const QByteArray end = readAt(raw, std::max<qint64>(0, size - 1024), 1024);
    const qsizetype startKey = end.lastIndexOf("startxref\n");
    const qint64 tableOffset = startKey < 0 ? -1 : digitsAt(end, startKey + 10).toLongLong();
    QByteArray tail = tableOffset > 0 && tableOffset < size ? readAt(raw, tableOffset, size - tableOffset) : QByteArray();
    const qsizetype start = tail.lastIndexOf("startxref\n");
    if (!tail.startsWith("xref\n") || start < 0) {
        // Not the layout QPdfWriter writes: kept as it is.
        raw.seek(0);
        for (QByteArray piece = raw.read(pieceBytes); !piece.isEmpty(); piece = raw.read(pieceBytes))
            writeAll(out, piece);
        return;
    }
    const double width = sheet.widthPt;
    const double height = sheet.heightPt;
    QByteArray exact = "/MediaBox [0 0 " + pointText(width) + ' ' + pointText(height) + ']';
    const double bleed = sheet.bleedPt;
    if (bleed > 0 && 2 * bleed < std::min(width, height))
        exact += " /BleedBox [0 0 " + pointText(width) + ' ' + pointText(height) + "] /TrimBox [" + pointText(bleed) + ' '
            + pointText(bleed) + ' ' + pointText(width - bleed) + ' ' + pointText(height - bleed) + ']';
    const std::vector<std::pair<qint64, qint64>> shifts = copyWithExactBoxes(raw, tableOffset, out, exact, pieceBytes);
    const auto moved = [&shifts](qint64 offset) {
        const auto after = std::ranges::upper_bound(shifts, offset, {}, &std::pair<qint64, qint64>::first);
        return offset + (after == shifts.begin() ? 0 : std::prev(after)->second);
    };
    // The table: "xref", "0 <count>", then one 20-byte line per object beginning with its offset.
    const QByteArray infoObject = [&tail] {
        const qsizetype trailer = tail.lastIndexOf("trailer");
        const qsizetype key = tail.indexOf("/Info ", trailer);
        return trailer < 0 || key < 0 ? QByteArray() : digitsAt(tail, key + 6);
    }();
    const qsizetype firstLine = tail.indexOf('\n', 5) + 1;
    qint64 rawInfoOffset = -1;
    for (qsizetype line = firstLine, number = 0; line > 0 && line + 20 <= start; line += 20, ++number) {
        if (tail.at(line + 17) != 'n')
            continue;
        const qint64 offset = tail.mid(line, 10).toLongLong();
        if (!infoObject.isEmpty() && number == infoObject.toLongLong())
            rawInfoOffset = offset;
        tail.replace(line, 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
    }
    const qsizetype number = start + 10;
    const qsizetype numberEnd = tail.indexOf('\n', number);
    const qint64 finishedTable = moved(tableOffset);
    tail.replace(number, numberEnd - number, QByteArray::number(finishedTable));
    writeAll(out, tail);
    if (author)
        writeAll(out, authorUpdate(raw, rawInfoOffset, tail, finishedTable, finishedTable + tail.size(), *author));
}

} // namespace brevadine::exporter
