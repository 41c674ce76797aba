// richtext/toolbar/config/toolbar_presets.cpp
#include "richtext/toolbar/config/toolbar_presets.h"

#include "common/icons/icon.h"

namespace brevadine::richtext {

// Turns a preset into a complete toolbar configuration, starting from defaults with every flag off
// and switching on what the preset shows. Flags a case does not name stay false, so a new flag
// stays hidden until a preset sets it. The canvas colour, the inks and the footnote callback are
// each read by one case only. inkedToolbar builds on this result and lays the ink colours and
// label style over it for any preset.
RichSimpleToolbarConfig toolbarConfig(ToolbarPreset preset, const ToolbarInk &ink, const QColor &canvasColor,
                                      std::function<void()> onFootnote)
{
    RichSimpleToolbarConfig c;
    // Wrapping is the starting point; the two single-row presets turn it off in their own cases.
    c.wrapButtons = true;
    switch (preset) {
    case ToolbarPreset::Manuscript: {
        c.wrapButtons = false;
        c.backgroundColor = QColor(Qt::transparent);
        c.showFontFamilyButton = c.showFontSizeButton = c.showInlineCodeButton = c.showTextColorButton = true;
        c.showAlignmentButtons = c.showHeaderStyleButton = true;
        QColor wash = ink.softInk;
        // The selected button's background is the soft ink at 12% opacity, so what lies behind
        // shows through. It is a copy, so the icon colour keeps its own alpha.
        wash.setAlphaF(0.12f);
        // The first entry is the unselected look, which sets no background, and the second the
        // selected one.
        c.buttonOptions.baseOptions.iconTheme = RichIconTheme{IconButtonData{ink.softInk, std::nullopt}, IconButtonData{ink.inkBlack, wash}};
        QFont labelFont;
        labelFont.setPixelSize(13);
        const RichToolbarLabelStyle label{labelFont, ink.inkBlack};
        c.buttonOptions.fontFamilyOptions.labelStyle = label;
        c.buttonOptions.fontSizeOptions.labelStyle = label;
        c.buttonOptions.headerStyleOptions.labelStyle = label;
        RichToolbarCustomButtonOptions footnote;
        footnote.icon = common::Icon("superscript", ink.softInk);
        footnote.iconSize = 18;
        footnote.tooltip = QStringLiteral("Insert / edit footnote");
        // The callback is moved because it is not used again; the button then holds it for as long
        // as the configuration lives.
        footnote.onPressed = std::move(onFootnote);
        c.customButtons = {footnote};
        break;
    }
    case ToolbarPreset::PlanningNote:
        c.wrapButtons = false;
        c.backgroundColor = canvasColor;
        c.showUndoButton = c.showRedoButton = c.showFontFamilyButton = c.showFontSizeButton = true;
        c.showTextColorButton = c.showBackgroundColorButton = c.showClearFormatButton = true;
        c.showHeaderStyleButton = c.showQuoteButton = c.showIndentButtons = c.showLinkButton = true;
        break;
    case ToolbarPreset::CustomPage:
        c.showFontFamilyButton = c.showFontSizeButton = c.showTextColorButton = c.showBackgroundColorButton = true;
        c.showClearFormatButton = c.showAlignmentButtons = c.showHeaderStyleButton = true;
        c.showQuoteButton = c.showIndentButtons = c.showLinkButton = true;
        break;
    case ToolbarPreset::BlogPost:
        c.showClearFormatButton = c.showHeaderStyleButton = c.showCheckListButton = c.showIndentButtons = c.showLinkButton = true;
        break;
    case ToolbarPreset::WorldBuilding:
        c.showClearFormatButton = c.showCheckListButton = c.showIndentButtons = c.showLinkButton = true;
        break;
    case ToolbarPreset::TaskCreation:
        c.showSubscriptButton = c.showSuperscriptButton = c.showClearFormatButton = true;
        c.showCheckListButton = c.showIndentButtons = c.showLinkButton = true;
        break;
    case ToolbarPreset::SupportTicket:
        c.showSubscriptButton = c.showSuperscriptButton = c.showClearFormatButton = c.showCheckListButton = c.showLinkButton = true;
        break;
    }
    return c;
}

// The preset's flags, wrapping, background and custom buttons pass through unchanged; only the
// base icon theme and the three label styles are replaced. For Manuscript they are set to the same
// values again. The wash and label repeat those of the Manuscript case, so a change to one has to
// be made in both to keep them alike.
RichSimpleToolbarConfig inkedToolbar(ToolbarPreset preset, const ToolbarInk &ink, const QColor &canvasColor)
{
    RichSimpleToolbarConfig c = toolbarConfig(preset, ink, canvasColor);
    QColor wash = ink.softInk;
    wash.setAlphaF(0.12f);
    c.buttonOptions.baseOptions.iconTheme = RichIconTheme{IconButtonData{ink.softInk, std::nullopt}, IconButtonData{ink.inkBlack, wash}};
    QFont labelFont;
    // Set in pixels, not points, so the label's size does not follow the screen's DPI setting.
    labelFont.setPixelSize(13);
    const RichToolbarLabelStyle label{labelFont, ink.inkBlack};
    c.buttonOptions.fontFamilyOptions.labelStyle = label;
    c.buttonOptions.fontSizeOptions.labelStyle = label;
    c.buttonOptions.headerStyleOptions.labelStyle = label;
    return c;
}

} // namespace brevadine::richtext
