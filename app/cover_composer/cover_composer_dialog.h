// app/cover_composer/cover_composer_dialog.h: "Cover Designer", the modal editor of a book's print
// cover. It owns the composer controller while it is open and arranges the canvas, the template
// gallery, the layers panel, the element inspector and the document controls around it. It
// stores nothing: the caller gets one result (apply this validated design, or remove the cover)
// or none, and saves it; the design stays in memory until then.
#pragma once

#include "app/cover_composer/cover_pagination_status.h"
#include "app/cover_composer/cover_template_gallery.h"
#include "app/dialogs/brevadine_dialog.h"
#include "export/cover/cover_composition.h"
#include "export/cover/cover_composition_preflight.h"
#include "protocol/definitions/illustration.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace brevadine::app {

class CoverComposerCanvas;
class CoverComposerController;
class CoverDocumentControls;
class CoverElementInspector;
class CoverLayersPanel;

struct ApplyCoverComposerEditResult
{
    exporter::CoverComposition composition;   // validated
};
struct RemoveCoverComposerEditResult
{
};
using CoverComposerEditResult = std::variant<ApplyCoverComposerEditResult, RemoveCoverComposerEditResult>;

// What the caller opens the composer with.
struct CoverComposerArguments
{
    std::optional<exporter::CoverComposition> composition;   // none: a new design with the defaults
    double trimWidthPt = 432;
    double trimHeightPt = 648;
    std::int64_t interiorPageCount = 0;
    exporter::PrintCoverReadingDirection readingDirection = exporter::PrintCoverReadingDirection::leftToRight;
    QList<protocol::IllustrationAsset> assets;
    std::optional<bool> isNewCover;   // none: on exactly when no composition is given
    QString title;
    std::optional<QString> creator;
    std::optional<CoverPaginationStatus> paginationStatus;
    std::optional<exporter::CoverCompositionIssue> initialIssue;
    // Why the design came back, in the banner from the start: a notice on the window beneath
    // would sit behind this modal dialog.
    QString initialMessage;
};

class CoverComposerDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr double kMaximumWidth = 1320;
    static constexpr int kContentWidth = 1260;
    static constexpr int kRailWidth = 420;
    static constexpr int kWideContent = 650;

    // The composition must pass validation, the trim sizes be finite and above 0 and the page
    // count at least 0.
    CoverComposerDialog(ProviderContainer &container, CoverComposerArguments arguments, QWidget *parent);
    ~CoverComposerDialog() override;

    // Opens the dialog (not closed by a click beside it) and waits for its result.
    static QCoro::Task<std::optional<CoverComposerEditResult>> show(ProviderContainer &container, QWidget *parent,
                                                                    CoverComposerArguments arguments);
    // The dialog's own run: its result once it has closed.
    QCoro::Task<std::optional<CoverComposerEditResult>> result();

    // The content box's height in a window of that height: 300 less, within 260 ... 720.
    [[nodiscard]] static int contentHeightFor(int windowHeight);

    [[nodiscard]] CoverComposerController &controller() const { return *m_controller; }
    [[nodiscard]] exporter::CoverSurface currentSurface() const { return m_surface; }
    [[nodiscard]] bool galleryOpen() const { return m_gallery != nullptr; }
    [[nodiscard]] const QString &message() const { return m_message; }
    // Empty while the spine can carry its text.
    [[nodiscard]] QString spineNotice() const;

protected:
    void windowResized() override;

private:
    void buildContent(int width, int height);   // m_content and its panels
    // Side by side when wide enough, else the rail above the canvas in one scrolling column.
    void arrange(int width, int height);
    QWidget *buildToolbar(QWidget *parent);
    void controllerChanged();
    void selectionChanged();
    void refreshToolbar();
    void refreshRail();
    void refreshSpineNotice();
    void setSurface(exporter::CoverSurface surface);
    void setMessage(const QString &message);
    void openGallery();
    void closeGallery();
    void scheduleInspectorFocus();
    void apply();
    QCoro::Task<> confirmRemove();
    QCoro::Task<> applyTemplateSelection(CoverTemplateSelection selection);

    CoverComposerArguments m_arguments;
    std::unique_ptr<CoverComposerController> m_controller;
    DialogAnswer<CoverComposerEditResult> m_answer = std::make_shared<std::optional<CoverComposerEditResult>>();
    int m_listener = 0;
    exporter::CoverSurface m_surface = exporter::CoverSurface::front;
    std::optional<QString> m_lastSelection;
    QString m_message;

    QWidget *m_content = nullptr;
    QWidget *m_canvasPanel = nullptr;
    QWidget *m_railPanel = nullptr;
    bool m_wide = false;                    // what arrange() last laid out
    CoverComposerCanvas *m_canvas = nullptr;
    QScrollArea *m_rail = nullptr;
    QWidget *m_tools = nullptr;             // everything the gallery stands in for
    CoverTemplateGallery *m_gallery = nullptr;
    QComboBox *m_addSurface = nullptr;
    QToolButton *m_undo = nullptr;
    QToolButton *m_redo = nullptr;
    QToolButton *m_addArtwork = nullptr;
    QLabel *m_messageBanner = nullptr;
    QLabel *m_spineNotice = nullptr;        // shown while the spine is too thin to print its text
    CoverElementInspector *m_inspector = nullptr;
    CoverLayersPanel *m_layers = nullptr;
    CoverDocumentControls *m_document = nullptr;
};

} // namespace brevadine::app
