// server/backup/backup_files.h: the files of one backup, made with the application's own
// exporters from what the server stores, as the schedule chooses: the project export ZIP of each
// project, with the books' covers and each picture book's pages and illustrations; the DOCX, PDF
// and EPUB of each book's active draft, the PDF and EPUB with the book's covers; and the PDF and
// fixed-layout EPUB of each picture book. A DOCX holds no picture book (its pages are laid out
// by position, which a word-processing file does not keep) and no cover. A file that cannot be
// made is told by name with its reason; the others are made all the same.
#pragma once

#include "export/pdf/pdf_font_cache.h"
#include "protocol/records.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace brevadine::server {

class RecordStore;

struct BackupFile
{
    QString name;
    QByteArray bytes;
};

struct BackupFileFailure
{
    QString name;
    QString reason;
};

struct BackupFiles
{
    std::vector<BackupFile> made;
    std::vector<BackupFileFailure> failed;
};

// What one schedule backs up, read from the records at once (no wait in between).
struct BackupMaterial
{
    struct ProjectMaterial
    {
        protocol::Project project;                     // with its tree
        QHash<protocol::Uuid, QString> sceneContents;  // scene id to its stored text
        std::vector<protocol::WorldNode> worldNodes;
        std::vector<protocol::PlanningFolder> planningFolders;
        std::vector<protocol::MindMap> mindMaps;
        std::vector<protocol::Timeline> timelines;
        std::vector<protocol::ResearchBoard> researchBoards;
        std::vector<protocol::Plot> plots;
        std::vector<protocol::Note> notes;
        std::vector<protocol::PictureBookDocument> pictureBooks;   // each with its spreads
        std::vector<protocol::IllustrationAsset> illustrations;
    };
    std::vector<ProjectMaterial> projects;
    std::optional<QString> authorName;
};

// The schedule's projects that its author still owns: the one it names, or all of them.
[[nodiscard]] BackupMaterial readBackupMaterial(const RecordStore &records, const protocol::BackupSchedule &schedule);

// The names end in " <stamp> [<tag>].<extension>", which retention reads back.
[[nodiscard]] QString backupTag(const protocol::BackupSchedule &schedule);
[[nodiscard]] QString backupStamp(protocol::Timestamp startedAt);
// The stamp of a file this schedule made, or empty for any other file.
[[nodiscard]] QString stampOfBackupFile(const QString &fileName, const QString &tag);

class BackupFileMaker
{
public:
    // The pictures are read from the uploads below `dataDir`.
    BackupFileMaker(QString fontFolder, QString dataDir);
    QCoro::Task<BackupFiles> make(BackupMaterial material, protocol::BackupSchedule schedule, protocol::Timestamp startedAt);

private:
    QString m_dataDir;
    exporter::FolderFontLoader m_fonts;
    exporter::PdfFontCache m_fontCache;   // each font read once for all the runs
};

} // namespace brevadine::server
