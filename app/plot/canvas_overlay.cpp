// app/plot/canvas_overlay.cpp
#include "app/plot/canvas_overlay.h"

#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "app/plot/plot_corkboard.h"
#include "app/plot/plot_structure.h"
#include "app/plot/scene_inspector.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

// Builds the dark scene panel and the zoom buttons that float over the canvas, and paints their
// rounded backgrounds by hand. setScene() makes a complete content widget from the scene record,
// puts it into the scroll area in place of the previous one and then derives the panel's height
// from it, so a changed scene is shown by calling it again. Clicks and status picks in the panel
// leave through the actions given to its constructor, posted to the event loop so that a handler
// may rebuild the panel. placeFor() needs no instance: it works from view points and the size
// constants alone.
constexpr QRgb kOverlayDanger = 0xFF8A4A4A;

// The label is created without a parent; the layout it is added to hands it to the panel. Plain
// text matters because scene data passes through here: HTML tags typed into a summary show as
// typed. `color` is spliced into the style sheet, so it has to be in a form a style sheet accepts,
// such as a name, a # value or rgba(...).
QLabel *text(const QString &shown, int pixels, const QString &color, QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(shown);
    label->setTextFormat(Qt::PlainText);
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

QPushButton *overlayButton(const QString &icon, const QString &label, const QString &name, const QString &kind)
{
    // `kind` is matched as text: "danger" and "primary" have looks of their own, and any other
    // value falls through to the faintest white fill.
    const bool danger = kind == u"danger";
    auto *button = new QPushButton(common::Icon(icon, danger ? QColor::fromRgba(kOverlayDanger) : QColor(Qt::white), 16), label);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps Enter pressed elsewhere in a surrounding dialog from triggering the button.
    button->setAutoDefault(false);
    const QString fill = danger ? QStringLiteral("rgba(138,74,74,0.1)") : kind == u"primary" ? QStringLiteral("rgba(255,255,255,0.14)")
                                                                                               : QStringLiteral("rgba(255,255,255,0.06)");
    // The border is transparent rather than absent: its pixel is already part of the layout, so
    // the focus rule can colour it without shifting the label.
    const QString border = danger ? QStringLiteral("rgba(138,74,74,0.5)") : QStringLiteral("transparent");
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 7px 10px; "
                                         "font-size: 12px; font-weight: 700; } QPushButton:focus { border-color: rgba(255,255,255,0.6); }")
                              .arg(danger ? QStringLiteral("#C07A7A") : QStringLiteral("white"), fill, border));
    return button;
}

} // namespace

CanvasSceneOverlay::CanvasSceneOverlay(CanvasSceneOverlayActions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions)), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("canvasSceneOverlay"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    // The one-pixel margin keeps the content off the outline that paintEvent() draws; setScene()
    // adds the same two pixels to the height.
    column->setContentsMargins(1, 1, 1, 1);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The content is resized to the viewport's width, so long text has to wrap; what does not fit
    // in height scrolls vertically.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // An opaque viewport would cover the translucent background painted by the panel itself.
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll);
}

void CanvasSceneOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    painter.setBrush(QColor(0x1A, 0x1E, 0x44, 242));   // translucent over the blurred surface
    // The half-pixel inset puts the one-pixel pen on pixel centres, so the straight edges stay
    // sharp and the outline is not cut off at the widget's border.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void CanvasSceneOverlay::setScene(const protocol::PlotScene &scene, const QColor &accent)
{
    // The copy is what scene() returns, so it describes what the panel shows even after the
    // caller's record has changed.
    m_scene = scene;
    // The new content is put together without a parent while the old one is still in place; the
    // two are exchanged only near the end.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("overlayContent"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setStyleSheet(QStringLiteral("#overlayContent { background: transparent; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(14);

    auto *header = new QHBoxLayout;
    QLabel *chip = text(tr("SCENE ") + QString::number(scene.sceneNumber), 10, accent.lighter(140).name(), QFont::Black);
    chip->setObjectName(QStringLiteral("overlayBadge"));
    QColor tint = accent;
    // An alpha of 0.2 becomes 0x33 in the #AARRGGBB name, so an accent of #4080C0 gives the chip a
    // background of #334080C0.
    tint.setAlphaF(0.2f);
    chip->setStyleSheet(chip->styleSheet() + QStringLiteral("background: %1; border-radius: 4px; padding: 2px 6px;").arg(tint.name(QColor::HexArgb)));
    header->addWidget(chip);
    header->addStretch();
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("overlayCloseButton"));
    close->setAccessibleName(tr("Close"));
    close->setIcon(common::Icon("close", QColor(255, 255, 255, 180), 18));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 13px; padding: 4px; } QToolButton:hover, QToolButton:focus { background: rgba(255,255,255,0.12); }"));
    // Queued so that the button's click handling has returned before the handler runs. The panel
    // is the context object: if it is destroyed first, the pending call is dropped. An action left
    // empty makes the click do nothing.
    connect(close, &QToolButton::clicked, this, [this] { QMetaObject::invokeMethod(this, [this] { if (m_actions.onClose) m_actions.onClose(); }, Qt::QueuedConnection); });
    header->addWidget(close);
    // The header layout had no parent until now; adding it to the column also gives its chip and
    // close button to `content`.
    column->addLayout(header);

    auto *title = new QLabel(scene.title);
    title->setObjectName(QStringLiteral("overlayTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(displayFont(13.5, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    column->addWidget(title);

    auto *status = new DarkStatusDropdown(scene.status, [this](const QString &picked) {
        // Queued: the answer rebuilds this panel, drop-down and all.
        QMetaObject::invokeMethod(this, [this, picked] { if (m_actions.onSetStatus) m_actions.onSetStatus(picked); }, Qt::QueuedConnection);
    });
    // Stays null for a scene without a beat tag and goes to fieldRow() like that. Otherwise it is
    // first the row that holds the tag, then the labelled field around that row.
    QWidget *beat = nullptr;
    if (scene.beatTag) {
        beat = new QWidget;
        auto *line = new QHBoxLayout(beat);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new BeatTag(*scene.beatTag, accent.lighter(130)));
        // The stretch takes the spare width, so the tag keeps its natural size at the left.
        line->addStretch();
        beat = darkInspectorField(tr("Beat"), beat);
    }
    column->addWidget(fieldRow(darkInspectorField(tr("Status"), status), beat));
    if (scene.summary && !scene.summary->isEmpty()) {
        QLabel *summary = text(*scene.summary, 13, QStringLiteral("rgba(255,255,255,0.8)"));
        summary->setObjectName(QStringLiteral("overlaySummary"));
        summary->setWordWrap(true);
        // Longer summaries are cut rather than scrolled: at a line spacing of 16 the label may
        // grow to 16 * 4 + 2 = 66 pixels.
        summary->setMaximumHeight(summary->fontMetrics().lineSpacing() * 4 + 2);   // four lines
        column->addWidget(darkInspectorField(tr("Summary"), summary));
    }
    // One known value is enough to show the row; the other then reads as a dash, so the two
    // columns stay together.
    if (scene.povCharacter || scene.location)
        column->addWidget(fieldRow(darkInspectorField(tr("POV"), darkValueChip(QStringLiteral("person"), scene.povCharacter.value_or(QStringLiteral("—")))),
                                   darkInspectorField(tr("Location"), darkValueChip(QStringLiteral("place"), scene.location.value_or(QStringLiteral("—"))))));
    if (scene.goal || scene.conflict || scene.outcome)
        column->addWidget(darkGmcSection(scene, accent.lighter(130)));
    // The test is for presence, not size: a target stored as 0 still gets its field.
    if (scene.targetWordCount) {
        QLabel *target = text(compactCount(*scene.targetWordCount) + tr(" words"), 20, QStringLiteral("white"), QFont::Black);
        target->setObjectName(QStringLiteral("overlayTarget"));
        column->addWidget(darkInspectorField(tr("Word target"), target));
    }
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.08);"));
    column->addWidget(divider);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPushButton *edit = overlayButton(QStringLiteral("edit_note"), tr("Edit scene"), QStringLiteral("overlayEditButton"), QStringLiteral("primary"));
    QPushButton *remove = overlayButton(QStringLiteral("delete_outline"), tr("Delete"), QStringLiteral("overlayDeleteButton"), QStringLiteral("danger"));
    connect(edit, &QPushButton::clicked, this, [this] { QMetaObject::invokeMethod(this, [this] { if (m_actions.onEdit) m_actions.onEdit(); }, Qt::QueuedConnection); });
    connect(remove, &QPushButton::clicked, this, [this] { QMetaObject::invokeMethod(this, [this] { if (m_actions.onDelete) m_actions.onDelete(); }, Qt::QueuedConnection); });
    // The stretch factor gives the spare width to the edit button, while the delete button keeps
    // its natural width.
    buttons->addWidget(edit, 1);
    buttons->addWidget(remove);
    column->addLayout(buttons);

    // takeWidget() comes before setWidget() because the latter deletes the widget it replaces at
    // once. On the first call there is nothing to take.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();   // a pick's own drop-down may still be on the stack
    m_scroll->setWidget(content);
    content->adjustSize();
    // The 2 is the layout's top and bottom margin. A content height of 300 gives a panel of 302;
    // one of 600 is held at kMaxHeight and scrolls.
    setFixedHeight(std::min(kMaxHeight, content->sizeHint().height() + 2));
}

QPoint CanvasSceneOverlay::placeFor(QPointF cardTopLeft, QPointF cardTopRight, QSize viewport)
{
    // In a view 1000 wide, a card from x 600 to 860 would put the panel at 874; 874 + 306 passes
    // 992, so it goes to 600 - 14 - 306 = 280 on the left.
    double left = cardTopRight.x() + kGap;
    if (left + kWidth > viewport.width() - kEdge)
        left = cardTopLeft.x() - kGap - kWidth;
    // In a view too small for the panel it keeps to the top-left edge, inside as far as it fits.
    left = std::max<double>(kEdge, std::min<double>(left, viewport.width() - kWidth - kEdge));
    // Reckons with kMaxHeight, not the panel's present height, so the bottom fits whatever the
    // scene holds. In a view 700 high a card at y 500 gives 700 - 460 - 8 = 232.
    const double top = std::max<double>(kEdge, std::min<double>(cardTopLeft.y(), viewport.height() - kMaxHeight - kEdge));
    return QPointF(left, top).toPoint();
}

CanvasControls::CanvasControls(std::function<void()> zoomIn, std::function<void()> zoomOut, std::function<void()> fit, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("canvasControls"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(1);
    struct Entry
    {
        const char *icon;
        const char *name;
        const char *spoken;
        std::function<void()> run;
    };
    // The array order is the order on screen, from top to bottom. The names are plain literals,
    // turned into strings in the loop below.
    const std::array entries{Entry{"zoom_in", "zoomInButton", "Zoom in", std::move(zoomIn)},
                             Entry{"zoom_out", "zoomOutButton", "Zoom out", std::move(zoomOut)},
                             Entry{"fit_screen", "fitScreenButton", "Fit to screen", std::move(fit)}};
    for (const Entry &entry : entries) {
        auto *button = new QToolButton;
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setAccessibleName(tr(entry.spoken));
        button->setIcon(common::Icon(entry.icon, QColor::fromRgb(0x96, 0x98, 0xB4), 20));
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(36, 36);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 6px; background: transparent; } "
                                             "QToolButton:hover, QToolButton:focus { background: rgba(255,255,255,0.1); }"));
        // connect() stores its own copy of the function, so the button keeps working after
        // `entries` goes out of scope.
        connect(button, &QToolButton::clicked, this, entry.run);
        // The column is empty only for the first entry, so separators fall between buttons and not
        // above the first or below the last.
        if (column->count() > 0) {
            auto *line = new QWidget;
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: #262A3C;"));
            column->addWidget(line);
        }
        column->addWidget(button);
    }
    // Three buttons of 36, two lines, four gaps of 1 and margins of 4 make the widget 44 by 122.
    adjustSize();
}

void CanvasControls::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));   // a soft shadow
    // Drawn first, without a pen, and reaching the widget's bottom edge; the face painted next
    // stops 2.5 pixels short of it, and the strip left over is the visible shadow.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, 0), 10, 10);
    painter.setBrush(QColor::fromRgba(BrevadineColors{}.surface2));
    painter.setPen(QPen(QColor::fromRgba(BrevadineColors{}.surface3), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5), 10, 10);
}

} // namespace brevadine::app

#include "moc_canvas_overlay.cpp"
