// app/theme/text_scaler.cpp
#include "app/theme/text_scaler.h"

#include <QApplication>
#include <QEvent>

namespace brevadine::app {
namespace {

// The font a widget has at the normal scale, kept on the widget the first time it is scaled.
const char *const kBaseFontProperty = "brevadineBaseFont";

QFont scaled(QFont font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    if (font.letterSpacingType() == QFont::AbsoluteSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * factor);
    return font;
}

} // namespace

TextScaler::TextScaler(QWidget *root) : QObject(root), m_root(root), m_applicationFont(QApplication::font())
{
    qApp->installEventFilter(this);
}

TextScaler::~TextScaler()
{
    qApp->removeEventFilter(this);
}

void TextScaler::setFactor(double factor)
{
    if (factor == m_factor)
        return;
    m_factor = factor;
    if (!m_root)
        return;
    // Every widget gets its font set, not only the window: Qt does not carry a font change
    // down through widgets under a style sheet. The bases are all read before any font changes.
    // findChildren reaches the dialogs too: they are windows of their own, but the window's children.
    QWidget *window = m_root->window();
    QList<QWidget *> widgets{window};
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->testAttribute(Qt::WA_WState_Polished))
            widgets << widget;
    for (QWidget *widget : widgets)
        (void)baseFont(widget);
    for (QWidget *widget : widgets)
        widget->setFont(scaled(baseFont(widget), m_factor));
}

QFont TextScaler::baseFont(QWidget *widget) const
{
    if (const QVariant kept = widget->property(kBaseFontProperty); kept.isValid())
        return kept.value<QFont>();
    // What the widget set of its own (its font's resolve mask) over what it inherits at the
    // normal scale: its parent's base, or the application's font for a window.
    QWidget *parent = widget->isWindow() ? nullptr : widget->parentWidget();
    const QFont inherited = parent ? baseFont(parent) : m_applicationFont;
    const QFont base = widget->font().resolve(inherited);
    widget->setProperty(kBaseFontProperty, base);
    return base;
}

bool TextScaler::isUnderRoot(const QWidget *widget) const
{
    // The root's window: the notices over it belong to the interface as much as the root does.
    const QWidget *window = m_root->window();
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

void TextScaler::scale(QWidget *widget) const
{
    if (m_factor == 1.0 && !widget->property(kBaseFontProperty).isValid())
        return;   // nothing to change, and a font left unset keeps following its parent's
    widget->setFont(scaled(baseFont(widget), m_factor));
}

void TextScaler::scaleTree(QWidget *top) const
{
    // Only the ones never scaled: a widget scaled before keeps whatever font it was given since.
    const auto missed = [](const QWidget *widget) {
        return widget->testAttribute(Qt::WA_WState_Polished) && !widget->property(kBaseFontProperty).isValid();
    };
    QList<QWidget *> widgets;
    if (missed(top))
        widgets << top;
    for (QWidget *widget : top->findChildren<QWidget *>())
        if (missed(widget))
            widgets << widget;
    for (QWidget *widget : widgets)
        (void)baseFont(widget);
    for (QWidget *widget : widgets)
        scale(widget);
}

bool TextScaler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (m_root && isUnderRoot(widget))
            scale(widget);
    } else if (event->type() == QEvent::ParentChange && watched->isWidgetType()) {
        // A widget polished before it joined the window (a field asked its size hint while its
        // page had no parent yet) was passed over then: it and what it holds are scaled now.
        auto *widget = static_cast<QWidget *>(watched);
        if (m_root && m_factor != 1.0 && isUnderRoot(widget))
            scaleTree(widget);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brevadine::app
