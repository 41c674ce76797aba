// app/writing_panels/tool_panel.cpp
#include "app/writing_panels/tool_panel.h"

#include "app/theme/text_contrast.h"

#include "common/icons/icon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace brevadine::app {
namespace {

// Frames one writing tool's panel under a header and swaps the two as the tool or its inputs
// change. showTool compares the key of the request with the key in use: an equal key passes the
// new inputs to the panel at hand, another key has a new panel built and the old one retired. The
// header is replaced only when the tool itself differs. A picture of the outgoing panel is taken
// before the swap and laid over the new one, where it fades out and deletes itself. A click on the
// chevron travels as closeRequested from the header to the frame, which leaves the closing to its
// listener.
constexpr double kHeaderHeight = 58;
constexpr double kHeaderPadding = 20;
constexpr double kCloseChevron = 20;
constexpr int kCrossFadeMs = 180;

// A round button whose clickable area is larger than its icon, with a faint disc behind the
// chevron while it is hovered or has the focus.
class CloseChevron : public QAbstractButton
{
public:
    CloseChevron(const ToolbarLook &look, QWidget *parent) : QAbstractButton(parent), m_look(look)
    {
        setObjectName(QStringLiteral("panelClose"));
        setToolTip(QObject::tr("Close"));
        setAccessibleName(QObject::tr("Close"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Six units of room on each side of the icon. At a scale of 1.25 the button is px(32) = 40
        // wide and the chevron px(20) = 25.
        const int side = look.px(kCloseChevron + 12);
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (hasFocus() || underMouse()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToolbarLook::color(kToolbarInk, 0.08));
            // Drawn one pixel inside the widget, so the smoothed edge of the disc is not clipped.
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        const double side = m_look.px(kCloseChevron);
        common::Icon("chevron_right", ToolbarLook::color(kToolbarInk, 0.6)).paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return and the keypad's Enter click at once; other keys go to the base class, which
        // handles Space.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    ToolbarLook m_look;
};

} // namespace

PanelHeader::PanelHeader(const QString &title, const ToolbarLook &look, QWidget *parent)
    : QWidget(parent), m_look(look), m_title(new QLabel(title, this)), m_close(new CloseChevron(look, this))
{
    setObjectName(QStringLiteral("panelHeader"));
    setFixedHeight(look.px(kHeaderHeight));
    auto *row = new QHBoxLayout(this);
    // The bottom pixel is kept free for the line paintEvent draws there. The right padding is 8
    // less because the button brings its own margin: at normal scale 12 plus the 6 beside the icon
    // puts the chevron 18 from the edge, close to the title's 20 on the left.
    row->setContentsMargins(look.px(kHeaderPadding), 0, look.px(kHeaderPadding - 8), 1);
    QFont made = m_title->font();
    // A plain point size, not passed through px(): the window's text scaler already enlarges text,
    // and scaling here would do it twice.
    made.setPointSizeF(14);
    made.setWeight(QFont::Bold);
    made.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_title->setFont(made);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    QPalette colours = m_title->palette();
    // The accent is matched against interfaceBlue because that is what ToolPanel paints behind the
    // header.
    colours.setColor(QPalette::WindowText, readableOn(look.accent, ToolbarLook::color(look.colors.interfaceBlue)));
    m_title->setPalette(colours);
    row->addWidget(m_title, 1);
    row->addWidget(m_close);
    connect(m_close, &QAbstractButton::clicked, this, &PanelHeader::closeRequested);
}

void PanelHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), ToolbarLook::color(m_look.colors.deepSlate));
}

// The old panel's last picture over the new one, fading out; it removes itself when done.
class ToolPanel::FadingPicture : public QWidget
{
public:
    FadingPicture(QPixmap picture, QWidget *parent) : QWidget(parent), m_picture(std::move(picture))
    {
        // The picture covers the new panel while it fades; clicks must pass through it to the
        // widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_fade.setDuration(kCrossFadeMs);
        m_fade.setStartValue(1.0);
        m_fade.setEndValue(0.0);
        // Each step of the animation stores the opacity and repaints. m_opacity starts at 1, so a
        // paint before the first step shows the picture in full.
        connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_opacity = value.toDouble();
            update();
        });
        connect(&m_fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
        m_fade.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    QVariantAnimation m_fade;
    double m_opacity = 1;
};

ToolPanel::ToolPanel(ProviderContainer &container, const ToolbarLook &look, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(look)
{
    setObjectName(QStringLiteral("toolPanel"));
    auto *column = new QVBoxLayout(this);
    // One pixel on the left stays uncovered by children, so the border drawn in paintEvent remains
    // visible.
    column->setContentsMargins(1, 0, 0, 0);   // the left border
    column->setSpacing(0);
}

void ToolPanel::showTool(WritingTool tool, const ToolPanelInputs &inputs)
{
    const QString key = writingToolPanelKey(tool, inputs.sceneId);
    // m_panel is a QPointer and turns null if the panel is deleted elsewhere; a matching key is
    // then not enough and a new panel is built.
    if (m_panel && key == m_key) {
        m_panel->setInputs(panelInputsFor(tool, inputs));
        return;
    }
    auto *column = static_cast<QVBoxLayout *>(layout());
    // A new key for the same tool, such as another scene, leaves the header and any focus in it
    // untouched.
    if (!m_header || tool != m_tool) {
        auto *header = new PanelHeader(writingToolLabel(tool), m_look, this);
        connect(header, &PanelHeader::closeRequested, this, &ToolPanel::closeRequested);
        column->insertWidget(0, header);
        // Asked before the old header is hidden, because hiding a widget takes the focus away from
        // it. A keyboard user on the old chevron then lands on the new one.
        const bool hadFocus = m_header && m_header->isAncestorOf(QApplication::focusWidget());
        if (PanelHeader *old = std::exchange(m_header, header)) {
            old->hide();
            old->deleteLater();
        }
        if (hadFocus)
            header->closeButton()->setFocus();
    }
    QPixmap last;
    QRect lastPlace;
    // Without a visible old panel of some width there is nothing to picture: `last` stays null and
    // the new panel appears without a fade.
    if (m_panel && m_panel->isVisible() && m_panel->width() > 0) {
        last = m_panel->grab();
        lastPlace = m_panel->geometry();
    }
    const BuiltToolPanel built = WritingToolPanels::panel(m_container, tool, inputs, m_look, this);
    column->addWidget(built.view, 1);
    // The old panel is hidden at once, which frees its space in the column, but deleted later, so
    // a call still running inside it can return.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = built.view;
    m_tool = tool;
    m_key = built.key;
    if (!last.isNull()) {
        // The picture is not part of the layout, so it is given the old panel's place by hand and
        // raised above the new panel, which was added before it.
        auto *fading = new FadingPicture(last, this);
        fading->setGeometry(lastPlace);
        fading->show();
        fading->raise();
    }
}

void ToolPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToolbarLook::color(m_look.colors.interfaceBlue));
    painter.fillRect(QRect(0, 0, 1, height()), ToolbarLook::color(m_look.colors.deepSlate));
}

} // namespace brevadine::app
