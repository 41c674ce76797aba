// app/writing_panels/blog_export_panel.cpp
#include "app/writing_panels/blog_export_panel.h"

#include "app/components/snack_bar.h"
#include "app/components/editor_providers.h"
#include "app/writing_panels/writing_tool_panel.h"
#include "common/icons/icon.h"
#include "export/text/delta_convert.h"
#include "richtext/controller/shared_clipboard.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Reads the focused scene once, in the constructor, converts it to two strings and builds the
// buttons and the preview around them. Each button passes its format's name and string to copy(),
// which fills the clipboard reached through the container, or shows a notice if the text is blank.
// A missing scene is converted as an empty string, and a conversion that throws leaves both
// strings empty, so copy() needs no separate error state.
constexpr double kBlogExportPanelPadding = 16;
constexpr int kPreviewLines = 24;
constexpr std::chrono::milliseconds kCopiedNotice{1'000};
constexpr std::chrono::milliseconds kNothingNotice{4'000};

// Full width in the accent colour; Return and Enter press it as Space does.
class CopyButton : public QPushButton
{
public:
    CopyButton(const ToolbarLook &look, const QString &icon, const QString &text, QWidget *parent) : QPushButton(text, parent)
    {
        setIcon(common::Icon(icon, ToolbarLook::color(kToolbarInk), look.px(18)));
        setIconSize(QSize(look.px(18), look.px(18)));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(look.px(40));
        // The style sheet replaces the native button drawing, so the focus rule is what shows
        // keyboard focus.
        setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; font-weight: 600; }"
                                     "QPushButton:focus { border: 2px solid %4; }")
                          .arg(look.accent.name(QColor::HexArgb), ToolbarLook::color(kToolbarInk).name(QColor::HexArgb))
                          .arg(look.px(10))
                          .arg(ToolbarLook::color(kToolbarInk, 0.7).name(QColor::HexArgb)));
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // QPushButton answers Return by itself only as a default or auto-default button, which is
        // usual in dialogs but not in a panel. Returning here also keeps such a button from
        // clicking twice.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

BlogExportPanel::BlogExportPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container)
{
    setObjectName(QStringLiteral("blogExportPanel"));
    const DocumentEditorState *editor = inputs.editorRef ? inputs.editorRef->currentState() : nullptr;
    // No editor reference, no current state and no content all end as nullopt, which the
    // conversions below receive as an empty string.
    const std::optional<QString> delta = editor ? editor->getSceneContentJson() : std::nullopt;
    // The converters refuse malformed attributes; a scene they cannot read has nothing to copy.
    try {
        m_markdown = exporter::DeltaConvert::toMarkdown(delta.value_or(QString()));
        m_html = exporter::DeltaConvert::toHtml(delta.value_or(QString()));
    } catch (const std::exception &) {
        // toMarkdown() may have succeeded before toHtml() threw. Clearing both keeps the formats
        // in step: either both come from the scene or neither does.
        m_markdown.clear();
        m_html.clear();
    }

    auto *column = new QVBoxLayout(this);
    const int padding = look.px(kBlogExportPanelPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(look.px(12));
    auto *intro = new QLabel(tr("Copy this scene as Markdown or HTML, then paste into Substack, Medium, WordPress, or Ghost."), this);
    intro->setObjectName(QStringLiteral("blogIntro"));
    intro->setWordWrap(true);
    QPalette muted = intro->palette();
    muted.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarMutedText));
    intro->setPalette(muted);
    column->addWidget(intro);

    m_copyMarkdown = new CopyButton(look, QStringLiteral("notes"), tr("Copy as Markdown"), this);
    m_copyMarkdown->setObjectName(QStringLiteral("copyMarkdown"));
    column->addWidget(m_copyMarkdown);
    m_copyHtml = new CopyButton(look, QStringLiteral("code"), tr("Copy as HTML"), this);
    m_copyHtml->setObjectName(QStringLiteral("copyHtml"));
    column->addWidget(m_copyHtml);
    // Bound to this build's texts: what is copied is what the preview shows.
    connect(m_copyMarkdown, &QPushButton::clicked, this, [this] { copy(QStringLiteral("Markdown"), m_markdown); });
    connect(m_copyHtml, &QPushButton::clicked, this, [this] { copy(QStringLiteral("HTML"), m_html); });

    column->addSpacing(look.px(4));
    column->addWidget(new SectionLabel(tr("Preview (Markdown)"), this));
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("blogPreview"));
    m_preview->setReadOnly(true);
    // Has to follow setReadOnly(), which resets these flags and leaves selection by mouse only.
    // The keyboard flag lets the text be selected and copied without a mouse.
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_preview->setTabChangesFocus(true);
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The placeholder goes into the preview only. m_markdown stays empty, so copy() still refuses
    // it.
    m_preview->setPlainText(m_markdown.isEmpty() ? tr("(empty)") : m_markdown);
    m_preview->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: %5px; }")
                                 .arg(ToolbarLook::color(look.colors.surface1).name(QColor::HexArgb),
                                      ToolbarLook::color(kToolbarInk, 0.85).name(QColor::HexArgb),
                                      ToolbarLook::color(look.colors.deepSlate).name(QColor::HexArgb))
                                 .arg(look.px(8))
                                 .arg(look.px(8)));
    // Needs the fixed-width font set above, as the line spacing is read from it. With a spacing of
    // 17 px the limit is 24 * 17 = 408 px plus the scaled 24; longer text scrolls.
    m_preview->setMaximumHeight(m_preview->fontMetrics().lineSpacing() * kPreviewLines + look.px(24));
    column->addWidget(m_preview, 1);
    // The preview's stretch factor gives it the spare height first. Once it reaches its maximum,
    // this spacer takes the rest and the widgets stay together at the top.
    column->addStretch(0);
}

void BlogExportPanel::copy(const QString &kind, const QString &text)
{
    // Trimming serves the test alone: text of nothing but spaces and line breaks counts as empty,
    // while other text is copied with its outer whitespace intact.
    if (text.trimmed().isEmpty()) {
        SnackBar::show(this, tr("Nothing to copy in this scene yet."), 0xFF30344B, kNothingNotice);
        return;
    }
    // HTML takes this path too, so it is pasted as source with its tags, not as formatted text.
    m_container.read(editorClipboardProvider)->native.instance().setPlainText(text);
    // The kind comes first in the notice, as in "HTML copied to clipboard."
    SnackBar::show(this, kind + tr(" copied to clipboard."), 0xFF30344B, kCopiedNotice);
}

} // namespace brevadine::app
