// tests/support/external_tool.h: running a checking tool the setup installs (epubcheck, qpdf,
// pdfinfo, xmllint) on a file a test wrote.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevadine::testing {

// Nothing when the tool is not installed (the check skips); an empty text when it exits with
// status 0 and no warning; else what it said. A tool installed as a jar (Debian's epubcheck)
// runs through java; one that cannot be started fails the check rather than passing it unseen.
[[nodiscard]] inline std::optional<QString> toolFails(const QString &tool, const QStringList &arguments,
                                                      QString *output = nullptr)
{
    QString program = QFileInfo(QStandardPaths::findExecutable(tool)).canonicalFilePath();
    if (program.isEmpty())
        return std::nullopt;
    QStringList given = arguments;
    if (program.endsWith(QStringLiteral(".jar"))) {
        given.prepend(program);
        given.prepend(QStringLiteral("-jar"));
        program = QStandardPaths::findExecutable(QStringLiteral("java"));
        if (program.isEmpty())
            return std::nullopt;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, given);
    if (!process.waitForStarted(60'000))
        return tool + QStringLiteral(" could not be started: ") + process.errorString();
    if (!process.waitForFinished(300'000))
        return tool + QStringLiteral(" did not finish");
    const QString said = QString::fromUtf8(process.readAll());
    if (output)
        *output = said;
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && !said.contains(QStringLiteral("WARNING")))
        return QString();
    return said.isEmpty() ? tool + QStringLiteral(" failed") : said;
}

} // namespace brevadine::testing
