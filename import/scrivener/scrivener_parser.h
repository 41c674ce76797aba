// import/scrivener/scrivener_parser.h: a Scrivener project, a ".scriv" folder or a ZIP holding
// one, as the chapters and scenes of its draft with its front matter and research, each text
// already stored rich text, with its synopsis and notes. Reads the layout of Scrivener 3
// (Files/Data/<UUID>/content.rtf) and of Scrivener 2 (Files/Docs/<ID>.rtf). Pure apart from the
// folder reads; run on a worker.
#pragma once

#include "import/import_limits.h"
#include "import/rtf/rtf_to_rich.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace brevadine::importer {

struct ScrivenerScene
{
    QString title;
    QString content;                   // Delta JSON; the empty document when there is no text
    std::optional<QString> synopsis;   // trimmed; none when missing or blank
    std::optional<QString> notes;      // the document's notes as plain text, trimmed; none when blank
    // The document's comments, inline and linked; a linked footnote is in the content instead.
    std::vector<AnchoredComment> comments;

    // What the scene's notes hold: the synopsis, then the document's notes, then its comments
    // ("Comment on "the words": what it says"), each part after a blank line.
    [[nodiscard]] std::optional<QString> sceneNotes() const;

    // Computed from content on every call; empty values when it cannot be read.
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] int wordCount() const;
    [[nodiscard]] int charCount() const;
};

struct ScrivenerChapter
{
    QString title;
    std::vector<ScrivenerScene> scenes;   // never empty
};

struct ScrivenerProject
{
    QString title;
    std::vector<ScrivenerChapter> chapters;
    std::vector<ScrivenerScene> frontMatter;
    std::vector<ScrivenerScene> research;

    [[nodiscard]] int totalScenes() const;
    [[nodiscard]] int totalWords() const;
};

class ScrivenerParser
{
public:
    // None when there is nothing importable (no project file, no binder, no draft, nothing in
    // it). ImportError for a damaged archive and for RTF the converter refuses.
    // `control` hears how far the reading is and may cancel it (ImportCancelled).
    [[nodiscard]] static std::optional<ScrivenerProject> parse(const QByteArray &zipBytes,
                                                               const std::optional<QString> &title = std::nullopt,
                                                               ParseControl *control = nullptr);

    // The same for a project folder, or a folder holding one a few levels down; documents are
    // read beside the project file, never through a link to outside its folder. ImportError also
    // for a project file that is not UTF-8 or a file that cannot be read.
    [[nodiscard]] static std::optional<ScrivenerProject> parseDirectory(const QString &directory, ParseControl *control = nullptr);
};

} // namespace brevadine::importer
