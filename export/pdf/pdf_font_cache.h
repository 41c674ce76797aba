// export/pdf/pdf_font_cache.h: the TrueType fonts of PDF output, each read and registered once.
// The cache belongs to whoever makes PDFs (the application keeps one for its whole run), so
// exporting many times reads each font asset once.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <QCoroTask>

#include <map>

namespace brevadine::exporter {

// Where font files come from: the application reads its asset bundle, tests a folder.
class FontLoader
{
public:
    virtual ~FontLoader() = default;
    // The bytes of "assets/fonts/" + fileName; throws when the file cannot be read.
    virtual QCoro::Task<QByteArray> load(QString fileName) = 0;
};

// Enough to ask Qt for exactly one file: the family, style name, weight and slant the file
// itself declares, so that Qt neither picks another face nor fakes bold or italic.
struct PdfFontFace
{
    QString fileName;
    QString family;
    QString styleName;
    int weight = QFont::Normal;
    bool italic = false;

    [[nodiscard]] QFont font(double sizePt) const;
};

class PdfFontCache
{
public:
    // The face of a font file, loaded and registered on first use. ExportError naming the file
    // when it cannot be read or is no font: a missing font never falls back to another, which
    // would change the page count.
    QCoro::Task<PdfFontFace> face(FontLoader &loader, QString fileName);
    [[nodiscard]] bool contains(const QString &fileName) const { return m_faces.contains(fileName); }
private:
    std::map<QString, PdfFontFace> m_faces;
};

// Reads font files from a folder (the assets/fonts folder of a checkout, or a copy of it).
class FolderFontLoader : public FontLoader
{
public:
    explicit FolderFontLoader(QString folder) : m_folder(std::move(folder)) {}
    QCoro::Task<QByteArray> load(QString fileName) override;
private:
    QString m_folder;
};

} // namespace brevadine::exporter
