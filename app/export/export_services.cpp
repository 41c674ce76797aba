// app/export/export_services.cpp
#include "app/export/export_services.h"

#include "app/dialogs/file_dialog_awaiter.h"
#include "app/export/root_bundle_font_loader.h"
#include "app/platform/asset_paths.h"

#include <QFileDialog>

namespace brevadine::app {

namespace {

// Opened with open(), not exec(): no nested event loop while the author picks a path.
QCoro::Task<std::optional<QString>> askWithFileDialog(std::shared_ptr<FileDialogFolder> folder, QWidget *parent, SaveFileQuestion question)
{
    // The dialog belongs to the top-level window rather than to the widget that asked. For the
    // extension "pdf" the filter reads "PDF (*.pdf)".
    auto *dialog = new QFileDialog(parent ? parent->window() : nullptr, question.title, {},
                                   QStringLiteral("%1 (*.%2)").arg(question.extension.toUpper(), question.extension));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one.
    dialog->setDefaultSuffix(question.extension);
    QCoro::Task<QStringList> asked = runFileDialog(dialog, std::move(folder), question.suggestedName);
    const QStringList chosen = co_await std::move(asked);
    // Cancelling leaves the list empty, which becomes none; in save mode there is one path at
    // most, so the first is the answer.
    if (chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.constFirst();
}

} // namespace

SaveFileAsker fileDialogSaveAsker(std::shared_ptr<FileDialogFolder> folder)
{
    // The asker keeps the shared folder and hands a copy of the pointer to each call, so it can be
    // used any number of times and the folder outlives a dialog still open.
    return [folder = std::move(folder)](QWidget *parent, SaveFileQuestion question) { return askWithFileDialog(folder, parent, std::move(question)); };
}

const Provider<SaveFileAsker> saveFileAskerProvider(QStringLiteral("saveFileAskerProvider"),
                                                    [](Ref &ref) { return fileDialogSaveAsker(ref.read(fileDialogFolderProvider)); });

const Provider<std::shared_ptr<PdfFonts>> pdfFontsProvider(QStringLiteral("pdfFontsProvider"), [](Ref &) {
    // Loader and cache travel in one shared object, so whoever holds the pointer keeps both alive.
    auto fonts = std::make_shared<PdfFonts>();
    fonts->loader = std::make_unique<RootBundleFontLoader>();
    return fonts;
});

} // namespace brevadine::app
