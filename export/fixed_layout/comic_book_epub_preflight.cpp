// export/fixed_layout/comic_book_epub_preflight.cpp
#include "export/fixed_layout/comic_book_epub_preflight.h"

#include "export/work/on_worker.h"

#include <QRegularExpression>

#include <algorithm>

namespace brevadine::exporter {
namespace {
// Checks what an EPUB edition needs on top of the general layout checks and collects the findings
// in one list. The overloads of run and runOnWorker all end in the run that takes an image store,
// which appends document issues after the layout issues. Findings are returned, not thrown, so a
// caller sees several at once.
ComicBookIssue documentIssue(const char *message, ComicBookIssueSeverity severity = ComicBookIssueSeverity::error)
{
    return ComicBookIssue{severity, QString::fromLatin1(message), std::nullopt};
}
} // namespace

bool isLanguageTagShape(const QString &language)
{
    // "en" and "en-US" match; "e", "en-" and "en_US" do not. Surrounding spaces are ignored.
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z]{2,8}(?:-[A-Za-z0-9]{1,8})*$"));   // compiled once
    return rule.match(language.trimmed()).hasMatch();
}

QList<ComicBookIssue> ComicBookEpubPreflight::run(const ComicBookExportDocument &document)
{
    DecodedImages images;
    return run(document, images);
}

QCoro::Task<QList<ComicBookIssue>> ComicBookEpubPreflight::runOnWorker(ComicBookExportDocument document, OutputRun run)
{
    const OutputRun ready = run.ready();
    // The check owns the document and a copy of ready, so both last as long as the worker needs
    // them.
    std::function<QList<ComicBookIssue>()> check = [document = std::move(document), ready] {
        return ComicBookEpubPreflight::run(document, *ready.images, ready.progress.get());
    };
    co_return co_await onWorker(std::move(check));
}

QList<ComicBookIssue> ComicBookEpubPreflight::run(const ComicBookExportDocument &document, DecodedImages &images,
                                                  const OutputProgress *progress)
{
    QList<ComicBookIssue> issues = ComicBookPreflight::run(document, images, progress);
    if (document.title.trimmed().isEmpty())
        issues.append(documentIssue("Title is required."));
    if (!isLanguageTagShape(document.language))
        issues.append(documentIssue("Language must be a valid BCP 47 tag."));
    if (document.pages.isEmpty())
        issues.append(documentIssue("At least one comic page is required."));
    // A book without a cover is valid and gets no cover issue.
    if (!document.coverAssetId)
        return issues;
    const auto cover = std::ranges::find(document.assets, *document.coverAssetId, &ComicBookExportAsset::id);
    // Returns early, since without bytes there is nothing to decode.
    if (cover == document.assets.end() || !cover->bytes || cover->bytes->isEmpty()) {
        issues.append(documentIssue("Digital cover source bytes are unavailable."));
        return issues;
    }
    // Does not return, so a broken cover can also get the alt text warning.
    if (!images.decodes(cover->id, *cover->bytes))
        issues.append(documentIssue("Digital cover source is corrupt or unsupported."));
    // Missing and blank alt text count the same.
    if (cover->altText.value_or(QString()).trimmed().isEmpty())
        issues.append(documentIssue("Digital cover needs alt text.", ComicBookIssueSeverity::warning));
    return issues;
}

} // namespace brevadine::exporter
