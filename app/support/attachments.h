// app/support/attachments.h: the files of a ticket or a report: those picked and not sent yet,
// and those the server keeps. Picked files are checked before anything of them is read: the
// server takes a file of at most kMaxAttachmentBytes (it arrives as a JSON list of byte values
// inside a request of at most 8 MiB) and kMaxAttachmentFiles of them for one ticket or report.
#pragma once

#include "app/providers/provider_container.h"

#include <QString>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

class FileDialogFolder;

inline constexpr qint64 kMaxAttachmentBytes = 2'000'000;
inline constexpr int kMaxAttachmentFiles = 10;

struct PendingFile
{
    std::optional<QString> path;   // none: nothing on disk to send
    QString name;
    friend bool operator==(const PendingFile &, const PendingFile &) = default;
};

// Why a file cannot be attached, or none: too large (by the size the file system gives, before
// it is read) or no file one can read at all.
[[nodiscard]] std::optional<QString> attachmentRefusal(const QString &path);
// "2 MB", as the refusals name the limit.
[[nodiscard]] QString attachmentLimitText();

// What picking `paths` adds to `pending`: the files that may go, in order, while the list stays
// within kMaxAttachmentFiles; `refused` says what was left out and why.
struct PickedFiles
{
    std::vector<PendingFile> added;
    QStringList refused;
};
[[nodiscard]] PickedFiles admitFiles(const QStringList &paths, qsizetype alreadyPending);

// The platform's file picker for any files, several at once, over `parent`, opened in the folder
// the file dialogs share; the paths chosen, empty when cancelled. No nested event loop runs meanwhile.
[[nodiscard]] QCoro::Task<QStringList> pickAttachments(std::shared_ptr<FileDialogFolder> folder, QWidget *parent);

// The address a stored attachment opens at: its fileUrl resolved against the server's base, and
// only when it is http or https on that server's own scheme, host and port (a record must not
// send the author's browser to an address of its own choosing).
[[nodiscard]] std::optional<QUrl> openableAttachmentUrl(const QString &fileUrl, const QString &serverBase);

// A picked file: paper clip, name, close mark; the close mark runs `remove`.
class PendingAttachmentChip : public QWidget
{
    Q_OBJECT
public:
    PendingAttachmentChip(const QColor &ink, const QString &name, std::function<void()> remove, QWidget *parent = nullptr);
    [[nodiscard]] QToolButton *removeButton() const { return m_remove; }
private:
    QToolButton *m_remove;
};

// A stored file: open-in-new icon and name; a click (or Enter, Space) opens it when
// openableAttachmentUrl allows.
class AttachmentChip : public QToolButton
{
    Q_OBJECT
public:
    AttachmentChip(const QColor &primary, const QString &fileName, QString fileUrl, QString serverBase, QWidget *parent = nullptr);
    [[nodiscard]] QString fileUrl() const { return m_fileUrl; }
    void open() const;
private:
    QString m_fileUrl;
    QString m_serverBase;
};

} // namespace brevadine::app
