// app/cover_composer/cover_canvas_fonts.cpp
#include "app/cover_composer/cover_canvas_fonts.h"

#include "export/format/book_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>

namespace brevadine::app {

QFont CoverCanvasFonts::font(const QString &fontKey, bool bold, bool italic, double pixelSize, double dpi)
{
    const exporter::BookFont &book = exporter::FontLibrary::byKey(fontKey);
    const QString file = bold && italic ? book.boldItalicFile : bold ? book.boldFile : italic ? book.italicFile : book.regularFile;
    auto family = m_families.constFind(file);
    if (family == m_families.constEnd()) {
        QString name;
        QFile source(m_folder + u'/' + file);
        if (source.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = source.readAll();
            const QRawFont raw(bytes, 12);
            // The PDF writer registers the same files: a face Qt already has is not added again.
            if (raw.isValid()
                && (QFontDatabase::styles(raw.familyName()).contains(raw.styleName())
                    || QFontDatabase::addApplicationFontFromData(bytes) >= 0))
                name = raw.familyName();
        }
        family = m_families.insert(file, name);
    }
    QFont font;
    if (!family->isEmpty())
        font.setFamily(*family);
    font.setBold(bold);
    font.setItalic(italic);
    // Qt takes whole pixel sizes only; points keep the fraction.
    font.setPointSizeF(pixelSize * 72.0 / dpi);
    return font;
}

} // namespace brevadine::app
