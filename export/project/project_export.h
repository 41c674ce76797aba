// export/project/project_export.h: a whole project as one ZIP of Markdown files and Mermaid
// diagrams: every chapter of every draft, the world-building tree, and the planning items in
// their folders; with the pictures given, the books' covers and each picture book's pages and
// illustrations. Pure: the caller reads the records and the pictures and saves the bytes.
#pragma once

#include "export/project/project_markdown.h"

#include "protocol/definitions/illustration.h"
#include "protocol/definitions/picture_book.h"
#include "protocol/definitions/planning.h"
#include "protocol/definitions/plot.h"
#include "protocol/definitions/project.h"
#include "protocol/definitions/timeline.h"
#include "protocol/definitions/world.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brevadine::exporter {

// A book's covers as stored; one not given is left out of the archive.
struct BookCoverPictures
{
    std::optional<QByteArray> front;
    std::optional<QByteArray> back;
};

struct ProjectExportInput
{
    protocol::Project project;   // its books carry their drafts, chapters and scenes
    SceneContents sceneContents;
    std::vector<protocol::WorldNode> worldNodes;             // flat; the tree is made of parentId
    std::vector<protocol::PlanningFolder> planningFolders;   // flat, of every category
    std::vector<protocol::MindMap> mindMaps;
    std::vector<protocol::Timeline> timelines;
    std::vector<protocol::ResearchBoard> researchBoards;
    std::vector<protocol::Plot> plots;
    std::vector<protocol::Note> notes;
    std::map<protocol::Uuid, BookCoverPictures> bookCovers;   // by book id
    std::vector<protocol::PictureBookDocument> pictureBooks;  // each with its spreads
    QHash<QString, protocol::IllustrationAsset> illustrations;  // by asset id, as the pages name them
    QHash<QString, QByteArray> illustrationBytes;            // by asset id; a missing one is named in the text only
};

// Told "Writing books…", "Writing world building…" and "Writing planning…" as each phase starts.
using ExportProgress = std::function<void(const QString &phase)>;

class ProjectExportGenerator
{
public:
    // Only "<project>/README.md" when there is nothing to export. StateError "Failed to encode
    // project archive." when the archive cannot be written.
    static QByteArray generate(const ProjectExportInput &input, const ExportProgress &progress = {});
};

} // namespace brevadine::exporter
