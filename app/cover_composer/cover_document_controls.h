// app/cover_composer/cover_document_controls.h: the lowest section of the composer's side rail:
// paper, bleed, safe margin and barcode guide; the current surface's background colour, artwork
// and crop; and, for prose covers, where the spine's page count comes from. Every change goes
// through the controller's updateComposition, which validates the whole design first.
#pragma once

#include "app/cover_composer/cover_pagination_status.h"
#include "export/cover/cover_composition.h"
#include "protocol/definitions/illustration.h"

#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class BrevadineDialog;
class CoverComposerController;
class DialogTextField;

// Messages of the section's fields: empty when the text may go into the design.
[[nodiscard]] QString coverMeasurementMessage(const QString &text, bool allowZero);
[[nodiscard]] QString coverPageCountMessage(const QString &text);

struct CoverDocumentFacts
{
    QList<protocol::IllustrationAsset> assets;
    std::int64_t interiorPageCount = 0;
    bool hasPaginationStatus = false;
};

class CoverDocumentControls : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kWhiteCaliper = 0.162144;

    // refused: told the text of a change that validation refused because another part of the
    // design is invalid. The controller must outlive the section (the dialog owns both).
    CoverDocumentControls(const BrevadineDialog &dialog, CoverComposerController &controller, CoverDocumentFacts facts,
                          std::function<void(const QString &)> refused, QWidget *parent = nullptr);
    ~CoverDocumentControls() override;

    // Shows the surface's own fields, afresh.
    void setSurface(exporter::CoverSurface surface);
    [[nodiscard]] exporter::CoverSurface surface() const { return m_surface; }
    // Each failing field shows its message; true when none fails.
    bool validate();
    void focusBleed();

private:
    void sync();
    void buildSurface();
    void buildPagination();
    void store(const exporter::CoverComposition &next, bool checkpoint);
    void storeSurface(const exporter::CoverSurfaceSpec &spec, bool checkpoint);
    [[nodiscard]] exporter::CoverSurfaceSpec surfaceSpec() const;
    [[nodiscard]] exporter::ProseCoverPagination pagination() const;
    [[nodiscard]] bool showsPagination() const;
    DialogTextField *measurement(const QString &key, const QString &label, double value, bool allowZero,
                                 std::function<void(double)> apply);
    [[nodiscard]] QList<DialogTextField *> visibleFields() const;

    const BrevadineDialog &m_dialog;
    CoverComposerController &m_controller;
    CoverDocumentFacts m_facts;
    std::function<void(const QString &)> m_refused;
    int m_listener = 0;
    exporter::CoverSurface m_surface = exporter::CoverSurface::front;
    QVBoxLayout *m_column;
    QComboBox *m_paper;
    QWidget *m_caliperBox;
    DialogTextField *m_caliper = nullptr;
    DialogTextField *m_bleed;
    DialogTextField *m_safeMargin;
    QCheckBox *m_barcode;
    QWidget *m_surfaceBox = nullptr;
    bool m_surfaceHasArt = false;
    QWidget *m_paginationBox = nullptr;
    std::optional<exporter::CoverPageCountMode> m_paginationShown;   // the mode built, none when hidden
};

} // namespace brevadine::app
