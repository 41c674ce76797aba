// app/screenplay/screenplay_export_dialog.h: the screenplay export: the author picks one of
// five formats, reads the preflight (length, title page, script checks, and for Final Draft the
// mapping warnings to confirm), and the content goes to the saver the workspace gives, which
// asks for a file and writes it. Fountain, Markdown and Word are made here; FDX and PDF by the
// server's script export.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "export/screenplay/fdx_codec.h"
#include "export/screenplay/script_model.h"
#include "export/screenplay/script_validation.h"
#include "protocol/records.h"

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace brevadine::app {

// A server-made export: the FDX text, or for "pdf" the PDF file in Base64.
class ScreenplayExporter
{
public:
    virtual ~ScreenplayExporter() = default;
    virtual QCoro::Task<QString> exportDocument(protocol::Uuid documentId, QString format) = 0;
};

class EndpointScreenplayExporter : public ScreenplayExporter
{
public:
    explicit EndpointScreenplayExporter(ProviderContainer &container) : m_container(container) {}
    QCoro::Task<QString> exportDocument(protocol::Uuid documentId, QString format) override;

private:
    ProviderContainer &m_container;
};

struct ScreenplayExportFormat
{
    const char *name;
    const char *label;
    const char *key;   // empty for the first and the last
};
extern const std::array<ScreenplayExportFormat, 5> kScreenplayExportFormats;

// The stored document as a script: blocks in stored order without their metadata; an element
// type this version does not know is read as action, so that the rest still exports.
[[nodiscard]] screenplay::ScriptDocument exportedScript(const protocol::ScreenplayDocument &document);

struct ScreenplayExportPreflight
{
    int pages = 1;
    bool titlePageConfigured = false;
    QString revision;   // trimmed; empty for none
    QList<screenplay::ScriptValidationIssue> issues;
    QList<screenplay::FdxExportWarning> warnings;   // FDX only
};
[[nodiscard]] ScreenplayExportPreflight screenplayExportPreflight(const protocol::ScreenplayDocument &document, const QString &format);

// The suggested file name: the title without path separators, reserved or control characters
// and outer dots and blanks, or "screenplay" when nothing is left, then "." and the format.
[[nodiscard]] QString screenplayExportFileName(const std::optional<QString> &title, const QString &format);

// Asks where to save (the save dialog's provider) and writes the bytes of the content there:
// Base64-decoded for "pdf" and "docx", UTF-8 otherwise. False when the author cancelled.
QCoro::Task<bool> saveScreenplayExport(ProviderContainer &container, QWidget *parent, std::optional<QString> title, QString content,
                                       QString format);

class ScreenplayExportDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    // True once a file was written; false when the author cancelled the save question. The save
    // question is asked over `over`, this dialog: asked over the window behind it, it opened
    // without the keyboard, its name field deaf to Enter.
    using SaveExport = std::function<QCoro::Task<bool>(QWidget *over, QString content, QString format)>;

    ScreenplayExportDialog(ProviderContainer &container, protocol::Uuid documentId, std::shared_ptr<ScreenplayExporter> exporter,
                           protocol::ScreenplayDocument document, SaveExport onSaveExport, QWidget *parent);
    // Whether a file was written before the dialog closed.
    static QCoro::Task<bool> show(ProviderContainer &container, QWidget *parent, protocol::Uuid documentId,
                                  std::shared_ptr<ScreenplayExporter> exporter, protocol::ScreenplayDocument document,
                                  SaveExport onSaveExport);

    void chooseFormat(const QString &format);
    [[nodiscard]] QString format() const { return m_format; }
    [[nodiscard]] bool canExport() const;
    [[nodiscard]] QComboBox *formatBox() const { return m_formatBox; }
    // The preflight's lines as shown, top to bottom.
    [[nodiscard]] QStringList preflightLines() const;
    [[nodiscard]] DialogButton *exportButton() const { return m_run; }
    [[nodiscard]] DialogButton *retryButton() const { return m_retry; }
    [[nodiscard]] QPushButton *overrideButton() const { return m_override; }

protected:
    void setBusy(bool busy) override;

private:
    void refresh();
    QCoro::Task<> runExport();

    protocol::Uuid m_documentId;
    std::shared_ptr<ScreenplayExporter> m_exporter;
    protocol::ScreenplayDocument m_document;
    SaveExport m_onSaveExport;
    QString m_format = QStringLiteral("fdx");
    bool m_overrideWarnings = false;
    bool m_hasWarnings = false;
    std::optional<QString> m_error;
    std::shared_ptr<bool> m_written = std::make_shared<bool>(false);

    QComboBox *m_formatBox;
    QVBoxLayout *m_lines;
    QWidget *m_preflight = nullptr;
    QPushButton *m_override;
    QLabel *m_errorLabel;
    DialogButton *m_cancel;
    DialogButton *m_run;
    DialogButton *m_retry;
};

} // namespace brevadine::app
