// app/import/section_plans.h: what each section of a Word or Markdown import becomes, worked out
// before anything is created: the scenes a section makes of its own text, how it lands when it
// is gathered into a "Chapter 1", and the entry each scene adds to the failures. The import
// itself (manuscript_import.h) only walks these plans.
#pragma once

#include "import/docx/docx_parser.h"
#include "import/markdown/markdown_parser.h"

#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

// A scene's stored rich text with the counts saved beside it.
struct ImportContent
{
    QString delta;
    qint64 words = 0;
    qint64 chars = 0;
};

struct SceneToMake
{
    QString title;
    std::optional<ImportContent> content;   // none: the scene is made and left empty
    QString failureEntry;                   // what the summary names when it fails
    std::optional<QString> notes;
};

struct SectionPlan
{
    QString title;
    importer::SectionKind kind = importer::SectionKind::scene;
    std::vector<SceneToMake> ownScenes;   // a chapter's own text, or a scene section's scenes
    // The one scene a scene section becomes inside a gathering chapter; a chapter section is never
    // gathered, so its one carries no content.
    SceneToMake gathered;
};

// `quoted(t)`: t between double-quote characters, as every failure entry and notice names items.
[[nodiscard]] QString quoted(const QString &text);

[[nodiscard]] std::vector<SectionPlan> docxPlans(const std::vector<importer::DocxSection> &sections);
[[nodiscard]] std::vector<SectionPlan> markdownPlans(const std::vector<importer::ParsedSection> &sections);

// A piece of Markdown as it is saved: none for a blank text, else its rich text and the words
// and characters of the text without its marks (no white space counted). A text saved whole
// (gathered into "Chapter 1") keeps its scene breaks.
[[nodiscard]] std::optional<ImportContent> markdownContent(const QString &markdown, bool whole = false);

// Whether a scene's rich text, saved in one request, stays within the server's request limit: as
// the request carries it (a string inside JSON), with room for the rest of the request.
[[nodiscard]] bool fitsOneSceneSave(const QString &deltaJson);

// "1.0k" from 1000 up, with one decimal; the plain number below.
[[nodiscard]] QString shortCount(qint64 n);

} // namespace brevadine::app
