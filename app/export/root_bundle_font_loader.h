// app/export/root_bundle_font_loader.h: the font files shipped with the application, under
// "assets/fonts/". Stateless: any instance serves, and nothing is cached here (the PDF font
// cache keeps what it has read).
#pragma once

#include "export/pdf/pdf_font_cache.h"

namespace brevadine::app {

class RootBundleFontLoader : public exporter::FontLoader
{
public:
    // ExportError naming the asset when it is missing or unreadable.
    QCoro::Task<QByteArray> load(QString fileName) override;
};

} // namespace brevadine::app
