// export/fixed_layout/comic_epub_text.h: how the fixed-layout EPUB writers put document values into
// the package, page and preview markup: escaped text, lengths, ids and colours.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace brevadine::exporter::comic_epub {

// "&", "<", ">", the double quote and the apostrophe as entities; characters XML cannot hold
// are dropped, since a reading system refuses a file that carries one.
[[nodiscard]] QString _xml(QStringView text);

// 612 for 612.0; otherwise three decimals at most, without trailing zeros (8.5, 0.123, 0).
// Not-finite values are written 0: an overflowed product never reaches the markup as "inf".
[[nodiscard]] QString _number(double value);

// The shortest text that reads back as the same double, always with a fractional part
// (25.0, 7.000000000000001).
[[nodiscard]] QString roundTripNumber(double value);

// Trimmed, runs of anything but A-Z, a-z, 0-9, "_" and "-" as one "-", no hyphen at either end,
// lower case; fallback when nothing is left.
[[nodiscard]] QString _safeId(const QString &value, const QString &fallback);

// The form of every id written into an id or data attribute.
[[nodiscard]] QString _attribute(const QString &value);

// "#RRGGBB" or "#RRGGBBAA" as given; anything else is black.
[[nodiscard]] QString _cssColor(const QString &value);

// The calendar date in UTC, "2024-03-09".
[[nodiscard]] QString _date(const QDateTime &dateTime);

} // namespace brevadine::exporter::comic_epub
