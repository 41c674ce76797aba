// app/pdf_pages/pdf_pages.cpp
#include "app/pdf_pages/pdf_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

namespace brevadine::app {
namespace {

Q_LOGGING_CATEGORY(lcPdfPages, "brevadine.app.pdf")

// The module beside the program, as it ships; else where the build made it.
QString modulePath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(BREVADINE_PDF_READER_NAME));
    return QFileInfo::exists(beside) ? beside : QStringLiteral(BREVADINE_PDF_READER_BUILT);
}

// Loaded once by the system and never unloaded: the documents it made live on in the callers.
PdfReaderOpen readerEntry()
{
    QLibrary module(modulePath());
    auto open = reinterpret_cast<PdfReaderOpen>(module.resolve(kPdfReaderEntry));
    if (!open)
        qCWarning(lcPdfPages) << "The PDF reader could not be loaded:" << module.errorString();
    return open;
}

} // namespace

std::unique_ptr<PdfPages> PdfPages::fromData(const QByteArray &pdf)
{
    const PdfReaderOpen open = readerEntry();
    return open ? std::unique_ptr<PdfPages>(open(&pdf, nullptr)) : nullptr;
}

std::unique_ptr<PdfPages> PdfPages::fromFile(const QString &fileName)
{
    const PdfReaderOpen open = readerEntry();
    return open ? std::unique_ptr<PdfPages>(open(nullptr, &fileName)) : nullptr;
}

} // namespace brevadine::app
