// app/cover_composer/cover_canvas_fonts.h: the book fonts the composer canvas draws text in, so
// that the canvas shows each text in the face the cover PDF embeds. Each file is registered once
// with Qt and then named by the family Qt reports for it.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

namespace brevadine::app {

class CoverCanvasFonts
{
public:
    // folder: where the book fonts' files are ("assets/fonts" of the bundle).
    explicit CoverCanvasFonts(QString folder) : m_folder(std::move(folder)) {}

    // The face of the font key at that pixel size on a device of that logical resolution; the
    // application's default family when the file cannot be read.
    [[nodiscard]] QFont font(const QString &fontKey, bool bold, bool italic, double pixelSize, double dpi);

private:
    QString m_folder;
    QHash<QString, QString> m_families;   // by file name; empty: not loadable
};

} // namespace brevadine::app
