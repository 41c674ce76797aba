// app/prose_covers/prose_cover_service.h: the work behind designing, previewing, applying and
// removing the print cover of a prose book, whose design lives on the server with the book. A
// preparation gathers the cover session (draft, interior input, assets, format and the interior
// page count, laid out again only when the interior's fingerprint changed); apply renders the
// front and back, rasterises them and saves them with the design in one call.
#pragma once

#include "app/cover_composer/cover_pagination_status.h"
#include "app/prose_covers/prose_cover_backend.h"
#include "app/prose_covers/prose_cover_workflow.h"

#include "export/cover/cover_composition.h"
#include "export/cover/cover_render_document.h"

#include <QHash>

#include <cstdint>
#include <exception>

namespace brevadine::app {

struct PdfFonts;

struct ProseCoverSession
{
    protocol::Book book;
    protocol::Draft draft;
    exporter::CoverComposition composition;   // validated, its pagination refreshed
    QList<protocol::IllustrationAsset> assets;   // the project's, with any imported older covers
    exporter::FormatSpec format;
    std::int64_t automaticPageCount = 0;
    CoverPaginationStatus paginationStatus;
    QString fingerprint;
    // Pictures kept in memory by asset id: a read-only preview's older covers, never uploaded.
    QHash<QString, QByteArray> heldPictures;
};

// A preparation overtaken by a newer one. It carries no text for the author: the flow that
// started it ends quietly.
class ProseCoverPreparationCancelled : public std::exception
{
public:
    [[nodiscard]] const char *what() const noexcept override { return ""; }
};

// What a preparation does with a book's older cover pictures when it has no design yet.
enum class LegacyCoverImport {
    upload,     // the designer: imported once as project assets, reused when already there
    inMemory,   // the read-only preview: kept in the session, nothing uploaded
};

class ProseCoverService final : public ProseCoverWorkflow
{
public:
    // The container opens the dialogs of the flows; both outlive the service.
    ProseCoverService(ProviderContainer &container, std::unique_ptr<ProseCoverBackend> backend, std::shared_ptr<PdfFonts> fonts);

    QCoro::Task<ProseCoverSession> prepare(protocol::Book book, LegacyCoverImport legacy = LegacyCoverImport::upload);
    QCoro::Task<QByteArray> generatePreview(ProseCoverSession session);
    QCoro::Task<protocol::Book> apply(ProseCoverSession session, exporter::CoverComposition composition);
    QCoro::Task<protocol::Book> remove(ProseCoverSession session);

    [[nodiscard]] static CoverPaginationStatus paginationStatusFor(const exporter::CoverComposition &composition,
                                                                   std::int64_t automaticPageCount);
    // None for absent or blank text; TypeError for JSON that is no object; the model's errors.
    [[nodiscard]] static std::optional<exporter::CoverComposition> decodeComposition(const std::optional<QString> &text);
    [[nodiscard]] static QString encodeComposition(const exporter::CoverComposition &composition);
    // The first draft with that id, else the first active one, else the first; StateError
    // "Create a manuscript draft before designing its cover." for a book without drafts.
    [[nodiscard]] static protocol::Draft chooseDraft(const protocol::Book &book, const std::optional<QString> &preferredId);

    QCoro::Task<> design(QWidget *context, protocol::Book book) override;
    QCoro::Task<> preview(QWidget *context, protocol::Book book) override;

    [[nodiscard]] ProseCoverBackend &backend() const { return *m_backend; }
    [[nodiscard]] std::uint64_t preparations() const { return m_preparations; }

private:
    void checkpoint(std::uint64_t generation) const;
    QCoro::Task<exporter::CoverComposition> importLegacyCovers(protocol::Book book, QList<protocol::IllustrationAsset> &assets,
                                                               QHash<QString, QByteArray> &held, LegacyCoverImport legacy,
                                                               std::uint64_t generation);
    QCoro::Task<std::optional<QString>> importedAssetWith(QByteArray bytes, QList<protocol::IllustrationAsset> assets);
    [[nodiscard]] exporter::CoverComposition refreshed(const ProseCoverSession &session, exporter::CoverComposition composition) const;
    QCoro::Task<exporter::CoverRenderDocument> renderDocument(ProseCoverSession session, exporter::CoverComposition composition);
    QCoro::Task<protocol::Book> saveAgainstChanges(std::shared_ptr<ProseCoverSession> session,
                                                   std::optional<exporter::CoverComposition> composition);

    ProviderContainer &m_container;
    std::unique_ptr<ProseCoverBackend> m_backend;
    std::shared_ptr<PdfFonts> m_fonts;
    std::uint64_t m_preparations = 0;
    QHash<QString, QByteArray> m_assetDigests;   // storage path to SHA-256, of assets already read
};

} // namespace brevadine::app
