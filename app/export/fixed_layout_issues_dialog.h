// app/export/fixed_layout_issues_dialog.h: the findings of a comic or picture book's checks shown
// before its output is made. Errors leave only "Back to editor"; warnings alone add the button
// that goes on ("Export anyway" or "Preview anyway"). A row the caller marks as clickable closes
// the dialog and names itself, so the caller can take the author to what it concerns.
#pragma once

#include "export/cover/cover_composition_preflight.h"
#include "export/cover/cover_enums.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

struct FixedLayoutIssueRow
{
    bool error = false;   // the error icon, and no way on
    QString message;
    QString detail;       // the second line: where it is
    bool clickable = false;
};

struct FixedLayoutIssuesAnswer
{
    bool goOn = false;
    std::optional<qsizetype> clicked;   // the row the author clicked; goOn is false then
};

struct FixedLayoutIssuesQuestion
{
    bool allowExport = true;
    int listWidth = 540;
    bool dividers = true;
    QList<FixedLayoutIssueRow> rows;
};

// "Export needs attention" or "Preview needs attention" with an error among them, else
// "Preflight warnings".
[[nodiscard]] QString fixedLayoutIssuesTitle(bool anyError, bool allowExport);

// The second line of a print-cover finding: "Document" for one about the whole cover, else its surface.
[[nodiscard]] QString printCoverSurfaceText(const std::optional<exporter::CoverSurface> &surface);

// A print cover's findings, every row clickable, under its surface.
[[nodiscard]] FixedLayoutIssuesQuestion printCoverIssuesQuestion(const QList<exporter::CoverCompositionIssue> &issues, bool allowExport);

// An empty list goes on at once. Closing the dialog in any other way than its buttons answers
// no and names no row.
QCoro::Task<FixedLayoutIssuesAnswer> askFixedLayoutIssues(ProviderContainer &container, QWidget *parent, FixedLayoutIssuesQuestion question);

} // namespace brevadine::app
