// export/fixed_layout/picture_book_accessibility_audit.h: the placed illustrations, and the
// digital cover, that still lack alternative text.
#pragma once

#include "export/fixed_layout/picture_book_pdf_generator.h"

#include <QList>

namespace brevadine::exporter {

class PictureBookAccessibilityAuditResult
{
public:
    explicit PictureBookAccessibilityAuditResult(QList<PictureBookPreflightIssue> issues) : m_issues(std::move(issues)) {}
    // In the order the preflight found them; a cover finding has spread index -1.
    [[nodiscard]] const QList<PictureBookPreflightIssue> &issues() const { return m_issues; }
    [[nodiscard]] int missingAltTextCount() const;        // illustrations placed on pages
    [[nodiscard]] int missingCoverAltTextCount() const;   // the digital cover
private:
    QList<PictureBookPreflightIssue> m_issues;
};

class PictureBookAccessibilityAudit
{
public:
    // The alternative-text findings of the picture-book EPUB preflight, and nothing else.
    static PictureBookAccessibilityAuditResult run(const QHash<QString, QByteArray> &assetBytes,
                                                   const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                   const protocol::PictureBookDocument &document,
                                                   const QList<protocol::PictureBookSpread> &spreads);
};

} // namespace brevadine::exporter
