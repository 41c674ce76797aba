// app/dialogs/new_book_dialog.cpp
#include "app/dialogs/new_book_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/state/project_actions.h"

namespace brevadine::app {

// Choices appear in this order, and the same untranslated text is both shown and sent, so
// rewording an entry changes what new books carry. The array size must follow the list: with too
// few entries the rest would be empty strings and show up as blank choices.
const std::array<std::string_view, 21> NewBookDialog::kGenres{
    "Action & Adventure", "Biography & Memoir", "Children's Fiction", "Classic Literature", "Crime & Mystery",
    "Dystopian", "Fantasy", "Graphic Novel", "Historical Fiction", "Horror", "Humor & Satire", "Literary Fiction",
    "Magical Realism", "Paranormal & Supernatural", "Romance", "Science Fiction", "Short Stories",
    "Suspense & Thriller", "True Crime", "Western", "Young Adult"};

// The project is the one handed over at opening. create() sends that copy and does not read the
// current project again.
NewBookDialog::NewBookDialog(ProviderContainer &container, protocol::Project project, QWidget *parent)
    : BrevadineDialog(container, tr("New Book"), kSmallWidth, parent), m_project(std::move(project)),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Title"), tr("e.g., The Chronicles of Arvia"), "book"})),
      m_subtitle(new DialogTextField(*this, FieldDecoration{tr("Subtitle (optional)"), tr("e.g., Book One: The Awakening"),
                                                            "subtitles"})),
      m_genre(new DialogChoiceField(*this, FieldDecoration{tr("Genre (optional)"), tr("Select a genre"), "category"}))
{
    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    // Only the title is checked; subtitle and genre may stay blank.
    m_title->setCheck([](const QString &text) { return checkName(text); });
    m_subtitle->edit()->setObjectName(QStringLiteral("subtitleField"));
    m_genre->box()->setObjectName(QStringLiteral("genreField"));
    for (const std::string_view genre : kGenres) {
        const QString text = QString::fromUtf8(genre.data(), static_cast<qsizetype>(genre.size()));
        m_genre->addChoice(text, text);
    }
    // Done after the choices are added, since filling an empty combo box can select its first
    // item. create() also takes -1 to mean that no genre was chosen.
    m_genre->box()->setCurrentIndex(-1);   // none chosen: the hint shows
    setContent(dialogForm({}, {m_title, m_subtitle, m_genre}, true));
    setFirstFocus(m_title->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_create = addAction(tr("Create"), true);
    // Cancel answers with no result at all, not with false.
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    // Enter moves on: several fields are filled in before creating.
    connect(m_title->edit(), &QLineEdit::returnPressed, m_subtitle->edit(), [this] { m_subtitle->edit()->setFocus(); });
    // Queued: the same Enter goes on to the dialog, which would take it as a confirm from the drop-down.
    connect(m_subtitle->edit(), &QLineEdit::returnPressed, m_genre->box(), [this] { m_genre->box()->setFocus(); },
            Qt::QueuedConnection);
}

QCoro::Task<BrevadineDialog::Result> NewBookDialog::show(ProviderContainer &container, QWidget *parent, protocol::Project project)
{
    auto *dialog = new NewBookDialog(container, std::move(project), parent);
    co_return co_await dialog->run();
}

void NewBookDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    // The fields are locked while the book is created, so they keep showing what was sent.
    m_title->edit()->setEnabled(!busy);
    m_subtitle->edit()->setEnabled(!busy);
    m_genre->box()->setEnabled(!busy);
    m_create->setLoading(busy);   // Cancel stays pressable
}

void NewBookDialog::create()
{
    // Ignores a second press while a creation is running, and stops at a title that fails its
    // check.
    if (isBusy() || !m_title->validate())
        return;
    protocol::NewBookRequest request;
    request.project = m_project;
    request.title = m_title->trimmed();
    request.subtitle = m_subtitle->trimmed();   // an empty text when left blank
    // Without a choice the genre stays unset in the request, unlike the subtitle, which is
    // assigned either way.
    if (m_genre->box()->currentIndex() >= 0)
        request.genre = m_genre->box()->currentData().toString();
    // The request and the id are copied into the task and the dialog is not captured, because
    // Cancel can close it while the creation is still running.
    perform([&container = container(), request, projectId = m_project.id] {
        return ignoringResult(ProjectActions::createBook(container, request, projectId));
    }, tr("Error creating book: "));
}

} // namespace brevadine::app
