// app/support/rich_editor_box.cpp
#include "app/support/rich_editor_box.h"

#include "app/dialogs/dialog_style.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/theme/brevadine_colors.h"
#include "richtext/editor/rich_editor.h"
#include "richtext/toolbar/config/toolbar_presets.h"
#include "richtext/toolbar/simple_toolbar.h"

#include <QVBoxLayout>

namespace brevadine::app {

// Builds and tears down the frame around one description and makes the text styles its editor
// draws with. The constructor and setPlaceholder both get their config from editorConfig with the
// ink kept in m_ink, so a later change of hint leaves the look as it was. Whether a toolbar was
// made is also the record of the mode, which isReadOnly reads. The controller is only borrowed, so
// the destructor parts both views from it before the base class clears the remaining children.
RichEditorBox::RichEditorBox(ProviderContainer &container, richtext::RichController &controller, bool readOnly,
                             std::optional<QString> placeholder, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(readOnly ? QStringLiteral("descriptionView") : QStringLiteral("descriptionBox"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    m_ink = QColor::fromRgba(colors.ink);
    // The selector uses the object name, so the name must be set by now. A bare QFrame selector
    // would also put a border on frames inside the box, such as the thin rule below.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 8px; }")
                      .arg(objectName(), cssColor(withOpacity(m_ink, 0.14))));
    auto *column = new QVBoxLayout(this);
    // One pixel on each side keeps the children from painting over the border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    const richtext::RichEditorConfig config = editorConfig(m_ink, std::move(placeholder));
    if (readOnly) {
        m_editor = new richtext::RichEditor(controller, config, this);
    } else {
        const richtext::ToolbarInk ink{QColor::fromRgba(colors.softInk), QColor::fromRgba(colors.inkBlack)};
        m_toolbar = new richtext::RichSimpleToolbar(&controller, richtext::inkedToolbar(richtext::ToolbarPreset::SupportTicket, ink, Qt::white),
                                                    this);
        m_toolbar->setObjectName(QStringLiteral("descriptionToolbar"));
        column->addWidget(m_toolbar);
        auto *rule = new QFrame(this);
        rule->setObjectName(QStringLiteral("descriptionRule"));
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(withOpacity(m_ink, 0.10))));
        column->addWidget(rule);
        m_editor = new SpellCheckedRichEditor(container, controller, config, nullptr, this);
    }
    m_editor->setObjectName(QStringLiteral("descriptionEditor"));
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(12, 12, 12, 12);
    inner->addWidget(m_editor);
    column->addLayout(inner, 1);
}

RichEditorBox::~RichEditorBox()
{
    // The views let go of the controller while it is still there.
    if (m_toolbar)
        m_toolbar->setController(nullptr);
    // Deleting a child takes it out of the frame's child list, so QWidget's own clean-up does not
    // reach it a second time.
    delete m_editor;
    m_editor = nullptr;
}

void RichEditorBox::setPlaceholder(const QString &placeholder)
{
    // An unset hint and an empty one differ here: an empty string given to a box made without a
    // placeholder still goes on to setConfig.
    if (m_editor->config().placeholder == std::optional(placeholder))
        return;
    m_editor->setConfig(editorConfig(m_ink, placeholder));
}

richtext::RichEditorConfig RichEditorBox::editorConfig(const QColor &ink, std::optional<QString> placeholder)
{
    richtext::RichEditorConfig config;
    config.placeholder = std::move(placeholder);
    richtext::DefaultTextBlockStyle paragraph;
    paragraph.style.size = 13;
    paragraph.style.height = 1.5;
    paragraph.style.color = withOpacity(ink, 0.85);
    richtext::DefaultStyles styles;
    styles.paragraph = paragraph;
    richtext::DefaultTextBlockStyle placeholderLine = paragraph;   // the hint at the text's own size, fainter
    placeholderLine.style.color = withOpacity(ink, 0.4);
    styles.placeholderLine = placeholderLine;
    config.customStyles = styles;
    return config;
}

} // namespace brevadine::app

#include "moc_rich_editor_box.cpp"
