// app/export/book_preview_screen.cpp
#include "app/export/book_preview_screen.h"

#include "app/export/draft_text.h"
#include "app/export/export_services.h"
#include "app/export/pdf_preview.h"
#include "app/screens/startup_screens.h"
#include "app/state/app_context.h"
#include "app/state/book_formats.h"
#include "app/state/session_state.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include "export/format/theme_choices.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <algorithm>

namespace brevadine::app {

// Shows a draft as laid-out PDF pages in a frameless modal dialog that sits exactly over its host
// window. The constructor builds a title bar and a stack whose first page holds a spinner and a
// status line; show() opens the dialog and starts build(), which loads the text, lays it out and
// adds the preview as a second page. build() may still be suspended when the dialog is closed and
// deleted, so it rechecks a QPointer after each co_await before using members. The event filter
// keeps the dialog aligned with the host.
BookPreviewScreen::BookPreviewScreen(ProviderContainer &container, protocol::Book book, protocol::Draft draft, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_container(container), m_book(std::move(book)),
      m_draft(std::move(draft)), m_host(parent ? parent->window() : nullptr), m_pages(new QStackedWidget(this)), m_status(new QLabel),
      m_spinner(new ProgressRing(32, 3, QColor(0x4A, 0x50, 0x78)))
{
    setObjectName(QStringLiteral("bookPreview"));
    setWindowTitle(m_book.title);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#bookPreview { background: #F7F7FC; }"
                                 "QWidget#previewBar { background: #FFFFFF; border-bottom: 1px solid rgba(30, 33, 54, 0.10); }"
                                 "QLabel#previewTitle { font-size: 18px; font-weight: 700; color: #1E2136; }"
                                 "QLabel#previewDraft { font-size: 13px; color: rgba(30, 33, 54, 0.6); }"
                                 "QToolButton#previewBack { border: none; border-radius: 16px; padding: 6px; }"
                                 "QToolButton#previewBack:hover, QToolButton#previewBack:focus { background: rgba(30, 33, 54, 0.06); }"
                                 "QLabel#previewStatus { font-size: 14px; color: rgba(30, 33, 54, 0.75); }"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    // Has the style sheet's background and bottom border painted on this plain QWidget.
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 16, 10);
    barRow->setSpacing(12);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("previewBack"));
    back->setIcon(common::Icon("close", QColor(0x1E, 0x21, 0x36), 20, common::DisabledLook::Same));
    back->setIconSize(QSize(22, 22));
    back->setToolTip(tr("Close preview"));
    back->setCursor(Qt::PointingHandCursor);
    // reject() emits finished, the signal show() waits for, so this button ends that coroutine
    // just as Escape does.
    connect(back, &QToolButton::clicked, this, [this] { reject(); });
    barRow->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(m_book.title, bar);
    title->setObjectName(QStringLiteral("previewTitle"));
    auto *draftName = new QLabel(m_draft.name, bar);
    draftName->setObjectName(QStringLiteral("previewDraft"));
    titles->addWidget(title);
    titles->addWidget(draftName);
    barRow->addLayout(titles, 1);

    // Has no parent yet, like m_status and m_spinner; the layout and the stack take ownership
    // below. As the first page added it is the current one, so progress is visible from the start.
    auto *progress = new QWidget;
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->addStretch();
    progressColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_status->setObjectName(QStringLiteral("previewStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    progressColumn->addWidget(m_status);
    progressColumn->addStretch();
    m_pages->addWidget(progress);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_pages, 1);
    // Focus given to the dialog lands on the close button, so the keyboard can dismiss the
    // preview.
    setFocusProxy(back);
    // The dialog is a window of its own and does not follow the host by itself; the filter reports
    // the host's moves and resizes.
    if (m_host)
        m_host->installEventFilter(this);
}

QCoro::Task<> BookPreviewScreen::show(ProviderContainer &container, protocol::Book book, protocol::Draft draft, QWidget *parent)
{
    // Deleted by Qt on close because of WA_DeleteOnClose. build() is started but not awaited: it
    // runs to its first suspension, then continues alongside the wait for finished, so closing
    // does not wait for loading or layout.
    QPointer screen = new BookPreviewScreen(container, std::move(book), std::move(draft), parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->open();
    screen->build();
    co_await qCoro(screen.data(), &QDialog::finished);
}

// The label stays on the progress page after the preview replaces it, so following a success this
// still returns the "Laying out pages" text.
QString BookPreviewScreen::statusText() const
{
    return m_status->text();
}

// The manuscript PDF with the book's default theme and its enabled matter pages.
QCoro::Task<> BookPreviewScreen::build()
{
    QPointer self(this);
    m_status->setText(tr("Loading chapters") + QChar(0x2026));
    try {
        protocol::Client *client = m_container.read(clientProvider);
        // A copy in the coroutine frame, usable even after the dialog and its m_book are gone.
        const protocol::Book book = m_book;
        // Returning false tells readDraftText() to stop, so closing the dialog ends the loading
        // after the scene in flight. With three scenes the status runs from 0 / 3 to 3 / 3.
        const DraftTextStep step = [self](qsizetype loaded, qsizetype total) {
            if (!self)
                return false;
            self->m_status->setText(tr("Loading scene content (%1 / %2)").arg(loaded).arg(total) + QChar(0x2026));
            return true;
        };   // a named local: g++ 12 destroys a temporary that lives across co_await twice
        std::optional<DraftText> text = co_await readDraftText(*client, m_draft.id, step);
        if (!text || !self)
            co_return;
        std::vector<protocol::FrontMatterPage> pages = co_await client->frontMatter.getPagesForBook(book.id);
        if (!self)
            co_return;
        // Stable, so pages with equal sortOrder keep the order in which the client returned them.
        std::ranges::stable_sort(pages, {}, &protocol::FrontMatterPage::sortOrder);
        std::erase_if(pages, [](const protocol::FrontMatterPage &page) { return !page.isEnabled; });
        m_status->setText(tr("Laying out pages") + QChar(0x2026));
        const std::vector<protocol::BookFormat> formats = m_container.read(bookFormatsProvider);
        const exporter::FormatSpec theme = exporter::resolveThemeSpec(exporter::defaultThemeKey(book, formats), formats);
        // Stays empty when there is no author profile; the layout then gets no name.
        std::optional<QString> author;
        if (const std::optional<protocol::AuthorProfile> &profile = appContext(m_container).authorProfile)
            author = profile->penName;
        std::vector<protocol::BookPart> parts;
        if (m_draft.parts)
            parts.assign(m_draft.parts->begin(), m_draft.parts->end());
        // Declared before the generator, so this shared_ptr keeps the loader alive until the
        // generator has been destroyed.
        const std::shared_ptr<PdfFonts> fonts = m_container.read(pdfFontsProvider);
        exporter::PdfGenerator generator(*fonts->loader, fonts->cache);
        // Each argument is a local or a constant, none a member, so the dialog may be deleted
        // while the layout runs; the result is then dropped by the check below.
        const exporter::ProsePdfResult result = co_await generator.generateResult(author, book, text->chapters, theme, pages, false, parts,
                                                                                 std::nullopt, text->sceneContents);
        if (!self)
            co_return;
        // Set only once the bytes exist, which lets preview() double as a success test. The stack
        // takes ownership.
        m_preview = new ProsePdfPreview(result.bytes);
        m_pages->addWidget(m_preview);
        m_pages->setCurrentWidget(m_preview);
        m_spinner->hide();
    } catch (...) {
        // Nobody awaits this task, so errors from loading and layout end here: shown in the status
        // line while the dialog lives, dropped once it is gone.
        if (self) {
            m_spinner->hide();
            m_status->setText(tr("The preview could not be made: ") + protocol::noticeText(std::current_exception()));
        }
    }
}

// Host changes are ignored while the dialog is hidden, so its geometry is brought up to date on
// each show.
void BookPreviewScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cover();
}

bool BookPreviewScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        cover();
    // The host's event is only observed; the base class result is passed on so the host still
    // handles it.
    return QDialog::eventFilter(watched, event);
}

// mapToGlobal is needed because a top-level window is placed in screen coordinates. A host whose
// client area starts at (100, 80) and measures 1200 x 800 gives that same rectangle. Without a
// host the geometry is left alone.
void BookPreviewScreen::cover()
{
    if (m_host)
        setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
}

} // namespace brevadine::app
