// app/dialogs/edit_book_dialog.cpp
#include "app/dialogs/edit_book_dialog.h"

#include "app/components/view_helpers.h"
#include "app/dialogs/book_format_dialog.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/cover_upload_box.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/file_dialog_awaiter.h"
#include "app/dialogs/new_book_dialog.h"
#include "app/prose_covers/prose_cover_workflow.h"
#include "app/state/action_support.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Book;

namespace {

// Lets the author edit a book's details, covers, status and theme, or delete the book. The
// constructor copies the record into the fields and leaves m_book as the baseline; edited() lays
// the field values and cover paths over a copy of it, and save() merges that with the server's
// current record before writing. Saving and deleting go through perform(), while cover picking,
// the designer and the theme dialog run as coroutines of their own. Since the dialog can go away
// while one of these is suspended, they hold a QPointer to it and test that before touching
// members again. setBusy() locks the inputs, and the handlers that start work return at once while
// isBusy() holds.
QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// An absent number gives an empty field, while a stored zero shows as "0", so the two stay
// distinct on screen.
QString numberText(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

// Two fields sharing a row, each half the width.
QWidget *pair(QWidget *left, QWidget *right)
{
    // The row starts without a parent. Adding the fields to its layout makes them its children, so
    // whoever takes the row takes them too.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return row;
}

// The constructor binds the folder argument, which leaves a picker that needs just the parent
// widget. The result is empty when the author cancels. Taking the folder by value gives the
// coroutine its own share of it.
QCoro::Task<std::optional<PickedFile>> pickImageFile(std::shared_ptr<FileDialogFolder> folder, QWidget *parent)
{
    QCoro::Task<QStringList> asked = askOpenPaths(std::move(folder), parent, QObject::tr("Choose a cover image"),
                                                  QObject::tr("Images (*.png *.jpg *.jpeg *.webp)"), QFileDialog::ExistingFile);
    const QStringList paths = co_await std::move(asked);
    // Cancelling gives an empty list; an empty first path is treated the same way, so a returned
    // PickedFile has a path.
    if (paths.isEmpty() || paths.constFirst().isEmpty())
        co_return std::nullopt;
    const QString path = paths.constFirst();
    co_return PickedFile{path, QFileInfo(path).fileName()};
}

// Set on the button itself, and a widget's own sheet outranks an inherited one whatever the
// selectors' specificity. The rgba values are the text colour again: #8A4A4A is 138, 74, 74.
const QString kDangerText = QStringLiteral(
    "QPushButton { color: #8A4A4A; background: transparent; border: none; border-radius: 8px; padding: 14px 16px; "
    "font-weight: 600; } QPushButton:hover, QPushButton:focus { background: rgba(138, 74, 74, 0.08); } "
    "QPushButton:disabled { color: rgba(138, 74, 74, 0.4); }");
const QString kPlainText = QStringLiteral(
    "QPushButton { color: #4A5078; background: transparent; border: none; border-radius: 8px; padding: 14px 16px; "
    "font-weight: 600; } QPushButton:hover, QPushButton:focus { background: rgba(74, 80, 120, 0.08); } "
    "QPushButton:disabled { color: rgba(74, 80, 120, 0.4); }");

} // namespace

// These strings are both shown and stored, as the constructor passes each one twice to
// addChoice(). Changing one changes what is written to the book.
const std::array<std::string_view, 4> EditBookDialog::kStatuses{"Draft", "Editing", "Published", "Archived"};

// Matches without regard to case and returns the listed spelling, so "draft" becomes "Draft" and
// the constructor finds it in the box. A blank status also becomes "Draft"; something like "On
// hold" comes back unchanged.
QString EditBookDialog::initialStatus(const QString &status)
{
    for (const std::string_view each : kStatuses)
        if (text(each).compare(status, Qt::CaseInsensitive) == 0)
            return text(each);
    // An author's own status (from an import or another client) is theirs: it is not replaced.
    return status.trimmed().isEmpty() ? QStringLiteral("Draft") : status;
}

// A missing value and one of nothing but whitespace both count as not managed. coverRow() asks
// this of the copy the dialog was opened with, save() of the server's copy, so the two answers can
// differ.
bool EditBookDialog::isDesignerManaged(const Book &book)
{
    return book.printCoverJson && !book.printCoverJson->trimmed().isEmpty();
}

// m_front and m_back are read from m_book, not from the parameter, which has been moved from by
// then; m_book must therefore stay declared before them. Without a parent the dialog takes the
// wide layout. The width is measured once, so m_narrow does not follow a later resize.
EditBookDialog::EditBookDialog(ProviderContainer &container, Book book, QWidget *parent)
    : BrevadineDialog(container, tr("Edit Book"),
                      parent && parent->window()->width() < kNarrowWindow ? kNarrowWidth : kWideWidth, parent),
      m_book(std::move(book)), m_narrow(parent && parent->window()->width() < kNarrowWindow),
      m_picker(std::bind_front(pickImageFile, container.read(fileDialogFolderProvider))),
      m_front(m_book.frontCoverPath), m_back(m_book.backCoverPath),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Title"), {}, "book"})),
      m_subtitle(new DialogTextField(*this, FieldDecoration{tr("Subtitle (optional)"), {}, "subtitles"})),
      m_genre(new DialogChoiceField(*this, FieldDecoration{tr("Genre"), tr("Select a genre"), "category"})),
      m_status(new DialogChoiceField(*this, FieldDecoration{tr("Status"), {}, "flag"})),
      m_target(new DialogTextField(*this, FieldDecoration{tr("Target Word Count"), {}, "text_fields"})),
      m_year(new DialogTextField(*this, FieldDecoration{tr("Year Published"), {}, "calendar_today"})),
      m_isbn(new DialogTextField(*this, FieldDecoration{tr("ISBN (optional)"), {}, "barcode_reader"})),
      m_description(new DialogTextField(*this, FieldDecoration{tr("Description"), {}, "notes"}))
{
    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    m_title->edit()->setText(m_book.title);
    // save() runs this check through validate() and stops there when it fails.
    m_title->setCheck([](const QString &value) { return checkName(value, tr("Title is required")); });
    m_subtitle->edit()->setObjectName(QStringLiteral("subtitleField"));
    m_subtitle->edit()->setText(m_book.subtitle.value_or(QString()));
    m_genre->box()->setObjectName(QStringLiteral("genreField"));
    // A genre of the author's own stays offered and chosen rather than silently dropped on save.
    const QString genre = m_book.genre.value_or(QString());
    // This comparison is exact, unlike the one for statuses: a genre that differs from a listed
    // one just in case counts as the author's own and gets an entry, placed ahead of the listed
    // ones.
    const bool listed = std::ranges::any_of(NewBookDialog::kGenres, [&](std::string_view each) { return text(each) == genre; });
    if (!genre.isEmpty() && !listed)
        m_genre->addChoice(genre, genre);
    for (const std::string_view each : NewBookDialog::kGenres)
        m_genre->addChoice(text(each), text(each));
    // Index -1 leaves the box without a choice, which edited() turns back into an absent genre.
    m_genre->box()->setCurrentIndex(genre.isEmpty() ? -1 : m_genre->box()->findData(genre));
    m_status->box()->setObjectName(QStringLiteral("statusField"));
    const QString status = initialStatus(m_book.status);
    for (const std::string_view each : kStatuses)
        m_status->addChoice(text(each), text(each));
    // initialStatus() has already settled the spelling of listed statuses, so this adds just a
    // status of the author's own, at the end. The lookup below then finds an entry in either case.
    if (m_status->box()->findData(status) < 0)
        m_status->addChoice(status, status);
    m_status->box()->setCurrentIndex(m_status->box()->findData(status));
    m_target->edit()->setObjectName(QStringLiteral("targetField"));
    m_target->edit()->setText(numberText(m_book.targetWordCount));
    // A hint for on-screen keyboards; it does not stop other characters from being typed or
    // pasted. The text is turned into a number in edited().
    m_target->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_year->edit()->setObjectName(QStringLiteral("yearField"));
    m_year->edit()->setText(numberText(m_book.yearPublished));
    m_year->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_isbn->edit()->setObjectName(QStringLiteral("isbnField"));
    m_isbn->edit()->setText(m_book.isbn.value_or(QString()));
    m_description->edit()->setObjectName(QStringLiteral("descriptionField"));
    m_description->edit()->setText(m_book.description.value_or(QString()));

    // coverRow() runs here, before the action buttons exist, so nothing it calls may use m_delete,
    // m_theme, m_cancel or m_save.
    setContent(dialogForm({}, {coverRow(), m_title, m_subtitle, pair(m_genre, m_status), pair(m_target, m_year), m_isbn,
                               m_description}, true));
    setFirstFocus(m_title->edit());

    m_delete = new QPushButton(common::Icon("delete", QColor(0xFF8A4A4A), m_narrow ? 16 : 20, common::DisabledLook::Same),
                               m_narrow ? tr("Delete") : tr("Delete Book"));
    m_delete->setObjectName(QStringLiteral("deleteBook"));
    m_delete->setStyleSheet(kDangerText);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_theme = new QPushButton(common::Icon("menu_book", QColor(0xFF4A5078), m_narrow ? 16 : 20, common::DisabledLook::Same),
                              m_narrow ? tr("Theme…") : tr("Formatting Theme…"));
    m_theme->setObjectName(QStringLiteral("formattingTheme"));
    m_theme->setStyleSheet(kPlainText);
    m_theme->setCursor(Qt::PointingHandCursor);
    addLeadingAction(m_theme);
    addLeadingAction(m_delete);   // leading actions stack from the start: the delete comes first
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(m_narrow ? tr("Save") : tr("Save Changes"), true);
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteBook(); });
    connect(m_theme, &QPushButton::clicked, this, [this] { chooseTheme(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // Next moves on through the one-line fields; Enter in the description saves.
    const QList<DialogTextField *> chain{m_title, m_subtitle, m_target, m_year, m_isbn};
    // Five fields give four links, title to subtitle up to year to ISBN, passing over the genre
    // and status boxes. The lambda captures the next field's pointer by value, as i and chain are
    // gone when the signal fires.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        connect(chain[i]->edit(), &QLineEdit::returnPressed, this, [next = chain[i + 1]] { next->edit()->setFocus(); });
    connect(m_isbn->edit(), &QLineEdit::returnPressed, this, [this] { m_description->edit()->setFocus(); });
    connect(m_description->edit(), &QLineEdit::returnPressed, this, [this] { save(); });
}

// Builds either the designer panel or the two upload boxes, never both. This decides which of
// m_designer, m_frontBox and m_backBox get a widget, and setBusy() and refreshCovers() test for
// that.
QWidget *EditBookDialog::coverRow()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("coverRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    if (isDesignerManaged(m_book)) {
        auto *panel = new QWidget(row);
        panel->setObjectName(QStringLiteral("designerPanel"));
        panel->setAttribute(Qt::WA_StyledBackground);
        // The id in the selector keeps the tint on the panel; a bare QWidget selector would match
        // the labels and the button inside it as well.
        panel->setStyleSheet(QStringLiteral("QWidget#designerPanel { background: rgba(91, 108, 184, 0.07); border-radius: 10px; }"));
        auto *grid = new QHBoxLayout(panel);
        grid->setContentsMargins(16, 14, 16, 14);
        grid->setSpacing(14);
        auto *icon = new QLabel(panel);
        icon->setPixmap(common::Icon("palette", QColor::fromRgba(colors().storm), 28).pixmap());
        grid->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *heading = new QLabel(tr("Managed in Cover Designer"), panel);
        heading->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px;"));
        auto *line = new QLabel(tr("Front, back, spine, and derived preview images are saved together."), panel);
        line->setWordWrap(true);
        texts->addWidget(heading);
        texts->addWidget(line);
        grid->addLayout(texts, 1);
        m_designer = new QPushButton(common::Icon("open_in_new", QColor::fromRgba(colors().storm), 18, common::DisabledLook::Same),
                                     tr("Open Cover Designer"), panel);
        m_designer->setObjectName(QStringLiteral("openCoverDesigner"));
        connect(m_designer, &QPushButton::clicked, this, [this] { openDesigner(); });
        grid->addWidget(m_designer, 0, Qt::AlignVCenter);
        layout->addWidget(panel, 1);
        return row;
    }
    const CoverImageSources sources = container().read(coverImageSourcesProvider);
    m_frontBox = new CoverUploadBox(tr("Front Cover"), sources, row);
    m_frontBox->setObjectName(QStringLiteral("frontCover"));
    m_backBox = new CoverUploadBox(tr("Back Cover"), sources, row);
    m_backBox->setObjectName(QStringLiteral("backCover"));
    layout->addWidget(m_frontBox);
    layout->addWidget(m_backBox);
    layout->addStretch();
    connect(m_frontBox, &CoverUploadBox::pressed, this, [this] { pickCover(Side::Front); });
    connect(m_backBox, &CoverUploadBox::pressed, this, [this] { pickCover(Side::Back); });
    // Must come after both boxes are created: refreshCovers() tests just the front box and then
    // uses the back one too.
    refreshCovers();
    return row;
}

// Hands both boxes their path, uploading flag and enabled state from the dialog's members. Code
// that changes one of these has to call it for the change to show.
void EditBookDialog::refreshCovers()
{
    // No boxes were built for a book managed in the designer.
    if (!m_frontBox)
        return;
    m_frontBox->present(m_front, m_frontUploading, !isBusy());
    m_backBox->present(m_back, m_backUploading, !isBusy());
}

// The book is taken by value and moved into the dialog, so the caller's record is not edited in
// place. Cancel closes with std::nullopt.
QCoro::Task<EditBookDialog::Result> EditBookDialog::show(ProviderContainer &container, QWidget *parent, Book book)
{
    auto *dialog = new EditBookDialog(container, std::move(book), parent);
    co_return co_await dialog->run();
}

void EditBookDialog::setBusy(bool busy)
{
    // The base goes first because refreshCovers(), at the end, reads isBusy() to enable or disable
    // the cover boxes.
    BrevadineDialog::setBusy(busy);
    for (DialogTextField *each : {m_title, m_subtitle, m_target, m_year, m_isbn, m_description})
        each->edit()->setEnabled(!busy);
    m_genre->box()->setEnabled(!busy);
    m_status->box()->setEnabled(!busy);
    m_delete->setEnabled(!busy);
    m_theme->setEnabled(!busy);
    // Null when the row holds the upload boxes instead of the designer panel.
    if (m_designer)
        m_designer->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_save->setLoading(busy);
    m_save->setEnabled(!busy);
    refreshCovers();
}

// Asks for an image, uploads it at once and keeps the returned path in m_front or m_back, from
// where edited() copies it into the record. Each side has its own uploading flag, so one box can
// show progress while the other does not.
QCoro::Task<> EditBookDialog::pickCover(Side side)
{
    if (isBusy())
        co_return;
    QPointer self(this);
    QCoro::Task<std::optional<PickedFile>> picked = m_picker(this);
    const std::optional<PickedFile> file = co_await std::move(picked);
    // self has to be tested first, since the other calls use the dialog. Busy is asked again
    // because a save or delete may have begun while the file chooser was open.
    if (!self || !isShown() || isBusy() || !file || file->path.isEmpty())
        co_return;
    // This reference points into the dialog, so it is used just up to the next suspension. After
    // the upload the member is looked up afresh, once self has been tested.
    bool &uploading = side == Side::Front ? m_frontUploading : m_backUploading;
    uploading = true;
    refreshCovers();
    try {
        const Book book = m_book;   // a named local: the call's arguments outlive the co_await
        const QString stored = co_await ProjectActions::uploadBookCover(container(), *file, book);
        if (!self)
            co_return;
        (side == Side::Front ? m_front : m_back) = stored;
    } catch (...) {
        // A failed upload leaves the earlier path in place; the notice appears only if the dialog
        // is still there to show it.
        if (self && isShown())
            showNotice(tr("Error uploading cover: ") + protocol::noticeText(std::current_exception()));
    }
    // Success and failure both arrive here, so the uploading flag is cleared either way while the
    // dialog is still shown.
    if (!self || !isShown())
        co_return;
    (side == Side::Front ? m_frontUploading : m_backUploading) = false;
    refreshCovers();
}

// Starts from the whole opened record, so values without a field here, such as the id and the
// project, pass through unchanged.
Book EditBookDialog::edited() const
{
    Book book = m_book;
    book.title = m_title->trimmed();
    book.subtitle = m_subtitle->trimmed();
    book.description = m_description->trimmed();
    book.isbn = m_isbn->trimmed();
    book.genre = m_genre->box()->currentIndex() >= 0 ? std::optional(m_genre->box()->currentData().toString()) : std::nullopt;
    // Needs no empty case, unlike the genre: the constructor makes sure that the current status is
    // in the box and selects it.
    book.status = m_status->box()->currentData().toString();
    book.yearPublished = parseWholeNumber(m_year->text());
    book.targetWordCount = parseWholeNumber(m_target->text());
    book.frontCoverPath = m_front;
    book.backCoverPath = m_back;
    return book;
}

void EditBookDialog::save()
{
    if (isBusy() || !m_title->validate())
        return;
    // edited() runs here, while the capture is made, so the task works on a snapshot and does not
    // touch the dialog. The captures live in the closure and not in the coroutine's frame, so
    // perform() has to keep the closure until the task has finished.
    perform([&container = container(), book = edited()]() -> QCoro::Task<> {
        // The cover designer saves the print cover and both images itself: what goes back is the
        // server's copy of them read now, never the copy this dialog was opened with.
        const protocol::RecordList<Book> current = co_await serverClient(container).projects.getBooksForProject(book.projectId);
        const auto stored = std::ranges::find(current, book.id, &Book::id);
        // Throwing here ends the task before the update, so nothing is written for a book that has
        // been deleted or moved away in the meantime.
        if (stored == current.end())
            throw std::runtime_error("The book is no longer in its project");
        // A capture is const inside this lambda, so the merge needs a copy it can change.
        Book saved = book;
        saved.printCoverJson = stored->printCoverJson;
        saved.formatId = stored->formatId;   // the theme dialog may have changed it since this one opened
        // Asks the server's copy, not m_book: if a cover was designed after this dialog opened,
        // the designer's images win over paths uploaded here. If there is no design, the paths
        // from m_front and m_back are kept.
        if (isDesignerManaged(*stored)) {
            saved.frontCoverPath = stored->frontCoverPath;
            saved.backCoverPath = stored->backCoverPath;
        }
        // A book without its project record passes std::nullopt rather than dereferencing an empty
        // one.
        const std::optional<protocol::Project> project = saved.project ? std::optional(*saved.project) : std::nullopt;
        co_await ProjectActions::updateBook(container, saved, project);
    }, tr("Error saving book: "));
}

// Asks for confirmation first, then hands the deletion to perform(). Edits in the fields play no
// part: the title in the question and the values passed on come from m_book.
QCoro::Task<> EditBookDialog::deleteBook()
{
    if (isBusy())
        co_return;
    QPointer self(this);
    const QString title = tr("Delete Book");
    const QString message = tr("Are you sure you want to delete ") + QLatin1Char('"') + m_book.title + QLatin1Char('"')
        + tr("? This cannot be undone.");
    // The question is parented to this dialog's own parent, so this dialog may be gone when the
    // answer comes; hence the test of self below.
    const bool confirmed = co_await ConfirmDeleteDialog::show(container(), parentWidget(), title, message);
    if (!confirmed || !self || !isShown())
        co_return;
    // A book without its project record still names its project by id; the name only labels the event.
    // Named locals: g++ 12 mishandles temporaries that live across a co_await.
    std::function<QCoro::Task<>()> write = [&container = container(), book = m_book] {
        return ProjectActions::deleteBook(container, book.id, book.title, book.project ? book.project->name : QString(),
                                          book.projectId);
    };
    const QString prefix = tr("Error deleting book: ");
    perform(std::move(write), prefix);
}

// Passes on the record as opened, without unsaved edits from the fields. The local shared_ptr
// keeps the workflow alive until design() has finished, even if this dialog closes first.
QCoro::Task<> EditBookDialog::openDesigner()
{
    if (isBusy())
        co_return;
    // The editor stays open beneath the designer; what the designer saves it does not show.
    const std::shared_ptr<ProseCoverWorkflow> workflow = container().read(proseCoverWorkflowProvider);
    QPointer self(this);
    try {
        QCoro::Task<> designing = workflow->design(this, m_book);
        co_await std::move(designing);
    } catch (...) {
        if (self)
            showNotice(tr("Error: ") + protocol::noticeText(std::current_exception()));
    }
}

// Opens the theme dialog with the book's current format. m_book is not updated afterwards, which
// is why save() reads formatId from the server again.
QCoro::Task<> EditBookDialog::chooseTheme()
{
    if (isBusy())
        co_return;
    QPointer self(this);
    // The container, host and book are taken into locals before the first suspension, so the code
    // after it reads no members until self has been tested.
    ProviderContainer &container = this->container();
    QWidget *host = parentWidget();
    Book book = m_book;
    try {
        // The theme as the server has it now: an earlier visit to the theme dialog may have changed it.
        const protocol::RecordList<Book> current = co_await serverClient(container).projects.getBooksForProject(book.projectId);
        // If the book is no longer in the list, the format it was opened with stays.
        if (const auto stored = std::ranges::find(current, book.id, &Book::id); stored != current.end())
            book.formatId = stored->formatId;
    } catch (...) {
        // Offline or not answered: the theme the editor was opened with.
    }
    if (!self || !isShown())
        co_return;
    // Nothing after this wait uses the editor, so no further test of self is needed.
    co_await BookFormatDialog::show(container, host, book);
}

} // namespace brevadine::app
