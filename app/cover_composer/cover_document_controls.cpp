// app/cover_composer/cover_document_controls.cpp
#include "app/cover_composer/cover_document_controls.h"

#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_number_text.h"
#include "app/cover_composer/cover_rail_fields.h"
#include "app/dialogs/brevadine_dialog.h"
#include "export/cover/cover_error_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brevadine::app {

using exporter::CoverComposition;
using exporter::CoverPageCountMode;
using exporter::CoverSurface;
using exporter::CoverSurfaceSpec;
using exporter::PrintCoverCrop;
using exporter::PrintCoverPaperPreset;
using exporter::ProseCoverPagination;

namespace {

// Builds the paper, guide, surface and pagination controls and keeps them in step with the design
// held by the controller. A handler copies the current composition, changes one part and hands the
// copy back, mostly through store, which reports a refusal. The controller's listener calls sync,
// which moves the fixed choosers to the stored values and rebuilds a section only when its set of
// fields has to change. The constructor therefore creates the fixed controls first, then the
// surface section, and lets sync add the caliper and pagination parts. The free functions hold the
// text checks that the fields share.
struct PaperChoice
{
    PrintCoverPaperPreset preset;
    const char *label;
};
// The order here is the order in the chooser. The enum value travels as item data and sync finds
// the entry by that value, so rows may be moved without changing what is stored, but a preset
// without a row could not be shown.
constexpr PaperChoice kPapers[] = {
    {PrintCoverPaperPreset::kdpWhite, "KDP white"},
    {PrintCoverPaperPreset::kdpCream, "KDP cream"},
    {PrintCoverPaperPreset::kdpStandardColor, "KDP standard color"},
    {PrintCoverPaperPreset::kdpPremiumColor, "KDP premium color"},
    {PrintCoverPaperPreset::custom, "Custom caliper"},
};

// Gives the surface's part of object names such as the section's and the artwork chooser's. The
// length is passed along because a string_view need not end in a null character.
QString surfaceKey(CoverSurface surface)
{
    const std::string_view name = exporter::coverEnumName(surface);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Accepts digits with an optional plus sign and blanks around them: " +300 " gives 300, while
// "12.5" and "-4" fail the pattern. The pattern does not limit the length, so a number too large
// for 64 bits is caught by ok, and "0" is caught by the lower bound of 1.
std::optional<std::int64_t> readPageCount(const QString &text)
{
    static const QRegularExpression kWhole(QStringLiteral(R"(^\s*\+?\d+\s*$)"));
    if (!kWhole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value >= 1 ? std::optional<std::int64_t>(value) : std::nullopt;
}

} // namespace

// Zero is the only value whose result depends on allowZero: "0" passes for bleed and safe margin
// but is refused for the caliper. Text that does not read as a number gets its own message, and an
// empty result means the value may be stored.
QString coverMeasurementMessage(const QString &text, bool allowZero)
{
    const std::optional<double> value = readCoverNumber(text);
    if (!value)
        return QStringLiteral("Enter a number.");
    if (*value < 0 || (*value == 0 && !allowZero))
        return QStringLiteral("Must be positive.");
    return {};
}

QString coverPageCountMessage(const QString &text)
{
    return readPageCount(text) ? QString() : QStringLiteral("Enter a page count.");
}

CoverDocumentControls::CoverDocumentControls(const BrevadineDialog &dialog, CoverComposerController &controller,
                                             CoverDocumentFacts facts, std::function<void(const QString &)> refused,
                                             QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_controller(controller), m_facts(std::move(facts)), m_refused(std::move(refused)),
      m_column(new QVBoxLayout(this)), m_caliperBox(new QWidget(this))
{
    setObjectName(QStringLiteral("cover-document-controls"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    const CoverComposition &composition = m_controller.composition();
    m_column->addWidget(coverRailHeading(tr("PAPER & GUIDES"), this));

    DialogChoiceField *paper = coverRailChooser(m_dialog, tr("Paper"), QStringLiteral("cover-paper-preset"), this);
    m_paper = paper->box();
    for (const PaperChoice &each : kPapers)
        paper->addChoice(QString::fromLatin1(each.label), static_cast<int>(each.preset));
    // activated fires for the user's choice only, so the index that sync sets does not come back
    // as a change. The composition is copied at the moment of the choice, which keeps edits made
    // since the section was built.
    connect(m_paper, &QComboBox::activated, this, [this](int index) {
        const auto preset = static_cast<PrintCoverPaperPreset>(m_paper->itemData(index).toInt());
        CoverComposition next = m_controller.composition();
        next.paperPreset = preset;
        // The custom preset should not go into the design without a caliper. A design that has
        // none starts from 0.162144 pt per page, and one that already carries a value keeps it.
        if (preset == PrintCoverPaperPreset::custom && !next.customCaliperPtPerPage)
            next.customCaliperPtPerPage = kWhiteCaliper;
        store(next, true);
    });
    m_column->addWidget(paper);
    auto *caliperColumn = new QVBoxLayout(m_caliperBox);
    caliperColumn->setContentsMargins(0, 0, 0, 0);
    m_caliperBox->hide();
    m_column->addWidget(m_caliperBox);

    m_bleed = measurement(QStringLiteral("cover-bleed"), tr("Bleed (pt)"), composition.bleedPt, true, [this](double value) {
        CoverComposition next = m_controller.composition();
        next.bleedPt = value;
        store(next, false);
    });
    m_bleed->edit()->setAccessibleName(QStringLiteral("Cover bleed"));
    m_safeMargin = measurement(QStringLiteral("cover-safe-margin"), tr("Safe margin (pt)"), composition.safeMarginPt, true,
                               [this](double value) {
                                   CoverComposition next = m_controller.composition();
                                   next.safeMarginPt = value;
                                   store(next, false);
                               });
    m_column->addWidget(coverRailRow({m_bleed, m_safeMargin}, this));

    m_barcode = new QCheckBox(tr("Show barcode guide"), this);
    m_barcode->setObjectName(QStringLiteral("cover-barcode-guide"));
    // toggled also fires when code calls setChecked, unlike the paper chooser's activated. That is
    // why sync blocks the signal of this box; otherwise showing a stored value would store it
    // again as a checkpointed change.
    connect(m_barcode, &QCheckBox::toggled, this, [this](bool on) {
        CoverComposition next = m_controller.composition();
        next.showBarcodeGuide = on;
        store(next, true);
    });
    m_column->addWidget(m_barcode);

    // The remaining order matters: buildSurface places its box just after m_barcode and records
    // whether the surface has artwork, and sync compares against that record before it adds the
    // pagination section at the end of the column.
    m_listener = m_controller.addListener([this] { sync(); });
    buildSurface();
    sync();
}

CoverDocumentControls::~CoverDocumentControls()
{
    // The listener captures this, so it has to be gone before the section is; the controller lives
    // longer and would otherwise call into a destroyed widget.
    m_controller.removeListener(m_listener);
}

// Makes a number field whose check and store step share one rule. The store step runs the check
// again and applies only accepted text, so the dereference of readCoverNumber is backed by an
// empty message. Typed values are stored without a checkpoint, and the field's last callback
// commits them as one gesture.
DialogTextField *CoverDocumentControls::measurement(const QString &key, const QString &label, double value, bool allowZero,
                                                     std::function<void(double)> apply)
{
    return coverRailField(m_dialog, CoverRailFieldSpec{
        label, key, coverDocumentNumber(value), [allowZero](const QString &text) { return coverMeasurementMessage(text, allowZero); },
        [apply = std::move(apply), allowZero](const QString &typed) {
            if (coverMeasurementMessage(typed, allowZero).isEmpty())
                apply(*readCoverNumber(typed));
        },
        [this] { m_controller.commitGesture(); }}, this);
}

// Hands a whole design to the controller and turns a refusal into text for the dialog, preferring
// the error's own message over the general wording. The sync after a refusal matters because the
// user's click has already moved the widget: the paper chooser, for example, goes back to the
// preset that the design still holds.
void CoverDocumentControls::store(const CoverComposition &next, bool checkpoint)
{
    try {
        m_controller.updateComposition(next, checkpoint);
    } catch (const exporter::ArgumentError &error) {
        // Something the inspector let in stops every whole-design change until it is mended.
        if (m_refused)
            m_refused(error.message().isEmpty() ? exporter::coverErrorText(error) : error.message());
        sync();
    }
}

CoverSurfaceSpec CoverDocumentControls::surfaceSpec() const
{
    const CoverComposition &composition = m_controller.composition();
    return m_surface == CoverSurface::front ? composition.front
         : m_surface == CoverSurface::back  ? composition.back
                                            : composition.spine;
}

// Writes the spec back into the surface that surfaceSpec reads. Both choose by m_surface with
// spine as the last case, so they have to be changed together.
void CoverDocumentControls::storeSurface(const CoverSurfaceSpec &spec, bool checkpoint)
{
    CoverComposition next = m_controller.composition();
    (m_surface == CoverSurface::front ? next.front : m_surface == CoverSurface::back ? next.back : next.spine) = spec;
    store(next, checkpoint);
}

// The surface is only what this section shows and is not part of the design, so nothing is stored
// here. Choosing the surface already shown returns early and leaves its fields, with any
// half-typed text, as they are.
void CoverDocumentControls::setSurface(CoverSurface surface)
{
    if (surface == m_surface)
        return;
    m_surface = surface;
    buildSurface();
}

// Replaces the whole surface section with fields filled from the current design. It can run as the
// result of a choice made inside the very box it replaces: picking artwork stores the spec, and
// the following sync comes here when artwork appeared or went away.
void CoverDocumentControls::buildSurface()
{
    retireCoverRailPart(m_surfaceBox);
    m_surfaceBox = new QWidget(this);
    const QString name = surfaceKey(m_surface);
    m_surfaceBox->setObjectName(QStringLiteral("cover-surface-section-") + name);
    auto *column = new QVBoxLayout(m_surfaceBox);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(10);
    const CoverSurfaceSpec spec = surfaceSpec();
    // Remembers which form was built. sync compares this with the design, so it must be set on
    // every build or sync would rebuild the section at each change and take away the field in use.
    m_surfaceHasArt = spec.assetId.has_value();
    auto *heading = coverRailHeading(name.toUpper() + QStringLiteral(" SURFACE"), m_surfaceBox);
    heading->setObjectName(QStringLiteral("cover-surface-heading"));
    column->addWidget(heading);
    column->addWidget(coverRailField(m_dialog, CoverRailFieldSpec{
        tr("Background color"), QStringLiteral("cover-surface-background-") + name, spec.background,
        coverInspectorColorValidator,
        [this](const QString &typed) {
            // Unfinished or invalid colour text stops here, so the last good background stays in
            // the design while the field's own check shows the message.
            if (!isCoverColorText(typed))
                return;
            CoverSurfaceSpec next = surfaceSpec();
            next.background = typed.toUpper();
            storeSurface(next, false);
        },
        [this] { m_controller.commitGesture(); }}, m_surfaceBox));

    // The spine gets a background colour only. The crop handler further down relies on this: it
    // chooses between front and back without a case for the spine.
    if (m_surface != CoverSurface::spine) {
        DialogChoiceField *art = coverRailChooser(m_dialog, tr("Surface artwork"), QStringLiteral("cover-surface-art-") + name, m_surfaceBox);
        // "None" carries an empty id and must stay at index 0, because the selection below falls
        // back to 0 when no artwork is set, and the handler turns an empty id into no artwork.
        art->addChoice(tr("None"), QString());
        for (const protocol::IllustrationAsset &asset : m_facts.assets)
            art->addChoice(art->box()->fontMetrics().elidedText(asset.originalFileName, Qt::ElideRight, 320), asset.id.toString());
        // findData gives -1 for an id that is not in the list, which is different from 0 for no
        // artwork at all. The branch below depends on that difference.
        int shown = spec.assetId ? art->box()->findData(*spec.assetId) : 0;
        if (shown < 0) {
            // Artwork of an asset the book no longer lists stays chosen rather than silently dropped.
            art->addChoice(tr("Missing artwork"), *spec.assetId);
            shown = art->box()->count() - 1;
        }
        art->box()->setCurrentIndex(shown);
        connect(art->box(), &QComboBox::activated, this, [this, box = art->box()](int index) {
            const QString id = box->itemData(index).toString();
            CoverSurfaceSpec next = surfaceSpec();
            next.assetId = id.isEmpty() ? std::nullopt : std::optional(id);
            storeSurface(next, true);
        });
        column->addWidget(art);
        if (m_surfaceHasArt) {
            // One builder serves the four crop fields; the member pointer says which number a
            // field edits. Position may be 0 but an extent may not, so "0" passes for X and fails
            // for W, while "1" passes for both.
            const auto crop = [&](const QString &label, const char *part, double value, double PrintCoverCrop::*member, bool isExtent) {
                return coverRailField(m_dialog, CoverRailFieldSpec{
                    label, QStringLiteral("cover-surface-crop-") + name + QLatin1Char('-') + QString::fromLatin1(part),
                    coverDocumentNumber(value),
                    [isExtent](const QString &typed) {
                        const std::optional<double> number = readCoverNumber(typed);
                        const bool fits = number && *number >= 0 && *number <= 1 && (!isExtent || *number > 0);
                        return fits ? QString() : QStringLiteral("0–1");
                    },
                    [this, member](const QString &typed) {
                        const std::optional<double> number = readCoverNumber(typed);
                        if (!number)
                            return;
                        // The spec is read again at each edit, so the other three crop numbers are
                        // the stored ones. Each number can pass alone and still not fit: X 0.5
                        // with W 0.6 would reach 1.1 of the picture's width.
                        CoverSurfaceSpec next = surfaceSpec();
                        next.crop.*member = *number;
                        // A crop that leaves the picture is dropped without a word: the field's own
                        // check passes, and the last crop stored stays.
                        if (!next.crop.isWithinPicture())
                            return;
                        try {
                            // Goes to the controller directly instead of through storeSurface, so
                            // a refusal here neither tells m_refused nor runs sync.
                            m_controller.updateComposition([&] {
                                CoverComposition composition = m_controller.composition();
                                (m_surface == CoverSurface::front ? composition.front : composition.back) = next;
                                return composition;
                            }(), false);
                        } catch (const exporter::ArgumentError &) {
                        }
                    },
                    [this] { m_controller.commitGesture(); }}, m_surfaceBox);
            };
            column->addWidget(coverRailRow({crop(tr("X"), "x", spec.crop.x, &PrintCoverCrop::x, false),
                                            crop(tr("Y"), "y", spec.crop.y, &PrintCoverCrop::y, false),
                                            crop(tr("W"), "width", spec.crop.width, &PrintCoverCrop::width, true),
                                            crop(tr("H"), "height", spec.crop.height, &PrintCoverCrop::height, true)},
                                           m_surfaceBox));
        }
    }
    // Before the pagination section, which stays last.
    m_column->insertWidget(m_column->indexOf(m_barcode) + 1, m_surfaceBox);
}

ProseCoverPagination CoverDocumentControls::pagination() const
{
    return m_controller.composition().prosePagination.value_or(ProseCoverPagination{});
}

// Pagination already stored in the design is enough to show the section, even when the dialog
// supplied no pagination status, so a stored choice stays visible and editable.
bool CoverDocumentControls::showsPagination() const
{
    return m_controller.composition().prosePagination || m_facts.hasPaginationStatus;
}

// Clears the box and the recorded mode before deciding whether to build, so that after an early
// return both say that nothing is shown. sync compares m_paginationShown with the wanted mode, and
// the manual count field exists only in manual mode.
void CoverDocumentControls::buildPagination()
{
    retireCoverRailPart(m_paginationBox);
    m_paginationBox = nullptr;
    m_paginationShown.reset();
    if (!showsPagination())
        return;
    const ProseCoverPagination current = pagination();
    m_paginationShown = current.mode;
    m_paginationBox = new QWidget(this);
    auto *column = new QVBoxLayout(m_paginationBox);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(10);
    column->addWidget(coverRailHeading(tr("PAGINATION"), m_paginationBox));
    DialogChoiceField *mode = coverRailChooser(m_dialog, tr("Spine page count"), QStringLiteral("cover-pagination-mode"), m_paginationBox);
    mode->addChoice(tr("Automatic from interior"), static_cast<int>(CoverPageCountMode::automatic));
    mode->addChoice(tr("Manual override"), static_cast<int>(CoverPageCountMode::manual));
    mode->box()->setCurrentIndex(current.mode == CoverPageCountMode::automatic ? 0 : 1);
    connect(mode->box(), &QComboBox::activated, this, [this](int index) {
        const ProseCoverPagination worked = pagination();
        ProseCoverPagination next;
        // The index is read as the mode, so automatic must remain the first choice added and
        // manual the second.
        next.mode = index == 0 ? CoverPageCountMode::automatic : CoverPageCountMode::manual;
        next.draftId = worked.draftId;
        next.lastCalculated = worked.lastCalculated;
        // Switching to manual needs a count to start from: a stored manual count first, otherwise
        // the interior's page count, but at least 1. An interior of 240 pages gives 240, and an
        // unknown count of 0 gives 1, the lowest number the field accepts.
        if (next.mode == CoverPageCountMode::manual)
            next.manualPageCount = worked.manualPageCount.value_or(std::max<std::int64_t>(m_facts.interiorPageCount, 1));
        CoverComposition composition = m_controller.composition();
        composition.prosePagination = next;
        store(composition, true);
    });
    column->addWidget(mode);
    if (current.mode == CoverPageCountMode::manual) {
        column->addWidget(coverRailField(m_dialog, CoverRailFieldSpec{
            tr("Manual page count"), QStringLiteral("cover-manual-page-count"),
            QString::number(current.manualPageCount.value_or(m_facts.interiorPageCount)), coverPageCountMessage,
            [this](const QString &typed) {
                const std::optional<std::int64_t> count = readPageCount(typed);
                if (!count)
                    return;
                ProseCoverPagination next = pagination();
                next.manualPageCount = *count;
                CoverComposition composition = m_controller.composition();
                composition.prosePagination = next;
                store(composition, false);
            },
            [this] { m_controller.commitGesture(); }}, m_paginationBox));
    }
    m_column->addWidget(m_paginationBox);
}

// Brings the widgets to the state of the design without storing anything. Signals are blocked
// where a widget is set, and sections are rebuilt only when their fields differ, so ordinary
// typing does not replace the field being typed in.
void CoverDocumentControls::sync()
{
    // A chooser that rebuilt its own section keeps the keyboard focus in its successor.
    const QPointer<QWidget> focused = focusWidget();
    // The name is taken now because a rebuild may remove the widget. The successor gets the same
    // object name, for example the artwork chooser of the same surface, and the last step finds it
    // that way.
    const QString focusedName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    const CoverComposition &composition = m_controller.composition();
    {
        const QSignalBlocker quiet(m_paper);
        m_paper->setCurrentIndex(m_paper->findData(static_cast<int>(composition.paperPreset)));
    }
    const bool custom = composition.paperPreset == PrintCoverPaperPreset::custom;
    // The caliper field exists only for custom paper. It is created when that preset arrives and
    // retired when it goes; clearing the pointer makes a later return to custom build a new field
    // from the value the design then holds.
    if (custom && !m_caliper) {
        m_caliper = measurement(QStringLiteral("cover-custom-caliper"), tr("Caliper (pt per page)"),
                                composition.customCaliperPtPerPage.value_or(kWhiteCaliper), false, [this](double value) {
                                    CoverComposition next = m_controller.composition();
                                    next.customCaliperPtPerPage = value;
                                    store(next, false);
                                });
        m_caliper->setParent(m_caliperBox);
        m_caliperBox->layout()->addWidget(m_caliper);
    } else if (!custom && m_caliper) {
        retireCoverRailPart(m_caliper);
        m_caliper = nullptr;
    }
    m_caliperBox->setVisible(custom);
    {
        const QSignalBlocker quiet(m_barcode);
        m_barcode->setChecked(composition.showBarcodeGuide);
    }
    const CoverSurfaceSpec spec = surfaceSpec();
    // Artwork appearing or disappearing changes which fields exist, since crop numbers are shown
    // only with artwork. Exchanging one picture for another keeps the section and only moves the
    // chooser.
    if (spec.assetId.has_value() != m_surfaceHasArt) {
        buildSurface();
    } else if (m_surface != CoverSurface::spine) {
        if (auto *art = m_surfaceBox->findChild<QComboBox *>(QStringLiteral("cover-surface-art-") + surfaceKey(m_surface))) {
            const QSignalBlocker quiet(art);
            art->setCurrentIndex(std::max(0, art->findData(spec.assetId.value_or(QString()))));
        }
    }
    // An empty value stands for a hidden section, so this one comparison covers showing, hiding
    // and changing the mode.
    const std::optional<CoverPageCountMode> wanted = showsPagination() ? std::optional(pagination().mode) : std::nullopt;
    if (wanted != m_paginationShown || (wanted && !m_paginationBox))
        buildPagination();
    if (!focusedName.isEmpty() && (!focused || !isAncestorOf(focused)))
        if (QWidget *again = findChild<QWidget *>(focusedName))
            again->setFocus(Qt::OtherFocusReason);
}

QList<DialogTextField *> CoverDocumentControls::visibleFields() const
{
    QList<DialogTextField *> shown;
    // isHidden tells only about the field itself and stays false inside a hidden parent, so the
    // caliper box needs its own test. isVisibleTo(this) answers for the box even while the section
    // itself is not on screen.
    for (DialogTextField *field : findChildren<DialogTextField *>())
        if (!field->isHidden() && field->parentWidget() && (field->parentWidget() != m_caliperBox || m_caliperBox->isVisibleTo(this)))
            shown << field;
    return shown;
}

bool CoverDocumentControls::validate()
{
    bool valid = true;
    for (DialogTextField *field : visibleFields())
        valid = field->validate() && valid;
    return valid;
}

void CoverDocumentControls::focusBleed()
{
    m_bleed->edit()->setFocus(Qt::OtherFocusReason);
}

} // namespace brevadine::app

#include "moc_cover_document_controls.cpp"
