// app/prose_covers/prose_cover_backend.h: what the prose cover service reads and writes, behind
// one interface so that the service's rules can be tried without a server. The default reads
// the server through the application's client and state containers.
#pragma once

#include "app/export/prose_print_service.h"
#include "app/providers/providers.h"

#include "export/format/format_spec.h"
#include "export/pdf/pdf_generator.h"
#include "protocol/records.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

struct PdfFonts;

class ProseCoverBackend
{
public:
    virtual ~ProseCoverBackend() = default;
    virtual QCoro::Task<std::vector<protocol::Chapter>> loadChapters(protocol::Draft draft) = 0;
    // Sorted by sortOrder.
    virtual QCoro::Task<std::vector<protocol::FrontMatterPage>> loadFrontMatter(protocol::Book book) = 0;
    virtual QCoro::Task<QList<protocol::IllustrationAsset>> loadAssets(protocol::Book book) = 0;
    // Every scene of every chapter, all requests in flight at once.
    virtual QCoro::Task<exporter::PdfSceneContents> loadSceneContent(std::vector<protocol::Chapter> chapters) = 0;
    [[nodiscard]] virtual exporter::FormatSpec resolveFormat(const protocol::Book &book) = 0;
    // None for an address that is not permitted, a failed request or a status outside 200-299.
    virtual QCoro::Task<std::optional<QByteArray>> download(QString pathOrUrl) = 0;
    virtual QCoro::Task<exporter::ProsePdfResult> generateInterior(ProseInteriorInput input) = 0;
    // The book's updatedAt goes with it: the server refuses the save when the book changed since.
    virtual QCoro::Task<protocol::Book> saveCover(protocol::Book book, std::optional<QString> printCoverJson,
                                                  std::optional<QByteArray> frontPng, std::optional<QByteArray> backPng,
                                                  double trimWidthPt, double trimHeightPt) = 0;
    virtual QCoro::Task<protocol::IllustrationAsset> uploadLegacyCover(protocol::Book book, QByteArray bytes, QString fileName) = 0;
    [[nodiscard]] virtual std::optional<QString> authorName() = 0;
    // The book as the server has it now (after a save refused as changed elsewhere).
    virtual QCoro::Task<protocol::Book> loadBook(protocol::Book book) = 0;
    // Told of every saved or removed cover: what shows the book reads it again.
    virtual QCoro::Task<> coverSaved(protocol::Book saved) = 0;
    // The one-surface PDF's first page as a 300-dpi PNG.
    virtual QCoro::Task<QByteArray> rasterize(QByteArray surfacePdf) = 0;
};

// Lays the interior out with the prose PDF writer, without a cover page: the faces are loaded
// here, the pages written on a worker.
QCoro::Task<exporter::ProsePdfResult> layOutProseInterior(std::shared_ptr<PdfFonts> fonts, ProseInteriorInput input);

class DefaultProseCoverBackend final : public ProseCoverBackend
{
public:
    using SavedFormats = std::function<std::vector<protocol::BookFormat>()>;
    using SavedBook = std::function<void(const protocol::Book &)>;

    // The container outlives the backend (it holds the provider that made it).
    DefaultProseCoverBackend(ProviderContainer &container, SavedFormats formats, SavedBook saved);

    QCoro::Task<std::vector<protocol::Chapter>> loadChapters(protocol::Draft draft) override;
    QCoro::Task<std::vector<protocol::FrontMatterPage>> loadFrontMatter(protocol::Book book) override;
    QCoro::Task<QList<protocol::IllustrationAsset>> loadAssets(protocol::Book book) override;
    QCoro::Task<exporter::PdfSceneContents> loadSceneContent(std::vector<protocol::Chapter> chapters) override;
    exporter::FormatSpec resolveFormat(const protocol::Book &book) override;
    QCoro::Task<std::optional<QByteArray>> download(QString pathOrUrl) override;
    QCoro::Task<exporter::ProsePdfResult> generateInterior(ProseInteriorInput input) override;
    QCoro::Task<protocol::Book> saveCover(protocol::Book book, std::optional<QString> printCoverJson, std::optional<QByteArray> frontPng,
                                          std::optional<QByteArray> backPng, double trimWidthPt, double trimHeightPt) override;
    QCoro::Task<protocol::IllustrationAsset> uploadLegacyCover(protocol::Book book, QByteArray bytes, QString fileName) override;
    std::optional<QString> authorName() override;
    QCoro::Task<protocol::Book> loadBook(protocol::Book book) override;
    QCoro::Task<> coverSaved(protocol::Book saved) override;
    QCoro::Task<QByteArray> rasterize(QByteArray surfacePdf) override;

private:
    ProviderContainer &m_container;
    SavedFormats m_formats;
    SavedBook m_saved;
};

// What every saved or removed cover invalidates: the project tree, both project lists and the
// books of the saved book's project.
void refreshAfterCoverSave(ProviderContainer &container, const protocol::Book &saved);

} // namespace brevadine::app
