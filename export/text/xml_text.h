// export/text/xml_text.h: text as the EPUB and DOCX writers put it into XML they build as text.
#pragma once

#include <QString>
#include <QStringView>

namespace brevadine::exporter {

enum class XmlQuotes { escape, keep };

// "&", "<", ">" (and the double quote when asked) as entities, in that order. Characters XML 1.0
// cannot hold at all (C0 controls other than tab, line feed and carriage return, U+FFFE, U+FFFF
// and lone surrogates) are dropped: stored text may carry them and a reader refuses the file.
[[nodiscard]] QString escapeXml(QStringView text, XmlQuotes quotes);

} // namespace brevadine::exporter
