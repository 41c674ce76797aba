// app/export/fixed_layout_issues_dialog.cpp
#include "app/export/fixed_layout_issues_dialog.h"

#include "app/dialogs/brevadine_dialog.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace brevadine::app {
namespace {

constexpr int kContentSides = 48;   // the dialog's own inset on both sides of its content

// A row is a flat button holding its icon and two lines, so that the keyboard reaches it too.
QPushButton *issueRow(const FixedLayoutIssueRow &row, const BrevadineTheme &theme, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("issueRow"));
    button->setFlat(true);
    // The button has no text of its own, so a screen reader gets both lines through this name.
    button->setAccessibleName(row.message + QStringLiteral(", ") + row.detail);
    button->setStyleSheet(QStringLiteral("QPushButton#issueRow { border: none; border-radius: 6px; text-align: left; padding: 0; background: transparent; }"
                                         "QPushButton#issueRow:hover, QPushButton#issueRow:focus { background: %1; }")
                              .arg(row.clickable ? QStringLiteral("#ECEEFA") : QStringLiteral("transparent")));
    // A row that can't be clicked is also left out of the Tab order, and its highlight colour
    // above is transparent.
    button->setFocusPolicy(row.clickable ? Qt::StrongFocus : Qt::NoFocus);
    button->setCursor(row.clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(12);
    auto *icon = new QLabel(button);
    icon->setObjectName(row.error ? QStringLiteral("errorIcon") : QStringLiteral("warningIcon"));
    icon->setPixmap(common::Icon(row.error ? "error_outline" : "warning_amber", row.error ? theme.error : QColor(0xB2, 0x6A, 0x00), 22).pixmap());
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *message = new QLabel(row.message, button);
    message->setObjectName(QStringLiteral("issueMessage"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: #1F2030; font-size: 14px;"));
    auto *detail = new QLabel(row.detail, button);
    detail->setObjectName(QStringLiteral("issueDetail"));
    detail->setStyleSheet(QStringLiteral("color: #6B6E80; font-size: 12px;"));
    texts->addWidget(message);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    // Mouse events pass through the labels to the button beneath; otherwise a click on the icon or
    // the text might never reach it.
    for (QLabel *label : {icon, message, detail})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button works out its size from its own text and icon, which are empty here, so the
    // height has to come from the layout inside it.
    button->setMinimumHeight(line->sizeHint().height());
    return button;
}

} // namespace

QString printCoverSurfaceText(const std::optional<exporter::CoverSurface> &surface)
{
    // An issue tied to no surface concerns the document as a whole.
    if (!surface)
        return QObject::tr("Document");
    switch (*surface) {
    case exporter::CoverSurface::front:
        return QObject::tr("Front cover");
    case exporter::CoverSurface::back:
        return QObject::tr("Back cover");
    case exporter::CoverSurface::spine:
        // The spine shares the return after the switch, so the function gives a text whatever
        // value it is handed.
        break;
    }
    return QObject::tr("Spine");
}

FixedLayoutIssuesQuestion printCoverIssuesQuestion(const QList<exporter::CoverCompositionIssue> &issues, bool allowExport)
{
    FixedLayoutIssuesQuestion question{.allowExport = allowExport, .listWidth = 540, .dividers = true, .rows = {}};
    // Rows keep the order of the issues, one for each, so the index of a clicked row is also the
    // index of its issue.
    for (const exporter::CoverCompositionIssue &issue : issues)
        question.rows.append(FixedLayoutIssueRow{issue.isError(), issue.message, printCoverSurfaceText(issue.surface), true});
    return question;
}

// With warnings alone the title is the same for export and preview; allowExport matters only once
// there is an error.
QString fixedLayoutIssuesTitle(bool anyError, bool allowExport)
{
    if (!anyError)
        return QObject::tr("Preflight warnings");
    return allowExport ? QObject::tr("Export needs attention") : QObject::tr("Preview needs attention");
}

// The question is taken by value, so it lives in the coroutine while the dialog is open. The
// container is only referred to and has to outlive the wait.
QCoro::Task<FixedLayoutIssuesAnswer> askFixedLayoutIssues(ProviderContainer &container, QWidget *parent, FixedLayoutIssuesQuestion question)
{
    // With nothing to report no dialog is made, and the caller is told to go on at once.
    if (question.rows.isEmpty())
        co_return FixedLayoutIssuesAnswer{.goOn = true};
    const bool anyError = std::any_of(question.rows.begin(), question.rows.end(), [](const auto &row) { return row.error; });
    auto *dialog = new BrevadineDialog(container, fixedLayoutIssuesTitle(anyError, question.allowExport), question.listWidth + kContentSides, parent);
    dialog->setObjectName(QStringLiteral("fixedLayoutIssuesDialog"));
    dialog->setClosesOnOutsideClick(false);
    // Shared between the row handlers, which live with the dialog, and this coroutine, which reads
    // it after the dialog has closed; neither has to outlast the other.
    auto clicked = std::make_shared<std::optional<qsizetype>>();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("issueList"));
    list->setFixedWidth(question.listWidth);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *firstRow = nullptr;
    for (qsizetype index = 0; index < question.rows.size(); ++index) {
        // Dividers go between rows only: three rows get two.
        if (index > 0 && question.dividers) {
            auto *divider = new QWidget(list);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #E3E4EE;"));
            column->addWidget(divider);
        }
        const FixedLayoutIssueRow &row = question.rows[index];
        QPushButton *button = issueRow(row, dialog->theme(), list);
        if (row.clickable) {
            // The index is stored before the dialog is closed, so it is in place when the
            // coroutine resumes. It is captured by value, as the loop variable is gone by the time
            // of a click.
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog, clicked, index] {
                *clicked = index;
                dialog->closeWith(false);
            });
            if (!firstRow)
                firstRow = button;
        }
        column->addWidget(button);
    }
    dialog->setContent(list);
    DialogButton *back = dialog->addAction(QObject::tr("Back to editor"), anyError);
    back->setObjectName(QStringLiteral("backToEditor"));
    QObject::connect(back, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    dialog->setFirstFocus(back);
    // A single error takes away the button that goes on, which leaves no action here that closes
    // the dialog with true. With warnings alone the user may choose to go on.
    if (!anyError) {
        DialogButton *anyway = dialog->addAction(question.allowExport ? QObject::tr("Export anyway") : QObject::tr("Preview anyway"), true);
        anyway->setObjectName(QStringLiteral("goOnAnyway"));
        QObject::connect(anyway, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
        dialog->setFirstFocus(anyway);
    }
    const BrevadineDialog::Result result = co_await dialog->run();
    // Going on takes an explicit true; a dialog closed without a result doesn't count. The test on
    // clicked asks whether a row was chosen, not which, so row 0 counts as well. A click on the
    // third row gives goOn false and clicked 2, while the back button gives false and no index.
    co_return FixedLayoutIssuesAnswer{.goOn = result == std::optional(true) && !*clicked, .clicked = *clicked};
}

} // namespace brevadine::app
