// app/plot/scene_inspector.cpp
#include "app/plot/scene_inspector.h"

#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "app/plot/plot_corkboard.h"
#include "app/plot/plot_structure.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

// Builds the panel that shows one plot scene, and the light and dark pieces it is made of, which
// share their builders behind a `dark` flag. The panel's setInputs stores the scene with its
// callbacks, builds a whole new content widget from it and swaps that into the scroll area, so no
// field is updated in place. The buttons look up their callback in m_inputs at the moment of the
// click. A status pick takes a longer way: the drop-down filters out a pick equal to the stored
// status, and the panel queues the rest, so the callback runs after the drop-down's signal has
// returned.
constexpr QRgb kSceneInspectorInk = 0xFF0A0B12;
constexpr QRgb kChip = 0xFFEDEEF8;
constexpr QRgb kDanger = 0xFF8A4A4A;

// Sets the alpha outright instead of scaling the one already there. The colour comes in by value,
// so the caller's own stays as it was.
QColor sceneInspectorFaded(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// Style sheets take colours as text. The alpha is written as a fraction with three decimals: the
// ink at 0.12 becomes "rgba(10,11,18,0.120)".
QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF(), 0, 'f', 3);
}

// The label has no parent yet; the layout it is added to hands it to that layout's widget, which
// then owns it.
QLabel *text(const QString &shown, int pixels, const QColor &color, QFont::Weight weight = QFont::Normal, bool italic = false)
{
    auto *label = new QLabel(shown);
    // Left to itself a QLabel guesses whether its text is rich. Titles and summaries are the
    // author's words, so a typed "<b>" has to appear as typed.
    label->setTextFormat(Qt::PlainText);
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setItalic(italic);
    label->setFont(font);
    // The transparent background lets the tint of a surrounding box show through. Callers that
    // need more rules append to this sheet, since setting a new one would lose the colour.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(rgba(color)));
    return label;
}

// One line cut with an ellipsis at whatever width it is given.
class ElidedText final : public QLabel
{
public:
    ElidedText(const QString &shown, QWidget *parent = nullptr) : QLabel(shown, parent)
    {
        // Ignored takes the full text's width out of the layout's reckoning, so a long location
        // can't widen the panel. The minimum of 20 is then all that this label adds to the
        // content's minimum width, which setInputs relies on.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(20);
    }

protected:
    // Replaces QLabel's painting altogether. The label keeps the full string and only the drawing
    // is cut, anew at each paint, so a wider panel shows more without any call.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        // The colour comes from the palette, so whoever makes this label has to set WindowText
        // there, as chip() does.
        painter.setPen(palette().color(QPalette::WindowText));
        // text() is the label's own string here, not the helper function above.
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// Stacks the caption over `content` and takes ownership of both through the layout. The "label"
// property keeps the wording as passed in, while the caption shows it in capitals.
QWidget *field(const QString &label, QWidget *content, bool dark)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("inspectorField"));
    box->setProperty("label", label);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *caption = text(label.toUpper(), 10, dark ? sceneInspectorFaded(Qt::white, 0.35) : sceneInspectorFaded(QColor::fromRgba(kSceneInspectorInk), 0.45), QFont::Black);
    // Letter spacing can't be set on the label directly: its font is copied, changed and put back,
    // which keeps the size and weight chosen by text().
    QFont spaced = caption->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    caption->setFont(spaced);
    column->addWidget(caption);
    column->addWidget(content);
    return box;
}

QWidget *chip(const QString &icon, const QString &value, bool dark)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("valueChip"));
    box->setProperty("text", value);
    auto *row = new QHBoxLayout(box);
    // The dark look has no background of its own, so padding would only push the icon out of line
    // with the caption above it.
    row->setContentsMargins(dark ? 0 : 8, dark ? 0 : 6, dark ? 0 : 8, dark ? 0 : 6);
    row->setSpacing(6);
    auto *picture = new QLabel;
    picture->setPixmap(common::Icon(icon, dark ? sceneInspectorFaded(Qt::white, 0.35) : sceneInspectorFaded(QColor::fromRgba(kSceneInspectorInk), 0.6), 16).pixmap());
    row->addWidget(picture);
    auto *line = new ElidedText(value);
    QFont font;
    font.setPixelSize(13);
    line->setFont(font);
    // Set through the palette because ElidedText paints with WindowText.
    QPalette ink = line->palette();
    ink.setColor(QPalette::WindowText, dark ? sceneInspectorFaded(Qt::white, 0.75) : QColor::fromRgba(kSceneInspectorInk));
    line->setPalette(ink);
    row->addWidget(line, 1);
    if (!dark) {
        box->setAttribute(Qt::WA_StyledBackground);
        // The selector names the box, so the background and the rounding don't pass down to the
        // icon and the text inside it.
        box->setStyleSheet(QStringLiteral("#valueChip { background: #EDEEF8; border-radius: 6px; }"));
    }
    return box;
}

// Light, all three rows appear and a null value gives the "Add…" placeholder. Dark, a null or
// empty value drops its row, so a scene with only a goal gives one row, and a scene with none
// gives an empty box.
QWidget *gmc(const protocol::PlotScene &scene, const QColor &accent, bool dark)
{
    struct Row
    {
        const char *icon;
        const char *label;
        std::optional<QString> value;
    };
    const std::array rows{Row{"flag", "GOAL", scene.goal}, Row{"bolt", "CONFLICT", scene.conflict}, Row{"outlined_flag", "OUTCOME", scene.outcome}};
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("gmcSection"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#gmcSection { background: %1; border: 1px solid %2; border-radius: 8px; }")
                           .arg(rgba(sceneInspectorFaded(accent, dark ? 0.07 : 0.05)), rgba(sceneInspectorFaded(accent, dark ? 0.18 : 0.15))));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    const QColor ink = dark ? QColor(Qt::white) : QColor::fromRgba(kSceneInspectorInk);
    for (const Row &each : rows) {
        if (dark && (!each.value || each.value->isEmpty()))
            continue;   // the overlay shows only what is set
        // Made without a parent; addLayout at the end of the loop gives it to the column, and its
        // labels become children of the box.
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *picture = new QLabel;
        picture->setPixmap(common::Icon(each.icon, accent, 16).pixmap());
        row->addWidget(picture, 0, Qt::AlignTop);
        QLabel *label = text(QObject::tr(each.label), 10, sceneInspectorFaded(ink, 0.5), QFont::Black);
        // One fixed width for the three labels makes the values start at the same x in every row.
        label->setFixedWidth(dark ? 52 : 60);
        row->addWidget(label, 0, Qt::AlignTop);
        QLabel *value = each.value ? text(*each.value, 13, sceneInspectorFaded(ink, dark ? 0.8 : 1.0))
                                   : text(QObject::tr("Add…"), 13, sceneInspectorFaded(ink, 0.4), QFont::Normal, true);
        value->setObjectName(QStringLiteral("gmcValue"));
        value->setWordWrap(true);
        if (dark) {
            // The height holds two lines and two spare pixels: with a line spacing of 16 that is
            // 16 * 2 + 2 = 34.
            value->setMaximumHeight(value->fontMetrics().lineSpacing() * 2 + 2);   // two lines
            // The text is cut as if it were a single line of 400 pixels, meaning two lines of 200,
            // and the word wrap then folds it. Reading *each.value needs the skip at the top of
            // the loop, which has already passed over dark rows without a value.
            value->setText(value->fontMetrics().elidedText(*each.value, Qt::ElideRight, 2 * 200));
        }
        row->addWidget(value, 1);
        column->addLayout(row);
    }
    return box;
}

// The circle is 8 pixels wide inside a 10-pixel picture, which leaves a pixel on each side for its
// smoothed edge.
QPixmap dot(const QColor &color)
{
    QPixmap picture(10, 10);
    // A new pixmap's content is undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(1, 1, 8, 8);
    return picture;
}

} // namespace

// Built once and handed out by reference. The order matters beyond looks: the drop-down uses a
// status's place here as its item index, and the first entry is the fallback for unknown text.
const QStringList &plotSceneStatuses()
{
    static const QStringList statuses{QStringLiteral("outlined"), QStringLiteral("planned"), QStringLiteral("drafted"),
                                      QStringLiteral("revised"), QStringLiteral("final")};
    return statuses;
}

// The match is exact, so "Final" with a capital counts as unknown and shows as "outlined". Only
// the display changes; the stored text is left alone.
QString shownStatus(const QString &stored)
{
    return plotSceneStatuses().contains(stored) ? stored : plotSceneStatuses().front();
}

// Keeps the stored status as it came, even when it isn't one of those offered. A scene stored as
// "idea" shows "outlined", and picking "outlined" is still passed on, because it differs from
// "idea".
StatusDropdown::StatusDropdown(QString storedStatus, std::function<void(const QString &)> onPick, bool dark, QWidget *parent)
    : QComboBox(parent), m_stored(std::move(storedStatus)), m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("statusDropdown"));
    const BrevadineColors colors;
    // Each item carries the raw status as its data beside the translated or prettified label, and
    // the raw one is what a pick hands back.
    for (const QString &status : plotSceneStatuses())
        addItem(dot(plotSceneStatusColor(status, colors)), plotStatusLabel(status), status);
    // The index can't be -1, since shownStatus returns only entries of the list. Setting it here
    // doesn't emit activated, so building the drop-down reports no pick.
    setCurrentIndex(int(plotSceneStatuses().indexOf(shownStatus(m_stored))));
    setCursor(Qt::PointingHandCursor);
    if (dark)
        setStyleSheet(QStringLiteral(
            "QComboBox { color: white; background: rgba(255,255,255,0.08); border: 1px solid rgba(255,255,255,0.12); border-radius: 6px; "
            "padding: 5px 8px; font-size: 13px; } QComboBox:focus { border-color: rgba(255,255,255,0.5); }"
            "QComboBox::drop-down { border: none; width: 20px; } QComboBox::down-arrow { image: none; width: 0; }"
            "QComboBox QAbstractItemView { background: #141838; color: white; selection-background-color: #33385E; border: 1px solid #33385E; }"));
    else
        setStyleSheet(QStringLiteral(
            "QComboBox { color: #0A0B12; background: #EDEEF8; border: 1px solid transparent; border-radius: 6px; padding: 5px 8px; font-size: 13px; }"
            "QComboBox:focus { border-color: #6366F1; } QComboBox::drop-down { border: none; width: 20px; }"
            "QComboBox QAbstractItemView { background: white; color: #0A0B12; selection-background-color: #EDEEF8; selection-color: #0A0B12; }"));
    // activated: only the author's pick, never a change made here.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString picked = itemData(index).toString();
        // m_stored isn't changed by a pick, so the comparison is with the status this drop-down
        // was built with. A new status needs a new drop-down, which setInputs makes.
        if (picked.isEmpty() || picked == m_stored || !m_onPick)
            return;
        m_onPick(picked);
    });
}

// These wrappers only fix the `dark` flag. A change to the look belongs in the shared builder,
// where both variants get it.
QWidget *inspectorField(const QString &label, QWidget *content) { return field(label, content, false); }
QWidget *darkInspectorField(const QString &label, QWidget *content) { return field(label, content, true); }
QWidget *valueChip(const QString &icon, const QString &shown) { return chip(icon, shown, false); }
QWidget *darkValueChip(const QString &icon, const QString &shown) { return chip(icon, shown, true); }
QWidget *gmcSection(const protocol::PlotScene &scene, const QColor &accent) { return gmc(scene, accent, false); }
QWidget *darkGmcSection(const protocol::PlotScene &scene, const QColor &accent) { return gmc(scene, accent, true); }

// Equal stretch shares out the width, and the box takes ownership of the fields it is given.
QWidget *fieldRow(QWidget *left, QWidget *right)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(left, 1);
    if (right)
        row->addWidget(right, 1);
    return box;
}

SceneInspectorPanel::SceneInspectorPanel(QWidget *parent) : QWidget(parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("sceneInspector"));
    // Narrower than its width where the tab has no more room: at a fixed width the editor's row ran
    // past a narrow tab and cut the inspector's right side off.
    setMinimumWidth(kMinimumWidth);
    setMaximumWidth(kWidth);
    // Preferred lets a layout shrink the panel from its hint of kWidth down to the minimum width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0);   // the line on the left
    // The content follows the width of the view, which is what makes the word-wrapped labels fold.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, anything wider than the view would be out of reach. That is why
    // setInputs raises the minimum width to what the content needs.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sheet's own thin bar in its ink: a style sheet with no rule for the bar left Qt's
    // default, filled in the application's accent, bright against the white sheet.
    const QColor ink = QColor::fromRgba(kSceneInspectorInk);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"
                                           "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
                                           "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 32px; }"
                                           "QScrollBar::handle:vertical:hover { background: %2; }"
                                           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                           "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
                                .arg(rgba(sceneInspectorFaded(ink, 0.22)), rgba(sceneInspectorFaded(ink, 0.4))));
    column->addWidget(m_scroll);
}

// The width is fixed, whatever the content asks for, so that a change of scene doesn't make the
// panel jump. Only the height comes from the layout.
QSize SceneInspectorPanel::sizeHint() const
{
    return {kWidth, QWidget::sizeHint().height()};
}

void SceneInspectorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Falls in the one-pixel left margin that the constructor leaves free; without that margin the
    // scroll area would cover it.
    painter.fillRect(QRect(0, 0, 1, height()), sceneInspectorFaded(QColor::fromRgba(kSceneInspectorInk), 0.12));
}

// Can be called again at any time and rebuilds everything. The last step derives the minimum width
// from the new content, the left line and the scroll bar: content needing 300 beside a bar of 8
// gives 300 + 1 + 8 = 309. A sum of 209 is raised to kMinimumWidth, 240, and one of 409 held at
// kWidth, 380.
void SceneInspectorPanel::setInputs(SceneInspectorInputs inputs)
{
    // Has to come first: `scene` below refers into the stored copy, and the handlers read it
    // later.
    m_inputs = std::move(inputs);
    const protocol::PlotScene &scene = m_inputs->scene;
    const QColor accent = m_inputs->accentColor;
    const QColor ink = QColor::fromRgba(kSceneInspectorInk);
    // Read before the swap, while the bar still belongs to the old content.
    const int scrolled = m_scroll->verticalScrollBar()->value();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("inspectorContent"));
    content->setStyleSheet(QStringLiteral("#inspectorContent { background: white; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(18);

    auto *header = new QHBoxLayout;
    QLabel *badge = text(tr("SCENE ") + QString::number(scene.sceneNumber), 10, accent, QFont::Black);
    badge->setObjectName(QStringLiteral("inspectorBadge"));
    // Appended, so the text colour from text() stays, and the later background overrides the
    // transparent one.
    badge->setStyleSheet(badge->styleSheet() + QStringLiteral("background: %1; border-radius: 4px; padding: 2px 6px;").arg(rgba(sceneInspectorFaded(accent, 0.12))));
    header->addWidget(badge);
    header->addStretch();
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("closeInspectorButton"));
    close->setToolTip(tr("Close inspector"));
    close->setIcon(common::Icon("close", sceneInspectorFaded(ink, 0.6), 18));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 14px; padding: 4px; } QToolButton:hover, QToolButton:focus { background: #EDEEF8; }"));
    connect(close, &QToolButton::clicked, this, [this] {
        // A caller may leave a callback unset; calling an empty std::function would throw. The
        // other handlers check in the same way.
        if (m_inputs && m_inputs->onClose)
            m_inputs->onClose();
    });
    header->addWidget(close);
    column->addLayout(header);

    auto *title = new QLabel(scene.title);
    title->setObjectName(QStringLiteral("inspectorTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(displayFont(18));   // 24 points of the heading face
    title->setStyleSheet(QStringLiteral("color: #0A0B12;"));
    column->addWidget(title);

    // An empty summary counts as missing here and gets the placeholder too.
    QLabel *summary = scene.summary && !scene.summary->isEmpty() ? text(*scene.summary, 13, ink)
                                                                 : text(tr("Add a summary…"), 13, sceneInspectorFaded(ink, 0.4), QFont::Normal, true);
    summary->setObjectName(QStringLiteral("inspectorSummary"));
    summary->setWordWrap(true);
    column->addWidget(inspectorField(tr("Summary"), summary));

    const auto orUnset = [](const std::optional<QString> &value) { return value ? *value : tr("Unset"); };
    column->addWidget(fieldRow(inspectorField(tr("POV"), valueChip(QStringLiteral("person"), orUnset(scene.povCharacter))),
                               inspectorField(tr("Location"), valueChip(QStringLiteral("place"), orUnset(scene.location)))));
    // With "planned" stored, a pick of "drafted" passes the drop-down's filter, is queued on the
    // panel and reaches onStatusChanged from the event loop. Since the panel is the call's
    // context, the call is dropped if the panel goes first.
    auto *status = new StatusDropdown(scene.status, [this](const QString &picked) {
        // Queued: the drop-down that asks is rebuilt by the answer.
        QMetaObject::invokeMethod(this, [this, picked] {
            // m_inputs is read when the queued call runs, not when the pick was made.
            if (m_inputs && m_inputs->onStatusChanged)
                m_inputs->onStatusChanged(picked);
        }, Qt::QueuedConnection);
    }, false);
    column->addWidget(fieldRow(inspectorField(tr("Status"), status),
                               inspectorField(tr("Scene Type"), valueChip(QStringLiteral("theater_comedy"), orUnset(scene.sceneType)))));
    QWidget *beat = nullptr;
    if (scene.beatTag) {
        beat = new QWidget;
        auto *line = new QHBoxLayout(beat);
        line->setContentsMargins(0, 0, 0, 0);
        // The stretch after the tag takes up the spare width, so the tag isn't pulled across the
        // field.
        line->addWidget(new BeatTag(*scene.beatTag, accent));
        line->addStretch();
    } else {
        beat = text(tr("No beat assigned"), 13, sceneInspectorFaded(ink, 0.4), QFont::Normal, true);
    }
    column->addWidget(inspectorField(tr("Beat"), beat));
    column->addWidget(gmcSection(scene, accent));
    // Tests whether a target is set, not its size, and leaves the whole field out when there is
    // none.
    if (scene.targetWordCount) {
        QLabel *target = text(compactCount(*scene.targetWordCount) + tr(" words"), 20, ink, QFont::Black);
        target->setObjectName(QStringLiteral("inspectorTarget"));
        column->addWidget(inspectorField(tr("Word target"), target));
    }
    // Only the fact of the link is shown; the id itself isn't looked up.
    if (scene.linkedSceneId) {
        auto *linked = new QWidget;
        linked->setObjectName(QStringLiteral("linkedSceneBox"));
        linked->setAttribute(Qt::WA_StyledBackground);
        linked->setStyleSheet(QStringLiteral("#linkedSceneBox { background: %1; border-radius: 8px; }").arg(rgba(sceneInspectorFaded(accent, 0.08))));
        auto *line = new QHBoxLayout(linked);
        line->setContentsMargins(12, 10, 12, 10);
        auto *picture = new QLabel;
        picture->setPixmap(common::Icon("link", accent, 18).pixmap());
        line->addWidget(picture);
        line->addWidget(text(tr("Linked to a manuscript scene"), 13, ink), 1);
        column->addWidget(linked);
    }
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(10,11,18,0.1);"));
    column->addWidget(divider);
    auto *edit = new QPushButton(common::Icon("edit_note", Qt::white, 18), tr("Edit scene"));
    edit->setObjectName(QStringLiteral("inspectorEditButton"));
    edit->setCursor(Qt::PointingHandCursor);
    // Inside a dialog a push button would otherwise offer itself as the one that Enter presses.
    edit->setAutoDefault(false);
    // The focus border takes 2 pixels and the padding drops from 9 to 7, so the button keeps its
    // size when it gains focus: 2 + 7 = 9.
    edit->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 9px; font-size: 13px; font-weight: 600; }"
                                       "QPushButton:focus { border: 2px solid #0A0B12; padding: 7px; }")
                            .arg(accent.name()));
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_inputs && m_inputs->onEdit)
            m_inputs->onEdit(m_inputs->scene);
    });
    column->addWidget(edit);
    auto *remove = new QPushButton(common::Icon("delete_outline", QColor::fromRgba(kDanger), 18), tr("Delete scene"));
    remove->setObjectName(QStringLiteral("inspectorDeleteButton"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setAutoDefault(false);
    remove->setStyleSheet(QStringLiteral("QPushButton { color: #8A4A4A; background: transparent; border: none; border-radius: 8px; padding: 8px; font-size: 13px; }"
                                         "QPushButton:hover, QPushButton:focus { background: rgba(138,74,74,0.08); }"));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_inputs && m_inputs->onDelete)
            m_inputs->onDelete();
    });
    column->addWidget(remove);
    // Keeps the fields at the top when the panel is taller than they are.
    column->addStretch();

    // The old content goes after the new one is in: a pick's own drop-down is still on the stack.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(content);
    // The bar limits the value to its range, so shorter content can't be scrolled past its end.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // As narrow as the fields allow beside a scroll bar, never wider than its width.
    setMinimumWidth(std::clamp(content->minimumSizeHint().width() + 1 + m_scroll->verticalScrollBar()->sizeHint().width(),
                               kMinimumWidth, kWidth));
}

} // namespace brevadine::app

#include "moc_scene_inspector.cpp"
