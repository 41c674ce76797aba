// app/export/epub_export_dialog.h: one draft of a book as a reflowable EPUB, always with a cover:
// the book's front cover when it can be downloaded, else the default cover (and a notice when a
// cover was there but could not be had).
#pragma once

#include "app/components/view_helpers.h"
#include "app/export/prose_export_dialog.h"

namespace brevadine::app {

class EpubExportDialog : public ProseExportDialog
{
    Q_OBJECT
public:
    EpubExportDialog(ProviderContainer &container, QWidget *parent);
    // Completes when the dialog closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

protected:
    // Only the line height: the theme's own trim size stays.
    [[nodiscard]] exporter::FormatSpec adjustTheme(const exporter::FormatSpec &resolved) const override;
    QCoro::Task<> produce(DraftMaterial material) override;
};

// The EPUB cover's address: coverImageUrl of the book's front cover path.
[[nodiscard]] std::optional<QString> epubCoverUrl(const protocol::Book &book, const CoverImageSources &sources);

} // namespace brevadine::app
