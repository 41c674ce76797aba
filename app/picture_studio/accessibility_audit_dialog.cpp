// app/picture_studio/accessibility_audit_dialog.cpp
#include "app/picture_studio/accessibility_audit_dialog.h"

#include "app/dialogs/brevadine_dialog.h"
#include "common/icons/icon.h"

#include <QBoxLayout>
#include <QLabel>

namespace brevadine::app {

namespace {

// Shows the result of an alternative text audit in a dialog with one "Done" button. The dialog
// either says that nothing is missing, or gives the count from accessibilityAuditSummary() and one
// findingRow() for each issue, with its place worded by accessibilityAuditPlace(). The coroutine
// ends when the dialog has run.
constexpr int kContentWidth = 520;

// The row has no parent yet; the column layout gives it one when the dialog adds it.
QWidget *findingRow(const exporter::PictureBookPreflightIssue &issue, const BrevadineTheme &theme)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("accessibilityAuditRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    auto *icon = new QLabel(row);
    icon->setPixmap(common::Icon(QStringLiteral("accessibility_new_outlined"), theme.primary, 22).pixmap());
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *message = new QLabel(issue.message, row);
    message->setObjectName(QStringLiteral("accessibilityAuditMessage"));
    // A QLabel guesses the format by default, so a message with markup in it would be drawn as
    // rich text.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    texts->addWidget(message);
    auto *place = new QLabel(accessibilityAuditPlace(issue), row);
    place->setObjectName(QStringLiteral("accessibilityAuditPlace"));
    place->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(theme.fieldHint.name()));
    texts->addWidget(place);
    line->addLayout(texts, 1);
    return row;
}

} // namespace

QString accessibilityAuditSummary(const exporter::PictureBookAccessibilityAuditResult &result)
{
    // Pages and cover are counted apart and shown as one sum: 2 on pages and 1 on the cover read
    // "3 descriptions missing."
    const int missing = result.missingAltTextCount() + result.missingCoverAltTextCount();
    return missing == 1 ? QObject::tr("1 description missing.") : QObject::tr("%1 descriptions missing.").arg(missing);
}

QString accessibilityAuditPlace(const exporter::PictureBookPreflightIssue &issue)
{
    // A negative spread index marks a finding on the cover, which has no page to name.
    if (issue.spreadIndex < 0)
        return QObject::tr("Cover");
    return QObject::tr("Spread %1 · Page %2").arg(issue.spreadIndex + 1).arg(issue.pageIndex + 1);
}

// The result is taken by value because the coroutine goes on reading it after the caller's
// statement has ended.
QCoro::Task<> showAccessibilityAuditDialog(ProviderContainer &container, QPointer<QWidget> parent,
                                           exporter::PictureBookAccessibilityAuditResult result)
{
    // The widget may have been destroyed before the dialog was due; then nothing is shown.
    if (!parent)
        co_return;
    // The content is fixed at 520, so the dialog asks for 568 and leaves 48 around it.
    auto *dialog = new BrevadineDialog(container, QObject::tr("Accessibility audit"), kContentWidth + 48, parent);
    dialog->setObjectName(QStringLiteral("accessibilityAuditDialog"));
    auto *content = new QWidget;
    content->setFixedWidth(kContentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    if (result.issues().isEmpty()) {
        auto *all = new QLabel(QObject::tr("All meaningful artwork has alternative text."), content);
        all->setObjectName(QStringLiteral("accessibilityAuditSummary"));
        all->setWordWrap(true);
        column->addWidget(all);
    } else {
        auto *summary = new QLabel(accessibilityAuditSummary(result), content);
        summary->setObjectName(QStringLiteral("accessibilityAuditSummary"));
        summary->setStyleSheet(QStringLiteral("font-weight: 600;"));
        column->addWidget(summary);
        column->addSpacing(12);
        for (const exporter::PictureBookPreflightIssue &issue : result.issues())
            column->addWidget(findingRow(issue, dialog->theme()));
    }
    dialog->setContent(content);
    DialogButton *done = dialog->addAction(QObject::tr("Done"), true);
    done->setObjectName(QStringLiteral("accessibilityAuditDone"));
    QObject::connect(done, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setFirstFocus(done);
    co_await dialog->run();
}

} // namespace brevadine::app
