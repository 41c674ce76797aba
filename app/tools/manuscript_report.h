// app/tools/manuscript_report.h: the editorial report of a manuscript analysis, read from the
// model's answer. The answer normally holds one JSON object, often with prose around it and raw
// line breaks inside its strings; whatever it holds, reading it gives a report.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace brevadine::app {

struct ReportSection
{
    QString title;
    QString assessment;
    friend bool operator==(const ReportSection &, const ReportSection &) = default;
};

struct ManuscriptReport
{
    QString summary;
    QStringList strengths;
    QStringList concerns;
    std::vector<ReportSection> sections;
    QStringList nextSteps;
    friend bool operator==(const ManuscriptReport &, const ManuscriptReport &) = default;

    // The object from the first "{" to the last "}", its strings repaired; without a usable
    // object, the whole answer trimmed as the summary. Never throws.
    [[nodiscard]] static ManuscriptReport parse(const QString &answer);
};

// Raw control characters inside JSON strings written as escapes; everything else as it stands.
[[nodiscard]] QString escapeJsonStringControlChars(const QString &text);

} // namespace brevadine::app
