// tests/support/file_checks.h: written files checked with the outside tools the setup installs:
// epubcheck for an EPUB, qpdf and pdfinfo for a PDF, unzip for a DOCX, xmllint for XML.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevadine::file_checks {

// None when the tool is not installed; an empty text when it accepts the file; what it said otherwise
// (and in `output`, when given, what it said either way).
// A tool installed as a jar (Debian's epubcheck) runs through java; one that cannot be started
// fails the check rather than passing it unseen.
inline std::optional<QString> toolFails(const QString &tool, const QStringList &arguments, QString *output = nullptr)
{
    using namespace Qt::StringLiterals;
    QString program = QFileInfo(QStandardPaths::findExecutable(tool)).canonicalFilePath();
    if (program.isEmpty())
        return std::nullopt;
    QStringList given = arguments;
    if (program.endsWith(u".jar"_s)) {
        given.prepend(program);
        given.prepend(u"-jar"_s);
        // One short check: the quick compiler alone and one collector thread start it in a fraction
        // of the processor time, which counts on a machine busy with other work.
        given.prepend(u"-XX:+UseSerialGC"_s);
        given.prepend(u"-XX:TieredStopAtLevel=1"_s);
        program = QStandardPaths::findExecutable(u"java"_s);
        if (program.isEmpty())
            return std::nullopt;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, given);
    if (!process.waitForStarted(60'000))
        return tool + u" could not be started: "_s + process.errorString();
    if (!process.waitForFinished(300'000))
        return tool + u" did not finish"_s;
    const QString said = QString::fromUtf8(process.readAll());
    if (output)
        *output = said;
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && !said.contains(u"WARNING"_s))
        return QString();
    return said.isEmpty() ? tool + u" failed"_s : said;
}

// What the tools say of a book file, by its extension; an empty text when they accept it.
inline QString bookFileComplaints(const QString &extension, const QString &path)
{
    using namespace Qt::StringLiterals;
    QStringList complaints;
    const auto check = [&complaints](const QString &tool, const QStringList &arguments) {
        if (const std::optional<QString> failure = toolFails(tool, arguments); failure && !failure->isEmpty())
            complaints << tool + u": "_s + *failure;
    };
    if (extension == u"epub") {
        check(u"epubcheck"_s, {path});
    } else if (extension == u"pdf") {
        check(u"qpdf"_s, {u"--check"_s, path});
        check(u"pdfinfo"_s, {path});
    } else {
        check(u"unzip"_s, {u"-tq"_s, path});
    }
    return complaints.join(u'\n');
}

} // namespace brevadine::file_checks
