// import/import_limits.h: how much an import takes, checked before the work starts, and the hook
// through which a parse on a worker reports how far it is and learns that the author cancelled.
// A 790,000-word book is about 5 MB of Markdown, 10 MB of DOCX and 1,300 sections: the bounds
// leave room for several of those and refuse what would only stall or exhaust the machine.
#pragma once

#include "import/errors.h"

#include <QtGlobal>

namespace brevadine::importer {

inline constexpr qint64 kMaxDocxFileBytes = qint64(200) << 20;      // the .docx file itself
inline constexpr qint64 kMaxDocxPartBytes = qint64(512) << 20;      // word/document.xml unpacked
inline constexpr qint64 kMaxDocxSidePartBytes = qint64(64) << 20;   // styles, footnotes, endnotes
inline constexpr qint64 kMaxMarkdownBytes = qint64(64) << 20;       // one file, or all files together
inline constexpr qint64 kMaxRtfBytes = qint64(256) << 20;           // one RTF document
inline constexpr qint64 kMaxPackageFileBytes = qint64(1) << 30;     // a project package's ZIP file
inline constexpr int kMaxSections = 5000;                           // sections found in one import
inline constexpr qint64 kMaxSceneSaveBytes = qint64(8) << 20;       // one scene's save: the server's request limit

// "The file is too large to import (more than 64 MB)."
[[nodiscard]] QString tooLargeMessage(qint64 limitBytes);
// "The section "T" is too large to save as one scene (more than 8 MB); split it and import the parts."
[[nodiscard]] QString sectionTooLargeMessage(const QString &title);
// "The file has more than 5000 sections (headings or rules); split it and import the parts."
[[nodiscard]] QString tooManySectionsMessage();

// Thrown by a parse whose control says the author cancelled.
class ImportCancelled : public ImportError
{
public:
    ImportCancelled() : ImportError(QStringLiteral("Import cancelled.")) {}
};

// Given to a parse on a worker; step() is called now and then with the part done, and throws
// ImportCancelled once the author has cancelled. Implementations are safe to call from the worker.
class ParseControl
{
public:
    virtual ~ParseControl() = default;
    virtual void step(qint64 done, qint64 total) = 0;
};

// Calls control->step when there is a control.
inline void reportStep(ParseControl *control, qint64 done, qint64 total)
{
    if (control)
        control->step(done, total);
}

} // namespace brevadine::importer
