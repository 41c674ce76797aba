// app/home/project_card_figures.cpp
#include "app/home/project_card_figures.h"

#include "app/home/home_time.h"
#include "app/state/optional_lists.h"

#include <QLocale>
#include <QObject>
#include <QTimeZone>

namespace brevadine::app {
namespace {

// The first draft marked active in list order wins. Null means the book has none, and the caller
// must check for it.
const protocol::Draft *activeDraft(const protocol::Book &book)
{
    for (const protocol::Draft &draft : listOf(book.drafts))
        if (draft.isActive)
            return &draft;
    return nullptr;
}

} // namespace

QString cardCount(qint64 count, const QString &singular, const QString &plural)
{
    // The count goes in without digit grouping, so 1200 gives "1200 Chapters", while the word
    // figures are grouped by the caller's locale.
    return QStringLiteral("%1 %2").arg(count).arg(count <= 1 ? singular : plural);
}

// One pass over the books gathers counts, words, targets and genres; the texts and the ratio are
// made afterwards, when the sums are complete.
ProjectCardFigures projectCardFigures(const protocol::Project &project, const QLocale &numbers, const QTimeZone &zone)
{
    ProjectCardFigures figures;
    qint64 target = 0;
    QStringList genres;
    for (const protocol::Book &book : listOf(project.books)) {
        ++figures.bookCount;
        // Counted before the draft is looked up, so a book without an active draft still adds to
        // the book count, target and genres, but no words, chapters or scenes.
        target += book.targetWordCount.value_or(0);
        // Genres keep the order in which they first appear. The comparison is case-sensitive, so
        // "Fantasy" and "fantasy" are both listed.
        if (book.genre && !book.genre->isEmpty() && !genres.contains(*book.genre))
            genres << *book.genre;
        const protocol::Draft *draft = activeDraft(book);
        if (!draft)
            continue;
        figures.words += draft->wordCount;
        for (const protocol::Chapter &chapter : listOf(draft->chapters)) {
            ++figures.overview.chapterCount;
            figures.overview.sceneCount += qint64(listOf(chapter.scenes).size());
        }
    }
    // The project's own targets come on top of the books': books of 50,000 and 30,000 and a
    // project target of 20,000 make 100,000.
    for (const protocol::CreativeProgress &progress : listOf(project.creativeProgress))
        target += progress.wordTarget.value_or(0);
    figures.overview.genreLine = genres.isEmpty() ? QObject::tr("No genres specified") : genres.join(QStringLiteral(", "));
    figures.overview.wordProgressText = numbers.toString(figures.words) + QStringLiteral(" / ") + numbers.toString(target);
    // Without a target the progress is 0, which avoids a division by zero. 25,000 words of 100,000
    // give 0.25, and 120,000 give 1.2.
    figures.overview.progress = target < 1 ? 0.0 : double(figures.words) / double(target);
    // The C locale keeps the month names English whatever locale formats the numbers.
    if (project.updatedAt)
        figures.lastEdited = QLocale::c().toString(localDate(*project.updatedAt, zone), QStringLiteral("MMM d, yyyy"));
    return figures;
}

ProjectSearchTexts projectSearchTexts(const protocol::Project &project)
{
    // Lowered once here, so that a query only costs substring tests; the query must come lowered
    // too.
    ProjectSearchTexts texts{.name = project.name.toLower()};
    for (const protocol::Book &book : listOf(project.books)) {
        texts.titles << book.title.toLower();
        if (book.genre)
            texts.genres << book.genre->toLower();
    }
    return texts;
}

bool projectMatches(const ProjectSearchTexts &texts, const QString &lowerQuery)
{
    if (lowerQuery.isEmpty() || texts.name.contains(lowerQuery))
        return true;
    const auto holds = [&](const QString &text) { return text.contains(lowerQuery); };
    return std::ranges::any_of(texts.titles, holds) || std::ranges::any_of(texts.genres, holds);
}

} // namespace brevadine::app
