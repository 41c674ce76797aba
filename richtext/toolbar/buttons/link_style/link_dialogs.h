// richtext/toolbar/buttons/link_style/link_dialogs.h: the two link dialogs. LinkDialog, opened by
// the toolbar's link button, asks for a text and an address; LinkStyleDialog, opened by Ctrl+K in
// the editor, shows an existing link with Visit, Edit and Remove, or asks for an address. Both
// answer with a link to submit, or nothing; neither touches the document.
#pragma once

#include "richtext/editor/widgets/link.h"
#include "richtext/toolbar/base_button/base_button.h"

#include <QDialog>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevadine::richtext {

class LinkDialog : public QDialog
{
    Q_OBJECT
public:
    LinkDialog(std::optional<QString> link, QString text, const RichToolbarButtonContext &context, QWidget *parent);
    // Shown over parent's window; the link to submit, or none when dismissed.
    static QCoro::Task<std::optional<RichTextLink>> show(QWidget *parent, std::optional<QString> link, QString text,
                                                         RichToolbarButtonContext context);

    [[nodiscard]] bool canPress() const;
    [[nodiscard]] const std::optional<RichTextLink> &answer() const { return m_answer; }
    [[nodiscard]] QLineEdit *textField() const { return m_textField; }
    [[nodiscard]] QLineEdit *linkField() const { return m_linkField; }
    [[nodiscard]] QPushButton *okButton() const { return m_ok; }

private:
    void applyLink();
    void updateOk();
    QLineEdit *m_textField;
    QLineEdit *m_linkField;
    QPushButton *m_ok;
    std::optional<RichTextLink> m_answer;
};

class LinkStyleDialog : public QDialog
{
    Q_OBJECT
public:
    LinkStyleDialog(QString text, std::optional<QString> link, const RichToolbarButtonContext &context, QWidget *parent);
    static QCoro::Task<std::optional<RichTextLink>> show(QWidget *parent, QString text, std::optional<QString> link,
                                                         RichToolbarButtonContext context);

    [[nodiscard]] bool isEditMode() const { return m_editMode; }
    [[nodiscard]] bool canPress() const;
    [[nodiscard]] const std::optional<RichTextLink> &answer() const { return m_answer; }
    [[nodiscard]] QLineEdit *linkField() const { return m_linkField; }
    [[nodiscard]] QString validationMessage() const;
    // Opens an address of the edit mode; the platform's opener unless a test looks on. Only web
    // and mail addresses are opened.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }
    void visitLink();

    // "That is not a valid URL", or nothing for an address the link check takes.
    [[nodiscard]] static std::optional<QString> validateLink(const QString &value);

private:
    void build();
    void applyLink();
    void removeLink();

    const RichToolbarButtonContext m_context;
    QString m_text;
    QString m_link;
    bool m_editMode;
    QLineEdit *m_linkField = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_apply = nullptr;
    std::optional<RichTextLink> m_answer;
    std::function<void(const QUrl &)> m_openUrl;
};

// http, https and mailto: what a link in the text may open.
[[nodiscard]] bool isOpenableLinkScheme(const QUrl &url);

class RichToolbarLinkStyleButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    RichToolbarLinkStyleButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                               const RichToolbarButtonContext &context, QWidget *parent = nullptr);
    QCoro::Task<> openLinkDialog();

protected:
    void didChangeEditingValue() override;
    [[nodiscard]] QString defaultTooltip() const override { return text(EditorMessage::insertURL); }
};

} // namespace brevadine::richtext
