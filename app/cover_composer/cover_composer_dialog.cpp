// app/cover_composer/cover_composer_dialog.cpp
#include "app/cover_composer/cover_composer_dialog.h"

#include "app/components/view_helpers.h"
#include "app/cover_composer/cover_composer_canvas.h"
#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_document_controls.h"
#include "app/cover_composer/cover_element_inspector.h"
#include "app/cover_composer/cover_layers_panel.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/providers/provider_container.h"
#include "app/platform/asset_paths.h"
#include "common/icons/icon.h"
#include "export/cover/cover_error_text.h"
#include "export/cover/cover_templates.h"
#include "protocol/values/uuid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using exporter::ArgumentError;
using exporter::CoverComposition;
using exporter::CoverSurface;
using exporter::CoverTemplates;

namespace {

const QColor kComposerInk(0x45, 0x46, 0x5A);

// Handed over as a function, not as a value, to the controller and to CoverTemplateInput, so
// whoever holds it can draw a new random id with each call.
QString newUuid()
{
    return protocol::Uuid::random().toString();
}

// An error's own message wins. An empty one is replaced by coverErrorText(), because setMessage()
// with an empty text would hide the banner rather than report anything.
QString errorMessage(const ArgumentError &error)
{
    return error.message().isEmpty() ? exporter::coverErrorText(error) : error.message();
}

// The name doubles as the style selector. A plain QFrame rule would also match the labels and
// scroll areas inside, since both derive from QFrame, and each of them would get its own border
// and background.
QFrame *framedPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: #F3F3FA; border: 1px solid #C6C7D6; border-radius: 12px; }").arg(name));
    return panel;
}

QLabel *banner(const QString &name, const QString &background, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 8px 10px; }").arg(background));
    return label;
}

} // namespace

int CoverComposerDialog::contentHeightFor(int windowHeight)
{
    // A window 800 high gives 500; one 500 high gives 200, raised to 260; one 1100 high gives 800,
    // cut to 720.
    return std::clamp(windowHeight - 300, 260, 720);
}

CoverComposerDialog::CoverComposerDialog(ProviderContainer &container, CoverComposerArguments arguments, QWidget *parent)
    : BrevadineDialog(container, tr("Cover Designer"), kMaximumWidth, parent), m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("coverComposerDialog"));
    setClosesOnOutsideClick(false);

    // Opening: a visually blank new cover starts from Classic, without a question later.
    CoverComposition start = m_arguments.composition.value_or(CoverComposition{});
    // An explicit flag beats the guess from the composition. False without a composition skips the
    // Classic start below and opens the default design as it is.
    const bool isNew = m_arguments.isNewCover.value_or(!m_arguments.composition.has_value());
    bool untouched = false;
    if (isNew && CoverTemplates::isVisuallyBlank(start)) {
        // The null stands where a choice in the gallery would put its asset id, so this first
        // Classic design is built without a chosen artwork.
        exporter::CoverTemplateInput input{m_arguments.title, m_arguments.creator, std::nullopt, newUuid, start};
        start = CoverTemplates::byKey(exporter::CoverTemplateKey::classic).buildComposition(input);
        // Reaches the controller as its starting state; as long as templateUntouched() holds
        // there, applyTemplateSelection() replaces the design without asking.
        untouched = true;
    }
    // Must exist before buildContent(), which hands a reference to it to the canvas, the
    // inspector, the layers panel and the document controls.
    m_controller = std::make_unique<CoverComposerController>(start, untouched, newUuid);

    const QWidget *host = parent ? parent->window() : nullptr;
    // Without a parent the height counts as 800, which asks for a content height of 500.
    // windowResized() uses the same fallback.
    const int windowHeight = host ? host->height() : 800;
    // Within what the frame's body holds before it scrolls: a scrolling frame would cut the canvas.
    // The 16 px are the body's scroll bar.
    const int height = std::min(contentHeightFor(windowHeight), contentHeightLimit());
    // A width limit of 1000 gives 984, still side by side; a limit of 660 gives 644, below
    // kWideContent, so arrange() picks the single column.
    buildContent(std::min(kContentWidth, contentWidthLimit() - 16), height);
    setContent(m_content);

    // Offered whenever the caller passed a composition, even a blank one that Classic has just
    // replaced in the controller. Without one there is nothing saved to remove.
    if (m_arguments.composition) {
        auto *remove = new QPushButton(tr("Remove cover"));
        remove->setObjectName(QStringLiteral("cover-remove-button"));
        remove->setStyleSheet(QStringLiteral("QPushButton { color: #8A4A4A; background: transparent; border: none; padding: 14px 16px;"
                                             " font-weight: 600; } QPushButton:focus { background: rgba(138, 74, 74, 0.08); }"));
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on after
        // its Task object is gone.
        connect(remove, &QPushButton::clicked, this, [this] { confirmRemove(); });
        addLeadingAction(remove);
    }
    DialogButton *cancel = addAction(tr("Cancel"), false);
    // Leaves m_answer empty, so no result was recorded when the dialog closes.
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    DialogButton *applyButton = addAction(tr("Apply cover"), true);
    applyButton->setObjectName(QStringLiteral("cover-apply-button"));
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });

    // One row per key combination, several of them leading to the same action. On macOS Qt::CTRL
    // is the Command key and Qt::META the Control key.
    const struct
    {
        QKeySequence keys;
        void (CoverComposerController::*action)();
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &CoverComposerController::undo},
        {QKeySequence(Qt::META | Qt::Key_Z), &CoverComposerController::undo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &CoverComposerController::redo},
        {QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Z), &CoverComposerController::redo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &CoverComposerController::redo},
        {QKeySequence(Qt::Key_Delete), &CoverComposerController::removeSelected},
        {QKeySequence(Qt::Key_Backspace), &CoverComposerController::removeSelected},
    };
    for (const auto &each : shortcuts) {
        // A focused text field takes its own editing keys first (it overrides these shortcuts).
        auto *shortcut = new QShortcut(each.keys, m_content, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        // The member pointer is copied into the lambda, because the table is a local that ends
        // with the constructor. The shortcuts belong to m_content and act only while the focus is
        // inside it, so Delete pressed on a button outside removes no element.
        connect(shortcut, &QShortcut::activated, this, [this, action = each.action] { ((*m_controller).*action)(); });
    }

    // Registered only after buildContent(): controllerChanged() uses the toolbar buttons, the
    // inspector and the banners without checking that they exist.
    m_listener = m_controller->addListener([this] { controllerChanged(); });
    // The surface is set first and the element second. An element id that the composition does not
    // hold is passed over, leaving just the surface switched.
    if (m_arguments.initialIssue) {
        if (m_arguments.initialIssue->surface)
            setSurface(*m_arguments.initialIssue->surface);
        if (const std::optional<QString> &id = m_arguments.initialIssue->elementId; id && m_controller->element(id))
            m_controller->selectElement(id);
    }
    // Recorded by hand so that the next notification does not take the opening selection for a new
    // one. The message also bypasses setMessage(), so the refreshes below are what first show it.
    m_lastSelection = m_controller->selectedElementId();
    m_message = m_arguments.initialMessage;
    refreshToolbar();
    refreshRail();
    refreshSpineNotice();
    if (m_lastSelection)
        scheduleInspectorFocus();
    setFirstFocus(m_canvas);
}

CoverComposerDialog::~CoverComposerDialog()
{
    // The views hold the controller: they go first.
    m_controller->removeListener(m_listener);
    // Left to Qt, the content would be deleted by the QWidget base, which is destroyed after the
    // members and so after m_controller. The shortcuts and panels, as its children, go with it
    // here.
    delete m_content;
}

QCoro::Task<std::optional<CoverComposerEditResult>> CoverComposerDialog::result()
{
    // A second shared pointer to the optional that apply() and confirmRemove() fill through
    // m_answer. After the await only locals are read, never a member.
    const DialogAnswer<CoverComposerEditResult> answer = m_answer;   // outlives the dialog
    const Result closed = co_await run();
    co_return answerOf(closed, answer);
}

QCoro::Task<std::optional<CoverComposerEditResult>> CoverComposerDialog::show(ProviderContainer &container, QWidget *parent,
                                                                              CoverComposerArguments arguments)
{
    auto *dialog = new CoverComposerDialog(container, std::move(arguments), parent);
    co_return co_await dialog->result();
}

// Builds each panel once. Later size changes go through arrange(), which only moves the two framed
// panels about, so the views and what they hold survive a resize.
void CoverComposerDialog::buildContent(int width, int height)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cover-composer-content"));

    QFrame *canvasPanel = framedPanel(QStringLiteral("coverCanvasPanel"), content);
    auto *canvasLayout = new QVBoxLayout(canvasPanel);
    canvasLayout->setContentsMargins(8, 8, 8, 8);
    m_canvas = new CoverComposerCanvas(*m_controller, m_arguments.trimWidthPt, m_arguments.trimHeightPt,
                                       m_arguments.interiorPageCount, m_arguments.readingDirection, m_arguments.assets,
                                       container().read(coverImageSourcesProvider), container().read(imageDownloadLimitsProvider),
                                       canvasPanel);
    canvasLayout->addWidget(m_canvas);

    QFrame *railPanel = framedPanel(QStringLiteral("coverRailPanel"), content);
    auto *railLayout = new QVBoxLayout(railPanel);
    railLayout->setContentsMargins(2, 2, 2, 2);
    m_rail = new QScrollArea(railPanel);
    m_rail->setObjectName(QStringLiteral("cover-composer-inspector-rail"));
    m_rail->setWidgetResizable(true);
    m_rail->setFrameShape(QFrame::NoFrame);
    m_rail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A permanent bar keeps the width of the rail's content constant while the inspector, the
    // banners or the gallery come and go.
    m_rail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *railContent = new QWidget;
    railContent->setObjectName(QStringLiteral("coverRailContent"));
    auto *column = new QVBoxLayout(railContent);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);

    // The toolbar, banners, inspector, layers and document controls share this one parent, so
    // openGallery() can put them all away with a single hide() and closeGallery() can bring them
    // back with each one's own visibility kept.
    m_tools = new QWidget(railContent);
    auto *tools = new QVBoxLayout(m_tools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(14);
    tools->addWidget(buildToolbar(m_tools));
    if (m_arguments.paginationStatus) {
        // The status is the one given at opening: the dialog does not recompute it.
        const QString text = coverPaginationLabel(*m_arguments.paginationStatus);
        const bool calculating = m_arguments.paginationStatus->kind == CoverPaginationStatusKind::calculating;
        auto *pages = new QFrame(m_tools);
        pages->setObjectName(QStringLiteral("cover-pagination-banner"));
        pages->setStyleSheet(QStringLiteral("QFrame#cover-pagination-banner { background: #DDE1FF; border-radius: 8px; }"));
        pages->setAccessibleName(text);
        auto *row = new QHBoxLayout(pages);
        row->setContentsMargins(10, 8, 10, 8);
        auto *icon = new QLabel(pages);
        icon->setPixmap(common::Icon(calculating ? "hourglass_top" : "menu_book", kComposerInk, 18).pixmap());
        auto *label = new QLabel(text, pages);
        label->setObjectName(QStringLiteral("cover-pagination-label"));
        row->addWidget(icon);
        row->addWidget(label, 1);
        tools->addWidget(pages);
    }
    m_spineNotice = banner(QStringLiteral("cover-spine-notice"), QStringLiteral("#FFEFC2"), m_tools);
    // The explicit hide() matters: a child that was never hidden by a call would appear, empty,
    // together with its parent.
    m_spineNotice->hide();
    tools->addWidget(m_spineNotice);
    m_messageBanner = banner(QStringLiteral("cover-message-banner"), QStringLiteral("#FFDAD6"), m_tools);
    m_messageBanner->hide();
    tools->addWidget(m_messageBanner);
    m_inspector = new CoverElementInspector(*this, *m_controller, m_arguments.assets, m_tools);
    tools->addWidget(m_inspector);
    m_layers = new CoverLayersPanel(*m_controller, m_arguments.assets, container(), m_tools);
    tools->addWidget(m_layers);
    CoverDocumentFacts facts{m_arguments.assets, m_arguments.interiorPageCount, m_arguments.paginationStatus.has_value()};
    // The controls report through setMessage(), so their text lands in the same banner as the
    // errors from apply() and the templates, and the latest one replaces the one before.
    m_document = new CoverDocumentControls(*this, *m_controller, facts, [this](const QString &text) { setMessage(text); }, m_tools);
    tools->addWidget(m_document);
    column->addWidget(m_tools);
    // Takes up the spare height, so that a short set of tools stays packed at the top of the rail.
    column->addStretch();
    m_rail->setWidget(railContent);
    railLayout->addWidget(m_rail);

    m_canvasPanel = canvasPanel;
    m_railPanel = railPanel;
    m_content = content;
    // Comes last, because arrange() works on m_content and both panel members.
    arrange(width, height);
}

void CoverComposerDialog::arrange(int width, int height)
{
    m_content->setFixedSize(width, height);
    const bool wide = width >= kWideContent;
    // Crossing kWideContent is what forces a new layout: 1260 to 1000 only resizes, 1000 to 640
    // rebuilds. The layout check lets the first call through, when m_wide still holds its initial
    // false.
    if (m_content->layout() && wide == m_wide) {
        // In the column the rail's height is fixed and has to follow by hand; in the wide row the
        // layout stretches it.
        if (!wide)
            m_railPanel->setFixedHeight(height);
        return;
    }
    m_wide = wide;
    // Out of the old arrangement first: deleting the narrow column would take the panels with it.
    for (QWidget *panel : {static_cast<QWidget *>(m_canvasPanel), static_cast<QWidget *>(m_railPanel)}) {
        panel->setParent(m_content);
        // Lifts the fixed sizes of the previous arrangement. Otherwise the rail would stay 420
        // wide in the column, and the canvas 330 high after a return to the row.
        panel->setMinimumSize(0, 0);
        panel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // A widget takes only one layout, so the old one must be gone before a new one is made. Both
    // deletes accept null: there is no layout at the first call and no scroll area after a wide
    // arrangement.
    delete m_content->layout();
    delete m_content->findChild<QScrollArea *>(QStringLiteral("cover-composer-column"), Qt::FindDirectChildrenOnly);
    if (wide) {
        auto *row = new QHBoxLayout(m_content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        // The stretch gives the canvas all that the rail leaves: 1260 less 420 and the spacing of
        // 16 is 824.
        row->addWidget(m_canvasPanel, 1);
        m_railPanel->setFixedWidth(kRailWidth);
        row->addWidget(m_railPanel);
    } else {
        // Narrow: one scrolling column, the rail first and the canvas below it.
        auto *scroll = new QScrollArea(m_content);
        scroll->setObjectName(QStringLiteral("cover-composer-column"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *inner = new QWidget;
        auto *stack = new QVBoxLayout(inner);
        stack->setContentsMargins(0, 0, 0, 0);
        // The rail keeps its own scrolling: it grows and shrinks with the selection.
        m_railPanel->setFixedHeight(height);
        stack->addWidget(m_railPanel);
        m_canvasPanel->setFixedHeight(330);
        stack->addWidget(m_canvasPanel);
        scroll->setWidget(inner);
        auto *layout = new QVBoxLayout(m_content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
    }
    // Changing a widget's parent hides it, so both panels are shown again once they are in place.
    m_canvasPanel->show();
    m_railPanel->show();
}

void CoverComposerDialog::windowResized()
{
    // Sized once at opening, the content kept a canvas as wide as the window it was opened over.
    const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
    // Height and width follow the constructor's formulas. If the two places differed, the content
    // would jump at the first resize.
    const int height = std::min(contentHeightFor(host ? host->height() : 800), contentHeightLimit());
    arrange(std::min(kContentWidth, contentWidthLimit() - 16), height);
}

QWidget *CoverComposerDialog::buildToolbar(QWidget *parent)
{
    auto *toolbar = new QWidget(parent);
    toolbar->setObjectName(QStringLiteral("cover-add-toolbar"));
    auto *rows = new QVBoxLayout(toolbar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    auto *first = new QHBoxLayout;
    auto *addTo = new QLabel(tr("Add to"), toolbar);
    m_addSurface = new QComboBox(toolbar);
    m_addSurface->setObjectName(QStringLiteral("cover-add-surface"));
    m_addSurface->setAccessibleName(tr("Add to"));
    // The surface travels as item data, both here and in refreshToolbar(), so the order of the
    // entries carries no meaning.
    m_addSurface->addItem(tr("Front"), static_cast<int>(CoverSurface::front));
    m_addSurface->addItem(tr("Back"), static_cast<int>(CoverSurface::back));
    m_addSurface->addItem(tr("Spine"), static_cast<int>(CoverSurface::spine));
    // The activated signal comes only from a choice by the user, so the index set by
    // refreshToolbar() does not lead back into setSurface().
    connect(m_addSurface, &QComboBox::activated, this, [this](int index) {
        setSurface(static_cast<CoverSurface>(m_addSurface->itemData(index).toInt()));
    });
    // These buttons show an icon only, so the name has to reach the user as tooltip and accessible
    // name. Strong focus lets a click move the focus here as well, out of a text field being
    // edited.
    const auto tool = [&](const char *key, const char *icon, const QString &name) {
        auto *button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(key));
        button->setIcon(common::Icon(icon, kComposerInk, 20));
        button->setToolTip(name);
        button->setAccessibleName(name);
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    QToolButton *templates = tool("cover-open-templates-button", "dashboard", tr("Templates"));
    connect(templates, &QToolButton::clicked, this, [this] { openGallery(); });
    m_undo = tool("cover-undo-button", "undo", tr("Undo"));
    connect(m_undo, &QToolButton::clicked, this, [this] { m_controller->undo(); });
    m_redo = tool("cover-redo-button", "redo", tr("Redo"));
    connect(m_redo, &QToolButton::clicked, this, [this] { m_controller->redo(); });
    first->addWidget(addTo);
    first->addWidget(m_addSurface, 1);
    first->addWidget(templates);
    first->addWidget(m_undo);
    first->addWidget(m_redo);
    rows->addLayout(first);

    auto *second = new QHBoxLayout;
    auto *addText = new QPushButton(common::Icon("text_fields", kComposerInk, 18), tr("Add text"), toolbar);
    addText->setObjectName(QStringLiteral("cover-add-text"));
    // Reads m_surface at the click, so the text goes to the surface chosen by then, not to the one
    // current when the toolbar was built.
    connect(addText, &QPushButton::clicked, this, [this] { m_controller->addText(m_surface); });
    m_addArtwork = new QToolButton(toolbar);
    m_addArtwork->setObjectName(QStringLiteral("cover-add-artwork"));
    m_addArtwork->setText(tr("Add artwork"));
    m_addArtwork->setIcon(common::Icon("image", kComposerInk, 18));
    m_addArtwork->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_addArtwork->setPopupMode(QToolButton::InstantPopup);
    m_addArtwork->setFocusPolicy(Qt::StrongFocus);
    auto *menu = new QMenu(m_addArtwork);
    menu->setObjectName(QStringLiteral("cover-add-artwork-menu"));
    // Filled once, from the assets given at opening. With none the menu stays empty and
    // refreshToolbar() keeps its button disabled.
    for (const protocol::IllustrationAsset &asset : m_arguments.assets) {
        QAction *item = menu->addAction(asset.originalFileName);
        // Each action keeps its own copy of its asset. The spine test repeats the rule behind the
        // disabled button, so an action triggered by another route puts no artwork there either.
        connect(item, &QAction::triggered, this, [this, asset] {
            if (m_surface != CoverSurface::spine)
                m_controller->addImage(m_surface, asset);
        });
    }
    m_addArtwork->setMenu(menu);
    second->addWidget(addText);
    second->addWidget(m_addArtwork);
    second->addStretch();
    rows->addLayout(second);
    return toolbar;
}

void CoverComposerDialog::controllerChanged()
{
    // Goes first because it may switch m_surface and close the gallery, and the refreshes after it
    // read that state.
    selectionChanged();
    refreshToolbar();
    refreshRail();
    refreshSpineNotice();
}

QString CoverComposerDialog::spineNotice() const
{
    // Asks for the label's own hidden flag. isVisible() would also be false before the dialog is
    // shown or while the gallery hides m_tools, and the notice would then seem to be gone.
    return m_spineNotice && !m_spineNotice->isHidden() ? m_spineNotice->text() : QString();
}

// The canvas draws a thin spine wide enough to edit; only this says its text will not be printed.
void CoverComposerDialog::refreshSpineNotice()
{
    if (!m_spineNotice)
        return;
    exporter::CoverRenderDocument book;
    book.trimWidthPt = m_arguments.trimWidthPt;
    book.trimHeightPt = m_arguments.trimHeightPt;
    book.pageCount = m_arguments.interiorPageCount;
    book.readingDirection = m_arguments.readingDirection;
    book.composition = m_controller->composition();
    const QList<exporter::CoverCompositionIssue> leftOff = exporter::CoverCompositionPreflight::textLeftOffSpine(book);
    // Only the first issue is shown, even when several texts are left off.
    m_spineNotice->setText(leftOff.isEmpty() ? QString() : leftOff.front().message);
    m_spineNotice->setVisible(!leftOff.isEmpty());
}

void CoverComposerDialog::selectionChanged()
{
    const std::optional<QString> selected = m_controller->selectedElementId();
    // The listener also runs for changes that leave the selection alone. Stopping here keeps those
    // from scrolling the rail or resetting the surface.
    if (selected == m_lastSelection)
        return;
    m_lastSelection = selected;
    const std::optional<exporter::AnyCoverElement> element = m_controller->element(selected);
    // A cleared selection leaves the surface and the gallery as they are; openGallery() itself
    // clears the selection.
    if (!element)
        return;
    // The gallery covers the inspector, so an element picked on the canvas has to close it before
    // its fields can be seen.
    if (m_gallery)
        closeGallery();
    setSurface(exporter::coverElementBase(*element).surface);
    scheduleInspectorFocus();
}

void CoverComposerDialog::refreshToolbar()
{
    {
        const QSignalBlocker quiet(m_addSurface);
        m_addSurface->setCurrentIndex(m_addSurface->findData(static_cast<int>(m_surface)));
    }
    m_undo->setEnabled(m_controller->canUndo());
    m_redo->setEnabled(m_controller->canRedo());
    const bool spine = m_surface == CoverSurface::spine;
    m_addArtwork->setEnabled(!spine && !m_arguments.assets.isEmpty());
    m_addArtwork->setToolTip(spine ? tr("Artwork cannot be placed on the spine") : tr("Add artwork"));
}

void CoverComposerDialog::refreshRail()
{
    m_inspector->setVisible(m_controller->selectedElementId().has_value());
    // The banner sits inside m_tools, so a text set while the gallery is open stays out of sight
    // until closeGallery().
    m_messageBanner->setText(m_message);
    m_messageBanner->setVisible(!m_message.isEmpty());
}

// The surface box, a newly selected element and the initial issue all meet here, which keeps the
// toolbar, the document controls and the target of the next added element on one surface.
void CoverComposerDialog::setSurface(CoverSurface surface)
{
    m_surface = surface;
    m_document->setSurface(surface);
    refreshToolbar();
}

void CoverComposerDialog::setMessage(const QString &message)
{
    m_message = message;
    refreshRail();
}

void CoverComposerDialog::openGallery()
{
    // With nothing selected, picking even the same element again counts as a change and closes the
    // gallery through selectionChanged().
    m_controller->selectElement(std::nullopt);
    if (m_gallery)
        return;
    m_gallery = new CoverTemplateGallery(
        m_arguments.assets, [this](const CoverTemplateSelection &selection) { applyTemplateSelection(selection); },
        [this] { closeGallery(); }, m_rail->widget());
    m_tools->hide();
    // The cast relies on buildContent() giving the rail content a QVBoxLayout; plain QLayout has
    // no insertWidget().
    static_cast<QVBoxLayout *>(m_rail->widget()->layout())->insertWidget(0, m_gallery);
    m_rail->verticalScrollBar()->setValue(0);
    // Hiding the tools took the focus from the button just clicked, so it moves to the Classic
    // card if there is one.
    if (QWidget *card = m_gallery->findChild<QWidget *>(QStringLiteral("cover-template-card-classic")))
        card->setFocus(Qt::OtherFocusReason);
}

void CoverComposerDialog::closeGallery()
{
    if (!m_gallery)
        return;
    // Deleted later: the gallery may be inside its own button's handler.
    m_gallery->hide();
    m_gallery->deleteLater();
    // Cleared at once, while the widget still awaits its deletion, so galleryOpen() is already
    // false and a new gallery can be opened.
    m_gallery = nullptr;
    m_tools->show();
    refreshRail();
}

// Scrolls the rail to the inspector; the keyboard focus stays where it is.
void CoverComposerDialog::scheduleInspectorFocus()
{
    // Waits for the event loop, so that the refreshes of the current change are done and the
    // inspector has its new visibility. The dialog is the timer's context, so nothing runs once it
    // is destroyed.
    QTimer::singleShot(0, this, [this] {
        if (!isShown() || m_inspector->isHidden())
            return;
        // Forces the pending layout now; without it the position read next could date from before
        // the inspector appeared.
        m_rail->widget()->layout()->activate();
        const int top = m_inspector->mapTo(m_rail->widget(), QPoint(0, 0)).y();
        // Leaves a twentieth of the view above the inspector: a top of 400 in a view 600 high
        // scrolls to 370. The scroll bar itself limits values outside its range.
        m_rail->verticalScrollBar()->setValue(top - int(m_rail->viewport()->height() * 0.05));
    });
}

void CoverComposerDialog::apply()
{
    // Comes before everything else, so that the checks and the composition read below see the
    // state it leaves.
    m_controller->commitGesture();
    // With the gallery open the fields are hidden and could not usefully take the focus, so their
    // checks are skipped; validated() below still runs.
    if (!m_gallery) {
        if (!m_document->validate()) {
            m_document->focusBleed();
            return;
        }
        if (!m_inspector->isHidden() && !m_inspector->validateAndFocus())
            return;
    }
    try {
        // Either returns a composition or throws, and m_answer is written only after it has
        // returned. A rejected design therefore leaves the dialog open with no answer recorded.
        const CoverComposition validated = m_controller->composition().validated();
        *m_answer = ApplyCoverComposerEditResult{validated};
        closeWith(true);
    } catch (const ArgumentError &error) {
        setMessage(errorMessage(error));
    }
}

QCoro::Task<> CoverComposerDialog::confirmRemove()
{
    // The dialog can be destroyed while the question is open, so self is tested before any member
    // is used again.
    QPointer self(this);
    const QString title = tr("Remove this print cover?");
    const QString text = tr("The saved composition will be removed. Existing generated cover images remain available until "
                            "you save a replacement.");
    const QString button = tr("Remove");
    const bool confirmed = co_await ConfirmDeleteDialog::show(container(), this, title, text, button);
    // A dialog that still exists may have been closed meanwhile; it must not record a removal
    // after that.
    if (!self || !self->isShown())
        co_return;
    activateWindow();   // the keys come back to the designer
    if (!confirmed)
        co_return;
    *m_answer = RemoveCoverComposerEditResult{};
    closeWith(true);
}

// The selection is taken by value, because the coroutine may wait for an answer long after the
// gallery's callback has returned.
QCoro::Task<> CoverComposerDialog::applyTemplateSelection(CoverTemplateSelection selection)
{
    QPointer self(this);
    if (!m_controller->templateUntouched()) {
        const QString title = tr("Replace cover design?");
        const QString text = tr("This will replace all visual elements and surface colors on your cover. You can undo this change.");
        const QString button = tr("Replace");
        const bool confirmed = co_await ConfirmDeleteDialog::show(container(), this, title, text, button);
        if (!self || !self->isShown())
            co_return;
        activateWindow();   // the keys come back to the designer
        if (!confirmed)
            co_return;
    }
    try {
        exporter::CoverTemplateInput input{m_arguments.title, m_arguments.creator, selection.assetId, newUuid,
                                           m_controller->composition()};
        // Built in full before the controller is touched, so an ArgumentError leaves the present
        // design unchanged and the gallery open for another choice.
        const CoverComposition built = CoverTemplates::byKey(selection.key).buildComposition(input);
        m_controller->applyTemplate(built);
        closeGallery();
        // Drops a message left from an earlier attempt, which no longer fits the new design.
        setMessage(QString());
    } catch (const ArgumentError &error) {
        setMessage(errorMessage(error));   // shown once the gallery is closed
    }
}

} // namespace brevadine::app

#include "moc_cover_composer_dialog.cpp"
