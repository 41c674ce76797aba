// app/export/prose_print_service.h: the print files of a prose book made together with its
// designed print cover: the interior PDF, the cover wrap PDF and the print package. The PDF export
// dialog reaches the cover services through this interface (the prose print export by default);
// with none, its print outputs fail with a message that says so.
#pragma once

#include "app/providers/providers.h"

#include "export/format/format_spec.h"
#include "export/pdf/pdf_generator.h"

#include "protocol/records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

// The interior of a prose book, read from the server beforehand.
struct ProseInteriorInput
{
    protocol::Book book;
    protocol::Draft draft;
    std::vector<protocol::Chapter> chapters;
    exporter::PdfSceneContents sceneContents;
    std::vector<protocol::FrontMatterPage> frontMatter;
    std::vector<protocol::BookPart> parts;
    exporter::FormatSpec format;
    std::optional<QByteArray> sceneBreakImage;
    std::optional<QString> authorName;
};

// One image of the cover design; no bytes when it could not be fetched.
struct PrintCoverAsset
{
    protocol::Uuid assetId;
    std::optional<QString> altText;
    std::optional<QByteArray> bytes;
};

enum class ProsePrintTarget { interiorPdf, coverPdf, completePackage };

struct ProsePrintOutput
{
    exporter::ProsePdfResult interior;
    QByteArray coverPdf;
    std::optional<QByteArray> packageZip;   // only for the complete package
    QStringList coverWarnings;              // what the cover's checks found that stops nothing, each once
};

class ProsePrintService
{
public:
    virtual ~ProsePrintService() = default;
    // The distinct asset ids of the book's stored cover design; none when it has no design (no
    // text, or blank text). Throws for text that is no design.
    [[nodiscard]] virtual std::optional<std::vector<protocol::Uuid>> coverAssetIds(const std::optional<QString> &printCoverJson) const = 0;
    // Both PDFs always, the package ZIP for the complete package. Throws with the blocking cover
    // issues' messages, one per line.
    virtual QCoro::Task<ProsePrintOutput> generate(std::vector<PrintCoverAsset> assets, QString printCoverJson,
                                                   ProseInteriorInput input, ProsePrintTarget target) = 0;
};
extern const Provider<std::shared_ptr<ProsePrintService>> prosePrintServiceProvider;

} // namespace brevadine::app
