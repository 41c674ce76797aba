// app/import/import_widgets.cpp
#include "app/import/import_widgets.h"

#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevadine::app {

// Builds the small widgets of the import dialogs and two helpers for their pages and intro text.
// Colours are written into the style sheets once, in the constructors, so a widget keeps the theme
// it was made with. After that only texts change, through the setters, and an empty text has its
// own meaning: the error box hides and the progress view goes back to its idle line.
ImportPickButton::ImportPickButton(const BrevadineTheme &theme, const QString &icon, const QString &label, QWidget *parent)
    : QPushButton(label, parent)
{
    setIcon(common::Icon(icon, theme.primary, 20, common::DisabledLook::Same));
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    // The border is 1px in both states, so hover and focus change colours without moving the
    // label.
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px; "
                                 "padding: 10px 18px; font-weight: 600; }"
                                 "QPushButton:hover, QPushButton:focus { background: %3; border: 1px solid %1; }")
                      .arg(cssColor(theme.primary), cssColor(withOpacity(theme.primary, 0.45)),
                           cssColor(withOpacity(theme.primary, 0.08))));
}

ImportErrorBox::ImportErrorBox(const BrevadineTheme &theme, QWidget *parent) : QFrame(parent), m_text(new QLabel(this))
{
    // The style sheet selects by this name. QLabel is itself a QFrame, so a rule for plain QFrame
    // would draw the box's border round the icon and the text too.
    setObjectName(QStringLiteral("importError"));
    const QColor error = theme.error;
    setStyleSheet(QStringLiteral("QFrame#importError { background: %1; border: 1px solid %2; border-radius: 8px; }"
                                 "QLabel { color: %3; background: transparent; border: none; }")
                      .arg(cssColor(withOpacity(error, 0.08)), cssColor(withOpacity(error, 0.3)), cssColor(error)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(common::Icon("flag", error, 18).pixmap());
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("importErrorText"));
    row->addWidget(m_text, 1);
    // An explicit hide keeps the box from appearing along with its parent before there is a
    // message.
    hide();
}

void ImportErrorBox::setMessage(const QString &message)
{
    m_text->setText(message);
    setVisible(!message.isEmpty());
}

// isHidden is true only for a widget hidden itself, so a message set before the dialog is shown is
// still returned; isVisible would be false then.
QString ImportErrorBox::message() const { return isHidden() ? QString() : m_text->text(); }

ImportDivider::ImportDivider(const BrevadineColors &colors, const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(new QLabel(caption, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 4);
    row->setSpacing(10);
    m_caption->setObjectName(QStringLiteral("dividerCaption"));
    QFont font = m_caption->font();
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    // The changes above were made to a copy of the font and take effect only here.
    m_caption->setFont(font);
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(withOpacity(QColor::fromRgba(colors.softInk), 0.8))));
    row->addWidget(m_caption);
    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(withOpacity(QColor::fromRgba(colors.softInk), 0.2))));
    // The line has the only stretch and so fills what the caption leaves; it is aligned only
    // vertically, since a horizontal alignment would keep it from growing.
    row->addWidget(line, 1, Qt::AlignVCenter);
}

void ImportDivider::setCaption(const QString &caption) { m_caption->setText(caption); }
QString ImportDivider::caption() const { return m_caption->text(); }

ImportProgressView::ImportProgressView(const BrevadineTheme &theme, const QString &idleText, QWidget *parent)
    : QWidget(parent), m_idle(idleText), m_line(new QLabel(idleText, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 32, 0, 32);
    column->setSpacing(16);
    column->addWidget(new ProgressRing(28, 2.5, theme.primary, this), 0, Qt::AlignHCenter);
    m_line->setObjectName(QStringLiteral("progressLine"));
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    column->addWidget(m_line);
    setMinimumHeight(140);
}

void ImportProgressView::setLine(const QString &line) { m_line->setText(line.isEmpty() ? m_idle : line); }
// Gives what is on screen, so after setLine with an empty text this is the idle text.
QString ImportProgressView::line() const { return m_line->text(); }

void showPage(QStackedWidget *pages, int index)
{
    // A stacked widget takes its size hint from the largest of its pages, but skips the height of
    // one whose vertical policy is Ignored. With pages 140 and 400 high, showing the first gives
    // 140 instead of 400. The width policy is the same for all, so the widest page still sets the
    // width.
    for (int i = 0; i < pages->count(); ++i)
        pages->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    pages->setCurrentIndex(index);
    // Has to follow the new policies and index, as it resizes to the hint they give.
    pages->adjustSize();
}

QLabel *importIntro(const BrevadineColors &colors, const QString &text)
{
    // Made without a parent: the caller owns the label until a layout or parent widget takes it.
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("importIntro"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))));
    return label;
}

} // namespace brevadine::app
