// app/shell/project_card.cpp
#include "app/shell/project_card.h"

#include "app/dialogs/edit_project_dialog.h"
#include "app/shell/app_config.h"
#include "app/state/optional_lists.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds a project's card from one pass over its tree. projectCardFigures() adds up counts, words
// and targets at construction, and the card's labels and the overview dialog both draw on that
// result, so they agree. The card is a snapshot: it does not follow later changes of the project.
// A click or a confirming key leads to the overview, the button and a context-menu event to the
// menu, whose entries emit openRequested or open the editor.
const protocol::Draft *activeDraft(const protocol::Book &book)
{
    for (const protocol::Draft &draft : listOf(book.drafts))
        if (draft.isActive)
            return &draft;
    return nullptr;
}

QString counted(qint64 count, const QString &singular, const QString &plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(count <= 1 ? singular : plural);   // "0 Book", "1 Book", "2 Books"
}

QString css(QRgb colour)
{
    // The mask drops the alpha byte and the width of 6 pads with zeros: 0xFF00000A becomes
    // "#00000a".
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

ProjectCardFigures projectCardFigures(const protocol::Project &project, const QLocale &numbers)
{
    ProjectCardFigures figures;
    qint64 words = 0;
    qint64 target = 0;
    QStringList genres;
    // Each book counts towards bookCount, target and genres, while words, chapters and scenes come
    // from its active draft alone. A book with a target of 20,000 and no active draft adds 20,000
    // to the target and nothing to the words.
    for (const protocol::Book &book : listOf(project.books)) {
        ++figures.bookCount;
        target += book.targetWordCount.value_or(0);
        // Genres keep the order of the books and are compared as written, so two spellings give
        // two entries.
        if (book.genre && !book.genre->isEmpty() && !genres.contains(*book.genre))
            genres << *book.genre;
        const protocol::Draft *draft = activeDraft(book);
        if (!draft)
            continue;
        words += draft->wordCount;
        for (const protocol::Chapter &chapter : listOf(draft->chapters)) {
            ++figures.overview.chapterCount;
            figures.overview.sceneCount += qint64(listOf(chapter.scenes).size());
        }
    }
    for (const protocol::CreativeProgress &progress : listOf(project.creativeProgress))
        target += progress.wordTarget.value_or(0);
    figures.overview.genreLine = genres.isEmpty() ? QObject::tr("No genres specified") : genres.join(QStringLiteral(", "));
    figures.overview.wordProgressText = numbers.toString(words) + QStringLiteral(" / ") + numbers.toString(target);
    // A target below 1 gives 0 instead of a division by zero. Book targets of 80,000 and 20,000
    // with a creative target of 10,000 make 110,000, so 55,000 words are 0.5. The ratio is not
    // capped here: 132,000 words give 1.2.
    figures.overview.progress = target < 1 ? 0.0 : double(words) / double(target);
    // The time is made local before its date is taken: 23:30 UTC on December 27 is already
    // December 28 one hour further east. The C locale keeps the month names English whatever the
    // user's locale.
    if (project.updatedAt)
        figures.lastEdited = QLocale::c().toString(project.updatedAt->toDateTime().toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
    return figures;
}

// m_figures is worked out from m_project, not from the parameter, which has been moved from by
// then; this needs m_project declared before m_figures in the class.
ProjectCard::ProjectCard(ProviderContainer &container, protocol::Project project, QWidget *parent)
    : QFrame(parent), m_container(container), m_project(std::move(project)),
      m_figures(projectCardFigures(m_project, container.read(numberFormat)))
{
    setObjectName(QStringLiteral("projectCard"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_project.name);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    setStyleSheet(QStringLiteral("QFrame#projectCard { background: white; border: 1px solid #DADCEB; border-radius: 12px; }"
                                 "QFrame#projectCard:focus { border: 2px solid #5B6CFF; }"
                                 "QFrame#projectCard QLabel { border: none; background: transparent; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 12, 12);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    auto *title = new QLabel(m_project.name, this);
    title->setObjectName(QStringLiteral("projectCardTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(css(colors.ink)));
    top->addWidget(title, 1);
    auto *menu = new QToolButton(this);
    menu->setObjectName(QStringLiteral("projectCardMenuButton"));
    menu->setIcon(common::Icon("more_vert", QColor::fromRgba(colors.softInk), 20));
    menu->setToolTip(tr("More"));
    menu->setAutoRaise(true);
    menu->setCursor(Qt::PointingHandCursor);
    connect(menu, &QToolButton::clicked, this, &ProjectCard::openMenu);
    m_menuButton = menu;
    top->addWidget(menu, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *genres = new QLabel(m_figures.overview.genreLine, this);
    genres->setObjectName(QStringLiteral("projectCardGenres"));
    genres->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(css(colors.softInk)));
    column->addWidget(genres);
    auto *stats = new QLabel(QStringList{counted(m_figures.bookCount, tr("Book"), tr("Books")),
                                         counted(m_figures.overview.chapterCount, tr("Chapter"), tr("Chapters")),
                                         counted(m_figures.overview.sceneCount, tr("Scene"), tr("Scenes"))}
                                 .join(QStringLiteral("  \u00B7  ")),
                             this);
    stats->setObjectName(QStringLiteral("projectCardStats"));
    stats->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(css(colors.ink)));
    column->addWidget(stats);
    if (!m_figures.lastEdited.isEmpty()) {
        auto *edited = new QLabel(tr("Last edited ") + m_figures.lastEdited, this);
        edited->setObjectName(QStringLiteral("projectCardLastEdited"));
        edited->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(css(colors.softInk)));
        column->addWidget(edited);
    }
}

// Each call makes a new menu, which deletes itself on closing. A context-menu event opens it under
// the button too, not at the pointer.
void ProjectCard::openMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("projectCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(tr("Open in Workspace")), &QAction::triggered, this, [this] { emit openRequested(m_project); });
    connect(menu->addAction(tr("Edit")), &QAction::triggered, this, [this] { openEditor(); });
    // Not exec(): the menu must not hold its own event loop while the card may go.
    menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

void ProjectCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        openOverview();   // runs on by itself
        return;
    }
    QFrame::keyPressEvent(event);
}

void ProjectCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // The release must fall inside the card, so pressing and dragging off cancels. The menu button
    // takes its own left clicks, so they do not open the overview as well.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openOverview();
}

void ProjectCard::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    openMenu();
}

QCoro::Task<> ProjectCard::openOverview()
{
    // The dialogs live on the window, not on the card: a refreshed list rebuilds every card.
    co_await ProjectDetailsDialog::show(m_container, window(), m_project, m_figures.overview);
}

// Nothing runs after the wait, so this coroutine needs no check that the card still exists. An
// edit is not written back into m_project here.
QCoro::Task<> ProjectCard::openEditor()
{
    co_await EditProjectDialog::show(m_container, window(), m_project);
}

} // namespace brevadine::app
