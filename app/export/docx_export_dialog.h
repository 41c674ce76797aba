// app/export/docx_export_dialog.h: one draft of a book as a Word document on US Letter or A4.
#pragma once

#include "app/export/prose_export_dialog.h"

#include "export/format/trim_size.h"

namespace brevadine::app {

class DocxExportDialog : public ProseExportDialog
{
    Q_OBJECT
public:
    DocxExportDialog(ProviderContainer &container, QWidget *parent);
    // Completes when the dialog closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] exporter::TrimSize pageSize() const { return m_pageSize; }

protected:
    [[nodiscard]] exporter::FormatSpec adjustTheme(const exporter::FormatSpec &resolved) const override;
    QCoro::Task<> produce(DraftMaterial material) override;

private:
    exporter::TrimSize m_pageSize = exporter::TrimSize::letter;
};

} // namespace brevadine::app
