// app/export/export_services.cpp
#include "app/export/export_services.h"

#include "app/shell/asset_paths.h"

#include <QFileDialog>
#include <QPointer>

#include <QCoroSignal>

namespace brevadine::app {
namespace {

// Opened with open(), not exec(): no nested event loop while the author picks a path.
QCoro::Task<std::optional<QString>> askWithFileDialog(QWidget *parent, SaveFileQuestion question)
{
    QPointer dialog = new QFileDialog(parent ? parent->window() : nullptr, question.title, {},
                                      QStringLiteral("%1 (*.%2)").arg(question.extension.toUpper(), question.extension));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(question.extension);
    dialog->selectFile(question.suggestedName);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

} // namespace

const Provider<SaveFileAsker> saveFileAskerProvider(QStringLiteral("saveFileAskerProvider"),
                                                    [](Ref &) { return SaveFileAsker(askWithFileDialog); });

const Provider<std::shared_ptr<PdfFonts>> pdfFontsProvider(QStringLiteral("pdfFontsProvider"), [](Ref &) {
    auto fonts = std::make_shared<PdfFonts>();
    fonts->loader = std::make_unique<exporter::FolderFontLoader>(assetPath(QStringLiteral("fonts")));
    return fonts;
});

} // namespace brevadine::app
