// export/pdf/pdf_font_cache.cpp
#include "export/pdf/pdf_font_cache.h"

#include "export/errors.h"

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>

namespace brevadine::exporter {

// Turns font files into faces that Qt can draw with: a loader supplies the bytes,
// PdfFontCache::face registers them and records what the file declares about itself, and font()
// builds a QFont from that record at a given size. The file must have gone through face() first,
// since font() asks Qt for the family by name.
QFont PdfFontFace::font(double sizePt) const
{
    QFont font(family);
    font.setStyleName(styleName);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    font.setPointSizeF(sizePt);
    // Unhinted outlines: the advances then scale exactly with the size, as print expects.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without merging, a character the file lacks is not drawn from another font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    return font;
}

QCoro::Task<PdfFontFace> PdfFontCache::face(FontLoader &loader, QString fileName)
{
    if (const auto it = m_faces.find(fileName); it != m_faces.end()) {
        const PdfFontFace cached = it->second;
        co_return cached;
    }
    QByteArray bytes;
    try {
        // The task may be suspended here while another call changes the map, so no iterator is
        // held across the wait.
        bytes = co_await loader.load(fileName);
    } catch (const std::exception &error) {
        throw ExportError(QStringLiteral("The font \"%1\" could not be loaded: %2")
                              .arg(fileName, QString::fromUtf8(error.what())));
    }
    // The size 12 is needed to open the font but does not reach the face, which gets its size in
    // font().
    const QRawFont raw(bytes, 12);
    if (!raw.isValid() || QFontDatabase::addApplicationFontFromData(bytes) < 0)
        throw ExportError(QStringLiteral("The font \"%1\" could not be loaded: it is no TrueType font.").arg(fileName));
    PdfFontFace face;
    face.fileName = fileName;
    face.family = raw.familyName();
    face.styleName = raw.styleName();
    face.weight = raw.weight();
    face.italic = raw.style() != QFont::StyleNormal;
    // Two exports may load the same file at once; the later one stores an equal face.
    m_faces.insert_or_assign(fileName, face);
    co_return face;
}

QCoro::Task<QByteArray> FolderFontLoader::load(QString fileName)
{
    QFile file(m_folder + u'/' + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ExportError(QStringLiteral("no such font file"));
    co_return file.readAll();
}

} // namespace brevadine::exporter
