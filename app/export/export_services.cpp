// app/export/export_services.cpp
#include "app/export/export_services.h"

#include "app/dialogs/file_dialog_awaiter.h"
#include "app/export/root_bundle_font_loader.h"
#include "app/shell/asset_paths.h"

#include <QFileDialog>
#include <QPointer>

namespace brevadine::app {

// Opened with open(), not exec(): no nested event loop while the author picks a path. The dialog
// is deleted only once its answer is read: a dialog deleted on closing takes the queued wake-up
// of whoever awaits it along, and the export would wait for ever.
QCoro::Task<std::optional<QString>> askWithFileDialog(QWidget *parent, SaveFileQuestion question)
{
    QPointer dialog = new QFileDialog(parent ? parent->window() : nullptr, question.title, {},
                                      QStringLiteral("%1 (*.%2)").arg(question.extension.toUpper(), question.extension));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(question.extension);
    dialog->selectFile(question.suggestedName);
    dialog->open();
    FileDialogAwaiter finished(dialog.data());   // a named local: g++ 12 mishandles temporaries across co_await
    const FileDialogAnswer answer = co_await finished;
    if (dialog)
        dialog->deleteLater();
    if (answer.result != QDialog::Accepted || answer.files.isEmpty())
        co_return std::nullopt;
    co_return answer.files.constFirst();
}

const Provider<SaveFileAsker> saveFileAskerProvider(QStringLiteral("saveFileAskerProvider"),
                                                    [](Ref &) { return SaveFileAsker(askWithFileDialog); });

const Provider<std::shared_ptr<PdfFonts>> pdfFontsProvider(QStringLiteral("pdfFontsProvider"), [](Ref &) {
    auto fonts = std::make_shared<PdfFonts>();
    fonts->loader = std::make_unique<RootBundleFontLoader>();
    return fonts;
});

} // namespace brevadine::app
