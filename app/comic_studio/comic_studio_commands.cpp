// app/comic_studio/comic_studio_commands.cpp: the commands of the comic studio that change the
// layout. Each one that finds its precondition unmet does nothing at all; the others take one
// undo checkpoint, change the working copy and mark it dirty in one rebuild, then schedule a save.
#include "app/comic_studio/comic_studio_state.h"

#include "app/comic_studio/comic_studio_dialogs.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/story_assist_dialog.h"
#include "app/dialogs/story_assist_source_dialog.h"
#include "app/state/visual_books.h"
#include "app/story_assist/layout_proposal.h"
#include "app/story_assist/story_assist_accept.h"
#include "app/story_assist/story_assist_provider.h"
#include "comic_books/comic_book_editing.h"
#include "protocol/client/notice_text.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brevadine::app {

using namespace protocol;
using namespace comic_books;

namespace {

// Where a new element stands in its owner, exactly as stored.
const QString kNewElementGeometry = QStringLiteral(R"({"x":0.15,"y":0.12,"width":0.7,"height":0.28,"rotationDegrees":0})");
// Half an inch in points. It is what openStoryAssist passes on when the document's own margin is
// zero or negative.
constexpr double kDefaultSafeMarginPt = 36;

// Numbers the records by their position in the vector, so callers put them in the wanted order
// first. Sort orders 0, 2, 5 become 0, 1, 2.
template<typename T>
void renumber(std::vector<T> &records)
{
    qint64 order = 0;
    for (T &record : records)
        record.sortOrder = order++;
}

// Works on a copy, so a caller that changes the result has to store it back in the spread. Pages
// with equal sort orders keep their list order.
RecordList<ComicBookPage> pagesBySortOrder(const ComicBookSpread &spread)
{
    RecordList<ComicBookPage> pages = *spread.pages;
    std::ranges::stable_sort(pages, {}, &ComicBookPage::sortOrder);
    return pages;
}

// Gives -1 when the page is not in the list, which callers have to test before using the result as
// an index.
qsizetype indexOf(const RecordList<ComicBookPage> &pages, const Uuid &id)
{
    const auto found = std::ranges::find(pages, id, &ComicBookPage::id);
    return found == pages.end() ? -1 : found - pages.begin();
}

// Supplies the text for lettering that insertElement creates without script text. The words go
// into the stored payload and are not passed through tr, so they do not depend on the interface
// language. Artwork has its own payload and does not come here.
QString defaultLettering(ComicElementType type)
{
    switch (type) {
    case ComicElementType::balloon: return QStringLiteral("Dialogue");
    case ComicElementType::caption: return QStringLiteral("Meanwhile…");
    case ComicElementType::soundEffect: return QStringLiteral("BOOM");
    default: return QStringLiteral("Title");
    }
}

// The panel's geometry as the inspector gives it: not clamped here.
QString unclampedGeometryText(const NormalizedRect &frame, double rotationDegrees)
{
    // The keys are appended in the same order as in kNewElementGeometry, so both texts have one
    // shape.
    Json object = Json::object();
    auto &entries = object.get_ref<Json::object_t &>();
    entries.append("x", Json(frame.x()));
    entries.append("y", Json(frame.y()));
    entries.append("width", Json(frame.width()));
    entries.append("height", Json(frame.height()));
    entries.append("rotationDegrees", Json(rotationDegrees));
    return comicJsonText(object);
}

} // namespace

// Derives the layout from the number of pages, so it has to run after a page has been added or
// removed. A move within the spread keeps the count and does not need it.
void ComicStudioState::pageEdited(ComicBookSpread &spread)
{
    spread.layout = comicSpreadLayoutAfterPageEdit(qsizetype(spread.pages->size()));
}

QCoro::Task<bool> ComicStudioState::confirmRemoval(QString title, QString message)
{
    return confirmComicRemoval(m_container, m_host, std::move(title), std::move(message));
}

// ---- spreads and pages

void ComicStudioState::addSpread()
{
    // Taken before the first change, so that undo returns to the comic without the spread. There
    // is no precondition, which lets this work on an empty comic too.
    checkpoint();
    const Timestamp now = Timestamp::now();
    ComicBookSpread spread;
    spread.documentId = m_document.id;
    spread.sortOrder = nextSpreadSortOrder(m_spreads);   // last, also past gaps that deletes left
    spread.layout = QStringLiteral("single");
    spread.createdAt = now;
    ComicBookPage page;
    // The ids of the new spread and page are used here without being assigned, so they exist from
    // construction on.
    page.spreadId = spread.id;
    page.sortOrder = 0;
    page.backgroundColor = m_document.defaultBackground;
    page.createdAt = now;
    // Empty lists instead of unset ones: createPanel and insertElement dereference these without a
    // test.
    page.panels = RecordList<ComicPanel>();
    page.elements = RecordList<ComicElement>();
    // Both ids are read before the records are handed over, since the spread is moved from below.
    m_selectedSpreadId = spread.id;
    m_selectedPageId = page.id;
    spread.pages = RecordList<ComicBookPage>{page};
    m_spreads.push_back(std::move(spread));
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

void ComicStudioState::addPage()
{
    ComicBookSpread *spread = mutableSpread();
    if (!spread)
        return;
    checkpoint();
    ComicBookPage page;
    page.spreadId = spread->id;
    // Numbering starts at 0, so the count is the next free position: two pages hold 0 and 1, and
    // the new one gets 2.
    page.sortOrder = qint64(spread->pages->size());
    page.backgroundColor = m_document.defaultBackground;
    page.createdAt = Timestamp::now();
    page.panels = RecordList<ComicPanel>();
    page.elements = RecordList<ComicElement>();
    m_selectedPageId = page.id;
    spread->pages->push_back(std::move(page));
    // Has to follow the push_back, because the layout depends on the new count.
    pageEdited(*spread);
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

QCoro::Task<> ComicStudioState::deleteSelectedSpread()
{
    const ComicBookSpread *spread = currentSpread();
    if (!spread)
        co_return;
    const QPointer<ComicStudioState> self(this);
    // The id is copied because the list can change while the dialog is open, which would leave the
    // pointer dangling.
    const Uuid spreadId = spread->id;
    const bool confirmed =
        co_await confirmRemoval(tr("Delete selected spread?"), tr("Every page and placed element in this spread will be removed."));
    if (!confirmed || !stillShown(self))
        co_return;
    checkpoint();
    std::erase_if(m_spreads, [&](const ComicBookSpread &each) { return each.id == spreadId; });
    // Closes the gap by list position: after the middle of 0, 1, 2 is removed, the last spread
    // becomes 1.
    renumber(m_spreads);
    // The old selection named a page of the spread that is now gone.
    selectFirstPage();
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

// Only removal asks a question and can suspend; the other three actions finish before the
// coroutine does.
QCoro::Task<> ComicStudioState::handlePageAction(ComicPageAction action)
{
    switch (action) {
    case ComicPageAction::duplicate: duplicateSelectedPage(); break;
    case ComicPageAction::moveEarlier: moveSelectedPage(-1); break;
    case ComicPageAction::moveLater: moveSelectedPage(+1); break;
    case ComicPageAction::remove: co_await deleteSelectedPage(); break;
    }
}

void ComicStudioState::duplicateSelectedPage()
{
    ComicBookSpread *spread = mutableSpread();
    const ComicBookPage *current = currentPage();
    if (!spread || !current)
        return;
    checkpoint();
    RecordList<ComicBookPage> pages = pagesBySortOrder(*spread);
    const qsizetype i = indexOf(pages, current->id);
    // The copy goes directly behind its source. With pages A and B, duplicating A gives i = 0, the
    // copy enters at 1, and the renumbering leaves A 0, copy 1, B 2.
    ComicBookPage copy = ComicBookEditing::duplicatePage(*current, i + 1, spread->id);
    // A page record may come without these lists; the copy gets empty ones, so later edits can
    // dereference them.
    copy.panels = copy.panels.value_or(RecordList<ComicPanel>());
    copy.elements = copy.elements.value_or(RecordList<ComicElement>());
    m_selectedPageId = copy.id;
    pages.insert(pages.begin() + (i + 1), std::move(copy));
    renumber(pages);
    spread->pages = std::move(pages);
    pageEdited(*spread);
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

void ComicStudioState::moveSelectedPage(int delta)
{
    ComicBookSpread *spread = mutableSpread();
    const ComicBookPage *current = currentPage();
    if (!spread || !current)
        return;
    RecordList<ComicBookPage> pages = pagesBySortOrder(*spread);
    const qsizetype i = indexOf(pages, current->id);
    if (i < 0)
        return;
    // At either end the clamp gives back i. For the last of three pages, 2 + 1 is clamped to 2,
    // and the command ends before the checkpoint, so no empty undo step appears.
    const qsizetype j = std::clamp<qsizetype>(i + delta, 0, qsizetype(pages.size()) - 1);
    if (j == i)
        return;
    checkpoint();
    ComicBookPage moved = std::move(pages[size_t(i)]);
    pages.erase(pages.begin() + i);
    // Once the page is taken out, j is its final index in both directions. Moving A later in A, B,
    // C leaves B, C, and inserting at 1 gives B, A, C.
    pages.insert(pages.begin() + j, std::move(moved));
    renumber(pages);
    spread->pages = std::move(pages);
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

QCoro::Task<> ComicStudioState::deleteSelectedPage()
{
    const ComicBookSpread *spread = currentSpread();
    const ComicBookPage *page = currentPage();
    if (!spread || !page)
        co_return;
    const QPointer<ComicStudioState> self(this);
    // Ids instead of pointers cross the dialog, and the spread is looked up again afterwards.
    const Uuid spreadId = spread->id;
    const Uuid pageId = page->id;
    const bool confirmed = co_await confirmRemoval(tr("Delete selected page?"), tr("Its panels, artwork placements, and lettering will be removed."));
    if (!confirmed || !stillShown(self))
        co_return;
    const auto owner = std::ranges::find(m_spreads, spreadId, &ComicBookSpread::id);
    if (owner == m_spreads.end())
        co_return;   // gone meanwhile (an undo)
    checkpoint();
    RecordList<ComicBookPage> pages = *owner->pages;
    std::erase_if(pages, [&](const ComicBookPage &each) { return each.id == pageId; });
    renumber(pages);
    owner->pages = std::move(pages);
    pageEdited(*owner);
    // Selects the first remaining page by sort order, or none if that was the last one. The spread
    // itself stays, even without pages.
    m_selectedPageId.reset();
    if (!owner->pages->empty())
        m_selectedPageId = pagesBySortOrder(*owner).front().id;
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

// Takes the spreads in the order given and leaves their sort orders as they are, so the caller has
// to have numbered them. The selection is held by id and is not touched.
void ComicStudioState::reorderSpreads(ComicSpreads spreads)
{
    checkpoint();
    m_spreads = copyComicSpreads(spreads);
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

// ---- panels

void ComicStudioState::applyTemplate(ComicPanelTemplate value)
{
    ComicBookPage *page = mutablePage();
    if (!page)
        return;
    // Decoding comes before the checkpoint, so a refused page leaves no undo step behind.
    ComicPageData model;
    try {
        model = ComicPageData::fromRecord(*page);
    } catch (const std::exception &) {
        return;   // a panel text the decoder refuses: nothing is replaced
    }
    checkpoint();
    // A stored direction other than "rightToLeft" counts as left to right.
    const ReadingDirection direction =
        m_document.readingDirection == u"rightToLeft" ? ReadingDirection::rightToLeft : ReadingDirection::leftToRight;
    // The old panels are about to go, but their elements stay. Each pass takes the elements of one
    // panel out of it and hands the list to the next; the panel's frame is passed along because
    // element frames are fractions of their panel.
    std::vector<ComicElement> elements = *page->elements;
    for (const ComicPanelData &panel : model.panels)
        elements = ComicBookEditing::detachPanelElements(elements, panel.frame, Uuid::parse(panel.id));
    const Timestamp now = Timestamp::now();
    RecordList<ComicPanel> panels;
    for (const ComicPanelData &made : ComicPanelTemplates::create(value, direction)) {
        ComicPanel panel;
        // The template's panels carry text ids, while the record needs a Uuid, parsed here from
        // the lower-case form.
        panel.id = Uuid::parse(made.id.toLower());
        panel.pageId = page->id;
        panel.sortOrder = made.sortOrder;
        panel.readingOrder = made.readingOrder;
        panel.geometryJson = made.geometryText();
        panel.styleJson = made.styleText();
        panel.createdAt = now;
        panels.push_back(std::move(panel));
    }
    // Selecting the first new panel also decides where the next inserted element goes, as
    // insertElement uses the selected panel as owner.
    m_selectedPanelId.reset();
    if (!panels.empty())
        m_selectedPanelId = panels.front().id;
    page->panels = std::move(panels);
    page->elements = RecordList<ComicElement>(std::move(elements));
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

// Finds the page by id instead of taking the current one, so the panel lands on the page the
// caller names. Drawing mode ends after one panel.
void ComicStudioState::createPanel(const Uuid &pageId, ComicPanel panel)
{
    ComicBookPage *page = pageById(pageId);
    if (!page)
        return;
    checkpoint();
    // Read before the panel is moved into the list.
    m_selectedPanelId = panel.id;
    page->panels->push_back(std::move(panel));
    m_drawMode = false;
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

void ComicStudioState::updatePanel(const ComicPanel &panel)
{
    ComicBookPage *page = mutablePage();
    if (!page)
        return;
    for (ComicPanel &each : *page->panels)
        if (each.id == panel.id)
            each = panel;
    rebuild();
}

void ComicStudioState::updatePanelData(const ComicPanelData &model)
{
    const ComicPanel *record = selectedPanel();
    // An edit for a panel that is no longer the selected one is dropped. The model's id is lowered
    // to match the text form of a Uuid.
    if (!record || record->id.toString() != model.id.toLower())
        return;
    // Starting from the stored record keeps the panel's order numbers and creation time; geometry
    // and style are the two fields replaced.
    ComicPanel copy = *record;
    copy.geometryJson = unclampedGeometryText(model.frame, model.rotationDegrees);
    copy.styleJson = model.styleText();
    updatePanel(copy);
}

QCoro::Task<> ComicStudioState::deletePanel(ComicPanel panel)
{
    const ComicBookPage *page = currentPage();
    if (!page)
        co_return;
    // Looked up before the question is asked, because detaching the elements needs the panel's
    // frame. If the page cannot be decoded or lacks the panel, no dialog opens.
    std::optional<ComicPanelData> model;
    try {
        for (const ComicPanelData &each : ComicPageData::fromRecord(*page).panels)
            if (each.id == panel.id.toString())
                model = each;
    } catch (const std::exception &) {
    }
    if (!model)
        co_return;
    const QPointer<ComicStudioState> self(this);
    const Uuid pageId = page->id;
    const bool confirmed = co_await ConfirmDeleteDialog::show(m_container, m_host, tr("Delete panel?"),
                                                              tr("Artwork and lettering in this panel will be detached."));
    if (!confirmed || !stillShown(self))
        co_return;
    // The page is found again by id, since another page may be current or this one gone after the
    // dialog.
    ComicBookPage *target = pageById(pageId);
    if (!target)
        co_return;
    checkpoint();
    RecordList<ComicPanel> remaining;
    for (const ComicPanel &each : *target->panels)
        if (each.id != panel.id)
            remaining.push_back(each);
    // Sorted first, so that the numbers given next follow the stacking order.
    std::ranges::stable_sort(remaining, {}, &ComicPanel::sortOrder);
    qint64 order = 0;
    for (ComicPanel &each : remaining) {
        each.sortOrder = order;
        // Both orders get the same number, and the increment comes after the second use. Panels
        // left with sort orders 0, 2, 3 end up with 0, 1, 2 in both fields.
        each.readingOrder = order++;
    }
    // Elements of the removed panel must not keep its id as owner; the other elements go through
    // the same call, which is told which panel is meant.
    target->elements = RecordList<ComicElement>(ComicBookEditing::detachPanelElements(*target->elements, model->frame, panel.id));
    target->panels = std::move(remaining);
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

// ---- elements

void ComicStudioState::insertElement(ComicElementType type, std::optional<IllustrationAsset> asset, std::optional<QString> scriptText)
{
    // Artwork needs an asset to point to; without one, nothing is inserted and no checkpoint is
    // taken.
    ComicBookPage *page = mutablePage();
    if (!page || (type == ComicElementType::artwork && !asset))
        return;
    checkpoint();
    const ComicElementOrders orders = ComicBookEditing::nextElementOrders(*page->elements);
    Json payload;
    if (type == ComicElementType::artwork) {
        payload = Json::object();
        auto &entries = payload.get_ref<Json::object_t &>();
        entries.append("assetId", comicJson(asset->id.toString()));
        Json crop = Json::object();
        auto &box = crop.get_ref<Json::object_t &>();
        // The crop is in fractions of the picture, so 0, 0, 1, 1 shows the whole of it.
        box.append("x", Json(0));
        box.append("y", Json(0));
        box.append("width", Json(1));
        box.append("height", Json(1));
        entries.append("crop", std::move(crop));
    } else {
        const QString text = scriptText.value_or(defaultLettering(type));
        // A fresh line id is made when the text comes from a script; default lettering has none.
        const std::optional<QString> lineId = scriptText ? std::optional(Uuid::random().toString()) : std::nullopt;
        payload = comicScriptLinePayload(type, text, lineId);
    }
    ComicElement element;
    element.pageId = page->id;
    // With no panel selected the element belongs to the page. The starting geometry is relative to
    // that owner: in a panel 400 wide, x 0.15 and width 0.7 span 60 to 340.
    element.panelId = m_selectedPanelId;
    element.type = comicElementTypeText(type);
    element.sortOrder = orders.sortOrder;
    element.readingOrder = orders.readingOrder;
    element.geometryJson = kNewElementGeometry;
    element.payloadJson = comicJsonText(payload);
    element.createdAt = Timestamp::now();
    m_selectedElementId = element.id;
    page->elements->push_back(std::move(element));
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

// Writes the model into the selected element and takes no checkpoint, so a caller that wants an
// undo step takes one first, as changeElementOwner does.
void ComicStudioState::updateElement(const ComicElementData &model)
{
    ComicBookPage *page = mutablePage();
    // The target is picked by the selection and not by the model's id, so the model passed in must
    // describe the selected element.
    const ComicElement *record = selectedElement();
    if (!page || !record)
        return;
    for (ComicElement &each : *page->elements) {
        if (each.id != record->id)
            continue;
        // A model without a panel makes the element belong to the page.
        each.panelId = model.panelId ? std::optional(Uuid::parse(model.panelId->toLower())) : std::nullopt;
        each.sortOrder = model.sortOrder;
        each.readingOrder = model.readingOrder;
        each.geometryJson = model.geometryText();
        each.payloadJson = model.payloadText();
        break;
    }
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

QCoro::Task<> ComicStudioState::removeElement()
{
    if (!currentPage() || !m_selectedElementId)
        co_return;
    const QPointer<ComicStudioState> self(this);
    // Copied before the dialog, so the element that is removed is the one the question was about,
    // even if the selection changes.
    const Uuid elementId = *m_selectedElementId;
    const bool confirmed =
        co_await ConfirmDeleteDialog::show(m_container, m_host, tr("Delete comic element?"), tr("This element will be removed from the page."));
    if (!confirmed || !stillShown(self))
        co_return;
    ComicBookPage *page = mutablePage();
    if (!page)
        co_return;
    checkpoint();
    std::erase_if(*page->elements, [&](const ComicElement &each) { return each.id == elementId; });
    m_selectedElementId.reset();
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

void ComicStudioState::moveSelectedElementLayer(int delta)
{
    ComicBookPage *page = mutablePage();
    const ComicElement *element = selectedElement();
    if (!page || !element)
        return;
    // Positions are counted in stacking order, which the stored list need not follow, so a sorted
    // copy is used.
    std::vector<ComicElement> list = *page->elements;
    std::ranges::stable_sort(list, {}, &ComicElement::sortOrder);
    const auto found = std::ranges::find(list, element->id, &ComicElement::id);
    if (found == list.end())
        return;
    const qsizetype i = found - list.begin();
    // The same clamp as for pages: the bottom element of three moved by -1 stays at 0, and the
    // command ends without an undo step.
    const qsizetype j = std::clamp<qsizetype>(i + delta, 0, qsizetype(list.size()) - 1);
    if (j == i)
        return;
    // The element pointer leads into the list that is replaced below, so the id is copied out
    // first.
    const Uuid id = element->id;
    checkpoint();
    page->elements = RecordList<ComicElement>(ComicBookEditing::moveElementLayer(list, id, j));
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

void ComicStudioState::changeElementOwner(const std::optional<Uuid> &panelId)
{
    const ComicBookPage *page = currentPage();
    const ComicElement *record = selectedElement();
    if (!page || !record)
        return;
    // Both records are decoded before the checkpoint; if either is refused, the owner stays as it
    // was and undo gains no step.
    ComicElementData model;
    ComicPageData pageModel;
    try {
        model = ComicElementData::fromRecord(*record);
        pageModel = ComicPageData::fromRecord(*page);
    } catch (const std::exception &) {
        return;
    }
    // A null pointer stands for the page, or for a panel id that the page does not contain. The
    // pointers lead into pageModel, which lives to the end of the method.
    const ComicPanelData *from = nullptr;
    const ComicPanelData *to = nullptr;
    for (const ComicPanelData &panel : pageModel.panels) {
        if (record->panelId && panel.id == record->panelId->toString())
            from = &panel;
        if (panelId && panel.id == panelId->toString())
            to = &panel;
    }
    // Needed here because updateElement does not take one.
    checkpoint();
    updateElement(ComicBookEditing::reparentElementOwner(model, from, to));
    // The panel selection follows the element to its new owner. The rebuild inside updateElement
    // ran before this line, so a second one is needed to show it.
    m_selectedPanelId = panelId;
    rebuild();
}

void ComicStudioState::updateReadingOrder(const ComicPageData &model)
{
    ComicBookPage *page = mutablePage();
    if (!page)
        return;
    // Computed from the unchanged page before the checkpoint, so a failure here leaves no undo
    // step.
    const ComicBookPage updated = ComicBookEditing::applyReadingOrder(*page, model);
    checkpoint();
    page->panels = updated.panels.value_or(RecordList<ComicPanel>());
    page->elements = updated.elements.value_or(RecordList<ComicElement>());
    m_dirty = true;
    rebuild();
    scheduleAutosave();
}

// ---- story assist

QCoro::Task<> ComicStudioState::openStoryAssist()
{
    const QPointer<ComicStudioState> self(this);
    ProviderContainer &container = m_container;
    const QPointer<QWidget> host = m_host;
    try {
        QCoro::Task<std::optional<QString>> asking = showStoryAssistSourceDialog(container, host, true);
        const std::optional<QString> text = co_await std::move(asking);
        // A cancelled dialog and a text of nothing but white space both end the command without a
        // message.
        if (!text || text->trimmed().isEmpty() || !stillShown(self))
            co_return;
        const double margin = m_document.safeMarginPt > 0 ? m_document.safeMarginPt : kDefaultSafeMarginPt;
        const PageSizeMetrics metrics{m_document.trimWidthPt, m_document.trimHeightPt, margin};
        StoryAssistProvider &assist = storyAssistProvider.notifier(container);
        QCoro::Task<LayoutProposal> generating = assist.generate(QStringLiteral("comic"), metrics, *text, m_document.title, m_document.readingDirection);
        const LayoutProposal proposal = co_await std::move(generating);
        if (!stillShown(self))
            co_return;
        const StorySourceModel source = *assist.state().source;
        // The handler holds the guarded pointer and not this, since it may run after the studio
        // has gone. That is why acceptReviewedPages is called without an object and gets the state
        // as an argument.
        StoryAssistAcceptHandler accept = [self](QList<ProposalPage> pages) { return acceptReviewedPages(self, std::move(pages)); };
        // Captures the container by reference, so the container has to outlive the dialog.
        StoryAssistRerunCallback rerun = [&container](QString edited) { return storyAssistProvider.notifier(container).rerun(std::move(edited)); };
        QCoro::Task<AcceptedPages> reviewing = showStoryAssistDialog(container, host, accept, rerun, proposal, source);
        // The returned pages are not used: the insertion happens through the accept handler.
        co_await std::move(reviewing);
    } catch (...) {
        const QString failure = noticeText(std::current_exception());
        if (stillShown(self)) {
            m_message = tr("Story assist failed: ") + failure;
            rebuild();
        }
    }
}

QCoro::Task<> ComicStudioState::acceptReviewedPages(QPointer<ComicStudioState> state, QList<ProposalPage> pages)
{
    if (!stillShown(state) || pages.isEmpty())
        co_return;
    // Tells whether the working copy holds nothing that a reload would lose: no unsaved edit, no
    // save running or waiting, no conflict. It dereferences the state, so stillShown has to be
    // asked before it is called.
    const auto clean = [&state] {
        return !state->m_dirty && !state->m_saving && !state->m_autosave->isSaving() && !state->m_autosave->hasPending()
            && !state->m_autosave->hasConflict();
    };
    if (clean()) {
        ProviderContainer &container = state->m_container;
        const Uuid documentId = state->m_document.id;
        std::optional<ComicBookLayout> latest;
        try {
            ComicBookLayout read = co_await ComicBookActions::fetchLatest(container, documentId);
            latest = std::move(read);
        } catch (...) {
            // Unread: the pages go into the working copy, and its save reports what it meets.
        }
        if (!stillShown(state))
            co_return;
        // Asked a second time because an edit may have been made during the fetch, and replacing
        // the working copy would discard it. An equal update time means there is nothing newer to
        // take over.
        if (latest && clean() && latest->document.updatedAt != state->m_document.updatedAt)
            state->replaceWorkingCopy(latest->document, latest->spreads);
    }
    state->acceptStoryAssist(pages);
}

// Appends the reviewed pages as new spreads in a single undo step and selects the last of them.
void ComicStudioState::acceptStoryAssist(const QList<ProposalPage> &pages)
{
    if (pages.isEmpty())
        return;
    ComicSpreads added = copyComicSpreads(StoryAssistAccept::comicSpreads(m_document, pages));
    // Past the largest sort order: after deletes left gaps, a count would sort them in between.
    const qint64 after = nextSpreadSortOrder(m_spreads);
    // With existing orders 0, 1, 4 the new spreads start at 5, then 6; a plain count would start
    // at 3 and put them before the last one.
    for (qsizetype i = 0; i < qsizetype(added.size()); ++i)
        added[size_t(i)].sortOrder = after + i;
    checkpoint();
    for (ComicBookSpread &spread : added)
        m_spreads.push_back(std::move(spread));
    // Taken after the loop, because push_back can reallocate the vector and invalidate earlier
    // references.
    const ComicBookSpread &last = m_spreads.back();
    m_selectedSpreadId = last.id;
    // Stays empty when the last spread has no pages, so the selection cannot name a page from
    // another spread.
    m_selectedPageId.reset();
    if (!last.pages->empty())
        m_selectedPageId = last.pages->front().id;
    m_selectedPanelId.reset();
    m_selectedElementId.reset();
    m_dirty = true;
    rebuild();
    scheduleAutosave();
    const qsizetype n = pages.size();
    // The second placeholder is just the plural ending: 1 gives "Inserted 1 page." and 3 gives
    // "Inserted 3 pages."
    if (m_host)
        SnackBar::show(m_host, tr("Inserted %1 page%2.").arg(n).arg(n == 1 ? QString() : QStringLiteral("s")));
}

} // namespace brevadine::app
