// richtext/toolbar/config/toolbar_options.h: what the toolbar's buttons read: their options (a
// button's own win over the toolbar's base options), the icon theme, the label style of the
// drop-downs, custom buttons, and the toolbar's configuration.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace brevadine::richtext {

struct IconButtonData
{
    std::optional<QColor> color;        // the icon's
    std::optional<QColor> background;   // the button's
};

struct RichIconTheme
{
    std::optional<IconButtonData> unselectedButtonData;
    std::optional<IconButtonData> selectedButtonData;
};

struct RichToolbarBaseButtonOptions
{
    std::optional<QString> tooltip;
    std::optional<RichIconTheme> iconTheme;
};

// The text style of a drop-down's label.
struct RichToolbarLabelStyle
{
    QFont font;
    QColor color;
};

struct RichToolbarDropdownButtonOptions : RichToolbarBaseButtonOptions
{
    std::optional<RichToolbarLabelStyle> labelStyle;
};

struct RichToolbarCustomButtonOptions : RichToolbarBaseButtonOptions
{
    std::optional<QIcon> icon;
    std::optional<int> iconSize;   // the icon's side; none: the toolbar's icons' 24
    std::function<void()> onPressed;
};

// A lookup takes the button's own value and falls back to the base options'.
class RichToolbarButtonOptionsResolver
{
public:
    RichToolbarButtonOptionsResolver(const RichToolbarBaseButtonOptions &base, const RichToolbarBaseButtonOptions &own)
        : m_base(base), m_own(own) {}
    [[nodiscard]] std::optional<QString> tooltip() const { return m_own.tooltip ? m_own.tooltip : m_base.tooltip; }
    [[nodiscard]] std::optional<RichIconTheme> iconTheme() const { return m_own.iconTheme ? m_own.iconTheme : m_base.iconTheme; }

private:
    RichToolbarBaseButtonOptions m_base;
    RichToolbarBaseButtonOptions m_own;
};

struct RichSimpleToolbarButtonOptions
{
    RichToolbarBaseButtonOptions baseOptions;
    RichToolbarDropdownButtonOptions fontFamilyOptions;
    RichToolbarDropdownButtonOptions fontSizeOptions;
    RichToolbarDropdownButtonOptions headerStyleOptions;
};

// Every caller sets every field; bold, italic, underline, strike-through and the two lists have
// no flag and always show.
struct RichSimpleToolbarConfig
{
    bool showUndoButton = false;
    bool showRedoButton = false;
    bool showFontFamilyButton = false;
    bool showFontSizeButton = false;
    bool showInlineCodeButton = false;
    bool showSubscriptButton = false;
    bool showSuperscriptButton = false;
    bool showTextColorButton = false;
    bool showBackgroundColorButton = false;
    bool showClearFormatButton = false;
    bool showAlignmentButtons = false;
    bool showHeaderStyleButton = false;
    bool showCheckListButton = false;
    bool showCodeBlockButton = false;
    bool showQuoteButton = false;
    bool showIndentButtons = false;
    bool showLinkButton = false;
    bool showSearchButton = false;
    QList<RichToolbarCustomButtonOptions> customButtons;
    bool wrapButtons = false;
    std::optional<QColor> backgroundColor;   // the single row's; none: the palette's window colour
    RichSimpleToolbarButtonOptions buttonOptions;
};

} // namespace brevadine::richtext
