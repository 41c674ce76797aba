// app/prose_covers/prose_print_export_service.h: the print files of a prose book: the interior PDF,
// the wrap cover PDF and the print package with the cover's check report "preflight.json".
// Whatever the target, the interior is laid out, the cover's page count taken from it (or from
// the author's manual count), the cover checked and written, so that the interior and the cover
// of one export agree, and a cover with blocking findings stops every print export.
#pragma once

#include "app/export/prose_print_service.h"

#include "export/cover/cover_composition.h"
#include "export/cover/cover_composition_preflight.h"
#include "export/cover/cover_render_document.h"

#include <QList>

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace brevadine::app {

struct PdfFonts;

// The cover's findings (warnings included) when any of them blocks; its text is their messages,
// one per line.
class ProsePrintPreflightException : public std::exception
{
public:
    explicit ProsePrintPreflightException(QList<exporter::CoverCompositionIssue> issues);
    [[nodiscard]] const QList<exporter::CoverCompositionIssue> &issues() const { return m_issues; }
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QList<exporter::CoverCompositionIssue> m_issues;
    QString m_text;
    std::string m_utf8;
};

class ProsePrintExportService final : public ProsePrintService
{
public:
    using InteriorGenerator = std::function<QCoro::Task<exporter::ProsePdfResult>(ProseInteriorInput)>;
    using CoverGenerator = std::function<QCoro::Task<QByteArray>(exporter::CoverRenderDocument)>;

    ProsePrintExportService(InteriorGenerator interior, CoverGenerator cover);
    // The prose PDF writer without a cover page, and the wrap writer with the bundled fonts.
    [[nodiscard]] static std::shared_ptr<ProsePrintExportService> withDefaults(std::shared_ptr<PdfFonts> fonts);

    // assets: the pictures the design uses, fetched by the caller. The model's error for a design
    // that fails validation; ProsePrintPreflightException for blocking findings; the writers' and
    // the package's errors as they are. Nothing is kept of a failed export.
    QCoro::Task<ProsePrintOutput> generate(QList<exporter::PrintCoverAsset> assets, exporter::CoverComposition composition,
                                           ProseInteriorInput interior, ProsePrintTarget target);

    // The report of the package, as JSON indented by two spaces.
    [[nodiscard]] static QString preflightReport(const ProseInteriorInput &interior, const exporter::CoverComposition &composition,
                                                 std::int64_t automaticPageCount, std::int64_t coverPageCount,
                                                 const QList<exporter::CoverCompositionIssue> &issues);

    [[nodiscard]] std::optional<std::vector<protocol::Uuid>> coverAssetIds(const std::optional<QString> &printCoverJson) const override;
    QCoro::Task<ProsePrintOutput> generate(std::vector<PrintCoverAsset> assets, QString printCoverJson, ProseInteriorInput input,
                                           ProsePrintTarget target) override;

private:
    InteriorGenerator m_interior;
    CoverGenerator m_cover;
};

} // namespace brevadine::app
