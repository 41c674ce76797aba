// export/print/prose_print_package.h: one ZIP with what a printer needs for a prose book: the
// interior PDF, the cover PDF and the cover's preflight report. Equal inputs give equal bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace brevadine::exporter {

struct ProsePrintPackageInput
{
    QByteArray coverPdf;
    QByteArray interiorPdf;
    QString preflightJson;
    QString title;   // the book title; the entry names are made from it
};

class ProsePrintPackageGenerator
{
public:
    // Entries stem + "-interior.pdf", stem + "-cover.pdf", "preflight.json", dated 1980-01-01.
    // ArgumentError "Invalid PDF." naming "interiorPdf" (checked first) or "coverPdf", with the
    // byte length as the invalid value; StateError when the archive cannot be written.
    static QByteArray generate(const ProsePrintPackageInput &input);

    // The title with the characters file names forbid blanked, blanks collapsed, dots and blanks
    // at either end removed; "Book" when nothing is left.
    static QString fileStem(const QString &title);
};

} // namespace brevadine::exporter
