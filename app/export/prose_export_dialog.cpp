// app/export/prose_export_dialog.cpp
#include "app/export/prose_export_dialog.h"

#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_fields.h"
#include "app/events/app_event.h"
#include "app/export/draft_text.h"
#include "app/export/export_file_names.h"
#include "app/export/export_rows.h"
#include "app/export/export_services.h"
#include "app/export/image_download.h"
#include "app/local/atomic_file.h"
#include "app/screens/startup_screens.h"
#include "app/state/app_context.h"
#include "app/state/book_formats.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace brevadine::app {
namespace {

// Carries a prose export from the choice of book, draft, target and theme to a saved file.
// Choosing a book starts selectBook(), which loads its front matter and picks a draft; the show
// methods then rebuild their lists from the members. exportDraft() gathers everything into one
// DraftMaterial and hands it to produce(), while saveOutput() and finishSaved() deal with the file
// and the closing. Members can change or the dialog can close at any await, so the coroutines
// check that the dialog is still shown, and selectBook() also that its book is still the chosen
// one.
struct TargetRow
{
    PublishingTarget target;
    const char *label;
    double lineHeight;
};
// Both lookups below use the enum's numeric value as the index, so each row must stand at the
// position of its own target. A new target needs a row here at the same place.
constexpr std::array kTargets{TargetRow{PublishingTarget::submission, "Submission", 2.0},
                              TargetRow{PublishingTarget::print, "Print", 1.25},
                              TargetRow{PublishingTarget::selfPublishing, "Self-Publishing", 1.15}};

QString ellipsis(const QString &text)
{
    return text + QChar(0x2026);
}

} // namespace

// Gives the label untranslated; the drop-down passes the same words through tr(). at() throws for
// a value that has no row.
QString publishingTargetLabel(PublishingTarget target)
{
    return QString::fromLatin1(kTargets.at(static_cast<size_t>(target)).label);
}

// Looked up like the label: the row at index 1, for instance, gives 1.25.
double publishingTargetLineHeight(PublishingTarget target)
{
    return kTargets.at(static_cast<size_t>(target)).lineHeight;
}

// Makes the shared fields and buttons but no page yet. buildForm() has to follow before an export:
// it creates m_form and m_progress, which setExporting() shows and hides.
ProseExportDialog::ProseExportDialog(ProviderContainer &container, const QString &title, QWidget *parent)
    : BrevadineDialog(container, title, 520, parent),
      m_bookBox(new ExportDropdown(tr("Book"))), m_draftBox(new ExportDropdown(tr("Draft"))),
      m_targetBox(new ExportDropdown(tr("Publishing Target"))), m_themeBox(new ExportDropdown(tr("Formatting Theme"))),
      m_matterSection(new QWidget), m_matterRows(new QVBoxLayout), m_status(new QLabel), m_failure(new QLabel),
      m_spinner(new ProgressRing(32, 3, theme().primary))
{
    m_bookBox->box()->setObjectName(QStringLiteral("bookField"));
    m_draftBox->box()->setObjectName(QStringLiteral("draftField"));
    m_targetBox->box()->setObjectName(QStringLiteral("targetField"));
    m_themeBox->box()->setObjectName(QStringLiteral("themeField"));
    m_status->setObjectName(QStringLiteral("exportStatus"));
    m_failure->setObjectName(QStringLiteral("exportFailure"));
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_failure->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(theme().error.name()));
    m_failure->hide();
    setClosesOnOutsideClick(false);   // a stray click must not throw away the settings or a running export

    QStringList targets;
    for (const TargetRow &row : kTargets)
        targets << tr(row.label);
    m_targetBox->setItems(targets, 0, tr("Select publishing target"));
    m_targetBox->setChange([this](int index) {
        // A combo box reports -1 when nothing is selected; that leaves the target as it was.
        if (index < 0 || index >= int(kTargets.size()))
            return;
        m_target = kTargets.at(size_t(index)).target;
        publishingTargetChanged();
    });
    // No handler yet: showDrafts() sets one once there is a book.
    m_draftBox->setChange({});

    m_cancel = addAction(tr("Cancel"), false);
    m_primary = addAction(QString(), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // The task is dropped here: exportDraft() runs on by itself and catches what is thrown.
    connect(m_primary, &QPushButton::clicked, this, [this] { exportDraft(); });
}

// Puts the extra fields between the publishing target and the theme, and belowMatter, if given, at
// the very end. To be called once: it gives m_matterSection its layout and starts the
// subscriptions.
void ProseExportDialog::buildForm(const QList<QWidget *> &fields, QWidget *belowMatter)
{
    auto *matterColumn = new QVBoxLayout(m_matterSection);
    matterColumn->setContentsMargins(0, 0, 0, 0);
    matterColumn->setSpacing(8);
    matterColumn->addWidget(new ExportSectionDivider(tr("FRONT MATTER")));
    m_matterRows->setSpacing(2);
    matterColumn->addLayout(m_matterRows);
    m_belowMatter = belowMatter;

    QList<QWidget *> all{m_bookBox, m_draftBox, m_targetBox};
    all << fields << m_themeBox << m_matterSection;
    if (belowMatter)
        all << belowMatter;
    m_form = dialogForm({}, all, true);

    m_progress = new QWidget;
    auto *progressColumn = new QVBoxLayout(m_progress);
    progressColumn->setContentsMargins(0, 40, 0, 40);
    progressColumn->setSpacing(16);
    progressColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    progressColumn->addWidget(m_status);

    auto *pages = new QWidget;
    auto *pageColumn = new QVBoxLayout(pages);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(m_failure);
    pageColumn->addWidget(m_form);
    pageColumn->addWidget(m_progress);
    m_progress->hide();
    setContent(pages);
    setFirstFocus(m_bookBox->box());

    // The book list follows the project while the dialog is open; the themes follow the saved formats.
    m_formats = container().listen(
        bookFormatsProvider, [this](const std::vector<protocol::BookFormat> *, const std::vector<protocol::BookFormat> &) { showThemes(); },
        false);
    showThemes();
    m_tree = container().listen(
        initialLoadProvider,
        [this](const AsyncValue<std::optional<protocol::Project>> *, const AsyncValue<std::optional<protocol::Project>> &tree) {
            // A tree still loading, one that failed and one without a project are all passed on as
            // no project.
            showBooks(tree.valueOrNull() ? *tree.valueOrNull() : std::nullopt);
        },
        true);
    // Without books showBooks() returns before any book is selected, so these calls are what sets
    // the empty lists and the disabled export button.
    showDrafts();
    showMatterPages();
    refreshActions();
}

void ProseExportDialog::setPrimaryLabel(const QString &label)
{
    m_primary->setText(label);
}

QString ProseExportDialog::statusText() const
{
    return m_status->text();
}

// Rebuilds the book list on each change of the project. m_books and the titles are filled in the
// same order, because the handler uses the list's index to find the book.
void ProseExportDialog::showBooks(const std::optional<protocol::Project> &project)
{
    m_books.clear();
    if (project && project->books)
        m_books.assign(project->books->begin(), project->books->end());
    QStringList titles;
    int selected = -1;
    for (const protocol::Book &book : m_books) {
        // Matched by id, since the project brings new records each time. If the second of three
        // books is the chosen one, selected becomes 1; if it is gone, it stays -1.
        if (m_book && book.id == m_book->id)
            selected = int(titles.size());
        titles << book.title;
    }
    m_bookBox->setItems(titles, selected, m_books.empty() ? tr("No books in this project") : tr("Select a book"));
    if (m_books.empty()) {
        // The old handler is removed, so nothing is selected from a list without books.
        m_bookBox->setChange({});
        return;
    }
    m_bookBox->setChange([this](int index) {
        if (index >= 0 && index < int(m_books.size()))
            selectBook(m_books.at(size_t(index)));
    });
    // Only the first list with books opens one by itself. Later changes of the project leave the
    // choice alone.
    if (!m_openedFirstBook && !m_book) {
        m_openedFirstBook = true;
        selectBook(m_books.front());
    }
}

// Lists the drafts of the chosen book, or asks for a book first. It only shows m_draft and never
// sets it itself; the handler does when the author picks.
void ProseExportDialog::showDrafts()
{
    QStringList names;
    int selected = -1;
    const std::vector<protocol::Draft> drafts =
        m_book && m_book->drafts ? std::vector<protocol::Draft>(m_book->drafts->begin(), m_book->drafts->end()) : std::vector<protocol::Draft>{};
    for (const protocol::Draft &draft : drafts) {
        if (m_draft && draft.id == m_draft->id)
            selected = int(names.size());
        names << (draft.isActive ? draft.name + tr(" (Active)") : draft.name);
    }
    m_draftBox->setItems(names, selected, m_book ? tr("Select a draft") : tr("Select a book first"));
    if (!m_book) {
        m_draftBox->setChange({});
        return;
    }
    // The handler keeps its own copy of the drafts, so an index always refers to the list it was
    // shown with, even if m_book changes later.
    m_draftBox->setChange([this, drafts](int index) {
        if (index < 0 || index >= int(drafts.size()))
            return;
        m_draft = drafts.at(size_t(index));
        refreshActions();
    });
}

// Rebuilds the choices whenever the saved formats or the book change. m_themeKey is written only
// by the handler here and by selectBook().
void ProseExportDialog::showThemes()
{
    const std::vector<protocol::BookFormat> formats = container().read(bookFormatsProvider);
    m_themes = exporter::themeChoices(formats);
    QStringList labels;
    int selected = -1;
    for (const exporter::ThemeChoice &choice : m_themes) {
        if (choice.key == m_themeKey)
            selected = int(labels.size());
        labels << (choice.isSaved ? choice.label + tr(" (saved)") : choice.label);
    }
    // A key no longer among the choices shows the first one and stays the key the export uses.
    m_themeBox->setItems(labels, selected < 0 && !labels.isEmpty() ? 0 : selected, tr("Select a formatting theme"));
    m_themeBox->setChange([this](int index) {
        if (index >= 0 && index < int(m_themes.size()))
            m_themeKey = m_themes.at(size_t(index)).key;
    });
}

// Clears the rows and shows one of four states: nothing without a book, a ring while loading, a
// line of text when there are no pages, or one row per page.
void ProseExportDialog::showMatterPages()
{
    // takeAt() hands the item over without freeing it or its widget, so both are deleted here.
    while (QLayoutItem *item = m_matterRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_matterSection->setVisible(bool(m_book));
    if (m_belowMatter)
        m_belowMatter->setVisible(bool(m_book));
    if (!m_book)
        return;
    // Tested before the empty list: m_pages is also empty during loading and would otherwise read
    // as a book without front matter.
    if (m_loadingMatter) {
        m_matterRows->addWidget(new ProgressRing(20, 2, theme().primary), 0, Qt::AlignLeft);
        return;
    }
    if (m_pages.empty()) {
        auto *none = new QLabel(tr("No front matter pages configured for this book."));
        none->setObjectName(QStringLiteral("noMatterPages"));
        none->setStyleSheet(QStringLiteral("font-size: 13px;"));
        m_matterRows->addWidget(none);
        return;
    }
    for (const protocol::FrontMatterPage &page : m_pages) {
        const QString id = page.id.toString();
        // The row keeps the page's id rather than the page, so its callback does not depend on
        // m_pages staying the same. gather() later takes the pages whose ids are in m_included.
        m_matterRows->addWidget(new FrontMatterRow(page, m_included.contains(id), [this, id](bool included) {
            if (included)
                m_included.insert(id);
            else
                m_included.erase(id);
        }));
    }
}

// Works in two stages: it clears what belonged to the previous book and shows that at once, then
// loads the pages and fills the form. The book is taken by value, because m_books can be rebuilt
// while the coroutine waits.
QCoro::Task<> ProseExportDialog::selectBook(protocol::Book book)
{
    QPointer self(this);
    // Marks this choice as the latest. If book A got 1 and book B then got 2, A's late reply finds
    // 1 against 2 and is dropped.
    const quint64 selection = ++m_selection;
    const std::vector<protocol::BookFormat> formats = container().read(bookFormatsProvider);
    m_book = book;
    // Without a draft refreshActions() keeps the export button disabled, so the previous book's
    // draft cannot be exported under this one.
    m_draft.reset();
    const auto shown = std::ranges::find(m_books, book.id, &protocol::Book::id);
    // A book no longer in the list gives -1, which shows no selection.
    m_bookBox->box()->setCurrentIndex(shown == m_books.end() ? -1 : int(shown - m_books.begin()));
    m_themeKey = exporter::defaultThemeKey(book, formats);
    m_pages.clear();
    m_included.clear();
    // Set before showMatterPages() below, which reads it to show the ring.
    m_loadingMatter = true;
    showThemes();
    showDrafts();
    showMatterPages();
    refreshActions();

    std::optional<protocol::Draft> draft;
    if (book.drafts && !book.drafts->empty()) {
        const auto active = std::ranges::find_if(*book.drafts, [](const protocol::Draft &each) { return each.isActive; });
        // The active draft comes first, then the first in the list; a book without drafts leaves
        // this empty.
        draft = active != book.drafts->end() ? *active : book.drafts->front();
    }
    try {
        protocol::Client *client = container().read(clientProvider);
        std::vector<protocol::FrontMatterPage> pages = co_await client->frontMatter.getPagesForBook(book.id);
        // The order matters: isShown() may be called only if the dialog still exists, and || stops
        // at the first true test.
        if (!self || !isShown() || selection != m_selection)
            co_return;   // closed, or another book was chosen meanwhile
        // Stable, so pages with equal numbers keep the order they came in: with orders 2, 1, 1 the
        // two 1s move ahead without changing places.
        std::ranges::stable_sort(pages, {}, &protocol::FrontMatterPage::sortOrder);
        m_draft = draft;
        m_pages = std::move(pages);
        for (const protocol::FrontMatterPage &page : m_pages)
            if (page.isEnabled)
                m_included.insert(page.id.toString());
    } catch (...) {
        // The same test as after a successful load: a late failure for an earlier book must not
        // end the ring of the one now loading.
        if (!self || !isShown() || selection != m_selection)
            co_return;
    }
    m_loadingMatter = false;
    showDrafts();
    showMatterPages();
    refreshActions();
}

// Reads the book, the draft and m_exporting, so it has to be called after any of them changes.
void ProseExportDialog::refreshActions()
{
    m_primary->setEnabled(m_book && m_draft && !m_exporting);
}

// isHidden() is true only for a label that was itself hidden, not for one whose window is off the
// screen. The text stays in the label after hide(), hence the test.
QString ProseExportDialog::failureText() const
{
    return m_failure->isHidden() ? QString() : m_failure->text();
}

void ProseExportDialog::setStatus(const QString &text)
{
    m_status->setText(text);
}

void ProseExportDialog::setExporting(bool exporting)
{
    // Set first, because refreshActions() below reads it; refit() comes last, when all the
    // visibility is settled.
    m_exporting = exporting;
    setBusy(exporting);
    // A hidden page takes no height, where a stack would keep the taller form's behind the progress.
    m_form->setVisible(!exporting);
    m_progress->setVisible(exporting);
    if (!exporting)
        m_status->setText(ellipsis(tr("Exporting")));   // what the view says before a step names itself
    m_cancel->setVisible(!exporting);
    m_primary->setVisible(!exporting);
    refreshActions();
    refit();
}

// Brings the cancel button back during a step that may be broken off. setExporting(true) hides it,
// so this has to come after that; outside an export the button is shown whatever is passed.
void ProseExportDialog::setCancellable(bool cancellable)
{
    m_cancel->setVisible(cancellable || !m_exporting);
}

void ProseExportDialog::backToSettings()
{
    setExporting(false);
}

// The frame around every export: gather() collects, produce() makes the output, and whatever
// either throws is shown above the settings.
QCoro::Task<> ProseExportDialog::exportDraft()
{
    if (!m_book || !m_draft || m_exporting)
        co_return;
    QPointer self(this);
    // The message of an earlier attempt goes before the new one starts.
    m_failure->hide();
    setExporting(true);
    try {
        std::optional<DraftMaterial> material = co_await gather();
        if (!material)
            co_return;   // the dialog closed
        co_await produce(std::move(*material));
    } catch (...) {
        if (self && self->isShown()) {
            m_failure->setText(tr("Export failed: ") + protocol::noticeText(std::current_exception()));
            m_failure->show();
            setExporting(false);   // refits the card to the failure and the settings
        }
        co_return;
    }
    // Reached when produce() returns without throwing. If the dialog is still shown, for instance
    // because no file was chosen, the author gets the settings back.
    if (self && self->isShown())
        setExporting(false);
}

// Needs m_book and m_draft to be set, which exportDraft() has checked. An empty result means only
// that the dialog was closed; failures are thrown.
QCoro::Task<std::optional<DraftMaterial>> ProseExportDialog::gather()
{
    QPointer self(this);
    DraftMaterial material;
    // Copied before the first await, so the book and draft exported are those chosen when the
    // export began.
    material.book = *m_book;
    material.draft = *m_draft;
    protocol::Client *client = container().read(clientProvider);
    setStatus(ellipsis(tr("Loading chapters")));
    // A named local: g++ 12 destroys a temporary that lives across co_await twice.
    const DraftTextStep step = [self, this](qsizetype loaded, qsizetype total) {
        if (!self || !isShown())
            return false;   // closed: nothing more is read
        setStatus(ellipsis(tr("Loading scene content (%1 / %2)").arg(loaded).arg(total)));
        return true;
    };
    std::optional<DraftText> text = co_await readDraftText(*client, material.draft.id, step);
    if (!text || !self || !isShown())
        co_return std::nullopt;
    material.chapters = std::move(text->chapters);
    material.sceneContents = std::move(text->sceneContents);

    // Walks m_pages rather than the set of ids, so the chosen pages keep their sorted order.
    for (const protocol::FrontMatterPage &page : m_pages)
        if (m_included.contains(page.id.toString()))
            material.matterPages.push_back(page);
    const std::vector<protocol::BookFormat> formats = container().read(bookFormatsProvider);
    // Resolved from m_themeKey, not from the drop-down, which may be showing the first choice for
    // a key that is no longer listed.
    material.theme = adjustTheme(exporter::resolveThemeSpec(m_themeKey, formats));
    // Only a custom scene break needs a picture. When no address comes out of its path, the
    // ornament is left unset and the export goes on.
    if (material.theme.sceneBreakStyle == exporter::SceneBreakStyle::custom) {
        if (const std::optional<QString> url =
                coverImageUrl(material.theme.sceneBreakCustomImagePath, container().read(coverImageSourcesProvider))) {
            const ImageDownloadLimits limits = container().read(imageDownloadLimitsProvider);
            material.ornament = co_await downloadImageQuietly(*url, limits);
            // The download was another wait, so the dialog is checked again before its members are
            // read below.
            if (!self || !isShown())
                co_return std::nullopt;
        }
    }
    // Without an author profile the name keeps its default.
    if (const std::optional<protocol::AuthorProfile> &profile = appContext(container()).authorProfile)
        material.authorName = profile->penName;
    if (material.draft.parts)
        material.parts.assign(material.draft.parts->begin(), material.draft.parts->end());
    material.stem = safeTitle(material.book.title);
    co_return material;
}

// True only once the file has been written; false when the author cancels or the dialog closes.
// The arguments are taken by value, so the bytes stay alive while the question is open.
QCoro::Task<bool> ProseExportDialog::saveOutput(QByteArray bytes, QString extension, QString fileName)
{
    QPointer self(this);
    const SaveFileAsker ask = container().read(saveFileAskerProvider);
    // The extension serves twice: "pdf" gives the title "Save PDF" and is passed on unchanged as
    // the file type.
    SaveFileQuestion question{tr("Save ") + extension.toUpper(), fileName, extension};
    const std::optional<QString> path = co_await ask(this, std::move(question));
    if (!self || !isShown() || !path)
        co_return false;   // cancelled, or the dialog closed while the author chose
    writeFileAtomically(*path, bytes);
    co_return true;
}

// Meant for after saveOutput() has answered true. Closing comes last, since the event and the
// notice are still sent from the open dialog.
void ProseExportDialog::finishSaved(std::shared_ptr<const AppEvent> event, const QString &fileName)
{
    AppEvent::fire(container(), std::move(event));
    showNotice(tr("Exported \"%1\" successfully.").arg(fileName));
    closeWith(true);
}

} // namespace brevadine::app
