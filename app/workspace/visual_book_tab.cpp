// app/workspace/visual_book_tab.cpp
#include "app/workspace/visual_book_tab.h"

#include "app/components/snack_bar.h"
#include "app/cover_composer/visual_book_print_cover.h"
#include "app/dialogs/story_assist_dialog.h"
#include "app/dialogs/story_assist_source_dialog.h"
#include "app/state/visual_books.h"
#include "app/story_assist/story_assist_accept.h"
#include "app/story_assist/story_assist_provider.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

using protocol::RecordList;
using protocol::Uuid;

// Presents one comic or picture book as a tab with its title, spread count and buttons for story
// assist and the print cover. Listeners on the document and spreads providers feed present(),
// which sets the texts and decides which buttons are enabled. The two run methods are coroutines
// started by clicks; m_running and m_coverRunning stop a second start and keep a refresh in the
// meantime from enabling the buttons again. As the tab may be destroyed while they wait, they
// check a QPointer to it before touching it again.
constexpr double kDefaultSafeMarginPt = 36;

// Works for both document types, as they share these field names. A stored margin of 18 is kept,
// while 0 or a negative one becomes 36.
template<typename Document>
PageSizeMetrics pageSizeOf(const Document &document)
{
    return PageSizeMetrics{document.trimWidthPt, document.trimHeightPt, document.safeMarginPt > 0 ? document.safeMarginPt : kDefaultSafeMarginPt};
}

// The accepted pages after the latest stored spreads, past the largest sort order so that they
// come last also when deletes left gaps. Read right before the save, so that what another
// device saved meanwhile is kept; a save refused as changed elsewhere leaves the review open.
template<typename Actions, typename Convert>
QCoro::Task<> appendAccepted(ProviderContainer &container, Uuid documentId, QList<ProposalPage> pages, Convert convert)
{
    // The conversion below works on the document fetched here, not on the one the review started
    // from, so a page setup changed meanwhile is what it sees.
    auto latest = co_await Actions::fetchLatest(container, documentId);
    auto added = convert(latest.document, pages);
    // The new spreads keep their order among themselves and are only shifted: with 7 as the next
    // free order, spreads numbered 0 and 1 become 7 and 8.
    const qint64 after = nextSpreadSortOrder(latest.spreads);
    auto spreads = latest.spreads;
    for (auto &spread : added) {
        spread.sortOrder += after;
        spreads.push_back(std::move(spread));
    }
    co_await Actions::saveLayout(container, latest.document, std::move(spreads));
}

// Zero takes the plural form, \"0 spreads\".
QString spreadCount(qsizetype n) { return n == 1 ? QObject::tr("1 spread") : QObject::tr("%1 spreads").arg(n); }

} // namespace

// The kind and the id are fixed here for the tab's life. The buttons start disabled, and present()
// enables them once a document has arrived.
VisualBookTab::VisualBookTab(ProviderContainer &container, bool isComic, Uuid documentId, QWidget *parent)
    : QWidget(parent), m_container(container), m_comic(isComic), m_documentId(documentId), m_title(new QLabel(this)),
      m_spreads(new QLabel(this)), m_storyAssist(new QPushButton(tr("Story assist…"), this)),
      m_designCover(new QPushButton(tr("Design print cover"), this)), m_previewCover(new QPushButton(tr("Preview print cover"), this))
{
    // The name must be set before the style sheet below, whose selector is built from it.
    setObjectName(isComic ? QStringLiteral("comicBookTab") : QStringLiteral("pictureBookTab"));
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(container.read(accentColorProvider), container.read(brevadineColorsProvider));
    // A plain QWidget subclass paints a style sheet background only with this attribute. Selecting
    // by object name keeps the background from applying to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#%1 { background: #F7F7FC; }").arg(objectName()));
    m_title->setObjectName(QStringLiteral("visualBookTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700; color: %1;").arg(theme.onBackground.name()));
    m_spreads->setObjectName(QStringLiteral("visualBookSpreads"));
    m_spreads->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(theme.fieldLabel.name()));
    m_storyAssist->setObjectName(QStringLiteral("storyAssistButton"));
    m_storyAssist->setIcon(common::Icon("auto_awesome", theme.onPrimary, 18));
    m_storyAssist->setCursor(Qt::PointingHandCursor);
    m_storyAssist->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 10px 18px; "
                                                "font-size: 14px; font-weight: 600; } QPushButton:focus { border: 2px solid %3; }"
                                                "QPushButton:disabled { background: %4; }")
                                     .arg(theme.primary.name(), theme.onPrimary.name(), theme.fieldFocusedBorder.name(), theme.fieldBorder.name()));
    m_storyAssist->setEnabled(false);   // until the book is read
    // The returned task is dropped, but a QCoro coroutine runs on without it. Nobody awaits it, so
    // it has to report its failures itself.
    connect(m_storyAssist, &QPushButton::clicked, this, [this] { runStoryAssist(); });

    const QString secondary = QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; border-radius: 8px; "
                                             "padding: 9px 16px; font-size: 14px; font-weight: 600; } QPushButton:focus { border-width: 2px; }"
                                             "QPushButton:disabled { color: rgba(30, 33, 54, 0.35); border-color: rgba(30, 33, 54, 0.18); }")
                                  .arg(theme.primary.name());
    m_designCover->setObjectName(QStringLiteral("designPrintCover"));
    m_designCover->setIcon(common::Icon("brush", theme.primary, 18));
    m_previewCover->setObjectName(QStringLiteral("previewPrintCover"));
    m_previewCover->setIcon(common::Icon("preview", theme.primary, 18));
    for (QPushButton *button : {m_designCover, m_previewCover}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(secondary);
        button->setEnabled(false);   // until the book is read
    }
    connect(m_designCover, &QPushButton::clicked, this, [this] { runPrintCover(true); });
    connect(m_previewCover, &QPushButton::clicked, this, [this] { runPrintCover(false); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(8);
    column->addWidget(m_title);
    column->addWidget(m_spreads);
    column->addSpacing(12);
    column->addWidget(m_storyAssist, 0, Qt::AlignLeft);
    auto *covers = new QHBoxLayout;
    covers->setSpacing(12);
    covers->addWidget(m_designCover);
    covers->addWidget(m_previewCover);
    covers->addStretch(1);
    column->addSpacing(4);
    column->addLayout(covers);
    column->addStretch(1);

    const OptionalId key(documentId);
    if (isComic) {
        // Both listeners share this function, which ignores what changed and reads both providers
        // again, so present() gets the current document and spreads together whichever of them
        // arrived first.
        const auto refresh = [this, key] {
            const auto document = m_container.read(comicBookDocumentProvider(key));
            const auto spreads = m_container.read(comicBookSpreadsProvider(key));
            present(document.valueOrNull(), spreads.valueOrNull(), document.hasError());
        };
        m_documentWatch = m_container.listen(comicBookDocumentProvider(key), [refresh](const auto *, const auto &) { refresh(); }, true);
        m_spreadsWatch = m_container.listen(comicBookSpreadsProvider(key), [refresh](const auto *, const auto &) { refresh(); }, true);
    } else {
        const auto refresh = [this, key] {
            const auto document = m_container.read(pictureBookDocumentProvider(key));
            const auto spreads = m_container.read(pictureBookSpreadsProvider(key));
            present(document.valueOrNull(), spreads.valueOrNull(), document.hasError());
        };
        m_documentWatch = m_container.listen(pictureBookDocumentProvider(key), [refresh](const auto *, const auto &) { refresh(); }, true);
        m_spreadsWatch = m_container.listen(pictureBookSpreadsProvider(key), [refresh](const auto *, const auto &) { refresh(); }, true);
    }
}

// A null document pointer means there is no value, because it is still loading or failed; a
// pointer to an empty value means the read succeeded and found no book. A null spreads pointer
// leaves the count blank. The failed flag counts only without a document, so a value that is still
// held is shown despite an error.
template<typename Document, typename Spreads>
void VisualBookTab::present(const Document *document, const Spreads *spreads, bool failed)
{
    if (document && !*document) {
        m_title->setText(m_comic ? tr("Comic book not found") : tr("Picture book not found"));
        m_spreads->clear();
        m_storyAssist->setEnabled(false);
        m_designCover->setEnabled(false);
        m_previewCover->setEnabled(false);
        return;
    }
    // While the first read is under way the title stays empty; the message appears only if the
    // read failed.
    if (!document) {
        m_title->setText(failed ? tr("This book could not be read.") : QString());
        m_storyAssist->setEnabled(false);
        m_designCover->setEnabled(false);
        m_previewCover->setEnabled(false);
        return;
    }
    m_title->setText((*document)->title);
    m_spreads->setText(spreads ? spreadCount(qsizetype(spreads->size())) : QString());
    // A refresh can arrive in the middle of a run, so the flag decides here, or the button would
    // come back to life too early.
    m_storyAssist->setEnabled(!m_running);
    const std::optional<QString> &cover = (*document)->printCoverJson;
    m_designCover->setEnabled(!m_coverRunning);
    // A preview needs a stored design: a missing, empty or whitespace-only value leaves the button
    // disabled, while designing stays possible.
    m_previewCover->setEnabled(!m_coverRunning && cover && !cover->trimmed().isEmpty());
}

// Runs the design or the preview step for this book, one at a time for both buttons. Failures end
// up in a snack bar. The buttons are not enabled again here: invalidating the document leads back
// to present(), which judges them by the document.
QCoro::Task<> VisualBookTab::runPrintCover(bool design)
{
    if (m_coverRunning)
        co_return;
    QPointer self(this);
    ProviderContainer &container = m_container;
    const VisualBookKind kind = m_comic ? VisualBookKind::comic : VisualBookKind::picture;
    // Set before the first wait, so that a second click or a refresh during the step already finds
    // it.
    m_coverRunning = true;
    m_designCover->setEnabled(false);
    m_previewCover->setEnabled(false);
    try {
        QCoro::Task<> step = design ? designVisualBookPrintCover(container, this, kind, m_documentId)
                                    : previewVisualBookPrintCover(container, this, kind, m_documentId);
        co_await std::move(step);
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        // The step may have failed after the tab was closed; then there is nothing to show the
        // message over.
        if (self)
            SnackBar::show(this, tr("Print cover: ") + failure);
    }
    if (!self)
        co_return;
    // This must come before the invalidation, since present() reads the flag and would otherwise
    // leave both buttons disabled.
    m_coverRunning = false;
    // The saved design reaches the document's state: what the buttons offer follows it.
    const OptionalId key(m_documentId);
    if (m_comic)
        m_container.invalidate(comicBookDocumentProvider(key));
    else
        m_container.invalidate(pictureBookDocumentProvider(key));
}

// Leads from the stored book through the script dialog and the generated proposal to the review,
// where accepted pages are saved by the accept handler. Each wait is followed by a check that the
// tab still exists. The paths that go on with a living tab clear m_running and enable the button
// again, whether the run was completed, abandoned or failed.
QCoro::Task<> VisualBookTab::runStoryAssist()
{
    if (m_running)
        co_return;
    QPointer self(this);
    // These copies let the steps after a wait, and the handlers given to the review, work without
    // reaching through the tab.
    ProviderContainer &container = m_container;
    const Uuid documentId = m_documentId;
    const bool comic = m_comic;
    m_running = true;
    m_storyAssist->setEnabled(false);
    try {
        // The book as stored now: its trim box, margin and reading direction shape the layout.
        QString title;
        PageSizeMetrics pageSize;
        // Only comics store a reading direction; picture books keep this value.
        QString direction = QStringLiteral("leftToRight");
        if (comic) {
            const ComicBookLayout latest = co_await ComicBookActions::fetchLatest(container, documentId);
            title = latest.document.title;
            pageSize = pageSizeOf(latest.document);
            direction = latest.document.readingDirection;
        } else {
            const PictureBookLayout latest = co_await PictureBookActions::fetchLatest(container, documentId);
            title = latest.document.title;
            pageSize = pageSizeOf(latest.document);
        }
        if (!self)
            co_return;
        QCoro::Task<std::optional<QString>> asked = showStoryAssistSourceDialog(container, this, comic);
        const std::optional<QString> text = co_await std::move(asked);
        if (!self)
            co_return;
        // A cancelled dialog and a blank script both end the run quietly. This return skips the
        // reset at the end of the function, so the flag and the button are restored here.
        if (!text || text->trimmed().isEmpty()) {
            m_running = false;
            m_storyAssist->setEnabled(true);
            co_return;
        }
        StoryAssistProvider &assist = storyAssistProvider.notifier(container);
        QCoro::Task<LayoutProposal> generating = assist.generate(comic ? QStringLiteral("comic") : QStringLiteral("picture-book"), pageSize, *text,
                                                                 title, direction);
        const LayoutProposal proposal = co_await std::move(generating);
        if (!self)
            co_return;
        // Taken as a copy, so a later change of the provider's state does not alter what this run
        // hands to the review.
        const StorySourceModel source = *assist.state().source;
        // The handler is no coroutine itself: it passes its values on to appendAccepted(), which
        // keeps its own copies. The task therefore does not depend on the handler's captures once
        // it has been returned. The kind of book picks both the actions and the matching
        // conversion.
        StoryAssistAcceptHandler accept = [&container, documentId, comic](QList<ProposalPage> pages) -> QCoro::Task<> {
            if (comic)
                return appendAccepted<ComicBookActions>(container, documentId, std::move(pages), &StoryAssistAccept::comicSpreads);
            return appendAccepted<PictureBookActions>(container, documentId, std::move(pages), &StoryAssistAccept::pictureBookSpreads);
        };
        // The notifier is looked up on each call, so the callback holds no reference to the one
        // used above.
        StoryAssistRerunCallback rerun = [&container](QString edited) { return storyAssistProvider.notifier(container).rerun(std::move(edited)); };
        QCoro::Task<AcceptedPages> reviewing = showStoryAssistDialog(container, this, accept, rerun, proposal, source);
        const AcceptedPages accepted = co_await std::move(reviewing);
        if (!self)
            co_return;
        // An empty result shows no message; otherwise the number of accepted pages is reported,
        // such as \"1 page added.\" or \"3 pages added.\"
        if (accepted)
            SnackBar::show(this, accepted->size() == 1 ? tr("1 page added.") : tr("%1 pages added.").arg(accepted->size()));
    } catch (...) {
        // Errors from reading, generating and the dialogs all arrive here, and the text is built
        // before the check because it does not need the tab.
        const QString failure = protocol::noticeText(std::current_exception());
        if (self)
            SnackBar::show(this, tr("Story assist could not lay out the script: ") + failure);
    }
    if (!self)
        co_return;
    // Reached after a finished review as well as after a failure, so the user can start again in
    // both cases.
    m_running = false;
    m_storyAssist->setEnabled(true);
}

} // namespace brevadine::app
