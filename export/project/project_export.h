// export/project/project_export.h: a whole project as one ZIP of Markdown files and Mermaid
// diagrams: every chapter of every draft, the world-building tree, and the planning items in
// their folders. Pure: the caller reads the records and saves the bytes.
#pragma once

#include "export/project/project_markdown.h"

#include "protocol/definitions/planning.h"
#include "protocol/definitions/plot.h"
#include "protocol/definitions/project.h"
#include "protocol/definitions/timeline.h"
#include "protocol/definitions/world.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace brevadine::exporter {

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
