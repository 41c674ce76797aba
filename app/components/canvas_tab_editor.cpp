// app/components/canvas_tab_editor.cpp
#include "app/components/canvas_tab_editor.h"

#include "app/components/canvas_tab_header.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/state/live_reload.h"
#include "app/state/tab_host.h"
#include "protocol/client/notice_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Ties one record to the canvas that edits it and to the saves of its content. A record comes in
// through the constructor, takeRecord or a refused save. readContent then turns it into the
// editor's content, and either the standing canvas takes that content or rebuildCanvas replaces
// the body. m_unreadable, set by readContent, decides whether the body is a canvas or a message
// and whether the header offers saving. The derived editor supplies the reading, the canvas and
// the texts through virtual methods, so the constructor only stores and wires, and openView does
// the first work.
template<typename Record>
typename CanvasSaves<Record>::Hooks canvasTabSaveHooks(typename CanvasSaves<Record>::Hooks hooks, std::function<bool()> autoSaveOn,
                                                       std::function<void()> showState, std::function<void(const QString &)> showNotice,
                                                       std::function<void(const QString &)> replaced)
{
    hooks.autoSaveOn = std::move(autoSaveOn);
    hooks.showState = std::move(showState);
    hooks.showNotice = std::move(showNotice);
    hooks.replaced = std::move(replaced);
    return hooks;
}

} // namespace

// m_saves keeps a reference to m_record, which is declared before it and so is built earlier and
// destroyed later. The hooks capture this while the derived part does not exist yet, and
// autoSaveOn is pure virtual here, so no hook may run during construction.
template<typename Record>
CanvasTabEditor<Record>::CanvasTabEditor(ProviderContainer &container, TabHost *workspace, Record record, std::function<void()> onDeleted,
                                         QString tabId, Store store, typename CanvasSaves<Record>::Hooks saveHooks, QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_record(std::move(record)), m_onDeleted(std::move(onDeleted)),
      m_tabId(std::move(tabId)),
      m_saves(m_container, this, m_record, std::move(store),
              canvasTabSaveHooks<Record>(
                  std::move(saveHooks), [this] { return autoSaveOn(); }, [this] { showHeader(); },
                  [this](const QString &text) { showNotice(text); }, [this](const QString &copyName) { showReplaced(copyName); }))
{
}

template<typename Record>
void CanvasTabEditor<Record>::openView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    // The read comes before the canvas and the header because both depend on m_unreadable.
    readContent();
    rebuildCanvas();
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    showHeader();
}

// m_workspace is a QPointer, so a tab host that went first is skipped and the flush still runs.
template<typename Record>
void CanvasTabEditor<Record>::endView()
{
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
    // The workspace flushed before a close; anything else that ends the view keeps the work too.
    m_saves.flush();
}

template<typename Record>
void CanvasTabEditor<Record>::addSaveState()
{
    m_header->addSaveState();
    connect(m_header->autoSaveBox(), &QCheckBox::toggled, this, [this](bool on) { m_saves.switchAutoSave(on); });
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    connect(m_header->saveButton(), &QToolButton::clicked, this, [this] { save(true); });
}

template<typename Record>
void CanvasTabEditor<Record>::readContent()
{
    // Cleared before each read, so a record that failed once gets its canvas back when newer
    // content reads well.
    m_unreadable = false;
    m_readError.clear();
    try {
        readRecordContent();
    } catch (const std::exception &error) {
        // Shown as a message and never saved: empty content written over it would lose the author's.
        clearContent();
        m_unreadable = true;
        m_readError = QString::fromUtf8(error.what());
    }
}

template<typename Record>
void CanvasTabEditor<Record>::rebuildCanvas()
{
    ++m_reloads;
    // The old widget stays alive until its replacement is in the layout. It is deleted last, after
    // forgetCanvas has let go of it; on the first call it is null and the delete does nothing.
    QWidget *old = std::exchange(m_view, nullptr);
    forgetCanvas();
    if (m_unreadable) {
        auto *message = new QLabel(unreadableText() + m_readError, this);
        message->setObjectName(unreadableName());
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        m_view = message;
    } else {
        m_view = makeCanvas();
    }
    m_body->addWidget(m_view, 1);
    // A child added to a parent already on screen stays hidden until shown. During openView the
    // tab is normally not visible yet, and the child then appears with it.
    if (isVisible())
        m_view->show();
    delete old;
}

template<typename Record>
void CanvasTabEditor<Record>::takeRecord(Record newer, const QString &shown)
{
    // Kept beforehand, since m_saves works on m_record itself and taking the newer record can
    // change its id. An item whose id changed gets a new canvas.
    const protocol::Uuid was = m_record.id;
    if (m_saves.takeNewer(std::move(newer), shown)) {
        readContent();
        // The same item's canvas takes the new content where it is: made again, it would lose the
        // view, the selection and an item held in a drag.
        if (hasCanvas() && !m_unreadable && m_record.id == was) {
            ++m_reloads;
            takeContentInCanvas();
        } else {
            rebuildCanvas();
        }
    }
    // Also when nothing was read anew: the name or the save state may differ although the content
    // does not.
    showHeader();
}

template<typename Record>
void CanvasTabEditor<Record>::showReplaced(const QString &copyName)
{
    readContent();
    if (hasCanvas() && !m_unreadable) {   // in place, as a newer record is taken
        ++m_reloads;
        takeContentInCanvas();
    } else {
        rebuildCanvas();
    }
    showHeader();
    // The two-argument arg fills both places in one pass, so an item named "Plan %2" keeps its
    // name as written instead of having the copy's name put into it.
    liveReloadProvider.notifier(m_container).tell(m_tabId, replacedText().arg(m_record.name, copyName));
}

template<typename Record>
void CanvasTabEditor<Record>::showHeader()
{
    m_header->showState({.name = m_record.name,
                         .lastSaved = m_saves.lastSaved(),
                         .saving = m_saves.isSaving(),
                         .dirty = m_saves.isDirty(),
                         .autoSaveOn = autoSaveOn(),
                         .savable = !m_unreadable});
}

template<typename Record>
QCoro::Task<> CanvasTabEditor<Record>::save(bool showNotice)
{
    return m_saves.save(showNotice);
}

template<typename Record>
void CanvasTabEditor<Record>::flushPendingSaves()
{
    m_saves.flush();
}

// The parameters are taken by value, so they live in the coroutine's frame and remain usable after
// the caller has returned, and even after the tab is gone.
template<typename Record>
QCoro::Task<> CanvasTabEditor<Record>::removeRecord(QString title, QString question, Delete remove, QString failedText)
{
    QPointer self(this);
    const bool confirmed = co_await ConfirmDeleteDialog::show(m_container, this, std::move(title), std::move(question));
    // The tab can be destroyed while the dialog is open, so self is tested before any member is
    // touched.
    if (!self || !confirmed)
        co_return;
    try {
        // Copied only after the answer, so a record taken over while the dialog was open is the
        // one deleted. The deletion works on its own copy and does not need the tab to stay.
        Record record = m_record;
        co_await remove(m_container, std::move(record));
        // Tested again, since the tab may have closed during the deletion; the deletion itself
        // still runs to its end.
        if (self && m_onDeleted)
            m_onDeleted();
    } catch (const std::exception &) {
        if (self)
            showNotice(failedText + protocol::noticeText(std::current_exception()));
    }
}

template<typename Record>
void CanvasTabEditor<Record>::showNotice(const QString &text)
{
    SnackBar::show(this, text);
}

// The bodies are in this file and the header declares these instances extern, so another record
// type needs a line in both places.
template class CanvasTabEditor<protocol::MindMap>;
template class CanvasTabEditor<protocol::ResearchBoard>;

} // namespace brevadine::app
