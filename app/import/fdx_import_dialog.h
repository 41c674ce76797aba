// app/import/fdx_import_dialog.h: the review step of a Final Draft import. The file is read on
// the device to say how many blocks it gives and to list the paragraphs whose Final Draft style
// has no element type here; the author picks one for each, and the unchanged file goes with
// those choices to the import function the caller gives (the server's import for a project).
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "export/screenplay/fdx_codec.h"
#include "protocol/records.h"

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class FdxImportDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    using ImportFunction = std::function<QCoro::Task<protocol::ScreenplayDocument>(QString xml, protocol::StringMap resolutions)>;

    FdxImportDialog(ProviderContainer &container, ImportFunction import, QString xml, QWidget *parent);
    // The created document; none when the author cancels.
    static QCoro::Task<std::optional<protocol::ScreenplayDocument>> show(ProviderContainer &container, QWidget *parent,
                                                                         ImportFunction import, QString xml);

    [[nodiscard]] bool canImport() const;

protected:
    void setBusy(bool busy) override;

private:
    void parse();
    void buildBody();
    void choose(const QString &paragraphId, const QString &typeName);
    void startImport();

    ImportFunction m_import;
    QString m_xml;
    QList<screenplay::FdxUnresolvedParagraph> m_unresolved;
    std::optional<screenplay::ScriptDocument> m_document;
    std::optional<QString> m_readError;
    protocol::StringMap m_resolutions;   // paragraph id to element type name
    std::optional<QString> m_importError;
    DialogAnswer<protocol::ScreenplayDocument> m_answer = std::make_shared<std::optional<protocol::ScreenplayDocument>>();

    QWidget *m_body;
    QLabel *m_error;
    DialogButton *m_cancel;
    DialogButton *m_confirm;
};

} // namespace brevadine::app
