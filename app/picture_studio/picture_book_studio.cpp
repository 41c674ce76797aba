// app/picture_studio/picture_book_studio.cpp
#include "app/picture_studio/picture_book_studio.h"

#include "app/picture_studio/loaded_picture_book_studio.h"
#include "app/screens/startup_screens.h"
#include "app/state/tab_host.h"
#include "app/state/visual_books.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brevadine::app {

// Reads three provider values in turn, the document, its spreads and the project's illustrations,
// and puts one of three widgets in front: the ring, the error label or the loaded studio. Each
// subscription calls refresh(), which starts again from the document and returns at the first
// value it lacks, so the order in which the data arrives does not matter. m_loaded stays null
// until all three have a value once and is then kept. The dirty-aware methods forward to it and,
// while it is null, answer false or do nothing.
class PictureBookStudio::LoadError : public QLabel
{
public:
    explicit LoadError(QWidget *parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("pictureBookLoadError"));
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setMargin(24);
    }
};

PictureBookStudio::PictureBookStudio(ProviderContainer &container, TabHost *workspace, PictureBookPageSelection *pageSelection,
                                     QString tabId, protocol::Uuid documentId, QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_pageSelection(pageSelection), m_tabId(std::move(tabId)), m_documentId(documentId),
      m_stack(new QStackedLayout(this)), m_loading(new QWidget(this)), m_error(new LoadError(this))
{
    setObjectName(QStringLiteral("pictureBookTab"));
    auto *centre = new QVBoxLayout(m_loading);
    centre->addStretch(1);
    centre->addWidget(new ProgressRing(28, 3, QColor(0x4B, 0x57, 0xD8), m_loading), 0, Qt::AlignCenter);
    centre->addStretch(1);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    const OptionalId key(documentId);
    m_documentWatch = container.listen(pictureBookDocumentProvider(key), [this](const auto *, const auto &) { refresh(); });
    m_spreadsWatch = container.listen(pictureBookSpreadsProvider(key), [this](const auto *, const auto &) { refresh(); });
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    // Shows what the providers already hold instead of waiting for their next change.
    refresh();
}

// Takes back the registration made in the constructor, with the same id and pointer. The workspace
// is held as a plain pointer, so it has to outlive this tab.
PictureBookStudio::~PictureBookStudio()
{
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
}

void PictureBookStudio::showMessage(const QString &text)
{
    if (m_loaded)
        return;   // a reload that failed after the book was shown keeps the studio
    m_error->setText(text);
    m_stack->setCurrentWidget(m_error);
}

// Goes by the widget in front, not by the label: the label keeps its last text after the studio
// has replaced it.
QString PictureBookStudio::messageText() const { return m_stack->currentWidget() == m_error ? m_error->text() : QString(); }

void PictureBookStudio::refresh()
{
    const OptionalId key(m_documentId);
    const AsyncValue<std::optional<protocol::PictureBookDocument>> document = m_container.read(pictureBookDocumentProvider(key));
    // Two levels of absence: a null pointer means that no value has been read yet, an empty
    // optional that the read succeeded and found no book.
    const std::optional<protocol::PictureBookDocument> *book = document.valueOrNull();
    if (!book) {
        // An error counts only when there is no value. With neither, the ring simply stays.
        if (document.hasError())
            showMessage(tr("Could not load the book: ") + protocol::noticeText(document.errorPtr()));
        return;
    }
    if (!*book) {
        showMessage(tr("This picture book no longer exists."));
        return;
    }
    const AsyncValue<protocol::RecordList<protocol::PictureBookSpread>> spreads = m_container.read(pictureBookSpreadsProvider(key));
    if (!spreads.valueOrNull()) {
        if (spreads.hasError())
            showMessage(tr("Could not load the pages: ") + protocol::noticeText(spreads.errorPtr()));
        return;
    }
    // The project is known only from the document, so the illustrations cannot be watched from the
    // constructor. A book that moves to another project replaces the watch.
    const protocol::Uuid projectId = (*book)->projectId;
    if (m_projectId != projectId) {
        // Stored before listening, so that a refresh() run from within listen() would not
        // subscribe a second time.
        m_projectId = projectId;
        m_assetsWatch = m_container.listen(pictureBookAssetsProvider(OptionalId(projectId)), [this](const auto *, const auto &) { refresh(); });
    }
    const AsyncValue<protocol::RecordList<protocol::IllustrationAsset>> assets = m_container.read(pictureBookAssetsProvider(OptionalId(projectId)));
    if (!assets.valueOrNull()) {
        if (assets.hasError())
            showMessage(tr("Could not load illustrations: ") + protocol::noticeText(assets.errorPtr()));
        return;
    }
    if (m_loaded) {
        // Taken in once both have settled: a document without its spreads would carry a stamp
        // that the layout shown does not match.
        if (!document.isLoading() && !spreads.isLoading())
            m_loaded->takeIn(**book, *spreads.valueOrNull());
        m_loaded->setAssets(*assets.valueOrNull());
        return;
    }
    // Reached once. From here on showMessage() returns early and later passes end in the branch
    // above.
    m_loaded = new LoadedPictureBookStudio(m_container, m_pageSelection, **book,
                                           *spreads.valueOrNull(), *assets.valueOrNull(), this);
    m_stack->addWidget(m_loaded);
    m_stack->setCurrentWidget(m_loaded);
}

bool PictureBookStudio::hasUnsavedChanges() const { return m_loaded && m_loaded->hasUnsavedChanges(); }

void PictureBookStudio::flushPendingSaves()
{
    if (m_loaded)
        m_loaded->flushPendingSaves();
}

// Completes without waiting when nothing is loaded, as there can be no save under way.
QCoro::Task<> PictureBookStudio::savesLanded()
{
    if (m_loaded)
        co_await m_loaded->savesLanded();
}

bool PictureBookStudio::savesOnRequestOnly() const { return m_loaded && m_loaded->savesOnRequestOnly(); }

void PictureBookStudio::discardUnsavedChanges()
{
    if (m_loaded)
        m_loaded->discardUnsavedChanges();
}

} // namespace brevadine::app

#include "moc_picture_book_studio.cpp"
