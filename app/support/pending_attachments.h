// app/support/pending_attachments.h: the files a ticket or report form has picked and not sent
// yet, shown as a row of chips under the description (hidden while there are none); a chip's
// close mark takes its file out again. Both the support and the feedback forms keep one.
#pragma once

#include "app/providers/provider_container.h"
#include "app/support/attachments.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace brevadine::app {

class PendingAttachments : public QWidget
{
    Q_OBJECT
public:
    PendingAttachments(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] const std::vector<PendingFile> &files() const { return m_files; }
    // What picking these files adds; refusals are told over the window.
    void add(const QStringList &paths);
    // The platform's file picker, then what it chose is added.
    QCoro::Task<> pick();
    void clear();

private:
    void showChips();

    ProviderContainer &m_container;
    std::vector<PendingFile> m_files;
};

// After an upload pass: which files could not be attached and why, when any could not.
void tellFailedUploads(QWidget *over, const QStringList &failed);

} // namespace brevadine::app
