// app/components/manuscript/scene_editor_config.cpp
#include "app/components/manuscript/scene_editor_config.h"

#include "app/components/manuscript/tracked_change_style.h"
#include "richtext/document/app_attributes.h"

#include <QKeyEvent>

namespace brevadine::app {

using richtext::Attribute;
using richtext::RichController;

namespace {

// Builds the configuration that a scene's editor runs with: fixed values for scrolling, padding
// and paragraph text, and three callbacks for key presses, attribute styles and clicks. The look
// is read once while the configuration is built, so a changed colour or read-only setting needs a
// new one. Footnote and world-node keys choose both a style and a click action, and styling hands
// the remaining attributes on to trackedChangeStyle.
const QColor kFootnoteColor = QColor::fromRgba(0xFF6366F1);
const QColor kWorldNodeColor = QColor::fromRgba(0xFF4F46E5);

std::optional<QString> textValue(const Attribute &attribute)
{
    // Reading any other JSON type as a string would throw, so a null or a number ends here as no
    // text.
    if (!attribute.value().is_string())
        return std::nullopt;
    return QString::fromStdString(attribute.value().get<std::string>());
}

// Tab writes four spaces over the selection; with a modifier held it is left to the editor.
std::optional<bool> tabAsSpaces(RichController &controller, bool readOnly, QKeyEvent *event)
{
    // An empty result leaves the key to the editor; true reports it as handled. readOnly is fixed
    // when the configuration is built, while the controller's own flag is asked at each press.
    if (event->type() != QEvent::KeyPress || event->key() != Qt::Key_Tab || readOnly)
        return std::nullopt;
    if (controller.readOnly())
        return true;   // a scene whose text has not arrived: the spaces would go with its empty stand-in
    // Tested after the controller's flag, so Ctrl+Tab too is swallowed while the controller is
    // read-only.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier))
        return std::nullopt;
    const richtext::TextSelection selection = controller.selection();
    const qsizetype start = selection.start();
    // With 10 to 15 selected, five units give way to the four spaces and the caret lands at 14. A
    // collapsed selection has length 0, so nothing is removed.
    controller.replaceText(start, selection.end() - start, QStringLiteral("    "),
                           richtext::TextSelection::collapsed(start + 4));
    return true;
}

} // namespace

richtext::TextStyle manuscriptAttributeStyle(const Attribute &attribute, bool worldNodeLinks)
{
    const auto underlined = [](const QColor &color) {
        richtext::TextStyle style;
        style.color = color;
        style.decoration = richtext::TextDecoration{.underline = true};
        style.decorationColor = color;
        style.decorationStyle = richtext::TextDecorationStyle::Dotted;
        return style;
    };
    // A footnote whose value is null fails this test and falls through to trackedChangeStyle.
    if (attribute.key() == richtext::app_keys::footnote && !attribute.value().is_null())
        return underlined(kFootnoteColor);
    // A world-node mark is settled here in every case: with links off or a null value it gets an
    // empty style and does not reach trackedChangeStyle.
    if (attribute.key() == richtext::app_keys::worldNode)
        return worldNodeLinks && !attribute.value().is_null() ? underlined(kWorldNodeColor) : richtext::TextStyle();
    return trackedChangeStyle(attribute);
}

richtext::RichEditorConfig sceneEditorConfig(RichController &controller, const SceneEditorLook &look,
                                             std::function<void(const QString &note)> showFootnote,
                                             std::function<void(const QString &value)> openWorldNode)
{
    richtext::RichEditorConfig config;
    config.scrollable = false;   // the surface around the scenes scrolls, not each scene
    const double padding = look.mobile ? 12 : 18;
    config.padding = QMarginsF(padding, padding, padding, padding);
    richtext::DefaultTextBlockStyle paragraph;
    paragraph.style.family = QStringLiteral("Merriweather");
    paragraph.style.size = 16;
    paragraph.style.height = 1.8;
    QColor text = look.textColor;
    if (look.readOnly)
        text.setAlphaF(0.5);
    paragraph.style.color = text;
    richtext::DefaultStyles styles;
    styles.paragraph = paragraph;
    config.customStyles = styles;
    config.keyboardAppearance = richtext::Brightness::Dark;
    const bool readOnly = look.readOnly;
    // The controller is captured by reference and must outlive every copy of this callback.
    config.onKeyPressed = [&controller, readOnly](QKeyEvent *event, const richtext::Node *) {
        return tabAsSpaces(controller, readOnly, event);
    };
    // Only the flag is copied, because look is a reference that may be gone when a style is asked
    // for.
    config.customStyleBuilder = [links = look.worldNodeLinks](const Attribute &attribute) {
        return manuscriptAttributeStyle(attribute, links);
    };
    config.customRecognizerBuilder = [showFootnote, openWorldNode](const Attribute &attribute, const richtext::Leaf &)
        -> std::shared_ptr<richtext::TapRecognizer> {
        const std::optional<QString> value = textValue(attribute);
        if (!value)
            return nullptr;
        // An empty showFootnote yields no recognizer. The note is copied into the tap action,
        // which therefore does not depend on the attribute living on.
        if (attribute.key() == richtext::app_keys::footnote && showFootnote)
            return std::make_shared<richtext::TapRecognizer>(richtext::TapRecognizer{[showFootnote, note = *value] { showFootnote(note); }});
        if (attribute.key() == richtext::app_keys::worldNode && openWorldNode)
            return std::make_shared<richtext::TapRecognizer>(
                richtext::TapRecognizer{[openWorldNode, mark = *value] { openWorldNode(mark); }});
        return nullptr;
    };
    return config;
}

} // namespace brevadine::app
