// richtext/toolbar/buttons/dropdown_buttons.cpp
#include "richtext/toolbar/buttons/dropdown_buttons.h"

#include "common/icons/icon.h"
#include "richtext/document/color_values.h"
#include "richtext/document/errors.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

namespace brevadine::richtext {

namespace {

// Side in pixels of the square arrow. sizeHint reserves this width and paintFace draws into it, so
// the two stay in step through this constant.
constexpr int kArrowSize = 24;

// One menu entry: the label is shown as it stands, while the value is both what the document
// stores under keys::font and the family the entry is drawn in. The pointers refer to literals, so
// copies held by the menu's callbacks stay valid.
struct FontFamilyItem
{
    const char16_t *label;
    const char *value;   // null for the clear item
};
// The clear item's label comes from the localisations.
const std::array kFontFamilies{
    FontFamilyItem{u"Sans Serif", "sans-serif"}, FontFamilyItem{u"Serif", "serif"}, FontFamilyItem{u"Monospace", "monospace"},
    FontFamilyItem{u"Ibarra Real Nova", "ibarra-real-nova"}, FontFamilyItem{u"SquarePeg", "square-peg"},
    FontFamilyItem{u"Nunito", "nunito"}, FontFamilyItem{u"Pacifico", "pacifico"}, FontFamilyItem{u"Roboto Mono", "roboto-mono"},
};

struct FontSizeItem
{
    EditorMessage label;
    const char *value;   // "0" clears
};
// Menu order follows array order. Labels are message ids here because the text is only known once
// a button can look up its localisation.
const std::array kFontSizes{
    FontSizeItem{EditorMessage::small, "small"}, FontSizeItem{EditorMessage::large, "large"},
    FontSizeItem{EditorMessage::huge, "huge"}, FontSizeItem{EditorMessage::clear, "0"},
};

// What a size value reads as, or none when it reads as no size at all ("12px", an object).
std::optional<FontSize> readFontSize(const Json &value)
{
    // Only ArgumentError becomes "no size"; another exception still reaches the caller.
    try {
        return getFontSize(value);
    } catch (const ArgumentError &) {
        return std::nullopt;
    }
}

} // namespace

RichToolbarDropdownButton::RichToolbarDropdownButton(RichController *controller, const RichToolbarDropdownButtonOptions &options,
                                                     const RichToolbarButtonContext &context, double leftIndent, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, std::nullopt, parent), m_labelStyle(options.labelStyle),
      m_leftIndent(leftIndent)
{
    // Tab reaches the button but a mouse click does not focus it, so clicking does not pull the
    // keyboard focus away from the editor.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QToolButton::clicked, this, &RichToolbarDropdownButton::toggleMenu);
}

void RichToolbarDropdownButton::toggleMenu()
{
    if (m_menu.isVisible()) {
        m_menu.close();
        return;
    }
    // popup takes screen coordinates; (0, height()) is the button's lower left corner, so the menu
    // hangs directly below it.
    m_menu.popup(mapToGlobal(QPoint(0, height())));   // no nested loop: the toolbar may go meanwhile
}

void RichToolbarDropdownButton::setLabel(const QString &label)
{
    // The didChangeEditingValue overrides may set the same label again and again; leaving early
    // spares a new layout and repaint each time.
    if (label == m_label)
        return;
    m_label = label;
    // sizeHint depends on the label, so the layout has to ask for it again; update() alone would
    // repaint at the old width.
    updateGeometry();
    update();
}

void RichToolbarDropdownButton::addItem(const QString &text, std::function<void()> choose, std::optional<QString> family)
{
    // With the button as context object, the callback is disconnected when the button goes, which
    // matters because the callbacks capture this.
    QAction *action = m_menu.addAction(text, this, std::move(choose));
    if (family) {
        // Start from the menu's own font so that only the family differs and size and weight match
        // the other entries.
        QFont font = m_menu.font();
        font.setFamily(*family);
        action->setFont(font);
    }
}

QFont RichToolbarDropdownButton::labelFont() const
{
    // A font from the options is used whole; the size computed below applies only without a label
    // style.
    if (m_labelStyle)
        return m_labelStyle->font;
    QFont font = this->font();
    // Rounded, since the int conversion alone would cut off the fraction: an icon size of 20 gives
    // 17.39 and so 17, one of 18 gives 15.65 and so 16.
    font.setPixelSize(int(std::lround(kToolbarIconSize / 1.15)));
    return font;
}

QSize RichToolbarDropdownButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    // The 8 covers the 4 pixels paintFace keeps right of the arrow and 4 to spare for the text.
    // With an indent of 10 and a label 60 wide this gives 102, and paintFace then has 102 - 10 -
    // 24 - 4 = 64 for the text, so nothing is elided.
    const int width = int(m_leftIndent) + metrics.horizontalAdvance(m_label) + kArrowSize + 8;
    // A short or empty label still gets 48 pixels, and the height is the icon button's so that the
    // row lines up.
    return {std::max(width, 48), RichToolbarIconButton::sizeHint().height()};
}

void RichToolbarDropdownButton::paintFace(QPainter &painter, const QColor &color)
{
    painter.setFont(labelFont());
    // A valid colour in the label style replaces the given one for the text only; the arrow keeps
    // the given colour. Disabling scales the alpha already there, so 0.5 becomes 0.19.
    QColor labelColor = m_labelStyle && m_labelStyle->color.isValid() ? m_labelStyle->color : color;
    if (!isEnabled())
        labelColor.setAlphaF(labelColor.alphaF() * 0.38f);
    painter.setPen(labelColor);
    const QRectF text(m_leftIndent, 0, width() - m_leftIndent - kArrowSize - 4, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight, int(text.width())));
    // Right-aligned with a 4 pixel margin and centred vertically: in a button of 102 by 40 the
    // arrow starts at x 74, y 8.
    common::Icon("arrow_drop_down", color).paint(painter, QRect(width() - kArrowSize - 4, (height() - kArrowSize) / 2, kArrowSize, kArrowSize));
}

RichToolbarSelectHeaderStyleDropdownButton::RichToolbarSelectHeaderStyleDropdownButton(
    RichController *controller, const RichToolbarDropdownButtonOptions &options, const RichToolbarButtonContext &context,
    QWidget *parent)
    : RichToolbarDropdownButton(controller, options, context, 0, parent)
{
    // The menu offers levels 1 to 3 and the unset header, though labelFor also names 4 to 6 for
    // documents that hold them. Each callback copies its header, because the list is gone by the
    // time an entry is chosen.
    for (const Attribute &header : {Attribute::header(1), Attribute::header(2), Attribute::header(3), Attribute::unset(keys::header)})
        addItem(labelFor(header), [this, header] { choose(header); });
    // didChangeEditingValue sets the label only when the header differs from m_selected, so
    // without this a button starting on a plain line would stay blank.
    setLabel(labelFor(m_selected));
    start();   // the label of the caret's line from the start, not "Normal" until the first change
}

QString RichToolbarSelectHeaderStyleDropdownButton::labelFor(const Attribute &header) const
{
    if (header.isUnset())
        return text(EditorMessage::normal);
    constexpr std::array levels{EditorMessage::heading1, EditorMessage::heading2, EditorMessage::heading3,
                                EditorMessage::heading4, EditorMessage::heading5, EditorMessage::heading6};
    // A value that is not an integer counts as level 0 and gets the empty label, like 7; level 2
    // reads index 1, heading2.
    const int level = header.value().is_number_integer() ? header.value().get<int>() : 0;
    return level >= 1 && level <= 6 ? text(levels[size_t(level - 1)]) : QString();
}

void RichToolbarSelectHeaderStyleDropdownButton::didChangeEditingValue()
{
    RichController &target = *controller();
    // Stays unset when neither source below has a header, which brings the label back to "Normal".
    Attribute header = Attribute::unset(keys::header);
    const Style style = target.getSelectionStyle();
    // A tick in the text leaves "header" here, taken once.
    if (const auto pending = target.toolbarButtonToggler.find(keys::header.toString()); pending != target.toolbarButtonToggler.end()) {
        // Copied before the erase, which invalidates the iterator. A pending header wins over the
        // one in the selection's style.
        header = *pending;
        target.toolbarButtonToggler.erase(pending);
    } else if (const Attribute *found = style.attribute(keys::header)) {
        header = *found;
    }
    if (!(header == m_selected)) {
        m_selected = header;
        setLabel(labelFor(m_selected));
    }
}

void RichToolbarSelectHeaderStyleDropdownButton::choose(const Attribute &header)
{
    // Recorded before formatting, so that a change notice carrying the same header finds nothing
    // to do.
    m_selected = header;
    setLabel(labelFor(m_selected));
    if (RichController *target = this->controller())
        target->formatSelection(header);
}

RichToolbarFontFamilyButton::RichToolbarFontFamilyButton(RichController *controller, const RichToolbarDropdownButtonOptions &options,
                                                         const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarDropdownButton(controller, options, context, 10, parent)
{
    for (const FontFamilyItem &item : kFontFamilies) {
        const QString label = QString::fromUtf16(item.label);
        // The callback asks for the controller when the entry is chosen, not when the menu is
        // built, and only changes the label if there is none.
        addItem(label, [this, item, label] {
            setLabel(label);
            if (RichController *target = this->controller())
                target->formatSelection(*Attribute::fromKeyValue(keys::font, Json(item.value)));
        }, QString::fromLatin1(item.value));
    }
    addItem(text(EditorMessage::clear), [this] {
        setLabel(text(EditorMessage::font));
        if (RichController *target = this->controller())
            target->formatSelection(Attribute::unset(keys::font));
    });
    start();
}

void RichToolbarFontFamilyButton::didChangeEditingValue()
{
    QString label = text(EditorMessage::font);
    const Style style = controller()->getSelectionStyle();
    // The stored string must match an item's value exactly; a family outside the table leaves the
    // plain label.
    if (const Attribute *font = style.attribute(keys::font); font && font->value().is_string())
        for (const FontFamilyItem &item : kFontFamilies)
            if (font->value().get<std::string>() == item.value)
                label = QString::fromUtf16(item.label);
    setLabel(label);
}

RichToolbarFontSizeButton::RichToolbarFontSizeButton(RichController *controller, const RichToolbarDropdownButtonOptions &options,
                                                     const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarDropdownButton(controller, options, context, 10, parent)
{
    for (const FontSizeItem &item : kFontSizes) {
        // Compared as a QByteArray because == on two char pointers would compare addresses, not
        // text.
        const bool clears = QByteArray(item.value) == "0";
        addItem(text(item.label), [this, item, clears] {
            setLabel(clears ? text(EditorMessage::fontSize) : text(item.label));
            // The clear entry removes the attribute; its "0" is a marker and is not written to the
            // document.
            if (RichController *target = this->controller())
                target->formatSelection(clears ? Attribute::unset(keys::size) : *Attribute::fromKeyValue(keys::size, Json(item.value)));
        });
    }
    start();
}

void RichToolbarFontSizeButton::didChangeEditingValue()
{
    // A size no item carries, a number among them, shows the plain label; a value that reads as no
    // size at all ("12px") does too, rather than failing.
    QString label = text(EditorMessage::fontSize);
    const Style style = controller()->getSelectionStyle();
    if (const Attribute *size = style.attribute(keys::size)) {
        // Both sides go through readFontSize, so sizes are compared as read, not as raw JSON. The
        // "0" entry is left out, or a stored zero would show the clear entry's label.
        if (const std::optional<FontSize> value = readFontSize(size->value()))
            for (const FontSizeItem &item : kFontSizes)
                if (const std::optional<FontSize> itemValue = readFontSize(Json(item.value)); itemValue == value && QByteArray(item.value) != "0")
                    label = text(item.label);
    }
    setLabel(label);
}

} // namespace brevadine::richtext
