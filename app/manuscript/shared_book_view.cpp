// app/manuscript/shared_book_view.cpp
#include "app/manuscript/shared_book_view.h"

#include "app/components/manuscript/document_editor.h"
#include "app/components/see_through_list.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/state/navigation_state.h"
#include "app/state/project_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/text_contrast.h"
#include "app/components/editor_providers.h"
#include "app/writing_panels/toolbar_requests.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::BookCollaboratorRole;
using protocol::Chapter;
using protocol::Draft;
using protocol::RecordList;
using protocol::Scene;
using protocol::Uuid;

namespace {

// Shows one book the user collaborates on: a binder of drafts, chapters and scenes, a scene editor
// and a toolbar. The binder reads its lists from providers and redraws all its rows when a watched
// one changes. A click on a scene travels as sceneSelected to the view, which points the editor at
// the scene, then tells the binder and the toolbar. The collaborator's role decides whether the
// editor is read-only or tracks changes. Closing waits for the editor's save before it gives the
// book up, while the destructor only starts one.
constexpr int kBinderWidth = 300;
constexpr int kBinderMin = 200;
constexpr int kBinderMax = 420;

// The muted text of the palette, made to read on the background it is drawn on: the soft ink of
// some palettes is too faint on their own surfaces.
QColor mutedOn(const BrevadineColors &colors, Argb background)
{
    return readableOn(QColor::fromRgba(colors.softInk), QColor::fromRgba(background));
}

// Callers that pass no parent must add the label to a layout or stack, which then takes it over.
QLabel *messageLabel(const QString &text, const QColor &colour, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("sharedBookMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; padding: 12px;").arg(cssColor(colour)));
    return label;
}

// A flat row of the binder that the keyboard reaches with Tab and presses with Space.
QPushButton *binderRow(const QString &icon, const QString &text, const QString &key, bool selected, int indent,
                       const BrevadineColors &colors)
{
    const QColor name = readableOn(QColor::fromRgba(colors.mist), QColor::fromRgba(colors.surface1));
    auto *row = new QPushButton(common::Icon(icon, name, 16, common::DisabledLook::Same), text);
    // The key outlives the button: rebuild replaces every row and finds the one that had the focus
    // by this property.
    row->setProperty("rowKey", key);
    row->setCursor(Qt::PointingHandCursor);
    // The number goes in first and takes %1, so an indent of 36 gives "padding: 6px 8px 6px 36px";
    // the four strings then fill %2 to %5 in a single pass.
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 6px; padding: 6px 8px 6px %1px;"
                                      " color: %2; background: %3; font-weight: %4; }"
                                      "QPushButton:hover, QPushButton:focus { background: %5; }")
                           .arg(indent)
                           .arg(cssColor(selected ? QColor(Qt::white) : name),
                                selected ? cssColor(withOpacity(QColor::fromRgba(colors.info), 0.25)) : QStringLiteral("transparent"),
                                selected ? QStringLiteral("600") : QStringLiteral("400"),
                                cssColor(QColor::fromRgba(colors.surface3))));
    return row;
}

} // namespace

// ---- binder

SharedBinder::SharedBinder(ProviderContainer &container, Uuid bookId, QString title, QWidget *parent)
    : QWidget(parent), m_container(container), m_bookId(bookId), m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("sharedBinder"));
    // A QWidget subclass paints a style sheet background only with this attribute; the selector by
    // object name keeps the colour from spreading to the children.
    setAttribute(Qt::WA_StyledBackground);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    setStyleSheet(QStringLiteral("QWidget#sharedBinder { background: %1; }").arg(cssColor(QColor::fromRgba(colors.surface1))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 8, 12);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *caption = new QLabel(tr("Shared Book"), this);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; text-transform: uppercase;")
                               .arg(cssColor(mutedOn(colors, colors.surface1))));
    names->addWidget(caption);
    auto *bookTitle = new QLabel(this);
    bookTitle->setObjectName(QStringLiteral("sharedBookTitle"));
    bookTitle->setWordWrap(true);
    bookTitle->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;").arg(cssColor(QColor::fromRgba(colors.mist))));
    // At most two lines: the rest is cut with an ellipsis.
    const QFontMetrics metrics(bookTitle->font());
    // 300 - 80 leaves 220 px a line, so the text is cut at 440 px; the tooltip keeps the full
    // title.
    bookTitle->setText(metrics.elidedText(title, Qt::ElideRight, 2 * (kBinderWidth - 80)));
    bookTitle->setToolTip(title);
    names->addWidget(bookTitle);
    header->addLayout(names, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeSharedBook"));
    close->setToolTip(tr("Back to my books"));
    close->setIcon(common::Icon("close", QColor::fromRgba(colors.mist), 20, common::DisabledLook::Same));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &SharedBinder::closeRequested);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *scroll = new QScrollArea(this);
    // m_rows was made without a parent and is handed to the scroll list here, before the first
    // rebuild puts rows into it.
    makeSeeThroughList(scroll, m_rows, QStringLiteral("sharedBinderList"));
    column->addWidget(scroll, 1);

    // The callback ignores the values it is given, because rebuild reads the providers itself;
    // changes in drafts and in chapters thus share one path. The direct call after it draws the
    // present state without waiting for a change.
    m_draftsWatch = container.listen(bookDraftsProvider(OptionalId(m_bookId)), [this](const auto *, const auto &) { rebuild(); });
    rebuild();
}

// Runs inside the click on a scene row: sceneSelected leads to SharedBookView::selectScene and
// back here, so the rebuild replaces the very button whose signal is still being delivered. With
// nullopt no scene is marked.
void SharedBinder::setSelectedScene(std::optional<Uuid> sceneId)
{
    m_selectedSceneId = sceneId;
    rebuild();
}

// Must follow each change of m_expandedDraftId. The assignment replaces the watch on the draft
// that was open before; without it, changes to the newly open draft's chapters would not redraw
// the binder.
void SharedBinder::watchChapters()
{
    m_chaptersWatch = m_expandedDraftId
        ? m_container.listen(draftChaptersAndScenesProvider(m_expandedDraftId), [this](const auto *, const auto &) { rebuild(); })
        : Subscription();
}

void SharedBinder::rebuild()
{
    // The row with the focus keeps it across the rebuild, so the keyboard stays where it was.
    const QWidget *focused = QApplication::focusWidget();
    // Read before the rows go, since hiding a focused widget moves the focus away. The close
    // button has no rowKey, so the key stays empty and the focus is left alone.
    const QString focusedKey = focused && isAncestorOf(focused) ? focused->property("rowKey").toString() : QString();
    // takeAt hands the item over to the caller, and deleting an item does not delete its widget,
    // so both are disposed of separately. The stretch at the end has no widget.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            // Detaching also keeps findChildren below from matching an old row that carries the
            // same key as its replacement.
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        delete item;
    }
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const AsyncValue<RecordList<Draft>> drafts = m_container.read(bookDraftsProvider(OptionalId(m_bookId)));
    // The order matters: value() is read only after loading and error are ruled out, and addDrafts
    // needs a list that is not empty because it may take its front.
    if (drafts.isLoading())
        m_rows->addWidget(new ProgressRing(18, 2, QColor::fromRgba(colors.mist)), 0, Qt::AlignHCenter);
    else if (drafts.hasError())
        m_rows->addWidget(messageLabel(tr("Error: ") + protocol::noticeText(drafts.errorPtr()), mutedOn(colors, colors.surface1)));
    else if (drafts.value().empty())
        m_rows->addWidget(messageLabel(tr("No drafts found."), mutedOn(colors, colors.surface1)));
    else
        addDrafts(drafts.value());
    // Pushes the rows to the top; the loop above removed the previous stretch, so each rebuild
    // adds one.
    m_rows->addStretch(1);
    // After a click on a scene its old button is gone, and the new one with the same "scene:" key
    // takes the focus. If that scene is no longer listed, no row takes it.
    if (!focusedKey.isEmpty())
        for (QPushButton *row : findChildren<QPushButton *>())
            if (row->property("rowKey").toString() == focusedKey && row->parentWidget())
                row->setFocus(Qt::OtherFocusReason);
}

// Lists the active drafts. When none is active the first draft stands in: of three inactive
// drafts, only the first is shown. The list must not be empty.
void SharedBinder::addDrafts(const RecordList<Draft> &drafts)
{
    RecordList<Draft> shown;
    for (const Draft &draft : drafts)
        if (draft.isActive)
            shown.push_back(draft);
    if (shown.empty())
        shown.push_back(drafts.front());
    // Happens once, when the drafts first arrive; later rebuilds keep the draft the user opened.
    // From here on m_expandedDraftId is set, which the loop below relies on when it dereferences
    // it.
    if (!m_expandedDraftId) {
        m_expandedDraftId = shown.front().id;
        watchChapters();
    }
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    for (const Draft &draft : shown) {
        const bool expanded = draft.id == *m_expandedDraftId;
        // The chevron points down at the open draft.
        QPushButton *row = binderRow("insert_drive_file", (expanded ? QStringLiteral("\u25BE  ") : QStringLiteral("\u25B8  ")) + draft.name,
                                     QStringLiteral("draft:") + draft.id.toString(), false, 8, colors);
        row->setObjectName(QStringLiteral("draftRow"));
        row->setProperty("expanded", expanded);
        // A copy, because the click comes long after the local list that draft refers to is gone.
        const Uuid draftId = draft.id;
        connect(row, &QPushButton::clicked, this, [this, draftId] {
            if (m_expandedDraftId == draftId)
                return;   // one draft stays open
            // The id changes first, since watchChapters and rebuild both read it. The rebuild
            // discards this row too, but deleteLater keeps the button and this lambda until the
            // click has returned.
            m_expandedDraftId = draftId;
            watchChapters();
            rebuild();
        });
        // The row goes in before its chapters, because addChapters appends at the end of the
        // layout and its rows must land directly under their draft.
        m_rows->addWidget(row);
        if (expanded)
            addChapters(draft.id);
    }
}

// Handles loading, failure and an empty list on its own, so the draft rows around it stay visible
// and usable whatever state the chapters are in.
void SharedBinder::addChapters(const Uuid &draftId)
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor muted = mutedOn(colors, colors.surface1);
    const AsyncValue<RecordList<Chapter>> chapters = m_container.read(draftChaptersAndScenesProvider(OptionalId(draftId)));
    if (chapters.isLoading()) {
        m_rows->addWidget(new ProgressRing(12, 1.5, QColor::fromRgba(colors.mist)), 0, Qt::AlignHCenter);
        return;
    }
    if (chapters.hasError()) {
        m_rows->addWidget(messageLabel(tr("Error loading chapters"), muted));
        return;
    }
    if (chapters.value().empty()) {
        m_rows->addWidget(messageLabel(tr("No chapters yet."), muted));
        return;
    }
    for (const Chapter &chapter : chapters.value()) {
        auto *caption = new QLabel(chapter.title);
        caption->setObjectName(QStringLiteral("chapterCaption"));
        caption->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; padding: 8px 0 2px 28px;").arg(cssColor(muted)));
        m_rows->addWidget(caption);
        // A chapter that comes without a scene list shows only its caption, just like one whose
        // list is empty.
        for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>{})) {
            const bool selected = scene.id == m_selectedSceneId;
            // The left padding shows the level: 8 px for a draft, 28 for a chapter caption, 36 for
            // a scene.
            QPushButton *row = binderRow("description", scene.title, QStringLiteral("scene:") + scene.id.toString(),
                                         selected, 36, colors);
            row->setObjectName(QStringLiteral("sceneRow"));
            row->setProperty("selected", selected);
            // Captures copies, since the loop's references end with this method. The chapter
            // travels along because the editor and toolbar inputs both need it.
            connect(row, &QPushButton::clicked, this, [this, scene, chapter] { Q_EMIT sceneSelected(scene, chapter); });
            m_rows->addWidget(row);
        }
    }
}

// ---- view

SharedBookView::SharedBookView(ProviderContainer &container, protocol::BookCollaborator collaboration, QWidget *parent)
    : QWidget(parent), m_container(container), m_collaboration(std::move(collaboration)),
      m_editorRef(std::make_shared<GlobalKeyEditorRef>(m_editorKey)), m_worldNodeRequest(new WorldNodeRequest(this))
{
    setObjectName(QStringLiteral("sharedBookView"));
    setAttribute(Qt::WA_StyledBackground);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    setStyleSheet(QStringLiteral("QWidget#sharedBookView { background: %1; }").arg(cssColor(QColor::fromRgba(colors.inkBlack))));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Without book data no binder is made, so no scene can be picked from it; selectScene relies
    // on that when it dereferences the book unchecked.
    if (!m_collaboration.book) {
        row->addWidget(messageLabel(tr("Book data unavailable."), mutedOn(colors, colors.inkBlack), this));
        return;
    }
    auto *pair = new QSplitter(Qt::Horizontal, this);
    pair->setObjectName(QStringLiteral("sharedBookSplitter"));
    // Dragging the handle stops at the binder's 200 px minimum instead of snapping the pane shut.
    pair->setChildrenCollapsible(false);
    pair->setHandleWidth(4);
    m_binder = new SharedBinder(container, m_collaboration.book->id, m_collaboration.book->title, pair);
    m_binder->setMinimumWidth(kBinderMin);
    m_binder->setMaximumWidth(kBinderMax);
    m_main = new QStackedWidget(pair);
    m_main->addWidget(messageLabel(tr("Select a scene to start reading or editing."), mutedOn(colors, colors.inkBlack)));
    pair->addWidget(m_binder);
    pair->addWidget(m_main);
    // Index 1 is the stack, so width gained by the window goes to the editor and the binder keeps
    // its own.
    pair->setStretchFactor(1, 1);
    pair->setSizes({kBinderWidth, 10'000});
    row->addWidget(pair, 1);
    // The same toolbar for every role: told the role, the panels offer a reader nothing that writes.
    m_toolbar = new WritingRightToolbar(container, toolbarInputs(), false, this);
    m_toolbar->setObjectName(QStringLiteral("sharedBookToolbar"));
    row->addWidget(m_toolbar);

    connect(m_binder, &SharedBinder::sceneSelected, this, &SharedBookView::selectScene);
    // The lambda drops the returned task; the coroutine runs on without it and checks for itself
    // whether the view still exists.
    connect(m_binder, &SharedBinder::closeRequested, this, [this] { closeBook(); });
}

// This body runs before QWidget deletes its children, so the editor and its state still exist.
// Nothing here waits for the save to finish, unlike closeBook.
SharedBookView::~SharedBookView()
{
    // The editor saves nothing when it goes: what was typed within the auto-save delay is sent now.
    if (m_editor)
        m_editor->state().flushDirtyScenes();
}

bool SharedBookView::isReadOnly() const
{
    return m_collaboration.role == BookCollaboratorRole::viewer;
}

// Together with isReadOnly this gives three cases: a viewer only reads, an editor's changes are
// tracked, and any other role edits without tracking.
bool SharedBookView::tracksChanges() const
{
    return m_collaboration.role == BookCollaboratorRole::editor;
}

// The first selection creates the editor and later ones hand it new inputs. The two members are
// set first because toolbarInputs reads them at the end.
void SharedBookView::selectScene(const Scene &scene, const Chapter &chapter)
{
    m_selectedSceneId = scene.id;
    m_selectedChapter = chapter;
    DocumentEditorInputs inputs{.sceneId = scene.id,
                                .chapter = chapter,
                                .readOnly = isReadOnly(),
                                .trackChanges = tracksChanges(),
                                .projectId = m_collaboration.book->projectId,
                                .onOpenWorldNode = [request = QPointer(m_worldNodeRequest)](const Uuid &worldNodeId) {
                                    // The request object is a child of the view and can be deleted
                                    // before the editor; the QPointer then turns a late call into
                                    // nothing.
                                    if (request)
                                        request->set(worldNodeId);
                                }};
    if (m_editor) {
        m_editor->setInputs(std::move(inputs));   // flushes the scene it leaves
    } else {
        DocumentEditorServices services{.container = &m_container,
                                        .clipboard = m_container.read(editorClipboardProvider),
                                        .saveContent = m_container.read(tabSceneSaveProvider)};
        m_editor = new DocumentEditor(std::move(services), std::move(inputs), m_main);
        m_editor->setObjectName(QStringLiteral("sharedBookEditor"));
        // The toolbar has held m_editorRef, which wraps this key, since before any editor existed;
        // attaching the state is what gives that reference an editor to reach.
        m_editorKey->attach(&m_editor->state());
        m_main->addWidget(m_editor);
        m_main->setCurrentWidget(m_editor);
    }
    // Discards the row whose click led here. The scene and chapter references point into that
    // row's lambda, which lives until the signal returns only because the deletion is deferred.
    m_binder->setSelectedScene(scene.id);
    m_toolbar->setInputs(toolbarInputs());
}

std::optional<Uuid> SharedBookView::worldNodeRequest() const
{
    return m_worldNodeRequest->value();
}

WritingToolbarInputs SharedBookView::toolbarInputs() const
{
    // Built once before any scene is chosen, with no scene or chapter, and again after each
    // selection; the editor reference and the request object stay the same ones throughout.
    WritingToolbarInputs inputs{.initialTool = WritingTool::comments, .defaultPanelOpen = true, .defaultRailCollapsed = false};
    inputs.sceneId = m_selectedSceneId;
    inputs.chapter = m_selectedChapter;
    inputs.editorRef = m_editorRef;
    inputs.openWorldNodeRequest = m_worldNodeRequest;
    inputs.readOnly = isReadOnly();
    return inputs;
}

QCoro::Task<> SharedBookView::closeBook()
{
    // The view may be destroyed while saveAll is awaited, and m_container is reached through it,
    // so the pointer is checked before the last step. The provider is invalidated only after the
    // save has finished, or at once when no scene was opened.
    QPointer self(this);
    if (m_editor)
        co_await m_editor->state().saveAll();
    if (!self)
        co_return;
    m_container.invalidate(activeSharedCollaborationProvider);
}

} // namespace brevadine::app
