// app/export/pdf_export_dialog.h: one draft of a book as a manuscript PDF, or as print files made
// with the book's designed print cover (interior PDF, cover PDF, or the print package), which are
// looked at in the print preview before they are saved.
#pragma once

#include "app/export/prose_export_dialog.h"
#include "app/export/prose_print_service.h"

#include "export/format/trim_size.h"

class QCheckBox;

namespace brevadine::app {

class PdfExportDialog : public ProseExportDialog
{
    Q_OBJECT
public:
    enum class Output { standard, interior, cover, package };

    PdfExportDialog(ProviderContainer &container, QWidget *parent);
    // Completes when the dialog closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] Output output() const { return m_output; }
    [[nodiscard]] bool includesDigitalCover() const { return m_digitalCover; }
    [[nodiscard]] exporter::TrimSize trimSize() const { return m_trimSize; }

protected:
    [[nodiscard]] exporter::FormatSpec adjustTheme(const exporter::FormatSpec &resolved) const override;
    QCoro::Task<> produce(DraftMaterial material) override;
    void publishingTargetChanged() override;

private:
    void showOutputs();
    QCoro::Task<QByteArray> downloadDigitalCover(protocol::Book book);
    QCoro::Task<std::vector<PrintCoverAsset>> downloadCoverAssets(protocol::Book book, std::vector<protocol::Uuid> wanted);

    Output m_output = Output::standard;
    exporter::TrimSize m_trimSize = exporter::TrimSize::letter;
    bool m_printLayout = false;
    bool m_digitalCover = false;
    std::vector<Output> m_offered;
    ExportDropdown *m_outputBox;
    QWidget *m_digitalCoverRow;
    QCheckBox *m_digitalCoverCheck;
    ExportDropdown *m_trimBox;
    QCheckBox *m_printLayoutCheck;
};

// "Manuscript PDF", "Interior PDF", "Cover PDF", "Complete print package".
[[nodiscard]] QString pdfOutputLabel(PdfExportDialog::Output output);
// The suggested file name of an output: the stem with ".pdf", "-interior.pdf", "-cover.pdf" or "-print-package.zip".
[[nodiscard]] QString pdfOutputFileName(const QString &stem, PdfExportDialog::Output output);

} // namespace brevadine::app
