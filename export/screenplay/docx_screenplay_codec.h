// export/screenplay/docx_screenplay_codec.h: scripts in Word documents. Reading takes each
// paragraph's element type from its style, or from its text for a scene heading; writing makes
// a small package with one Courier New paragraph style per screenplay element.
#pragma once

#include "export/screenplay/script_file_error.h"
#include "export/screenplay/script_model.h"

#include <QByteArray>
#include <QString>

namespace brevadine::screenplay {

class DocxScreenplayCodec
{
public:
    // Limits on what a package may make us unpack.
    static constexpr qint64 kMaxEntries = 10000;
    static constexpr qint64 kMaxDocumentBytes = 64 * 1024 * 1024;

    // Ids "docx-1", "docx-2", … in reading order. Throws ScriptFileError for bytes that are no
    // ZIP archive, a damaged one, a document part past the limits or not UTF-8, and XML that is
    // not well-formed. A package without a document part reads as an empty script.
    [[nodiscard]] static ScriptDocument decode(const QByteArray &bytes);
    [[nodiscard]] static ScriptDocument decodeXml(const QByteArray &documentXml);
    [[nodiscard]] static QByteArray encode(const ScriptDocument &document, const QString &title);
};

} // namespace brevadine::screenplay
