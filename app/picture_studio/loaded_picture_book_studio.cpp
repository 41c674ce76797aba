// app/picture_studio/loaded_picture_book_studio.cpp: the studio's views, selection and layout
// commands; saving, conflicts, undo and new data are in picture_book_autosave.cpp.
#include "app/picture_studio/loaded_picture_book_studio.h"

#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/cover_composer/visual_book_print_cover.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/story_assist_dialog.h"
#include "app/dialogs/story_assist_source_dialog.h"
#include "app/fixed_layout/recovery_notice.h"
#include "app/fixed_layout/studio_shortcuts.h"
#include "app/illustrations/illustration_asset_browser.h"
#include "app/illustrations/visual_references_panel.h"
#include "app/local/connectivity.h"
#include "app/picture_studio/picture_book_canvas.h"
#include "app/picture_studio/picture_book_images.h"
#include "app/picture_studio/picture_book_page_selection.h"
#include "app/picture_studio/selection_inspector.h"
#include "app/picture_studio/spread_thumbnail_rail.h"
#include "app/state/creative_state.h"
#include "app/state/visual_books.h"
#include "app/story_assist/story_assist_accept.h"
#include "app/story_assist/story_assist_provider.h"
#include "app/theme/appearance_state.h"
#include "app/writing_panels/creative_goals_panel.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"
#include "app/components/overflow_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

using picture_books::Elements;
using picture_books::Pages;
using picture_books::PictureBookEditing;
using picture_books::Spreads;
using protocol::PictureBookPage;
using protocol::PictureBookPageElement;
using protocol::PictureBookSpread;
using protocol::Timestamp;
using protocol::Uuid;

// Builds the picture book studio's widgets and turns what the user does in them into edits of
// m_spreads. The selection is kept as three ids, and selectedSpread(), selectedPage() and
// selectedElement() look the records up at each use, since edits can move them in memory. Layout
// commands normally call checkpoint() before they touch m_spreads, then set the ids and call
// markDirty(). refreshView() pushes the state into all the views, refreshStatus() only the part
// that depends on saving and history. Commands that wait for a dialog or the server keep ids and a
// QPointer, and look again when they resume.
constexpr int kSpreadRailWidth = 224;
constexpr double kDefaultSafeMarginPt = 36;

QLabel *placeholder(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #6B6E80; padding: 24px;"));
    return label;
}

} // namespace

// The order of the steps matters. The document and its sorted spreads come first, then the
// widgets, then the listeners, then the first selection. refreshView() is last because it writes
// to the toolbar, rail, stage, inspector and notice without checking that they exist, so the
// selections made before it pass false for notify.
LoadedPictureBookStudio::LoadedPictureBookStudio(ProviderContainer &container, PictureBookPageSelection *pageSelection,
                                                 protocol::PictureBookDocument document, Spreads spreads,
                                                 protocol::RecordList<protocol::IllustrationAsset> assets, QWidget *parent)
    : QWidget(parent), m_container(container),
      m_theme(BrevadineTheme::lightEditorial(container.read(accentColorProvider), container.read(brevadineColorsProvider))),
      m_pageSelection(pageSelection), m_document(std::move(document)), m_spreads(picture_books::sortedSpreads(std::move(spreads))),
      m_assets(std::move(assets)), m_history([](const Spreads &list) { return list; }),   // records copy their nested lists deeply
      m_transform(new CanvasTransform(this)),
      m_images(new PictureBookImages(container.read(imageDownloadLimitsProvider), container.read(coverImageSourcesProvider).server, this))
{
    setObjectName(QStringLiteral("pictureBookStudio"));
    // The base starts as an exact copy of the working layout. It is taken from the members, after
    // the initializers have moved the arguments away and sorted the spreads, so both lists begin
    // in the same order.
    m_baseDocument = m_document;
    m_baseSpreads = m_spreads;
    // Has to exist before the first refreshStatus(), which publishes the unsaved and conflict
    // flags through it.
    m_hold = std::make_unique<StudioDocumentHold>(container, m_document.id);
    m_recovery = std::make_shared<LayoutRecovery>(container, KeptLayout::pictureBook, m_document.id,
                                                  [this]() -> std::optional<std::function<QString()>> {
                                                      // With nothing unsaved there is no work to keep, so
                                                      // no copy is offered.
                                                      if (!m_dirty)
                                                          return std::nullopt;
                                                      // The function owns copies of the document and the
                                                      // spreads. Whenever it is called, it writes the
                                                      // layout as it stood when it was made, whatever has
                                                      // been edited since.
                                                      return [document = m_document, spreads = m_spreads] {
                                                          return layoutCopyText(document, spreads);
                                                      };
                                                  });
    // Asked once, with the layout as it was loaded. refreshView() shows the recovery notice while
    // this offer is set and withdraws it otherwise.
    m_recoveryOffer = m_recovery->offerFor([this] { return layoutCopyText(m_document, m_spreads); });
    indexAssets();
    // Fires once for each start, so a layout that stays unchanged is not saved again and again.
    // runPrintCover() stops the timer before it deals with saving itself.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { save(); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *main = new QVBoxLayout;
    main->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pictureBookToolbar"));
    buildToolbar(bar);
    main->addWidget(bar);
    m_recoveryNotice = new RecoveryNotice([this] { acceptRecovery(); }, [this] { declineRecovery(); }, this);
    main->addWidget(m_recoveryNotice);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_rail = new SpreadThumbnailRail(m_images, m_theme, this);
    m_rail->setFixedWidth(kSpreadRailWidth);
    body->addWidget(m_rail);
    auto *divider = new QWidget(this);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: #DADBE6;"));
    body->addWidget(divider);
    m_stage = new QStackedWidget(this);
    m_canvas = new PictureBookCanvas(m_transform, m_images, m_theme, m_stage);
    m_stage->addWidget(m_canvas);
    m_empty = new QWidget(m_stage);
    m_empty->setObjectName(QStringLiteral("emptyDocument"));
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    auto *book = new QLabel(m_empty);
    book->setPixmap(common::Icon(QStringLiteral("auto_stories_outlined"), m_theme.onSurface, 48).pixmap());
    emptyColumn->addWidget(book, 0, Qt::AlignHCenter);
    auto *noPages = new QLabel(tr("This book has no pages yet."), m_empty);
    noPages->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    noPages->setWordWrap(true);   // a narrow canvas beside a side panel
    noPages->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(noPages);
    auto *first = new QPushButton(common::Icon(QStringLiteral("add_rounded"), m_theme.onPrimary, 18), tr("Add the first spread"), m_empty);
    first->setObjectName(QStringLiteral("addFirstSpread"));
    first->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 10px 18px; font-weight: 600; }"
                                        "QPushButton:focus { border: 2px solid %3; }")
                             .arg(m_theme.primary.name(), m_theme.onPrimary.name(), m_theme.fieldFocusedBorder.name()));
    connect(first, &QPushButton::clicked, this, [this] { addSpread(1); });
    emptyColumn->addWidget(first, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_stage->addWidget(m_empty);
    body->addWidget(m_stage, 1);
    main->addLayout(body, 1);
    row->addLayout(main, 1);

    // The inspector reports what the user did and the studio makes the edit. The number given to
    // moveLayer() is a step in layer order: +1 puts the element one place later in the sorted
    // list, -1 one place earlier.
    m_inspector = new SelectionInspector(SelectionInspectorActions{
        .changed = [this](const PictureBookPageElement &element) { changeElement(element); },
        .textChanged = [this](const QString &text) { updateText(text); },
        .forward = [this] { moveLayer(+1); },
        .backward = [this] { moveLayer(-1); },
        .remove = [this] { deleteSelectedElement(); }}, QColor::fromRgba(container.read(brevadineColorsProvider).mist), this);
    // Holds a label until the first snapshot arrives; the listener further down then swaps the
    // label for the real panel. This outer widget must stay, since it is the one the side toolbar
    // is given.
    m_goals = new QWidget(this);
    auto *goalsColumn = new QVBoxLayout(m_goals);
    goalsColumn->setContentsMargins(0, 0, 0, 0);
    goalsColumn->addWidget(placeholder(tr("Loading goals…"), m_goals));
    m_library = new IllustrationAssetBrowser(m_images, m_theme, IllustrationBrowserActions{
        .upload = [this] { uploadIllustration(); },
        .select = [this](const protocol::IllustrationAsset &asset) { insertIllustration(asset); },
        .remove = [this](const protocol::IllustrationAsset &asset) { deleteAsset(asset); },
        .editAltText = [this](const protocol::IllustrationAsset &asset) { editAssetAltText(asset); },
        .generate = [this] { generateIllustration(); },
        .illustratePage = [this] { generateIllustrateThisPage(); },
        .generateAll = [this] { generateIllustrationsBatch(); }}, this);
    std::vector<EditorRightToolbarPanel> panels{
        {QStringLiteral("goals"), tr("Goals & Insights"), QStringLiteral("insights_rounded"), m_goals},
        {QStringLiteral("illustrations"), tr("Illustrations"), QStringLiteral("image_outlined"), m_library},
        {QStringLiteral("selection"), tr("Selection"), QStringLiteral("tune_rounded"), m_inspector},
        {QStringLiteral("references"), tr("References"), QStringLiteral("collections_bookmark_outlined"),
         new VisualReferencesPanel(container, m_document.projectId, this)}};
    for (const EditorRightToolbarPanel &panel : panels)
        panel.child->hide();   // the toolbar takes in the panel it shows; the others wait out of sight
    // Takes over the list of panels, so this comes after the loop that hides them: the list is
    // empty of use once moved.
    m_rightToolbar = new EditorRightToolbar(container, std::move(panels), this);
    // The pages, their divider, the canvas; the pages and divider step aside in a narrow tab.
    m_rightToolbar->keepRoomBeside(kSpreadRailWidth + 1 + kStudioCanvasFloorWidth, {m_rail, divider});
    row->addWidget(m_rightToolbar);
    installStudioShortcuts(this, StudioKeyActions{.undo = [this] { undo(); }, .redo = [this] { redo(); },
                                                  .removeSelection = [this] { deleteSelectedElement(); }});

    // Only a step from offline to online counts. The first value has no previous one and starts no
    // save, and an open conflict holds the save back, because that is settled through the Resolve
    // button.
    m_onlineWatch = container.listen(connectivityProvider, [this](const AsyncValue<bool> *previous, const AsyncValue<bool> &next) {
        // The offline banner promises the changes go when the connection returns: they do, unasked.
        if (previous && !isOnline(*previous) && isOnline(next) && m_dirty && !m_hasConflict)
            save();
    });
    const CreativeProgressTarget target{protocol::CreativeDocumentType::pictureBook, m_document.id};
    m_goalsWatch = container.listen(
        creativeProgressProvider(target),
        [this, target](const auto *, const AsyncValue<protocol::CreativeProgressSnapshot> &progress) {
            // Null while there is no value to show; the label or panel already there then stays as
            // it is.
            const protocol::CreativeProgressSnapshot *snapshot = progress.valueOrNull();
            if (!snapshot)
                return;
            // The panel is built for the first snapshot only. Later ones are handed to it in
            // place, so it is not torn down at each change in progress.
            if (auto *panel = m_goals->findChild<CreativeGoalsPanel *>()) {
                panel->setSnapshot(*snapshot);
                return;
            }
            // Removes the loading label before the panel takes its place. The search is limited to
            // direct children, so labels nested inside another widget are not touched.
            qDeleteAll(m_goals->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
            ProviderContainer &c = m_container;
            SaveCreativeTargets saveTargets = [&c, target](std::optional<qint64> words, std::optional<qint64> units,
                                                           protocol::CreativeUnitKind kind) -> QCoro::Task<> {
                co_await CreativeProgressActions::updateTargets(c, target, kind, units, words);
            };
            m_goals->layout()->addWidget(new CreativeGoalsPanel(m_container, *snapshot, tr("Storybook"), std::move(saveTargets), m_goals));
        },
        true);

    connect(m_rail, &SpreadThumbnailRail::spreadSelected, this, [this](const PictureBookSpread &spread) { selectSpread(spread); });
    connect(m_rail, &SpreadThumbnailRail::addSpreadRequested, this, [this] { addSpread(1); });
    connect(m_canvas, &PictureBookCanvas::pageSelected, this, [this](const PictureBookPage &page) { selectPageById(page.id); });
    // A click on no element arrives as an empty optional and clears the selection.
    connect(m_canvas, &PictureBookCanvas::elementSelected, this,
            [this](const std::optional<PictureBookPageElement> &element) { selectElement(element ? std::optional(element->id) : std::nullopt); });
    // The flag goes on as takeCheckpoint. The first change of a drag records the undo step and the
    // following ones do not, so one undo takes back the whole gesture.
    connect(m_canvas, &PictureBookCanvas::elementChanged, this,
            [this](const PictureBookPageElement &element, bool gestureStarts) { changeElement(element, gestureStarts); });

    // The workspace's page first, so that the tree and the studio agree from the first frame.
    std::optional<Uuid> requested;
    if (m_pageSelection) {
        // Read before selectSpread() below, which publishes the first spread's page and so
        // replaces the page the workspace asked for.
        requested = m_pageSelection->page();
        connect(m_pageSelection, &PictureBookPageSelection::pageChanged, this, [this] { applyRequestedPageSelection(); });
    }
    // Gives the studio a valid selection even when no page was requested. The workspace's change
    // signal is already connected, but applyRequestedPageSelection() finds its page equal to the
    // selected one and does nothing.
    if (!m_spreads.empty())
        selectSpread(m_spreads.front(), false);
    // A page that is no longer in the book is ignored, and the first spread stays selected.
    if (requested && PictureBookEditing::holdsPage(m_spreads, *requested)) {
        selectPageById(*requested, false);
        // Puts the requested page back into the workspace, where the first spread's page was
        // written a moment ago.
        publishPage();
    }
    refreshView();
}

// Fills the toolbar once. Each button gets an object name, and refreshStatus() and refreshView()
// find the buttons by these names through toolButton(), so a name changed here has to be changed
// there too. Texts and states that vary are set by those two methods, not here.
void LoadedPictureBookStudio::buildToolbar(QWidget *bar)
{
    bar->setStyleSheet(QStringLiteral("QWidget#pictureBookToolbar { background: #FFFFFF; border-bottom: 1px solid #E2E3EC; }"
                                      "QToolButton { border: none; border-radius: 6px; background: transparent; }"
                                      "QToolButton:hover { background: #EEF0FA; } QToolButton:focus { border: 2px solid #4B57D8; }"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The title, then the buttons, left to right, on one row; in a narrow tab (the tree and a side
    // panel open) the last tools go into a menu at the row's end, Export and Save staying,
    // and where the title and those do not fit on one line the title stands whole above them.
    auto *frame = new QVBoxLayout(bar);   // the row takes no margins of its own
    frame->setContentsMargins(16, 8, 12, 8);
    auto *row = new OverflowRow(m_theme.onSurface, 2, bar);
    row->setObjectName(QStringLiteral("pictureBookToolRow"));
    frame->addWidget(row);
    auto *heading = new QWidget(row);
    heading->setObjectName(QStringLiteral("pictureBookHeading"));
    auto *titles = new QVBoxLayout(heading);
    titles->setContentsMargins(0, 0, 10, 0);
    titles->setSpacing(0);
    m_title = new QLabel(heading);
    m_title->setObjectName(QStringLiteral("pictureBookTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    m_status = new QLabel(heading);
    m_status->setObjectName(QStringLiteral("pictureBookStatus"));
    titles->addWidget(m_title);
    titles->addWidget(m_status);
    row->setLeading(heading);
    // The tip is also the accessible name, because the button shows only an icon. The button is
    // returned so that a menu can be attached to it; actions that need no menu ignore the result.
    const auto button = [&](const char *name, const QString &tip, const char *icon, auto action) {
        auto *each = new QToolButton(row);
        each->setObjectName(QString::fromLatin1(name));
        each->setToolTip(tip);
        each->setAccessibleName(tip);
        each->setIcon(common::Icon(QString::fromLatin1(icon), m_theme.onSurface, 18));
        each->setIconSize(QSize(18, 18));
        each->setFixedSize(34, 34);
        each->setFocusPolicy(Qt::StrongFocus);
        connect(each, &QToolButton::clicked, this, action);
        row->addWidget(each);
        return each;
    };
    const auto divider = [&](bool pinned = false) {
        auto *line = new QFrame(row);   // a line with room at each side, a button's height
        line->setFrameShape(QFrame::VLine);
        line->setFixedSize(9, 34);
        line->setStyleSheet(QStringLiteral("QFrame { color: #DADBE6; margin: 6px 0; }"));
        row->addWidget(line, pinned);
    };
    button("undoButton", tr("Undo"), "undo_rounded", [this] { undo(); });
    button("redoButton", tr("Redo"), "redo_rounded", [this] { redo(); });
    divider();
    button("addTextButton", tr("Add text"), "title_rounded", [this] { addText(); });
    button("storyAssistButton", tr("Story assist"), "auto_fix_high_rounded", [this] { openStoryAssist(); });
    // The click does nothing by itself: with InstantPopup, set below, pressing the button opens
    // the menu, and the menu's entries do the work.
    QToolButton *cover = button("printCoverButton", tr("Print cover"), "auto_stories_outlined", [] {});
    auto *coverMenu = new QMenu(cover);
    coverMenu->setObjectName(QStringLiteral("printCoverMenu"));
    QAction *designCover = coverMenu->addAction(tr("Design print cover"), this, [this] { runPrintCover(true); });
    QAction *previewCover = coverMenu->addAction(tr("Preview print cover"), this, [this] { runPrintCover(false); });
    // While one runs a second would do nothing; a preview needs a stored design.
    connect(coverMenu, &QMenu::aboutToShow, this, [this, designCover, previewCover] {
        designCover->setEnabled(!m_coverRunning);
        previewCover->setEnabled(!m_coverRunning && holdsPrintCover(m_document));
    });
    cover->setMenu(coverMenu);
    cover->setPopupMode(QToolButton::InstantPopup);
    divider();
    // The two zoom steps undo each other: 0.8 times 1.25 is 1, so one step out and one step in
    // come back to the same scale as long as no limit is met. Changing one factor calls for
    // changing the other.
    button("zoomOutButton", tr("Zoom out"), "zoom_out_rounded", [this] { m_canvas->zoomBy(0.8); });
    button("fitToViewButton", tr("Fit to view"), "center_focus_strong_rounded", [this] { m_canvas->fitToView(); });
    button("zoomInButton", tr("Zoom in"), "zoom_in_rounded", [this] { m_canvas->zoomBy(1.25); });
    button("guidesButton", tr("Hide safe-area guides"), "grid_on_outlined", [this] { toggleGuides(); });
    button("bookSettingsButton", tr("Book settings"), "tune_rounded", [this] { editDocumentSettings(); });
    button("publicationSettingsButton", tr("Publication settings"), "auto_stories_outlined", [this] { editPublicationSettings(); });
    button("accessibilityAuditButton", tr("Accessibility audit"), "accessibility_new_outlined", [this] { showAccessibilityAudit(); });
    divider();
    button("addPageButton", tr("Add page to this spread"), "note_add_outlined", [this] { addPage(); });
    button("deletePageButton", tr("Delete selected page"), "delete_sweep_outlined", [this] { deleteSelectedPage(); });
    // As with the print cover, the button only opens its menu; each entry passes its number of
    // pages to addSpread().
    QToolButton *spreads = button("addSpreadButton", tr("Add spread"), "add_box_outlined", [] {});
    auto *menu = new QMenu(spreads);
    menu->setObjectName(QStringLiteral("addSpreadMenu"));
    const std::pair<const char *, int> kinds[] = {{"One-page spread", 1}, {"Facing pages", 2}, {"Three-page spread", 3}};
    for (const auto &[label, pages] : kinds)
        menu->addAction(tr(label), this, [this, pages = pages] { addSpread(pages); });
    spreads->setMenu(menu);
    spreads->setPopupMode(QToolButton::InstantPopup);
    divider();
    m_previewMenu = new PictureBookPreviewMenu(m_theme, row);
    connect(m_previewMenu, &PictureBookPreviewMenu::formatSelected, this, [this](PictureBookOutputFormat format) { exportOutput(format, false); });
    row->addWidget(m_previewMenu);
    m_exportMenu = new PictureBookExportMenu(m_theme, row);
    connect(m_exportMenu, &PictureBookExportMenu::formatSelected, this, [this](PictureBookOutputFormat format) { exportOutput(format, true); });
    // The second argument pins the widget, so it stays in the row when the others move into the
    // overflow menu. The divider after it and the Save button are pinned as well.
    row->addWidget(m_exportMenu, true);
    divider(true);
    m_save = new QPushButton(row);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 7px 14px; font-weight: 600; }"
                                         "QPushButton:disabled { background: #C9CBDA; } QPushButton:focus { border: 2px solid %3; }")
                              .arg(m_theme.primary.name(), m_theme.onPrimary.name(), m_theme.fieldFocusedBorder.name()));
    m_save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_save->setMinimumWidth(96);
    // One button does two jobs. refreshStatus() names it Resolve while m_hasConflict is set, and
    // the click tests the same flag, so the label and the action agree.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_hasConflict)
            resolveConflict();
        else
            save();
    });
    row->addWidget(m_save, true);
}

// Gives null for a name that no button has. The refresh methods use the result at once, so they
// may only pass names set in buildToolbar().
QToolButton *LoadedPictureBookStudio::toolButton(const QString &name) const { return findChild<QToolButton *>(name); }

// ---- the derived selection

const PictureBookSpread *LoadedPictureBookStudio::selectedSpread() const
{
    if (m_spreads.empty())
        return nullptr;
    // An id that is unset or matches no spread falls through to the first spread. An outdated id
    // therefore never leaves the canvas blank while the book has spreads.
    for (const PictureBookSpread &spread : m_spreads)
        if (m_selectedSpreadId && spread.id == *m_selectedSpreadId)
            return &spread;
    return &m_spreads.front();
}

// Looks only inside the selected spread and falls back to its first page, as selectedSpread() does
// for spreads. It is null when there is no spread or the spread has no pages, so a caller with a
// page in hand may rely on a spread as well.
const PictureBookPage *LoadedPictureBookStudio::selectedPage() const
{
    const PictureBookSpread *spread = selectedSpread();
    if (!spread || !spread->pages || spread->pages->empty())
        return nullptr;
    for (const PictureBookPage &page : *spread->pages)
        if (m_selectedPageId && page.id == *m_selectedPageId)
            return &page;
    return &spread->pages->front();
}

// The cast is sound because the page lives in m_spreads, which is not const in this method; the
// lookup rules thus exist only once. The pointer goes stale when the spread or page lists are
// changed or replaced.
PictureBookPage *LoadedPictureBookStudio::mutableSelectedPage() { return const_cast<PictureBookPage *>(selectedPage()); }

// Unlike the spread and the page, an element has no fallback: an unset or outdated id means that
// nothing is selected. Otherwise a delete could hit an element the user never picked.
const PictureBookPageElement *LoadedPictureBookStudio::selectedElement() const
{
    const PictureBookPage *page = selectedPage();
    if (!page || !page->elements || !m_selectedElementId)
        return nullptr;
    for (const PictureBookPageElement &element : *page->elements)
        if (element.id == *m_selectedElementId)
            return &element;
    return nullptr;
}

// Rebuilds the lookup from the list, so it has to run again whenever m_assets changes. If two
// assets share an id, the later one wins, since inserting into a QHash replaces the value.
void LoadedPictureBookStudio::indexAssets()
{
    m_assetsById.clear();
    for (const protocol::IllustrationAsset &asset : m_assets)
        m_assetsById.insert(asset.id.toString(), asset);
}

// ---- rebuild

void LoadedPictureBookStudio::refreshStatus()
{
    // Passes on the flags on every refresh, so whoever reads the hold sees them change together
    // with the visible status.
    m_hold->publish(m_dirty, m_hasConflict);
    m_status->setText(statusText());
    // A style sheet or an icon set again, even the same, polishes and lays out its widget anew:
    // they are set only when they change, not at every key typed into the book.
    const QString statusStyle = m_statusMessage ? QStringLiteral("color: %1; font-size: 12px;").arg(m_theme.error.name())
                                                : QStringLiteral("color: #6B6E80; font-size: 12px;");
    if (m_status->styleSheet() != statusStyle)
        m_status->setStyleSheet(statusStyle);
    toolButton(QStringLiteral("undoButton"))->setEnabled(m_history.canUndo());
    toolButton(QStringLiteral("redoButton"))->setEnabled(m_history.canRedo());
    m_save->setText(m_hasConflict ? tr("Resolve") : tr("Save"));
    // m_shownConflict remembers which icon is up, so the icon is built again only when the
    // conflict begins or ends.
    if (m_shownConflict != m_hasConflict) {
        m_shownConflict = m_hasConflict;
        m_save->setIcon(common::Icon(m_hasConflict ? QStringLiteral("sync_problem_outlined") : QStringLiteral("cloud_done_outlined"),
                                     m_theme.onPrimary, 18));
    }
    // The button is off with nothing to save and while a save is under way. That also holds for
    // Resolve: a conflict can be opened from here only while changes are unsaved.
    m_save->setEnabled(m_dirty && !m_saving);
    m_previewMenu->setBusy(m_exporting);
    m_exportMenu->setBusy(m_exporting);
    refreshLibrary();   // its error line is the status message
}

// The order sets what wins: a message hides "Saving…", and that hides the unsaved state. While a
// save runs on changed pages the line therefore reads "Saving…", not "Unsaved changes".
QString LoadedPictureBookStudio::statusText() const
{
    if (m_statusMessage)
        return *m_statusMessage;
    if (m_saving)
        return tr("Saving…");
    return m_dirty ? tr("Unsaved changes") : tr("Saved");
}

// Brings every view in line with the document, the spreads and the selection. Everything is
// derived afresh from the members, so callers only have to set those first. stateChanged() goes
// out last, when listeners can already read the finished state.
void LoadedPictureBookStudio::refreshView()
{
    m_title->setText(m_document.title);
    refreshStatus();
    const PictureBookSpread *spread = selectedSpread();
    const PictureBookPage *page = selectedPage();
    toolButton(QStringLiteral("addTextButton"))->setEnabled(page != nullptr);
    toolButton(QStringLiteral("addPageButton"))->setEnabled(spread != nullptr);
    toolButton(QStringLiteral("deletePageButton"))->setEnabled(page != nullptr);
    QToolButton *guides = toolButton(QStringLiteral("guidesButton"));
    guides->setToolTip(m_showGuides ? tr("Hide safe-area guides") : tr("Show guides"));
    // The same guard as for the Save icon: the picture is set again only when the guides were
    // switched.
    if (m_shownGuides != m_showGuides) {
        m_shownGuides = m_showGuides;
        guides->setIcon(common::Icon(m_showGuides ? QStringLiteral("grid_on_outlined") : QStringLiteral("grid_off_outlined"), m_theme.onSurface, 18));
    }
    const QHash<QString, protocol::IllustrationAsset> &assets = m_assetsById;
    m_rail->setInputs(SpreadRailInputs{.spreads = m_spreads, .selectedSpreadId = m_selectedSpreadId, .assets = assets});
    // The empty page, with its button for a first spread, shows only when the book has no spreads.
    // A spread without pages still gets the canvas.
    m_stage->setCurrentWidget(spread ? static_cast<QWidget *>(m_canvas) : m_empty);
    m_canvas->setInputs(PictureBookCanvasInputs{.document = m_document,
                                                .spread = spread ? std::optional(*spread) : std::nullopt,
                                                .assets = assets,
                                                .selectedPageId = m_selectedPageId,
                                                .selectedElementId = m_selectedElementId,
                                                .showGuides = m_showGuides});
    const PictureBookPageElement *element = selectedElement();
    // With no element selected the inspector is given an empty value, so it does not keep showing
    // one that was removed or deselected.
    m_inspector->setElement(element ? std::optional(*element) : std::nullopt);
    if (m_recoveryOffer)
        m_recoveryNotice->offer(m_document.title);
    else
        m_recoveryNotice->withdraw();
    emit stateChanged();
}

// ---- selection

void LoadedPictureBookStudio::publishPage()
{
    // The studio also works without a workspace selection, or after it has been destroyed; then
    // there is nobody to tell.
    if (m_pageSelection)
        m_pageSelection->setPage(m_selectedPageId);
}

// Moves the selection to the spread's first page and drops the selected element, which belonged to
// the old page. For a spread without pages the page id becomes empty, and that is published too.
// Pass false for notify when the caller refreshes later or the widgets are not built yet.
void LoadedPictureBookStudio::selectSpread(const PictureBookSpread &spread, bool notify)
{
    m_selectedSpreadId = spread.id;
    const Pages pages = spread.pages.value_or(Pages());
    m_selectedPageId = pages.empty() ? std::nullopt : std::optional(pages.front().id);
    m_selectedElementId.reset();
    if (notify)
        refreshView();
    publishPage();
}

// Finds the spread that holds the page, so a page anywhere in the book can be chosen by its id
// alone. An unknown id changes nothing and refreshes nothing: the old selection stays whole.
void LoadedPictureBookStudio::selectPageById(const Uuid &pageId, bool notify)
{
    for (const PictureBookSpread &spread : m_spreads) {
        const Pages pages = spread.pages.value_or(Pages());
        if (std::none_of(pages.begin(), pages.end(), [&](const PictureBookPage &page) { return page.id == pageId; }))
            continue;
        m_selectedSpreadId = spread.id;
        m_selectedPageId = pageId;
        m_selectedElementId.reset();
        if (notify)
            refreshView();
        return;
    }
}

void LoadedPictureBookStudio::selectElement(const std::optional<Uuid> &elementId)
{
    m_selectedElementId = elementId;
    refreshView();
}

void LoadedPictureBookStudio::applyRequestedPageSelection()
{
    if (!m_pageSelection)
        return;
    const std::optional<Uuid> requested = m_pageSelection->page();
    // The comparison stops an echo: a page the studio has published itself comes back equal to
    // m_selectedPageId and needs no second selection. An empty request leaves the current page
    // selected.
    if (requested && requested != m_selectedPageId)
        selectPageById(*requested);
}

// Writes ids that really exist in m_spreads back into the selection, for use after the list was
// replaced. Each level keeps its record if it is still there; otherwise spread and page fall to
// the first one, while the element is just cleared. It neither refreshes nor publishes, so that is
// up to the caller.
void LoadedPictureBookStudio::repairSelection()
{
    const PictureBookSpread *spread = nullptr;
    for (const PictureBookSpread &each : m_spreads)
        if (m_selectedSpreadId && each.id == *m_selectedSpreadId)
            spread = &each;
    if (!spread && !m_spreads.empty())
        spread = &m_spreads.front();
    m_selectedSpreadId = spread ? std::optional(spread->id) : std::nullopt;
    const Pages pages = spread ? spread->pages.value_or(Pages()) : Pages();
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const PictureBookPage &each) { return m_selectedPageId && each.id == *m_selectedPageId; });
    // Points into the local copy of the pages, which lives until the end of the method; only ids
    // are stored from it.
    const PictureBookPage *kept = page != pages.end() ? &*page : pages.empty() ? nullptr : &pages.front();
    m_selectedPageId = kept ? std::optional(kept->id) : std::nullopt;
    const Elements elements = kept ? kept->elements.value_or(Elements()) : Elements();
    if (std::none_of(elements.begin(), elements.end(), [&](const auto &each) { return m_selectedElementId && each.id == *m_selectedElementId; }))
        m_selectedElementId.reset();
}

// ---- layout commands

void LoadedPictureBookStudio::addSpread(int pages)
{
    // Taken before the list grows, so undo returns to the book without the new spread.
    checkpoint();
    // One stamp serves the spread and all its pages, so they carry the same time of creation.
    const Timestamp now = Timestamp::now();
    PictureBookSpread spread;
    spread.documentId = m_document.id;
    spread.sortOrder = nextSpreadSortOrder(m_spreads);   // last, also past gaps that deletes left
    spread.layout = pages == 2 ? QStringLiteral("facing") : QStringLiteral("single");
    spread.createdAt = now;
    Pages made;
    // Pages are numbered from 0 within their spread: facing pages get 0 and 1.
    for (int n = 0; n < pages; ++n) {
        PictureBookPage page;
        page.spreadId = spread.id;
        page.sortOrder = n;
        page.backgroundColor = m_document.defaultBackground;
        page.createdAt = now;
        made.push_back(page);
    }
    spread.pages = std::move(made);
    m_spreads.push_back(spread);
    // Selected from the list, after the push, so that the first new page becomes the current one.
    // The refresh is left out here because the change is still to be marked.
    selectSpread(m_spreads.back(), false);
    markDirty();
}

void LoadedPictureBookStudio::addPage()
{
    const PictureBookSpread *selected = selectedSpread();
    if (!selected)
        return;
    checkpoint();
    // selectedSpread() gives a const record, so the same spread is found again by id to be
    // changed. The search cannot fail, as the id was just read from this list.
    PictureBookSpread &spread = *std::find_if(m_spreads.begin(), m_spreads.end(), [&](const auto &each) { return each.id == selected->id; });
    Pages pages = spread.pages.value_or(Pages());
    PictureBookPage page;
    page.spreadId = spread.id;
    // The count is the next free number when pages run from 0 without gaps, as addSpread() creates
    // them and deleteSelectedPage() leaves them. A third page gets 2.
    page.sortOrder = qint64(pages.size());
    page.backgroundColor = m_document.defaultBackground;
    page.createdAt = Timestamp::now();
    pages.push_back(page);
    spread.layout = pages.size() == 2 ? QStringLiteral("facing") : QStringLiteral("custom");
    spread.pages = std::move(pages);
    // Set before markDirty(), so that whatever reads the selection from there on already finds the
    // new page.
    m_selectedPageId = page.id;
    m_selectedElementId.reset();
    markDirty();
    publishPage();
}

// Waits for the user's answer, and the book can change in the meantime. Only the ids are therefore
// carried across the wait, and the spread and the page are searched for again afterwards. If the
// studio, the spread or the page is gone, nothing is deleted and no undo step is made.
QCoro::Task<> LoadedPictureBookStudio::deleteSelectedPage()
{
    const PictureBookPage *page = selectedPage();
    if (!page)
        co_return;
    QPointer self(this);
    const Uuid spreadId = selectedSpread()->id;
    const Uuid pageId = page->id;
    // The warning names illustrations and text only if the page holds any; an empty page gets the
    // milder wording.
    const QString message = page->elements && !page->elements->empty() ? tr("Every illustration and text block on it will be removed.")
                                                                        : tr("This page will be removed from the storybook.");
    QCoro::Task<bool> asked = ConfirmDeleteDialog::show(m_container, this, tr("Delete this page?"), message, tr("Delete page"));
    const bool confirmed = co_await std::move(asked);
    // The pointer is tested first, since after the wait the studio itself may have been destroyed
    // and no member could be read.
    if (!self || !confirmed)
        co_return;
    const auto spread = std::find_if(m_spreads.begin(), m_spreads.end(), [&](const auto &each) { return each.id == spreadId; });
    if (spread == m_spreads.end())
        co_return;
    Pages pages = picture_books::sortedPages(spread->pages.value_or(Pages()));
    const auto removed = std::find_if(pages.begin(), pages.end(), [&](const auto &each) { return each.id == pageId; });
    if (removed == pages.end())
        co_return;   // gone meanwhile (undo, or new data)
    checkpoint();
    // The place is noted before the erase, which makes the iterator invalid. It decides which page
    // is selected next.
    const size_t position = size_t(removed - pages.begin());
    pages.erase(removed);
    for (size_t n = 0; n < pages.size(); ++n)
        pages[n].sortOrder = qint64(n);
    // The layout and the next page are worked out from the shortened list, so both lines must come
    // before the list is moved into the spread.
    spread->layout = pages.size() == 2 ? QStringLiteral("facing") : pages.size() == 1 ? QStringLiteral("single") : QStringLiteral("custom");
    // The page that moved into the gap is selected, or the last one if the end was deleted. Of
    // three pages, deleting the second (position 1) selects the former third; deleting the third
    // gives min(2, 1) = 1, the second. With none left the id is empty, and the test comes first
    // because size() - 1 would wrap around at 0.
    m_selectedPageId = pages.empty() ? std::nullopt : std::optional(pages[std::min(position, pages.size() - 1)].id);
    spread->pages = std::move(pages);
    m_selectedElementId.reset();
    markDirty();
    publishPage();
}

void LoadedPictureBookStudio::addText()
{
    PictureBookPage *page = mutableSelectedPage();
    if (!page)
        return;
    checkpoint();
    // Looked up again after the checkpoint, so that the edit is not written through a pointer
    // taken before it.
    page = mutableSelectedPage();
    Elements elements = page->elements.value_or(Elements());
    const PictureBookPageElement text =
        PictureBookEditing::newTextElement(page->id, Uuid::random(), qint64(elements.size()), Timestamp::now());
    elements.push_back(text);
    page->elements = std::move(elements);
    // The new text is selected at once, so the inspector shows it and typing there reaches it
    // through updateText().
    m_selectedElementId = text.id;
    markDirty();
}

// Replaces the record with the same id on the selected page; the caller passes the whole element,
// not just the changed fields. takeCheckpoint is false for the later steps of a gesture, which
// then share the undo step of its start.
void LoadedPictureBookStudio::changeElement(const PictureBookPageElement &element, bool takeCheckpoint)
{
    if (!selectedPage())
        return;
    if (takeCheckpoint)
        checkpoint();
    PictureBookPage *page = mutableSelectedPage();
    if (page->elements)
        for (PictureBookPageElement &each : *page->elements)
            if (each.id == element.id)
                each = element;
    m_selectedElementId = element.id;
    markDirty();
}

void LoadedPictureBookStudio::updateText(const QString &text)
{
    const PictureBookPageElement *element = selectedElement();
    // Text from the inspector is dropped when nothing is selected or the element is of another
    // type, so a picture cannot be given words.
    if (!element || element->type != QLatin1String(picture_books::kTextType))
        return;
    // An empty result means there is no changed element to store, so no undo step or save follows.
    if (const std::optional<PictureBookPageElement> changed = PictureBookEditing::setPlainText(*element, text))
        changeElement(*changed);
}

// Works on a copy sorted by layer, because the stored order of the list need not be the order of
// the layers. The element is taken out, put back one place on and the whole page is numbered anew,
// which also closes gaps and equal numbers.
void LoadedPictureBookStudio::moveLayer(int delta)
{
    const PictureBookPageElement *element = selectedElement();
    if (!element)
        return;
    Elements sorted = picture_books::sortedByLayer(selectedPage()->elements.value_or(Elements()));
    const auto at = std::find_if(sorted.begin(), sorted.end(), [&](const auto &each) { return each.id == element->id; });
    const qsizetype from = at - sorted.begin();
    // Keeps the target inside the list. With three elements, +1 from index 2 gives 3, which is
    // held to 2 and so equals the start.
    const qsizetype to = std::clamp<qsizetype>(from + delta, 0, qsizetype(sorted.size()) - 1);
    if (to == from)
        return;   // already at the top or the bottom: nothing to undo, nothing to save
    checkpoint();
    PictureBookPageElement moved = sorted[size_t(from)];
    sorted.erase(sorted.begin() + from);
    // The target index also fits after the erase: moving index 0 of A, B, C to 1 leaves B, C and
    // inserts A between them. The copy in moved is needed because the erase destroys the original.
    sorted.insert(sorted.begin() + to, moved);
    for (size_t n = 0; n < sorted.size(); ++n)
        sorted[n].sortOrder = qint64(n);
    mutableSelectedPage()->elements = std::move(sorted);
    markDirty();
}

// The removal is handed to the dialog as a function instead of being done after it. It carries the
// ids of the element and its page, not pointers, because undo or new data can replace the records
// while the question is open.
QCoro::Task<> LoadedPictureBookStudio::deleteSelectedElement()
{
    const PictureBookPageElement *element = selectedElement();
    if (!element)
        co_return;
    QPointer self(this);
    const Uuid elementId = element->id;
    const Uuid pageId = selectedPage()->id;
    // Holds a QPointer rather than this, so it does nothing if the studio was closed before it
    // runs.
    std::function<QCoro::Task<>()> remove = [self, elementId, pageId]() -> QCoro::Task<> {
        if (self) {
            PictureBookPage *page = self->mutableSelectedPage();
            // If another page has been selected by now, the element is left alone: the edit
            // applies to the selected page only.
            if (page && page->id == pageId && page->elements) {
                self->checkpoint();
                page = self->mutableSelectedPage();
                std::erase_if(*page->elements, [&](const auto &each) { return each.id == elementId; });
                self->m_selectedElementId.reset();
                self->markDirty();
            }
        }
        co_return;
    };
    QCoro::Task<bool> asked = ConfirmDeleteDialog::run(m_container, this, std::move(remove), tr("Delete page element?"),
                                                       tr("This element will be removed from the page."));
    co_await std::move(asked);
}

// Adds the pages as new spreads at the end in one undo step, so a single undo takes back the whole
// insertion. The book then shows the last spread added.
void LoadedPictureBookStudio::acceptStoryAssist(const QList<ProposalPage> &pages)
{
    if (pages.isEmpty())
        return;
    checkpoint();
    Spreads added = StoryAssistAccept::pictureBookSpreads(m_document, pages);
    // Past the largest sort order: after deletes left gaps, a count would sort them in between.
    const qint64 after = nextSpreadSortOrder(m_spreads);
    // The new spreads keep their order among themselves: if the next free number is 5, two of them
    // get 5 and 6.
    for (size_t n = 0; n < added.size(); ++n) {
        added[n].sortOrder = after + qint64(n);
        m_spreads.push_back(added[n]);
    }
    selectSpread(m_spreads.back(), false);
    markDirty();
    showMessage(pages.size() == 1 ? tr("Inserted 1 page.") : tr("Inserted %1 pages.").arg(pages.size()));
}

// Takes the studio as a QPointer parameter, since the review dialog can call it after the studio
// has gone. It first brings a clean working copy up to the stored version, so that the pages are
// added to the newest layout, and then inserts them.
QCoro::Task<> LoadedPictureBookStudio::acceptReviewedPages(QPointer<LoadedPictureBookStudio> studio, QList<ProposalPage> pages)
{
    if (!studio || pages.isEmpty())
        co_return;
    // With edits unsaved, a save running or a conflict open, the stored layout is not fetched; the
    // pages go straight into the working copy, whose edits would otherwise be at stake.
    if (!studio->m_dirty && !studio->m_saving && !studio->m_hasConflict) {
        ProviderContainer &container = studio->m_container;
        const protocol::Uuid documentId = studio->m_document.id;
        std::optional<PictureBookLayout> latest;
        try {
            // Read into a local first, so latest is filled only when the fetch succeeded and stays
            // empty after an error.
            PictureBookLayout read = co_await PictureBookActions::fetchLatest(container, documentId);
            latest = std::move(read);
        } catch (...) {
            // Unread: the pages go into the working copy, and its save reports what it meets.
        }
        if (!studio)
            co_return;
        if (latest)
            studio->takeIn(latest->document, latest->spreads);   // only while nothing is unsaved
    }
    studio->acceptStoryAssist(pages);
}

// The cover tools work from the stored book, so the layout is saved first, or a running save is
// awaited. Only when nothing is unsaved and no conflict is open does the designer or the preview
// start. After designing, the new cover is read back into the studio.
QCoro::Task<> LoadedPictureBookStudio::runPrintCover(bool design, std::optional<exporter::CoverCompositionIssue> initialIssue)
{
    // One cover task at a time; the menu greys its entries by the same flag, but this also holds
    // for other callers.
    if (m_coverRunning)
        co_return;
    QPointer self(this);
    // The container and the id are taken before the first wait, so the later steps can use them
    // without reading members.
    ProviderContainer &container = m_container;
    const protocol::Uuid documentId = m_document.id;
    m_coverRunning = true;
    // The save is made right here, so the delayed one must not start beside it.
    m_saveTimer.stop();
    // While a status message stands, no new save is tried; the layout is still unsaved, so the
    // check further down turns the cover away and says why.
    if (m_dirty && !m_saving && !m_statusMessage) {
        QCoro::Task<> saving = save();
        co_await std::move(saving);
    } else if (m_saving) {
        QCoro::Task<> landed = savesLanded();
        co_await std::move(landed);
    }
    if (!self)
        co_return;
    if (m_dirty || m_hasConflict) {   // the layout could not be saved: the cover would find it stale
        m_coverRunning = false;
        SnackBar::show(this, tr("Save the layout before the print cover."));
        co_return;
    }
    try {
        QCoro::Task<> step = design ? designVisualBookPrintCover(container, this, VisualBookKind::picture, documentId, std::move(initialIssue))
                                    : previewVisualBookPrintCover(container, this, VisualBookKind::picture, documentId);
        co_await std::move(step);
        // A preview changes nothing in the book, so only a design is read back. The cover and its
        // stamp go into both the working copy and the base, so that the two do not differ by a
        // cover that is already stored.
        if (self && design) {
            const PictureBookLayout latest = co_await PictureBookActions::fetchLatest(container, documentId);
            if (self) {   // edits made meanwhile stay: only the cover and the stamp are the stored ones
                m_document.printCoverJson = latest.document.printCoverJson;
                m_document.updatedAt = latest.document.updatedAt;
                m_baseDocument.printCoverJson = latest.document.printCoverJson;
                m_baseDocument.updatedAt = latest.document.updatedAt;
            }
        }
    } catch (...) {
        // Worded before the studio is tested, while the exception is still the current one.
        const QString failure = protocol::noticeText(std::current_exception());
        if (self)
            SnackBar::show(this, tr("Print cover: ") + failure);
    }
    if (!self)
        co_return;
    m_coverRunning = false;
    refreshStatus();
}

// Asks for the source text, has a proposal generated and opens the review. The studio is tested
// after each wait that is followed by use of its members, and nothing goes into the book here:
// that happens when the review calls the accept function.
QCoro::Task<> LoadedPictureBookStudio::openStoryAssist()
{
    // Keeps a second click from opening another source dialog while the first run is still
    // waiting.
    if (m_storyAssistRunning)
        co_return;
    QPointer self(this);
    ProviderContainer &container = m_container;
    m_storyAssistRunning = true;
    try {
        QCoro::Task<std::optional<QString>> asked = showStoryAssistSourceDialog(container, this, false);
        const std::optional<QString> text = co_await std::move(asked);
        if (!self)
            co_return;
        // A cancelled dialog and a text of nothing but spaces both end here, before anything is
        // generated.
        if (text && !text->trimmed().isEmpty()) {
            // Pages are proposed for the book's own trim size. A safe margin of zero or less
            // counts as unset and is replaced by 36 points.
            const PageSizeMetrics size{m_document.trimWidthPt, m_document.trimHeightPt,
                                       m_document.safeMarginPt > 0 ? m_document.safeMarginPt : kDefaultSafeMarginPt};
            StoryAssistProvider &assist = storyAssistProvider.notifier(container);
            QCoro::Task<LayoutProposal> generating = assist.generate(QStringLiteral("picture-book"), size, *text, m_document.title);
            const LayoutProposal proposal = co_await std::move(generating);
            if (!self)
                co_return;
            const StorySourceModel source = *assist.state().source;
            // Captures the QPointer, not this: accepting after the tab was closed reaches
            // acceptReviewedPages(), which then returns without doing anything.
            StoryAssistAcceptHandler accept = [self](QList<ProposalPage> pages) { return acceptReviewedPages(self, std::move(pages)); };
            // Asks the container for the assistant at each rerun and needs nothing from the
            // studio.
            StoryAssistRerunCallback rerun = [&container](QString edited) { return storyAssistProvider.notifier(container).rerun(std::move(edited)); };
            QCoro::Task<AcceptedPages> reviewing = showStoryAssistDialog(container, this, accept, rerun, proposal, source);
            co_await std::move(reviewing);
        }
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (self)
            showMessage(tr("Story assist failed: ") + failure);
    }
    // Reached after success, cancelling and failure alike, so the command can be used again; if
    // the studio is gone there is no flag left to clear.
    if (self)
        m_storyAssistRunning = false;
}

void LoadedPictureBookStudio::toggleGuides()
{
    // Guides belong to the view and not to the book, so there is no checkpoint and nothing becomes
    // unsaved.
    m_showGuides = !m_showGuides;
    refreshView();
}

void LoadedPictureBookStudio::showMessage(const QString &text) { SnackBar::show(this, text); }

} // namespace brevadine::app

#include "moc_loaded_picture_book_studio.cpp"
