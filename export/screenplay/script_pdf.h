// export/screenplay/script_pdf.h: a script as the PDF the server's script export answers with:
// US Letter, the title page first, then exactly the pages the page estimate counts, each line
// of the estimate set in a monospaced 12-point face at ten characters to the inch.
#pragma once

#include "export/screenplay/screenplay_title_page.h"
#include "export/screenplay/script_model.h"

#include <QByteArray>
#include <QFont>

namespace brevadine::screenplay {

// `mono` is a monospaced face whose 12-point advance is a tenth of an inch (Courier New or a
// face with its metrics). Needs a QGuiApplication.
[[nodiscard]] QByteArray scriptPdf(const ScriptDocument &document, const ScreenplayTitlePageData &titlePage,
                                   const QString &documentTitle, const QFont &mono);

} // namespace brevadine::screenplay
