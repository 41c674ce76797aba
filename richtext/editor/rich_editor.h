// richtext/editor/rich_editor.h: the view through which every rich-text field of the application is
// edited or shown. It binds a controller to the screen: builds the raw editor from its
// configuration, gives the caret and selection the platform's look, and puts the selection
// gestures on it, with the editor's own handling of taps, long presses and secondary clicks.
// A plain QWidget that fills whatever a layout gives it (or, with scrollable off, grows to its
// content); its focus is the raw editor's.
#pragma once

#include "richtext/editor/config/editor_config.h"
#include "richtext/editor/raw_editor/raw_editor.h"
#include "richtext/editor/widgets/text/text_selection_gestures.h"

#include <QWidget>

#include <memory>

namespace brevadine::richtext {

// The caret and selection look of a platform: Apple's (rounded, shifted, fading caret above the
// text) or the standard one.
struct PlatformLook
{
    SelectionControlsKind selectionControls = SelectionControlsKind::Standard;
    CursorStyle cursorStyle;
    QColor selectionColor;
};
[[nodiscard]] PlatformLook platformLook(const StyleTheme &theme, const std::optional<TextSelectionTheme> &selectionTheme,
                                        double devicePixelRatio);

class RichEditorSelectionGestureDetectorBuilder;

class RichEditor : public QWidget, private EditorTextSelectionGestureDetectorBuilderDelegate
{
    Q_OBJECT
public:
    // Sets config as the controller's editor configuration and copies its search settings onto the
    // document: the last editor built for a controller wins. clock times the gestures; none is
    // the system's.
    RichEditor(RichController &controller, RichEditorConfig config, QWidget *parent = nullptr,
               std::shared_ptr<GestureClock> clock = nullptr);
    ~RichEditor() override;

    [[nodiscard]] RichController &controller() { return m_controller; }
    [[nodiscard]] const RichEditorConfig &config() const { return *m_config; }
    // A new configuration; the raw editor takes the options it reads at once. Editors that add
    // hooks of their own to every configuration put them in again.
    virtual void setConfig(RichEditorConfig config);
    [[nodiscard]] const std::shared_ptr<EditorKey> &editorKey() const { return m_editorKey; }
    [[nodiscard]] RichRawEditor &rawEditor() { return *m_rawEditor; }
    // The raw editor behind the key; StateError when the key holds none.
    [[nodiscard]] RichRawEditor &requireEditorCurrentState() const;
    [[nodiscard]] const PlatformLook &look() const { return m_look; }
    // The raw editor's configuration for an editor configuration and a look.
    [[nodiscard]] static RichRawEditorConfig rawConfig(const RichEditorConfig &config, const PlatformLook &look);

    // How tall the lines of an editor built with config are taken to be until they are laid out.
    [[nodiscard]] static LineHeightEstimate lineHeightEstimate(const RichEditorConfig &config);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    [[nodiscard]] RichRawEditor *editorState() const override;
    void requestKeyboard();
    void handleFocusChanged(QWidget *old, QWidget *now);

    friend class RichEditorSelectionGestureDetectorBuilder;
    RichController &m_controller;
    std::shared_ptr<const RichEditorConfig> m_config;
    std::shared_ptr<EditorKey> m_editorKey;
    PlatformLook m_look;
    std::unique_ptr<RichEditorSelectionGestureDetectorBuilder> m_gestureBuilder;
    RichRawEditor *m_rawEditor = nullptr;   // a child widget
};

// The editor's own handling of the gestures that act on the render editor; the rest is the base's.
class RichEditorSelectionGestureDetectorBuilder final : public EditorTextSelectionGestureDetectorBuilder
{
public:
    explicit RichEditorSelectionGestureDetectorBuilder(RichEditor &state);

    void onSingleTapUp(const GestureDetails &details) override;
    void onSingleLongTapStart(const GestureDetails &details) override;
    void onSingleLongTapMoveUpdate(const GestureDetails &details) override;
    void onSecondarySingleTapUp(const GestureDetails &details) override;
    // A mouse with either Shift key held.
    [[nodiscard]] static bool isShiftClick(const GestureDetails &details);

private:
    // A tap on a line that holds only its line break puts the caret there and ends the tap.
    bool isPositionSelected(const GestureDetails &details);
    [[nodiscard]] bool applePlatform() const;

    RichEditor &m_state;
};

} // namespace brevadine::richtext
