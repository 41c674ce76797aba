// app/export/export_services.cpp
#include "app/export/export_services.h"

#include "app/export/root_bundle_font_loader.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <coroutine>

namespace brevadine::app {
namespace {

struct FileDialogAnswer
{
    int result = QDialog::Rejected;
    QStringList files;
};

// Waits for the dialog to finish, or to be destroyed with its parent (which answers as a cancel).
// The wake-up is queued on the application, not on the dialog, so it survives the dialog.
class FileDialogAwaiter
{
public:
    explicit FileDialogAwaiter(QFileDialog *dialog) : m_dialog(dialog) {}
    [[nodiscard]] bool await_ready() const { return !m_dialog; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        const auto wake = [this, handle] {
            QObject::disconnect(m_finished);
            QObject::disconnect(m_destroyed);
            QMetaObject::invokeMethod(qApp, [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        m_finished = QObject::connect(m_dialog, &QDialog::finished, qApp, [this, wake](int result) {
            m_answer.result = result;
            m_answer.files = m_dialog ? m_dialog->selectedFiles() : QStringList();
            wake();
        });
        m_destroyed = QObject::connect(m_dialog, &QObject::destroyed, qApp, wake);
    }
    [[nodiscard]] FileDialogAnswer await_resume() const { return m_answer; }

private:
    QPointer<QFileDialog> m_dialog;
    FileDialogAnswer m_answer;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
};

} // namespace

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
