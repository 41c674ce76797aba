// richtext/toolbar/base_button/base_button.h: what every toolbar button is built on: the icon
// button with its selected look, the base of the buttons that follow a controller (they move their
// listener when the toolbar is handed another controller, and never call a disposed one), the
// divider between groups and the application's own buttons.
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/l10n/editor_localizations.h"
#include "richtext/toolbar/config/toolbar_options.h"

#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

namespace brevadine::richtext {

// What the toolbar hands every button besides its controller.
struct RichToolbarButtonContext
{
    RichToolbarBaseButtonOptions baseOptions;
    std::shared_ptr<const EditorLocalizations> localizations = std::make_shared<EditorLocalizations>();
    [[nodiscard]] QString text(EditorMessage message) const { return localizations->text(message); }
};

inline constexpr int kToolbarIconSize = 15;
inline constexpr double kToolbarIconButtonFactor = 1.6;   // icons of 15 x 1.6 = 24 pixels

// An icon button: filled while selected, with the icon theme's colours; disabled without a press.
class RichToolbarIconButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RichToolbarIconButton(std::optional<QString> icon, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setIconTheme(const std::optional<RichIconTheme> &theme);
    // A colour of the icon's own (a colour button's tint), over the theme's.
    void setTint(const std::optional<QColor> &tint);
    [[nodiscard]] std::optional<QColor> tint() const { return m_tint; }
    // The tooltip, or none when empty.
    void setTooltipText(const std::optional<QString> &tooltip);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The face: the icon; the drop-downs draw a label and an arrow.
    virtual void paintFace(QPainter &painter, const QColor &color);
    [[nodiscard]] QColor faceColor() const;

private:
    std::optional<QString> m_icon;
    bool m_selected = false;
    std::optional<RichIconTheme> m_theme;
    std::optional<QColor> m_tint;
};

// A button that keeps in step with its controller: it listens from the start, recomputes its look
// on every change, moves its listener when given another controller, and lets go when it goes.
// Its owner hands it no controller (nullptr) before deleting the one it holds.
class RichToolbarBaseButton : public RichToolbarIconButton
{
    Q_OBJECT
public:
    RichToolbarBaseButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                          const RichToolbarButtonContext &context, std::optional<QString> icon, QWidget *parent);
    ~RichToolbarBaseButton() override;

    [[nodiscard]] RichController *controller() const { return usable() ? m_controller : nullptr; }
    void setController(RichController *controller);
    // Recomputes the look from the controller; every change of the controller calls it.
    void refresh();

protected:
    // The look from the controller now; called only with a usable controller.
    virtual void didChangeEditingValue() {}
    // The text when neither the button's options nor the base options give one.
    [[nodiscard]] virtual QString defaultTooltip() const = 0;
    // Resolves tooltip and icon theme and computes the first look: each button calls it at the end
    // of its constructor, once the overrides are there.
    void start();
    [[nodiscard]] const RichToolbarButtonContext &context() const { return m_context; }
    [[nodiscard]] QString text(EditorMessage message) const { return m_context.text(message); }
    // Whether the controller can be asked and told: set and not disposed.
    [[nodiscard]] bool usable() const { return m_controller && !m_controller->isDisposed(); }

private:
    RichController *m_controller = nullptr;
    RichController::ListenerId m_listener = 0;
    RichToolbarBaseButtonOptions m_options;
    RichToolbarButtonContext m_context;
};

// The vertical rule between two groups, 12 pixels short at each end.
class RichToolbarDivider : public QWidget
{
    Q_OBJECT
public:
    explicit RichToolbarDivider(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {9, 42}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An application's own button: its icon (an empty, zero-size button without one) and its press.
class RichToolbarCustomButton : public RichToolbarIconButton
{
    Q_OBJECT
public:
    RichToolbarCustomButton(RichToolbarCustomButtonOptions options, const RichToolbarBaseButtonOptions &baseOptions,
                            QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintFace(QPainter &painter, const QColor &color) override;

private:
    RichToolbarCustomButtonOptions m_options;
};

} // namespace brevadine::richtext
