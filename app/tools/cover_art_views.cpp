// app/tools/cover_art_views.cpp
#include "app/tools/cover_art_views.h"

#include "app/components/picture_fill.h"
#include "app/components/press_keys.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace brevadine::app {

// Paints a cover image inside a rounded box of a given width-to-height ratio, and shows a prompt
// under a caption that folds open and shut. The box follows from the widget's width, the two
// maximum sizes and the ratio, and the height reported to layouts comes from the same sum, so the
// two must change together. The scaled copy of the image is made while painting and dropped when
// the picture or the widget's size changes. Every change of a prompt's open state goes through
// PromptBox::show, while toggled is emitted only for a mouse press or a key.
CoverPictureFrame::CoverPictureFrame(Fit fit, int maxWidth, int maxHeight, QWidget *parent)
    : QWidget(parent), m_fit(fit), m_maxWidth(maxWidth), m_maxHeight(maxHeight)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CoverPictureFrame::setPicture(const QImage &image, double aspectRatio)
{
    m_image = image;
    // pictureBox() and heightForWidth() divide by the ratio, so zero or a negative value becomes
    // 1.0, a square.
    m_aspect = aspectRatio > 0 ? aspectRatio : 1.0;
    m_scaled = QImage();
    // A new ratio changes heightForWidth(), so the layout has to ask again; update() alone would
    // repaint within the old geometry.
    updateGeometry();
    update();
}

QRect CoverPictureFrame::pictureBox() const
{
    int boxWidth = qMin(width(), m_maxWidth);
    int boxHeight = qRound(boxWidth / m_aspect);
    // Width is tried first, and the height limit then shrinks both sides. With limits of 400 x
    // 500, a ratio of 0.5 and a widget 600 wide, 400 would need a height of 800, so the box
    // becomes 250 x 500 and starts at x = 175.
    if (boxHeight > m_maxHeight) {
        boxHeight = m_maxHeight;
        boxWidth = qRound(boxHeight * m_aspect);
    }
    return QRect((width() - boxWidth) / 2, 0, boxWidth, boxHeight);
}

int CoverPictureFrame::heightForWidth(int width) const
{
    return qMin(m_maxHeight, qRound(qMin(width, m_maxWidth) / m_aspect));
}

QSize CoverPictureFrame::sizeHint() const
{
    const int width = qMin(m_maxWidth, 360);
    return {width, heightForWidth(width)};
}

void CoverPictureFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scaled = QImage();
}

void CoverPictureFrame::paintEvent(QPaintEvent *)
{
    const QRect box = pictureBox();
    if (box.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(box), 12, 12);
    painter.setClipPath(rounded);
    painter.fillRect(box, QColor(0, 0, 0, 14));
    if (m_image.isNull())
        return;
    // A whole picture may leave part of the box bare: a 1000 x 1000 image in a 200 x 300 box is
    // shown at 200 x 200, 50 below the box's top, over the faint fill painted above.
    const QSize shown = m_fit == Fit::fill ? box.size() : m_image.size().scaled(box.size(), Qt::KeepAspectRatio);
    if (m_scaled.isNull() || m_scaled.size() != shown)
        m_scaled = m_fit == Fit::fill ? coverFill(m_image, box.size()) : m_image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QPoint at(box.x() + (box.width() - m_scaled.width()) / 2, box.y() + (box.height() - m_scaled.height()) / 2);
    painter.drawImage(at, m_scaled);
}

PromptBox::PromptBox(QColor ink, QColor soft, QWidget *parent)
    : QFrame(parent), m_soft(soft), m_caption(new QLabel(this)), m_chevron(new QLabel(this)), m_prompt(new QLabel(this))
{
    setObjectName(QStringLiteral("promptBox"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMaximumWidth(700);
    // QLabel is a QFrame too, so the rule names this object to keep the border and background off
    // the labels inside.
    setStyleSheet(QStringLiteral("QFrame#promptBox { background: white; border: 1px solid rgba(0, 0, 0, 24); border-radius: 10px; }"
                                 "QFrame#promptBox:focus { border: 1px solid %1; }")
                      .arg(ink.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    m_caption->setObjectName(QStringLiteral("promptCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setStyleSheet(QStringLiteral("font-size: 10px; font-weight: 800; letter-spacing: 0.8px; color: %1; border: none;").arg(soft.name()));
    row->addWidget(m_caption, 1);
    row->addWidget(m_chevron);
    column->addLayout(row);
    m_prompt->setObjectName(QStringLiteral("promptText"));
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_prompt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_prompt->setStyleSheet(QStringLiteral("font-size: 13px; font-style: italic; color: %1; border: none;").arg(ink.name()));
    column->addWidget(m_prompt);
    show(false);
}

void PromptBox::setContent(const QString &caption, const QString &prompt, bool open)
{
    m_caption->setText(caption.toUpper());
    m_prompt->setText(prompt);
    show(open);
}

QString PromptBox::caption() const { return m_caption->text(); }
QString PromptBox::prompt() const { return m_prompt->text(); }

// Hides QWidget::show() inside this class: it folds the prompt and turns the chevron, and leaves
// the box's own visibility alone.
void PromptBox::show(bool open)
{
    m_open = open;
    m_prompt->setVisible(open);
    m_chevron->setPixmap(common::Icon(open ? "expand_less" : "expand_more", m_soft, 18).pixmap());
}

void PromptBox::mousePressEvent(QMouseEvent *event)
{
    show(!m_open);
    emit toggled(m_open);
    event->accept();
}

void PromptBox::keyPressEvent(QKeyEvent *event)
{
    if (pressesFocusedItem(*event)) {
        show(!m_open);
        emit toggled(m_open);
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace brevadine::app

#include "moc_cover_art_views.cpp"
