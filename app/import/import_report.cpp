// app/import/import_report.cpp
#include "app/import/import_report.h"

#include "app/import/section_plans.h"

namespace brevadine::app {

namespace {

constexpr std::chrono::milliseconds kShort{4'000};
constexpr std::chrono::milliseconds kLong{8'000};

QString counted(qint64 n, const QString &word)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(word, n == 1 ? QString() : QStringLiteral("s"));
}

// The first three entries, then "…" when there are more.
QString firstFailures(const QStringList &failures)
{
    return failures.mid(0, 3).join(QStringLiteral(", ")) + (failures.size() > 3 ? QStringLiteral("…") : QString());
}

} // namespace

QString createdText(const ImportReport &report)
{
    QStringList parts;
    if (report.createdBook)
        parts << QStringLiteral("book ") + quoted(report.createdBook->title);
    if (report.createdDraft)
        parts << QStringLiteral("draft ") + quoted(report.createdDraft->name);
    if (report.chapterCount > 0)
        parts << counted(report.chapterCount, QStringLiteral("chapter"));
    if (report.sceneCount > 0)
        parts << counted(report.sceneCount, QStringLiteral("scene"));
    if (report.matterPageCount > 0)
        parts << counted(report.matterPageCount, QStringLiteral("front matter page"));
    if (report.boardCreated)
        parts << QStringLiteral("a research board");
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(", "));
}

QString stoppedNotice(const ImportReport &report)
{
    return QStringLiteral("Import stopped. Created: ") + createdText(report) + u'.';
}

QString failedNotice(const ImportReport &report, const QString &error)
{
    const QString text = QStringLiteral("Import failed: ") + error;
    const QString created = createdText(report);
    return created == QStringLiteral("nothing") ? text : text + QStringLiteral(" Created: ") + created + u'.';
}

Summary sectionImportSummary(const ImportReport &report)
{
    const QString head = QStringLiteral("Imported ") + quoted(report.bookTitle) + QStringLiteral(" — ");
    if (report.failures.isEmpty())
        return {head + counted(report.sceneCount, QStringLiteral("scene")) + u'.', kShort};
    // "scenes" stays plural here, whatever the count.
    QString reason = report.failureReason;
    if (!reason.isEmpty() && !reason.endsWith(u'.'))
        reason += u'.';
    return {head + QStringLiteral("%1 scenes succeeded, %2 failed: ").arg(report.sceneCount).arg(report.failures.size())
                + firstFailures(report.failures) + u'.' + (reason.isEmpty() ? QString() : u' ' + reason),
            kLong};
}

Summary scrivenerImportSummary(const ImportReport &report, int parsedChapters, int totalScenes)
{
    QStringList extras;
    if (report.matterPageCount > 0)
        extras << counted(report.matterPageCount, QStringLiteral("front matter page"));
    if (report.boardCreated)
        extras << QStringLiteral("a research board");
    const QString extra = extras.isEmpty() ? QString() : QStringLiteral(" Also imported ") + extras.join(QStringLiteral(" and ")) + u'.';
    const QString head = QStringLiteral("Imported ") + quoted(report.bookTitle) + QStringLiteral(" — ");
    if (report.failures.isEmpty())
        return {head + QStringLiteral("%1 chapters, %2 scenes.").arg(parsedChapters).arg(report.sceneCount) + extra, kShort};
    return {head + QStringLiteral("%1 of %2 scenes succeeded.").arg(report.sceneCount).arg(totalScenes) + extra + u' '
                + counted(report.failures.size(), QStringLiteral("item")) + QStringLiteral(" failed: ")
                + firstFailures(report.failures) + u'.',
            kLong};
}

} // namespace brevadine::app
