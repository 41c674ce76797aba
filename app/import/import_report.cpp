// app/import/import_report.cpp
#include "app/import/import_report.h"

#include "app/import/section_plans.h"

namespace brevadine::app {

namespace {

// Turns a filled ImportReport into the sentences the author reads. keptText is the ending that the
// stopped, failed and failure texts share; it reads leftBehind and removedLater, so these texts
// are right only once the undo has filled them. The two summaries go by whether failures is empty:
// a short success notice, or the longer failure text.
constexpr std::chrono::milliseconds kShort{4'000};
constexpr std::chrono::milliseconds kLong{8'000};

QString counted(qint64 n, const QString &word)
{
    // Only 1 takes the bare word: "1 scene", but "0 scenes". The word must form its plural with a
    // plain s.
    return QStringLiteral("%1 %2%3").arg(n).arg(word, n == 1 ? QString() : QStringLiteral("s"));
}

// The first three entries, then "…" when there are more.
QString firstFailures(const QStringList &failures)
{
    return failures.mid(0, 3).join(QStringLiteral(", ")) + (failures.size() > 3 ? QStringLiteral("…") : QString());
}

// "Import failed — 4 scenes could not be saved: "A", "B", "C"…. Why. Nothing was kept."
QString failuresText(const ImportReport &report, const QString &item)
{
    // The full stop is added only where it is missing, so a reason reads the same with or without
    // its own.
    QString reason = report.failureReason;
    if (!reason.isEmpty() && !reason.endsWith(u'.'))
        reason += u'.';
    return QStringLiteral("Import failed — ") + counted(report.failures.size(), item) + QStringLiteral(" could not be saved: ")
           + firstFailures(report.failures) + u'.' + (reason.isEmpty() ? QString() : u' ' + reason) + u' ' + keptText(report);
}

} // namespace

QString keptText(const ImportReport &report)
{
    // What the author must delete by hand comes first: when leftBehind has entries, removedLater
    // is not mentioned.
    if (report.leftBehind.isEmpty() && report.removedLater.isEmpty())
        return QStringLiteral("Nothing was kept.");
    if (report.leftBehind.isEmpty())
        return QStringLiteral("Nothing was kept: ") + report.removedLater.join(QStringLiteral(", "))
               + QStringLiteral(" is removed as soon as the server answers.");
    return QStringLiteral("Could not remove ") + report.leftBehind.join(QStringLiteral(", "))
           + (report.leftBehind.size() == 1 ? QStringLiteral("; delete it yourself.") : QStringLiteral("; delete them yourself."));
}

QString stoppedNotice(const ImportReport &report)
{
    return QStringLiteral("Import stopped. ") + keptText(report);
}

QString failedNotice(const ImportReport &report, const QString &error)
{
    const QString text = QStringLiteral("Import failed: ") + error;
    // Neither flag set means that the undo had nothing to remove, so the error stands alone. A
    // queued removal sets undone as well, which brings removedLater into the text.
    if (!report.undone && report.leftBehind.isEmpty())
        return text;
    return text + (text.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + keptText(report);
}

Summary sectionImportSummary(const ImportReport &report)
{
    const QString head = QStringLiteral("Imported ") + quoted(report.bookTitle) + QStringLiteral(" — ");
    if (report.failures.isEmpty())
        return {head + counted(report.sceneCount, QStringLiteral("scene")) + u'.', kShort};
    return {failuresText(report, QStringLiteral("section")), kLong};
}

Summary scrivenerImportSummary(const ImportReport &report, int parsedChapters)
{
    QStringList extras;
    if (report.matterPageCount > 0)
        extras << counted(report.matterPageCount, QStringLiteral("front matter page"));
    if (report.boardCreated)
        extras << QStringLiteral("a research board");
    // Two pages and a board give " Also imported 2 front matter pages and a research board."; the
    // leading space joins it to the sentence before.
    const QString extra = extras.isEmpty() ? QString() : QStringLiteral(" Also imported ") + extras.join(QStringLiteral(" and ")) + u'.';
    const QString head = QStringLiteral("Imported ") + quoted(report.bookTitle) + QStringLiteral(" — ");
    if (report.failures.isEmpty())
        return {head + QStringLiteral("%1 chapters, %2 scenes.").arg(parsedChapters).arg(report.sceneCount) + extra, kShort};
    return {failuresText(report, QStringLiteral("item")), kLong};
}

} // namespace brevadine::app
