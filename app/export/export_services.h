// app/export/export_services.h: what the book export dialogs ask of the platform and of the
// application besides the server: the save-file question and the fonts of PDF output. Each is a provider, so tests answer the save question themselves.
#pragma once

#include "app/providers/providers.h"

#include "export/pdf/pdf_font_cache.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brevadine::app {

// The native save dialog's question: its title ("Save PDF"), the suggested name and the one
// extension allowed (without its dot).
struct SaveFileQuestion
{
    QString title;
    QString suggestedName;
    QString extension;
};
// The chosen path, or none when the author cancelled.
using SaveFileAsker = std::function<QCoro::Task<std::optional<QString>>(QWidget *parent, SaveFileQuestion question)>;
extern const Provider<SaveFileAsker> saveFileAskerProvider;
class FileDialogFolder;
// What the provider asks with: the platform's save dialog, Qt's own where the platform has none,
// opened in the folder the other file dialogs share.
[[nodiscard]] SaveFileAsker fileDialogSaveAsker(std::shared_ptr<FileDialogFolder> folder);

// The fonts of every PDF the application makes, read once from "assets/fonts/" for the run.
struct PdfFonts
{
    std::unique_ptr<exporter::FontLoader> loader;
    exporter::PdfFontCache cache;
};
extern const Provider<std::shared_ptr<PdfFonts>> pdfFontsProvider;

} // namespace brevadine::app
