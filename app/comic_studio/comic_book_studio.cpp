// app/comic_studio/comic_book_studio.cpp
#include "app/comic_studio/comic_book_studio.h"

#include "app/comic_studio/comic_canvas.h"
#include "app/comic_studio/comic_inspector.h"
#include "app/comic_studio/comic_lettering_tools.h"
#include "app/comic_studio/comic_page_rail.h"
#include "app/comic_studio/comic_panel_inspector.h"
#include "app/comic_studio/comic_panel_list.h"
#include "app/comic_studio/comic_reading_order_panel.h"
#include "app/comic_studio/comic_studio_toolbar.h"
#include "app/components/tab_content_message.h"
#include "app/components/view_helpers.h"
#include "app/export/image_download.h"
#include "app/fixed_layout/recovery_notice.h"
#include "app/fixed_layout/studio_shortcuts.h"
#include "app/illustrations/illustration_asset_browser.h"
#include "app/local/connectivity.h"
#include "app/picture_studio/picture_book_images.h"
#include "app/state/creative_state.h"
#include "app/state/tab_host.h"
#include "app/state/visual_books.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/writing_panels/creative_goals_panel.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

// Runs the comic studio tab in two layers. ComicBookStudio watches the document and its spreads,
// shows a message until both are there, then builds one LoadedComicBookStudio and ignores later
// updates. The loaded studio centres on a ComicStudioState: signals from the rail, panels and
// banner call methods on it, it emits rebuilt, and refresh() copies its content back into the
// widgets. The widgets must exist before the watches and the first refresh(), which write to them,
// and the state must go before the views that read it.
QLabel *centredHint(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #6B6E84; font-size: 13px;"));
    return label;
}

// A side panel's long content scrolls within the panel rather than squeezing its controls.
QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Stretches the content to the panel's width. With the horizontal bar switched off, content
    // whose minimum width exceeds the panel is cut off at the side.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { background: transparent; }"));
    // setWidget takes ownership and moves the content under the scroll area, so the parent it was
    // created with counts only until here.
    scroll->setWidget(content);
    return scroll;
}

// A panel's content: a column the studio fills and empties itself. Kept under the studio, hidden,
// until the right toolbar shows it.
QWidget *panelBody(const char *name, QWidget *studio)
{
    auto *body = new QWidget(studio);
    body->hide();
    body->setObjectName(QString::fromLatin1(name));
    // Constructing the layout with body installs it there, which is how the callers reach it later
    // through layout()->addWidget().
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    return body;
}

// Makes the key used both to watch the goals and to save new targets, so that the two refer to the
// same document.
CreativeProgressTarget progressTarget(const Uuid &documentId)
{
    return CreativeProgressTarget{CreativeDocumentType::comicBook, documentId};
}

} // namespace

// ---- the loaded studio

LoadedComicBookStudio::LoadedComicBookStudio(ProviderContainer &container, QPointer<TabHost> workspace, QString tabId,
                                             const ComicBookDocument &document, const ComicSpreads &spreads, QWidget *parent,
                                             std::chrono::milliseconds saveDelay)
    : QWidget(parent), m_container(container), m_workspace(std::move(workspace)), m_tabId(std::move(tabId)),
      m_state(new ComicStudioState(container, document, spreads, this, saveDelay)),
      m_images(new PictureBookImages(container.read(imageDownloadLimitsProvider), container.read(coverImageSourcesProvider).server, this))
{
    setObjectName(QStringLiteral("comicBookStudio"));
    // Needed before the first refresh(), which publishes the dirty and conflict flags through it
    // without a null check.
    m_hold = std::make_unique<StudioDocumentHold>(container, document.id);
    // A QWidget subclass paints a style sheet background only with this attribute set. The
    // selector below names the object, so child widgets do not take on the colour.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#comicBookStudio { background: #F7F7FC; }"));
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(container.read(accentColorProvider), container.read(brevadineColorsProvider));

    m_toolbar = new ComicStudioToolbar(*m_state, theme, this);
    auto *main = new QWidget(this);
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);
    column->addWidget(buildBanner());
    m_recoveryNotice = new RecoveryNotice([this] { m_state->acceptRecovery(); }, [this] { m_state->declineRecovery(); }, main);
    column->addWidget(m_recoveryNotice);
    // Only the canvas area has a stretch factor, so it takes the height that the toolbar, banner
    // and recovery notice leave, and gives some up when either of those two appears.
    column->addWidget(buildCanvasArea(), 1);

    // Has to come before the row is filled and the watches start: it creates m_right, m_art and
    // m_goals, which they use.
    buildRightPanels();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rail = new ComicPageRail(this);
    connect(m_rail, &ComicPageRail::selectSpread, this, [this](const Uuid &spreadId) { m_state->selectSpread(spreadId); });
    connect(m_rail, &ComicPageRail::addSpread, this, [this] { m_state->addSpread(); });
    // The rail reports a move as two positions, while the state takes the whole list in its new
    // order; comicSpreadsMoved converts the one to the other.
    connect(m_rail, &ComicPageRail::moveSpread, this,
            [this](int from, int to) { m_state->reorderSpreads(comicSpreadsMoved(m_state->spreads(), from, to)); });
    row->addWidget(m_rail);
    row->addWidget(main, 1);
    row->addWidget(m_right);
    // The right toolbar shares the row with the rail and the canvas, so the width to keep free is
    // the sum of both.
    m_right->keepRoomBeside(ComicPageRail::kWidth + kStudioCanvasFloorWidth, {m_rail});
    installStudioShortcuts(this, StudioKeyActions{.undo = [this] { m_state->undo(); },
                                                  .redo = [this] { m_state->redo(); },
                                                  .removeSelection = [this] {
                                                      // The element first: a panel is selected whenever its page is.
                                                      if (m_state->selectedElement())
                                                          m_state->removeElement();
                                                      else if (const ComicPanel *panel = m_state->selectedPanel())
                                                          m_state->deletePanel(*panel);
                                                  }});

    // Connected only now because refresh() uses the widgets unchecked. Whatever the state already
    // held is picked up by the refresh() call that ends the constructor.
    connect(m_state, &ComicStudioState::rebuilt, this, &LoadedComicBookStudio::refresh);
    // Saves only on the step from offline to online; a first value without a predecessor, or
    // online following online, does nothing. A conflict blocks the save, since it waits for the
    // author to press Resolve in the banner.
    m_onlineWatch = container.listen(connectivityProvider, [this](const AsyncValue<bool> *previous, const AsyncValue<bool> &next) {
        // The offline banner promises the changes go when the connection returns: they do, unasked.
        if (previous && !isOnline(*previous) && isOnline(next) && m_state->isDirty() && !m_state->autosave().hasConflict())
            m_state->save();
    });
    // Two watches share this provider. This one feeds the canvas and passes on only values that
    // are there; the next one updates the art browser, which also shows the upload status.
    m_assetsWatch = container.listen(
        comicBookAssetsProvider(OptionalId(document.projectId)),
        [this](const auto *, const AsyncValue<RecordList<IllustrationAsset>> &assets) { showAssets(assets); }, true);
    m_artWatch = container.listen(comicBookAssetsProvider(OptionalId(document.projectId)), [this](const auto *, const auto &) { refreshArt(); }, true);
    const CreativeProgressTarget target = progressTarget(document.id);
    m_progressWatch = container.listen(
        creativeProgressProvider(target), [this](const auto *, const AsyncValue<CreativeProgressSnapshot> &value) { showProgress(value); }, true);
    // The destructor unregisters with the same tab id, so the host is not left holding a pointer
    // to a deleted studio.
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    refresh();
}

LoadedComicBookStudio::~LoadedComicBookStudio()
{
    // m_workspace is a QPointer and reads null if the tab host was destroyed first; then there is
    // nothing to unregister from.
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
    // The state's last save may still emit signals. Cutting the connections first keeps refresh()
    // from running on a studio that is being torn down.
    disconnect(m_state, nullptr, this, nullptr);
    // As a child of this widget the state would otherwise be deleted by the base class, after
    // members such as m_hold were already gone.
    delete m_state;   // before the views that read it; it sends what is pending on its way out
}

// Builds one banner for both kinds of trouble: a save to retry and a conflict to resolve. It
// starts hidden; refresh() shows it whenever the state has a message and sets its text and button
// label.
QWidget *LoadedComicBookStudio::buildBanner()
{
    m_banner = new QWidget(this);
    m_banner->setObjectName(QStringLiteral("comicMessageBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground);
    m_banner->setStyleSheet(QStringLiteral("QWidget#comicMessageBanner { background: #FFF4E5; border-bottom: 1px solid #F1D9B5; }"
                                           "QPushButton { border: none; color: #7A4B00; font-weight: 600; padding: 6px 12px; border-radius: 6px; }"
                                           "QPushButton:hover, QPushButton:focus { background: #F8E3C2; }"));
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setObjectName(QStringLiteral("comicMessageText"));
    m_bannerText->setWordWrap(true);
    // Shows angle brackets in a message as they are; by default QLabel would guess whether the
    // text is markup.
    m_bannerText->setTextFormat(Qt::PlainText);
    m_bannerText->setStyleSheet(QStringLiteral("color: #5C3B00; font-size: 13px;"));
    m_bannerButton = new QPushButton(m_banner);
    m_bannerButton->setObjectName(QStringLiteral("comicMessageButton"));
    m_bannerButton->setCursor(Qt::PointingHandCursor);
    // Asks for the conflict at the moment of the click, with the same test refresh() uses to label
    // the button, so Resolve leads to resolveConflict() and Retry to save().
    connect(m_bannerButton, &QPushButton::clicked, this, [this] {
        if (m_state->autosave().hasConflict())
            m_state->resolveConflict();
        else
            m_state->save();
    });
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(16, 6, 12, 6);
    row->addWidget(m_bannerText, 1);
    row->addWidget(m_bannerButton);
    m_banner->hide();
    return m_banner;
}

// Stacks an "Add first spread" page and the canvas in one place, so that a comic without a current
// spread offers a button where the canvas would be. refresh() chooses between the two.
QWidget *LoadedComicBookStudio::buildCanvasArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("comicCanvasArea"));
    m_canvasPages = new QStackedLayout(area);
    auto *empty = new QWidget(area);
    auto *centre = new QVBoxLayout(empty);
    auto *first = new QPushButton(tr("Add first spread"), empty);
    first->setObjectName(QStringLiteral("addFirstSpreadButton"));
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), m_container.read(brevadineColorsProvider));
    first->setIcon(common::Icon("add", theme.onPrimary, 18));
    first->setCursor(Qt::PointingHandCursor);
    first->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 10px 20px; "
                                        "font-size: 14px; font-weight: 600; } QPushButton:focus { border: 2px solid %3; }")
                             .arg(theme.primary.name(), theme.onPrimary.name(), theme.fieldFocusedBorder.name()));
    connect(first, &QPushButton::clicked, this, [this] { m_state->addSpread(); });
    centre->addStretch(1);
    centre->addWidget(first, 0, Qt::AlignCenter);
    centre->addStretch(1);
    // Shares m_images with the art browser, so both get their pictures from the same object.
    m_canvas = new ComicCanvas(*m_state, m_images, theme, area);
    // The order of these two calls fixes the indexes refresh() uses: 0 is the empty page, 1 the
    // canvas.
    m_canvasPages->addWidget(empty);
    m_canvasPages->addWidget(m_canvas);
    return area;
}

// Creates the six side panels and wires them. Edits go to the state and not from one panel to
// another; a panel sees the result when refresh() hands it the new content. The toolbar is made
// last because it takes the finished bodies.
void LoadedComicBookStudio::buildRightPanels()
{
    m_goals = panelBody("comicGoalsPanel", this);
    // Stands in for the goals panel until showProgress() receives a first snapshot.
    m_goalsLoading = centredHint(tr("Loading goals…"), "comicGoalsLoading", m_goals);
    m_goals->layout()->addWidget(m_goalsLoading);
    QWidget *panelsBody = panelBody("comicPanelsPanel", this);
    // List and inspector share one column inside one scroll area, so they scroll together.
    auto *panelsColumn = new QWidget(panelsBody);
    auto *panelsLayout = new QVBoxLayout(panelsColumn);
    panelsLayout->setContentsMargins(0, 0, 0, 0);
    m_panelList = new ComicPanelList(panelsColumn);
    m_panelInspector = new ComicPanelInspector(panelsColumn);
    panelsLayout->addWidget(m_panelList);
    panelsLayout->addWidget(m_panelInspector);
    panelsLayout->addStretch(1);
    panelsBody->layout()->addWidget(scrolling(panelsColumn, panelsBody));
    connect(m_panelList, &ComicPanelList::selectPanel, this, [this](const ComicPanel &panel) { m_state->selectPanel(panel.id); });
    connect(m_panelList, &ComicPanelList::deletePanel, this, [this](const ComicPanel &panel) { m_state->deletePanel(panel); });
    // The panel inspector splits an edit into separate signals: checkpoint() when it asks for one,
    // updatePanelData() for changed values, and changed() once it reports them committed.
    connect(m_panelInspector, &ComicPanelInspector::checkpointRequested, this, [this] { m_state->checkpoint(); });
    connect(m_panelInspector, &ComicPanelInspector::changed, this, [this](const comic_books::ComicPanelData &panel) { m_state->updatePanelData(panel); });
    connect(m_panelInspector, &ComicPanelInspector::committed, this, [this] { m_state->changed(); });
    // Looks the panel up when the request arrives; with no panel selected the request does
    // nothing.
    connect(m_panelInspector, &ComicPanelInspector::deleteRequested, this, [this] {
        if (const ComicPanel *panel = m_state->selectedPanel())
            m_state->deletePanel(*panel);
    });
    QWidget *order = panelBody("comicOrderPanel", this);
    // The hint and the scroll area sit in the same column, and refresh() shows exactly one of
    // them. The selection panel below works the same way.
    m_orderHint = centredHint(tr("Select a page."), "comicOrderHint", order);
    order->layout()->addWidget(m_orderHint);
    m_orderPanel = new ComicReadingOrderPanel(order);
    m_orderScroll = scrolling(m_orderPanel, order);
    order->layout()->addWidget(m_orderScroll);
    connect(m_orderPanel, &ComicReadingOrderPanel::changed, this, [this](const comic_books::ComicPageData &page) { m_state->updateReadingOrder(page); });
    QWidget *selection = panelBody("comicSelectionPanel", this);
    m_selectionHint = centredHint(tr("Select an element."), "comicSelectionHint", selection);
    selection->layout()->addWidget(m_selectionHint);
    m_inspector = new ComicInspector(selection);
    m_inspectorScroll = scrolling(m_inspector, selection);
    selection->layout()->addWidget(m_inspectorScroll);
    connect(m_inspector, &ComicInspector::checkpointRequested, this, [this] { m_state->checkpoint(); });
    connect(m_inspector, &ComicInspector::changed, this, [this](const comic_books::ComicElementData &element) { m_state->updateElement(element); });
    connect(m_inspector, &ComicInspector::removeRequested, this, [this] { m_state->removeElement(); });
    // The inspector names the owner by its id as text; no id is passed on as nullopt. The parsed
    // id is wrapped in std::optional because Uuid and nullopt have no common type for the
    // conditional.
    connect(m_inspector, &ComicInspector::ownerChanged, this, [this](const std::optional<QString> &panelId) {
        m_state->changeElementOwner(panelId ? std::optional(Uuid::parse(*panelId)) : std::nullopt);
    });
    // The argument is a step in the layer order: -1 moves the element back, 1 moves it forward.
    connect(m_inspector, &ComicInspector::sendBackward, this, [this] { m_state->moveSelectedElementLayer(-1); });
    connect(m_inspector, &ComicInspector::bringForward, this, [this] { m_state->moveSelectedElementLayer(1); });
    QWidget *lettering = panelBody("comicLetteringPanel", this);
    auto *tools = new ComicLetteringTools(lettering);
    lettering->layout()->addWidget(scrolling(tools, lettering));
    connect(tools, &ComicLetteringTools::insert, this, [this](comic_books::ComicElementType type) { m_state->insertElement(type); });
    // A script line brings text but no artwork, so the asset argument is nullopt. The art
    // browser's select action below fills that argument and leaves the text out.
    connect(tools, &ComicLetteringTools::placeScriptLine, this, [this](comic_books::ComicElementType type, const QString &text) {
        m_state->insertElement(type, std::nullopt, text);
    });
    QWidget *art = panelBody("comicArtPanel", this);
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), m_container.read(brevadineColorsProvider));
    // Selecting a picture inserts it as an artwork element. Removing one also hands over the
    // current asset list, read at that moment, which is empty if none has loaded.
    m_art = new IllustrationAssetBrowser(m_images, theme, IllustrationBrowserActions{
        .upload = [this] { m_state->uploadIllustration(); },
        .select = [this](const IllustrationAsset &asset) { m_state->insertElement(comic_books::ComicElementType::artwork, asset); },
        .remove = [this](const IllustrationAsset &asset) { m_state->deleteIllustration(asset, assets()); },
        .editAltText = [this](const IllustrationAsset &asset) { m_state->editIllustrationAltText(asset); }}, art);
    art->layout()->addWidget(m_art);
    std::vector<EditorRightToolbarPanel> panels{
        {QStringLiteral("goals"), tr("Goals & Insights"), QStringLiteral("insights_rounded"), m_goals},
        {QStringLiteral("panels"), tr("Panels"), QStringLiteral("dashboard_outlined"), panelsBody},
        {QStringLiteral("art"), tr("Art"), QStringLiteral("image_outlined"), art},
        {QStringLiteral("lettering"), tr("Lettering"), QStringLiteral("format_size_rounded"), lettering},
        {QStringLiteral("order"), tr("Order"), QStringLiteral("format_list_numbered_rounded"), order},
        {QStringLiteral("selection"), tr("Selection"), QStringLiteral("tune_rounded"), selection}};
    m_right = new EditorRightToolbar(m_container, std::move(panels), this);
}

// Creates the goals panel on the first snapshot and afterwards only passes new ones to it, so the
// widget the author is using is not replaced with each update.
void LoadedComicBookStudio::showProgress(const AsyncValue<CreativeProgressSnapshot> &progress)
{
    const CreativeProgressSnapshot *snapshot = progress.valueOrNull();
    if (!snapshot)
        return;   // "Loading goals…" stays, also after a failed load
    if (m_goalsPanel) {
        m_goalsPanel->setSnapshot(*snapshot);
        return;
    }
    ProviderContainer &container = m_container;
    const CreativeProgressTarget target = progressTarget(m_state->document().id);
    // Captures the container and the target instead of this, so the saving code reads no member of
    // the studio. The container is held by reference and must outlive it.
    SaveCreativeTargets save = [&container, target](std::optional<qint64> words, std::optional<qint64> units,
                                                    CreativeUnitKind kind) -> QCoro::Task<> {
        // Mind the order: the callback receives words before units, but updateTargets takes units
        // before words. Both have the same type, so swapping them would compile.
        co_await CreativeProgressActions::updateTargets(container, target, kind, units, words);
    };
    m_goalsPanel = new CreativeGoalsPanel(container, *snapshot, tr("Comic Book"), std::move(save), m_goals);
    m_goalsPanel->setObjectName(QStringLiteral("comic-book-creative-progress"));
    m_goalsLoading->hide();
    m_goals->layout()->addWidget(m_goalsPanel);
}

// The last list stays while a refresh loads or fails: artwork already shown keeps its picture.
void LoadedComicBookStudio::showAssets(const AsyncValue<RecordList<IllustrationAsset>> &assets)
{
    const RecordList<IllustrationAsset> *list = assets.valueOrNull();
    if (!list)
        return;
    // Built afresh from each list, so an asset missing from the new list is not carried over.
    // Should an id occur twice, the later entry wins.
    QHash<QString, IllustrationAsset> byId;
    for (const IllustrationAsset &asset : *list)
        byId.insert(asset.id.toString(), asset);
    m_canvas->setAssets(std::move(byId));
}

// Reads the provider's present value on each call instead of keeping a copy. Callers get an empty
// list both for a project without artwork and while nothing has loaded.
RecordList<IllustrationAsset> LoadedComicBookStudio::assets() const
{
    const AsyncValue<RecordList<IllustrationAsset>> loaded = m_container.read(comicBookAssetsProvider(OptionalId(m_state->document().projectId)));
    // Points into loaded, so the list is returned by value and the pointer goes no further.
    const RecordList<IllustrationAsset> *list = loaded.valueOrNull();
    return list ? *list : RecordList<IllustrationAsset>();
}

// Called from the assets watch and from refresh(), because the browser shows things from both
// sides: the list from the provider, the upload status from the state.
void LoadedComicBookStudio::refreshArt()
{
    const std::optional<QString> &message = m_state->message();
    // An upload failure is recognised by how the message starts, so this text must match what the
    // state writes. Other messages appear in the banner alone.
    const bool uploadFailed = message && message->startsWith(QLatin1String("Illustration upload failed:"));
    m_art->setInputs(assets(), m_state->isUploading(), uploadFailed ? message : std::nullopt);
}

// Copies the state into the widgets in full, without working out what changed, so it can be called
// at any time after construction. It runs after each rebuilt signal.
void LoadedComicBookStudio::refresh()
{
    m_hold->publish(m_state->isDirty(), m_state->autosave().hasConflict());
    m_toolbar->refresh();
    refreshArt();
    const std::optional<QString> &message = m_state->message();
    m_banner->setVisible(message.has_value());
    if (message) {
        m_bannerText->setText(*message);
        // A failed save without a conflict reads Retry, for example; the same message during a
        // conflict reads Resolve.
        m_bannerButton->setText(m_state->autosave().hasConflict() ? tr("Resolve") : tr("Retry"));
    }
    // offer() is called again on each refresh for as long as the offer stands, so it has to
    // tolerate repetition.
    if (m_state->recoveryOffer())
        m_recoveryNotice->offer(m_state->document().title);
    else
        m_recoveryNotice->withdraw();
    m_canvasPages->setCurrentIndex(m_state->currentSpread() ? 1 : 0);
    // The canvas was given the state itself, so a repaint is enough to show new content.
    m_canvas->update();
    // Whether a page is selected, without decoding it: the decode is for the panel that shows it.
    bool pageSelected = false;
    // An id found in none of the spreads counts as no selection, so an id left over from a removed
    // page brings up the hint and not an empty order panel.
    if (const std::optional<Uuid> &pageId = m_state->selectedPageId())
        for (const ComicBookSpread &spread : m_state->spreads())
            pageSelected = pageSelected || std::ranges::find(*spread.pages, *pageId, &ComicBookPage::id) != spread.pages->end();
    m_orderHint->setVisible(!pageSelected);
    m_orderScroll->setVisible(pageSelected);
    // If the page is there but yields no data, setPage() is skipped and the order panel keeps what
    // it showed before.
    if (pageSelected)
        if (const std::optional<comic_books::ComicPageData> page = m_state->selectedPageData())
            m_orderPanel->setPage(*page);
    m_rail->setSpreads(m_state->spreads(), m_state->selectedSpreadId());
    m_panelList->setPage(m_state->currentPage(), m_state->selectedPanelId());
    const std::optional<comic_books::ComicPanelData> panel = m_state->selectedPanelData();
    // There is no hint to swap in here: the panel list stays above, and only the inspector
    // disappears.
    m_panelInspector->setVisible(panel.has_value());
    if (panel)
        m_panelInspector->setPanel(*panel);
    // Stays empty both when nothing is selected and when decoding throws, so either case ends with
    // the "Select an element." hint.
    std::optional<comic_books::ComicElementData> element;
    if (const ComicElement *record = m_state->selectedElement()) {
        try {
            element = comic_books::ComicElementData::fromRecord(*record);
        } catch (const std::exception &) {
            // a record the decoder refuses has nothing to inspect
        }
    }
    m_selectionHint->setVisible(!element);
    m_inspectorScroll->setVisible(element.has_value());
    if (element) {
        // The inspector needs the page's panels next to the element, as its ownerChanged signal
        // names one of them by id. Without page data the element is still shown, with an empty
        // panel list.
        const std::optional<comic_books::ComicPageData> page = m_state->selectedPageData();
        m_inspector->setElement(*element, page ? page->panels : QList<comic_books::ComicPanelData>());
    }
}

// ---- the entry view

ComicBookStudio::ComicBookStudio(ProviderContainer &container, QPointer<TabHost> workspace, QString tabId, Uuid documentId,
                                 QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(std::move(workspace)), m_tabId(std::move(tabId)), m_documentId(documentId)
{
    setObjectName(QStringLiteral("comicBookTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const OptionalId key(documentId);
    // Either provider may deliver first, so both call present(), which checks the two together.
    // The direct call below covers values that are already there.
    m_documentWatch = container.listen(comicBookDocumentProvider(key), [this](const auto *, const auto &) { present(); }, false);
    m_spreadsWatch = container.listen(comicBookSpreadsProvider(key), [this](const auto *, const auto &) { present(); }, false);
    present();
}

// Shows one message at a time in the tab's column. A repeat of the current text keeps the existing
// widget, so frequent provider updates during loading do not rebuild it.
void ComicBookStudio::showMessage(const QString &text)
{
    if (m_message && m_message->text() == text)
        return;
    // The new widget is stored before the old one is deleted; on the first call the old pointer is
    // null and the delete does nothing. Deleting a widget also takes it out of its layout.
    delete std::exchange(m_message, new TabContentMessage(m_container, text, this));
    m_message->setObjectName(QStringLiteral("comicStudioMessage"));
    layout()->addWidget(m_message);
    m_message->show();
}

// Decides from the providers' current values what the tab shows, and may be called any number of
// times until the studio exists.
void ComicBookStudio::present()
{
    // Once loaded the studio keeps its working copy: refreshes after its own saves are not taken
    // in, and a refresh that fails must not take the author's unsaved layout away with the view.
    if (m_loaded)
        return;
    const OptionalId key(m_documentId);
    const AsyncValue<std::optional<ComicBookDocument>> document = m_container.read(comicBookDocumentProvider(key));
    if (document.hasError()) {
        showMessage(tr("Could not load comic: ") + noticeText(document.errorPtr()));
        return;
    }
    const std::optional<ComicBookDocument> *found = document.valueOrNull();
    // A value still being reloaded is not used yet. The studio keeps the first copy it gets, so it
    // must not start from one that is about to be replaced.
    if (!found || document.isLoading()) {
        showMessage(QString());
        return;
    }
    // Two levels of absence: a null found means nothing has loaded, while an empty optional behind
    // it means the load succeeded and there is no such document.
    if (!*found) {
        showMessage(tr("Comic not found."));
        return;
    }
    // Looked at only once the document is known to exist, so "Comic not found." takes precedence
    // over an error in loading its pages.
    const AsyncValue<RecordList<ComicBookSpread>> spreads = m_container.read(comicBookSpreadsProvider(key));
    if (spreads.hasError()) {
        showMessage(tr("Could not load pages: ") + noticeText(spreads.errorPtr()));
        return;
    }
    const RecordList<ComicBookSpread> *pages = spreads.valueOrNull();
    if (!pages || spreads.isLoading()) {
        showMessage(QString());
        return;
    }
    // The first star follows the pointer, the second opens the optional; both were checked above.
    // Setting m_loaded also makes later present() calls return at once.
    m_loaded = new LoadedComicBookStudio(m_container, m_workspace, m_tabId, **found, *pages, this);
    layout()->addWidget(m_loaded);
    // Leaves m_message null, so nothing refers to the deleted message widget.
    delete std::exchange(m_message, nullptr);
    m_loaded->show();
}

} // namespace brevadine::app

#include "moc_comic_book_studio.cpp"
