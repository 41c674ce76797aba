// export/fixed_layout/picture_book_accessibility_audit.cpp
#include "export/fixed_layout/picture_book_accessibility_audit.h"

#include "export/fixed_layout/picture_book_epub_generator.h"

#include <algorithm>

namespace brevadine::exporter {
namespace {
// Runs the whole picture-book EPUB preflight and keeps just the findings with one of two codes,
// which the result then counts separately. The codes are compared as text, so they must stay
// spelled as the preflight writes them; a changed spelling would make findings vanish without an
// error.
const QLatin1String kMissingAltText("missing_alt_text");
const QLatin1String kMissingCoverAltText("missing_cover_alt_text");

int countOf(const QList<PictureBookPreflightIssue> &issues, QLatin1String code)
{
    return int(std::ranges::count(issues, code, &PictureBookPreflightIssue::code));
}
} // namespace

int PictureBookAccessibilityAuditResult::missingAltTextCount() const { return countOf(m_issues, kMissingAltText); }

int PictureBookAccessibilityAuditResult::missingCoverAltTextCount() const { return countOf(m_issues, kMissingCoverAltText); }

PictureBookAccessibilityAuditResult PictureBookAccessibilityAudit::run(const QHash<QString, QByteArray> &assetBytes,
                                                                       const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                                       const protocol::PictureBookDocument &document,
                                                                       const QList<protocol::PictureBookSpread> &spreads)
{
    QList<PictureBookPreflightIssue> kept;
    // This preflight overload starts with an empty picture store, so each audit pays for its own
    // decoding. Findings are copied unchanged and keep their order, since the loop only filters.
    for (const PictureBookPreflightIssue &issue : PictureBookEpubGenerator::preflight(assetBytes, assetsById, document, spreads))
        if (issue.code == kMissingAltText || issue.code == kMissingCoverAltText)
            kept.append(issue);
    return PictureBookAccessibilityAuditResult(std::move(kept));
}

} // namespace brevadine::exporter
