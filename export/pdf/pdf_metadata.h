// export/pdf/pdf_metadata.h: the XMP packet of a PDF. QPdfWriter has no author field, so the
// author reaches readers as the packet's dc:creator.
#pragma once

#include <QByteArray>
#include <QString>

namespace brevadine::exporter {

[[nodiscard]] QByteArray pdfXmpMetadata(const QString &title, const QString &author);

} // namespace brevadine::exporter
