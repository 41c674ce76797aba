// app/screenplay/screenplay_export_dialog.cpp
#include "app/screenplay/screenplay_export_dialog.h"

#include "app/export/export_services.h"
#include "app/local/atomic_file.h"
#include "app/state/action_support.h"
#include "export/screenplay/docx_screenplay_codec.h"
#include "export/screenplay/fountain_codec.h"
#include "export/screenplay/markdown_screenplay_codec.h"
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/screenplay_title_page.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::ScreenplayDocument;

// Lets the author check a screenplay before export, makes its content in one of five formats and
// passes that to a save callback. The stored document becomes a script model that feeds the
// preflight, the local encoders and the page count, while FDX and PDF content comes from the
// exporter given to the dialog. Within the dialog, refresh() redraws everything from the current
// format, error, override and busy state, so each change of state ends in a call to it.
// runExport() does the work, and a shared flag carries the outcome back to show().
const std::array<ScreenplayExportFormat, 5> kScreenplayExportFormats{{
    {"fdx", "Final Draft (FDX)", ""},
    {"fountain", "Fountain", "format-fountain"},
    {"markdown", "Markdown", "format-markdown"},
    {"docx", "Word (DOCX)", "format-docx"},
    {"pdf", "PDF", ""},
}};

// From runExport() only "fdx" and "pdf" arrive here, as the other three formats are encoded
// without the server.
QCoro::Task<QString> EndpointScreenplayExporter::exportDocument(protocol::Uuid documentId, QString format)
{
    QCoro::Task<QString> asked = serverClient(m_container).screenplay.exportScript(documentId, format);
    co_return co_await std::move(asked);
}

screenplay::ScriptDocument exportedScript(const ScreenplayDocument &document)
{
    screenplay::ScriptDocument script;
    // Only the exact text "stage" selects the stage profile; any other value reads as screen.
    script.profile = document.profile == u"stage" ? screenplay::ScriptFormatProfile::stage : screenplay::ScriptFormatProfile::screen;
    // A document without a block list still gives a script with its profile set, so the callers
    // need no case of their own for it.
    if (!document.blocks)
        return script;
    script.blocks.reserve(qsizetype(document.blocks->size()));
    for (const protocol::ScreenplayBlock &stored : *document.blocks) {
        screenplay::ScriptBlock block;
        block.id = stored.id.toString();
        block.type = screenplay::elementTypeFromName(stored.elementType).value_or(screenplay::ScriptElementType::action);
        block.text = stored.text;
        script.blocks.push_back(std::move(block));
    }
    return script;
}

ScreenplayExportPreflight screenplayExportPreflight(const ScreenplayDocument &document, const QString &format)
{
    const screenplay::ScriptDocument script = exportedScript(document);
    const screenplay::ScreenplayTitlePageData titlePage = screenplay::ScreenplayTitlePageData::fromJson(document.titlePageJson);
    ScreenplayExportPreflight preflight;
    preflight.pages = screenplay::ScreenplayPaginator::pageCount(script);
    // Judged by what the parsed title page writes back, not by the stored text, so stored JSON
    // that yields no output counts as not configured.
    preflight.titlePageConfigured = !titlePage.toJson().isEmpty();
    preflight.revision = titlePage.revisionLabel.value_or(QString()).trimmed();
    preflight.issues = screenplay::validateScriptDocument(script);
    // The script is encoded in full just to collect the mapping warnings; the FDX text made here
    // is dropped, and runExport() asks the exporter for the real one.
    if (format == u"fdx")
        preflight.warnings = screenplay::FdxCodec::encodeWithWarnings(script, titlePage).warnings;
    return preflight;
}

// Filters first and trims second, since a dropped character can bring a dot or blank to the edge:
// "?.Act 1: Home" becomes ".Act 1 Home" and then, for pdf, "Act 1 Home.pdf".
QString screenplayExportFileName(const std::optional<QString> &title, const QString &format)
{
    static const QString kReserved = QStringLiteral("<>:\"/\\|?*");
    QString kept;
    for (const QChar each : title.value_or(QString()))
        if (each.unicode() >= 0x20 && each.unicode() != 0x7F && !kReserved.contains(each))
            kept.append(each);
    // Outer dots and blanks go too: ".." names no file, and a leading dot hides one.
    qsizetype start = 0;
    // For a title of dots alone, such as "...", start runs up to end, the second loop does nothing
    // and the empty middle part gives way to "screenplay".
    qsizetype end = kept.size();
    while (start < end && (kept[start] == u'.' || kept[start].isSpace()))
        ++start;
    while (end > start && (kept[end - 1] == u'.' || kept[end - 1].isSpace()))
        --end;
    kept = kept.mid(start, end - start);
    return (kept.isEmpty() ? QStringLiteral("screenplay") : kept) + u'.' + format;
}

QCoro::Task<bool> saveScreenplayExport(ProviderContainer &container, QWidget *parent, std::optional<QString> title, QString content,
                                       QString format)
{
    SaveFileQuestion question{QObject::tr("Save screenplay export"), screenplayExportFileName(title, format), format};
    const SaveFileAsker ask = container.read(saveFileAskerProvider);
    QCoro::Task<std::optional<QString>> asking = ask(parent, question);
    const std::optional<QString> path = co_await std::move(asking);
    if (!path)
        co_return false;
    // This must agree with what runExport() hands over: the content travels as a QString, so the
    // two binary formats come as Base64. A new binary format has to be added here too, or its
    // Base64 text would be written to the file as it stands.
    const bool binary = format == u"pdf" || format == u"docx";
    const QByteArray bytes = binary ? QByteArray::fromBase64(content.toLatin1()) : content.toUtf8();
    writeFileAtomically(*path, bytes);
    co_return true;
}

ScreenplayExportDialog::ScreenplayExportDialog(ProviderContainer &container, protocol::Uuid documentId,
                                               std::shared_ptr<ScreenplayExporter> exporter, ScreenplayDocument document,
                                               SaveExport onSaveExport, QWidget *parent)
    : BrevadineDialog(container, tr("Export screenplay"), 520, parent), m_documentId(documentId), m_exporter(std::move(exporter)),
      m_document(std::move(document)), m_onSaveExport(std::move(onSaveExport))
{
    // The content widgets and the action buttons must all exist before the refresh() at the end,
    // which sets the state of each.
    setObjectName(QStringLiteral("screenplayExportDialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(tr("Format"));
    caption->setProperty("fieldLabel", true);
    column->addWidget(caption);
    m_formatBox = new QComboBox;
    m_formatBox->setObjectName(QStringLiteral("export-format"));
    for (const ScreenplayExportFormat &each : kScreenplayExportFormats) {
        // The format name goes into the item's default data role, which is the one findData()
        // searches in chooseFormat().
        m_formatBox->addItem(tr(each.label), QString::fromLatin1(each.name));
        m_formatBox->setItemData(m_formatBox->count() - 1, QString::fromLatin1(each.key), Qt::UserRole + 1);
    }
    // QComboBox::activated fires for a choice by the user, even of the entry already shown, and
    // not for setCurrentIndex(). That lets chooseFormat() set the index without calling itself
    // again.
    connect(m_formatBox, &QComboBox::activated, this, [this](int index) {
        chooseFormat(index < 0 ? QStringLiteral("fdx") : m_formatBox->itemData(index).toString());
    });
    column->addWidget(m_formatBox);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(4);
    column->addLayout(m_lines);
    m_override = new QPushButton(tr("Export anyway"));
    m_override->setObjectName(QStringLiteral("export-override-warnings"));
    m_override->setFlat(true);
    connect(m_override, &QPushButton::clicked, this, [this] {
        // Confirms the warnings of the current format only; chooseFormat() takes it back.
        m_overrideWarnings = true;
        refresh();
    });
    column->addWidget(m_override, 0, Qt::AlignLeft);
    m_errorLabel = new QLabel;
    m_errorLabel->setObjectName(QStringLiteral("exportError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setStyleSheet(QStringLiteral("color: #EF5350;"));
    column->addWidget(m_errorLabel);
    setContent(content);
    setFirstFocus(m_formatBox);
    m_cancel = addAction(tr("Cancel"), false);
    m_run = addAction(tr("Export"), true);
    m_run->setObjectName(QStringLiteral("export-run"));
    m_retry = addAction(tr("Try again"), true);
    m_retry->setObjectName(QStringLiteral("export-retry"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!isBusy())
            closeWith(false);
    });
    connect(m_run, &QPushButton::clicked, this, [this] { runExport(); });
    connect(m_retry, &QPushButton::clicked, this, [this] { runExport(); });
    refresh();
}

QCoro::Task<bool> ScreenplayExportDialog::show(ProviderContainer &container, QWidget *parent, protocol::Uuid documentId,
                                               std::shared_ptr<ScreenplayExporter> exporter, ScreenplayDocument document,
                                               SaveExport onSaveExport)
{
    auto *dialog = new ScreenplayExportDialog(container, documentId, std::move(exporter), std::move(document), std::move(onSaveExport), parent);
    // A share of the result flag is taken before the dialog runs, so that the answer can be read
    // afterwards without touching the dialog.
    const std::shared_ptr<bool> written = dialog->m_written;
    co_await dialog->run();
    co_return *written;
}

void ScreenplayExportDialog::chooseFormat(const QString &format)
{
    // While an export runs the format stays as it is, so the line shown goes on matching the
    // content being made.
    if (isBusy())
        return;
    m_format = format;
    // Both the confirmation and the last error belong to the format that was left. Going from FDX
    // to PDF and back asks for the confirmation again if there are warnings.
    m_overrideWarnings = false;
    m_error.reset();
    m_formatBox->setCurrentIndex(m_formatBox->findData(format));
    refresh();
}

bool ScreenplayExportDialog::canExport() const
{
    if (isBusy())
        return false;
    // Only FDX mapping warnings hold an export back; script check findings are shown but do not
    // block.
    return !m_hasWarnings || m_overrideWarnings;
}

// Runs the whole preflight again on each call, a page count and for FDX an encoding included, so
// it costs more than a repaint of labels.
void ScreenplayExportDialog::refresh()
{
    const ScreenplayExportPreflight preflight = screenplayExportPreflight(m_document, m_format);
    // Deleting the old widget takes its labels with it and removes it from m_lines. The first call
    // deletes a null pointer, which does nothing.
    delete m_preflight;
    m_preflight = new QWidget;
    auto *column = new QVBoxLayout(m_preflight);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(3);
    const auto line = [&](const QString &text, const QString &style = {}) {
        auto *label = new QLabel(text, m_preflight);
        label->setObjectName(QStringLiteral("preflightLine"));
        label->setWordWrap(true);
        if (!style.isEmpty())
            label->setStyleSheet(style);
        column->addWidget(label);
    };
    // For a three-page script this reads "Preflight · FDX · Estimated length: 3 pages".
    line(tr("Preflight · ") + m_format.toUpper() + tr(" · Estimated length: ") + QString::number(preflight.pages) + u' '
             + (preflight.pages == 1 ? tr("page") : tr("pages")),
         QStringLiteral("font-weight: 600;"));
    line(preflight.titlePageConfigured ? tr("Title page configured") : tr("Title page not configured"));
    if (!preflight.revision.isEmpty())
        line(tr("Revision: ") + preflight.revision);
    const qsizetype findings = preflight.issues.size();
    if (findings == 0)
        line(tr("Script checks passed"), QStringLiteral("font-weight: 600; color: #66BB6A;"));
    else
        line(QString::number(findings) + tr(" script check") + (findings == 1 ? QString() : QStringLiteral("s")) + tr(" to review"),
             QStringLiteral("font-weight: 600; color: #FFA726;"));
    for (const screenplay::ScriptValidationIssue &issue : preflight.issues)
        line(issue.message);
    for (const screenplay::FdxExportWarning &warning : preflight.warnings)
        line(warning.message, QStringLiteral("color: #FFA726;"));
    m_lines->addWidget(m_preflight);
    // Must be set before canExport() is asked below, since that reads it; otherwise the export
    // button would follow the warnings of the previous format.
    m_hasWarnings = !preflight.warnings.isEmpty();
    m_override->setVisible(m_hasWarnings);
    m_errorLabel->setVisible(m_error.has_value());
    m_errorLabel->setText(m_error ? tr("Export failed: ") + *m_error : QString());
    // The export and retry buttons take turns: an error hides the first and shows the second.
    m_run->setVisible(!m_error);
    m_run->setText(isBusy() ? tr("Exporting…") : tr("Export"));
    m_run->setEnabled(canExport());
    m_retry->setVisible(m_error.has_value());
    m_retry->setEnabled(!isBusy());
    m_cancel->setEnabled(!isBusy());
    m_formatBox->setEnabled(!isBusy());
    refit();
}

// Finds the labels by the object name that refresh() gives them; as they are created in display
// order, the children come back top to bottom.
QStringList ScreenplayExportDialog::preflightLines() const
{
    QStringList lines;
    if (m_preflight)
        for (const QLabel *label : m_preflight->findChildren<QLabel *>(QStringLiteral("preflightLine")))
            lines << label->text();
    return lines;
}

void ScreenplayExportDialog::setBusy(bool busy)
{
    // The base class goes first, because refresh() reads isBusy() to set the buttons and the
    // "Exporting…" text.
    BrevadineDialog::setBusy(busy);
    refresh();
}

QCoro::Task<> ScreenplayExportDialog::runExport()
{
    // Serves both buttons. An export already running stops either one, and after a failure the
    // retry passes on the error alone.
    if (!canExport() && !(m_error && !isBusy()))
        co_return;
    // The dialog can be destroyed while a co_await is pending, so self is tested after each one
    // before any member is used.
    QPointer self(this);
    // Cleared before setBusy(), whose refresh() would otherwise go on showing the old error and
    // the retry button during the new attempt.
    m_error.reset();
    setBusy(true);
    const QString format = m_format;
    try {
        QString content;
        const screenplay::ScriptDocument script = exportedScript(m_document);
        if (format == u"fountain") {
            content = screenplay::FountainCodec::encode(
                script, screenplay::ScreenplayTitlePageData::fromJson(m_document.titlePageJson).titled(m_document.title));
        } else if (format == u"markdown") {
            content = screenplay::MarkdownScreenplayCodec::encode(script);
        } else if (format == u"docx") {
            // Encoded as Base64 to match the PDF content from the exporter, so that the saver can
            // treat both alike.
            content = QString::fromLatin1(screenplay::DocxScreenplayCodec::encode(script, m_document.title).toBase64());
        } else {
            QCoro::Task<QString> made = m_exporter->exportDocument(m_documentId, format);
            content = co_await std::move(made);
            if (!self)
                co_return;
        }
        // Held locally so that the outcome can be stored even if the dialog is gone by the time
        // the saver returns.
        const std::shared_ptr<bool> written = m_written;
        QCoro::Task<bool> saving = m_onSaveExport(this, content, format);
        const bool saved = co_await std::move(saving);
        *written = saved;
        if (!self)
            co_return;
        // Closes while still busy, so the buttons are not enabled again for a dialog that is going
        // away.
        if (saved) {
            closeWith(true);
            co_return;
        }
        // A cancelled save question writes nothing and leaves the dialog for another try.
    } catch (const std::exception &) {
        if (!self)
            co_return;
        // The exception has to be picked up inside the handler, where it is still the current one.
        // Errors from the encoders, the exporter and the saver all end here.
        m_error = protocol::noticeText(std::current_exception());
    }
    // Reached after a cancelled save or a failure; its refresh() enables the buttons again and
    // shows the error, if there is one.
    setBusy(false);
}

} // namespace brevadine::app

#include "moc_screenplay_export_dialog.cpp"
