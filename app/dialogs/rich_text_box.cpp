// app/dialogs/rich_text_box.cpp
#include "app/dialogs/rich_text_box.h"

#include "app/components/manuscript/rich_document_parser.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/document/stored_format.h"
#include "richtext/editor/rich_editor.h"
#include "richtext/toolbar/simple_toolbar.h"

#include <QFrame>
#include <QVBoxLayout>

namespace brevadine::app {

RichTextBox::RichTextBox(const QString &stored, richtext::RichSimpleToolbarConfig toolbar, richtext::RichEditorConfig editor,
                         const RichTextBoxLook &look, QWidget *parent)
    : QWidget(parent),
      m_controller(std::make_unique<richtext::RichController>(std::make_shared<richtext::Document>(parseRichDocument(stored)),
                                                              std::make_shared<richtext::SharedClipboard>()))
{
    setObjectName(QStringLiteral("richTextBox"));
    // Blank text counts as truly empty and is not kept. Anything else that parsed to an empty
    // document is remembered for storedText(), before the editor can change the document.
    if (!stored.trimmed().isEmpty() && m_controller->document().isEmpty())
        m_unreadable = stored;
    // A QWidget subclass does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The rule names this object because child widgets inherit a parent's style sheet: a bare rule
    // would style the toolbar and the editor too.
    setStyleSheet(QStringLiteral("QWidget#richTextBox { %1 }").arg(look.boxStyle));
    setFixedHeight(look.height);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    // This overrides the caller's setting.
    toolbar.wrapButtons = true;
    m_toolbar = new richtext::RichSimpleToolbar(m_controller.get(), toolbar, this);
    column->addWidget(m_toolbar);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    // The four channels are written out to keep the alpha, which QColor::name() drops by default.
    divider->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4);")
                               .arg(look.divider.red()).arg(look.divider.green()).arg(look.divider.blue()).arg(look.divider.alpha()));
    column->addWidget(divider);
    auto *fill = new QWidget(this);
    fill->setObjectName(QStringLiteral("richTextFill"));
    fill->setAttribute(Qt::WA_StyledBackground);
    fill->setStyleSheet(QStringLiteral("QWidget#richTextFill { %1 }").arg(look.editorFill));
    auto *inner = new QVBoxLayout(fill);
    inner->setContentsMargins(look.editorSpacing, look.editorSpacing, look.editorSpacing, look.editorSpacing);
    m_editor = new richtext::RichEditor(*m_controller, std::move(editor), fill);
    m_editor->setObjectName(QStringLiteral("richEditor"));
    inner->addWidget(m_editor);
    // The stretch gives the editor's area the height that the toolbar and divider leave of the
    // fixed total.
    column->addWidget(fill, 1);
}

RichTextBox::~RichTextBox()
{
    // The views go first: they hold the controller.
    delete m_toolbar;
    // Left to QWidget's destructor, the children would go only after the members, and so after the
    // controller. Deleting them here also takes them off their parents' lists, so they are not
    // deleted twice.
    delete m_editor;
}

QString RichTextBox::storedText() const
{
    // Content this reader could not show (a newer format, a damaged list) is handed back while the
    // editor stays empty: the author saw nothing there to delete.
    if (!m_unreadable.isEmpty() && m_controller->document().isEmpty())
        return m_unreadable;
    // Once the author has typed something, the new document goes out in place of the kept text;
    // erasing it all brings the kept text back.
    return QString::fromStdString(richtext::writeStoredDelta(m_controller->document().toDelta()));
}

richtext::RichEditorConfig dialogEditorConfig(const QColor &text, std::optional<QString> placeholder)
{
    richtext::RichEditorConfig config;
    config.placeholder = std::move(placeholder);
    richtext::DefaultTextBlockStyle paragraph;
    paragraph.style.family = QStringLiteral("Merriweather");
    paragraph.style.size = 16;
    paragraph.style.color = text;
    richtext::DefaultStyles styles;
    styles.paragraph = paragraph;
    // Only the paragraph style is filled in; the other styles stay as DefaultStyles leaves them.
    config.customStyles = styles;
    return config;
}

} // namespace brevadine::app
