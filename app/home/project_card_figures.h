// app/home/project_card_figures.h: what a project card and the overview it opens show, worked out
// from the project's tree: the active draft of each book counts, words against the books' and the
// project's word targets; and the card filter of the Projects screen.
#pragma once

#include "app/dialogs/project_details_dialog.h"
#include "protocol/records.h"

class QLocale;
class QTimeZone;

namespace brevadine::app {

struct ProjectCardFigures
{
    ProjectOverviewFigures overview;   // the progress as computed, not clamped
    qint64 bookCount = 0;
    qint64 words = 0;
    QString lastEdited;                // "Dec 28, 2026" in the local zone; empty without a date
};
[[nodiscard]] ProjectCardFigures projectCardFigures(const protocol::Project &project, const QLocale &numbers,
                                                    const QTimeZone &zone);
// "0 Book", "1 Book", "2 Books".
[[nodiscard]] QString cardCount(qint64 count, const QString &singular, const QString &plural);

// The lower-cased texts a query is looked for in: the name, each book's title and set genre.
struct ProjectSearchTexts
{
    QString name;
    QStringList titles;
    QStringList genres;
};
[[nodiscard]] ProjectSearchTexts projectSearchTexts(const protocol::Project &project);
// A plain substring test of the lower-cased query, neither trimmed nor split; an empty one matches.
[[nodiscard]] bool projectMatches(const ProjectSearchTexts &texts, const QString &lowerQuery);

} // namespace brevadine::app
