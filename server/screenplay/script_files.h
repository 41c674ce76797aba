// server/screenplay/script_files.h: a script to and from the files the screenplay endpoint
// exchanges: a Final Draft file read with the author's choices for the paragraphs it could not
// type, and a stored script as FDX text or as a PDF in Base64.
#pragma once

#include "protocol/records.h"

#include <QFont>
#include <QString>

#include <mutex>
#include <optional>

namespace brevadine::server {

// The monospaced face of script PDFs, registered on first use from the shipped fonts.
class ScriptFont
{
public:
    // CallFailure 500 when the font file is missing or no font.
    [[nodiscard]] QFont font();

private:
    std::mutex m_mutex;
    std::optional<QString> m_family;
};

struct ImportedScript
{
    QString title;
    QString profile;
    std::optional<QString> titlePageJson;            // none when the file has no title page
    std::vector<protocol::ScreenplayBlock> blocks;   // fresh ids, in order
};

// CallFailure 400 "Could not read this FDX file: …" for a file that is no safe FDX, and for
// a choice that names no element type.
[[nodiscard]] ImportedScript importFdxScript(const QString &xml, const protocol::StringMap &resolutions,
                                             const protocol::Uuid &documentId, protocol::Timestamp now);
// "fdx" or "pdf" (Base64); CallFailure 400 for another format.
[[nodiscard]] QString exportScript(const protocol::ScreenplayDocument &document, const QString &format, ScriptFont &font);

} // namespace brevadine::server
