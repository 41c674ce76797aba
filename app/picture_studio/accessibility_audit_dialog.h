// app/picture_studio/accessibility_audit_dialog.h: "Accessibility audit": the placed
// illustrations, and the digital cover, that still have no alternative text, one row each.
#pragma once

#include "export/fixed_layout/picture_book_accessibility_audit.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

// "1 description missing.", "2 descriptions missing."
[[nodiscard]] QString accessibilityAuditSummary(const exporter::PictureBookAccessibilityAuditResult &result);
// "Cover" for the digital cover, else "Spread 2 · Page 3" (both counted from 1).
[[nodiscard]] QString accessibilityAuditPlace(const exporter::PictureBookPreflightIssue &issue);

// Shows the findings over `parent` until "Done" (or a dismissal).
QCoro::Task<> showAccessibilityAuditDialog(ProviderContainer &container, QPointer<QWidget> parent,
                                           exporter::PictureBookAccessibilityAuditResult result);

} // namespace brevadine::app
