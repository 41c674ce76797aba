// app/comic_studio/comic_panel_inspector.cpp
#include "app/comic_studio/comic_panel_inspector.h"

#include "app/comic_studio/comic_element_widget.h"
#include "app/comic_studio/comic_labeled_slider.h"
#include "common/icons/icon.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using comic_books::ComicPanelData;
using comic_books::ComicPanelStylePatch;

namespace {

// Builds the controls for one panel's style and turns each edit into an altered copy of m_panel
// that goes out by signal. A slider spreads its signals over the drag: checkpointRequested at the
// start, changed at every move, committed at the end. The colour fields and the check box go
// through commitStyle and commit, which send the same three in a row. In the other direction
// setPanel loads a panel into the controls, and m_panel is the base that the next edit is made on.
QLineEdit *colourField(const QString &label, const QString &hint, QWidget *parent, QVBoxLayout *column)
{
    auto *caption = new QLabel(label, parent);
    caption->setStyleSheet(QStringLiteral("font-size: 12px;"));
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setAccessibleName(label);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    return field;
}

} // namespace

ComicPanelInspector::ComicPanelInspector(QWidget *parent)
    : QWidget(parent), m_title(new QLabel(this)), m_border(nullptr), m_background(nullptr), m_clip(new QCheckBox(tr("Clip artwork to panel"), this))
{
    setObjectName(QStringLiteral("comicPanelInspector"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    m_title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px;"));
    auto *remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("comicPanelDeleteButton"));
    remove->setIcon(common::Icon("delete", QColor(0xBA, 0x1A, 0x1A), 20));
    remove->setToolTip(tr("Delete panel"));
    remove->setAccessibleName(tr("Delete panel"));
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, &ComicPanelInspector::deleteRequested);
    header->addWidget(m_title, 1);
    header->addWidget(remove);
    column->addLayout(header);

    m_border = colourField(tr("Border color"), QString(), this, column);
    // Only Enter applies the text. A colour that is not accepted changes nothing and stays in the
    // field as typed.
    connect(m_border, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_border->text().trimmed();
        if (comicIsHexColor(text))
            commitStyle({.borderColor = text});
    });
    m_background = colourField(tr("Background color"), tr("Transparent"), this, column);
    connect(m_background, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_background->text().trimmed();
        // Empty text is a choice of its own here and means no background. The patch needs a
        // separate flag for it, because a patch that names no colour leaves the background as it
        // is.
        if (text.isEmpty())
            commitStyle({.clearBackgroundColor = true});
        else if (comicIsHexColor(text))
            commitStyle({.backgroundColor = text});
    });
    column->addWidget(m_clip);
    // toggled also fires when code changes the box, not just the user, which is why setPanel
    // silences it.
    connect(m_clip, &QCheckBox::toggled, this, [this](bool on) { commitStyle({.clipContent = on}); });

    // The fourth argument is the number of steps across the range: 12 in 24 steps moves by 0.5,
    // the gutter's 36 in 36 by 1, and the rotation's 30 degrees in 60 by 0.5.
    m_borderWidth = addSlider(tr("Border width"), 0, 12, 24, "comic-panel-border-width-");
    m_gutter = addSlider(tr("Gutter"), 0, 36, 36, "comic-panel-gutter-");
    m_corners = addSlider(tr("Corner radius"), 0, 48, 48, "comic-panel-corners-");
    m_rotation = addSlider(tr("Rotation"), -kRotationLimit, kRotationLimit, 60, "comic-panel-rotation-");
    column->addStretch(1);
}

// Needs the widget's layout to exist already and appends to its end, so the order of the calls is
// the order on screen. The key is kept as a property for setPanel, which joins it with the panel's
// id to name the slider.
ComicLabeledSlider *ComicPanelInspector::addSlider(const QString &label, double minimum, double maximum, int steps, const char *key)
{
    auto *slider = new ComicLabeledSlider(label, minimum, maximum, steps, 1, this);
    slider->setProperty("keyPrefix", QString::fromLatin1(key));
    connect(slider, &ComicLabeledSlider::started, this, &ComicPanelInspector::checkpointRequested);
    connect(slider, &ComicLabeledSlider::moved, this, [this, slider](double value) { slide(slider, value); });
    // No changed is sent here: the last move has already put its value into m_panel and announced
    // it.
    connect(slider, &ComicLabeledSlider::finished, this, &ComicPanelInspector::committed);
    layout()->addWidget(slider);
    return slider;
}

// The slider is told apart by its pointer, and the last branch takes whatever is left as the
// corner radius. A further slider therefore needs a branch of its own before it.
void ComicPanelInspector::slide(ComicLabeledSlider *slider, double value)
{
    ComicPanelData copy = m_panel;
    if (slider == m_rotation)
        copy.rotationDegrees = value;
    else if (slider == m_borderWidth)
        copy.style = copy.style.copyWith({.borderWidth = value});
    else if (slider == m_gutter)
        copy.style = copy.style.copyWith({.gutter = value});
    else
        copy.style = copy.style.copyWith({.cornerRadius = value});
    // Stored before the signal, so that the next move builds on this value and a slot that calls
    // setPanel has the last word.
    m_panel = copy;
    emit changed(copy);
}

// The checkpoint is requested before changed goes out, so a listener can keep its state from
// before the edit. m_panel is already the new panel by then, so panel() does not give the old one.
void ComicPanelInspector::commit(const ComicPanelData &panel)
{
    m_panel = panel;
    emit checkpointRequested();
    emit changed(panel);
    emit committed();
}

void ComicPanelInspector::commitStyle(const ComicPanelStylePatch &patch)
{
    ComicPanelData copy = m_panel;
    copy.style = copy.style.copyWith(patch);
    commit(copy);
}

void ComicPanelInspector::setPanel(const ComicPanelData &panel)
{
    // Must be compared before m_panel is overwritten on the next line.
    const bool another = panel.id != m_panel.id;
    m_panel = panel;
    m_title->setText(tr("Panel %1").arg(panel.sortOrder + 1));
    m_border->setObjectName(QStringLiteral("comic-panel-border-color-") + panel.id);
    m_background->setObjectName(QStringLiteral("comic-panel-background-color-") + panel.id);
    m_clip->setObjectName(QStringLiteral("comic-panel-clip-") + panel.id);
    if (another || !m_border->hasFocus())
        m_border->setText(panel.style.borderColor);
    if (another || !m_background->hasFocus())
        m_background->setText(panel.style.backgroundColor.value_or(QString()));
    {
        // Without the blocker, loading a panel whose clip setting differs would emit toggled and
        // commit an edit that the user never made.
        const QSignalBlocker quiet(m_clip);
        m_clip->setChecked(panel.style.clipContent);
    }
    for (ComicLabeledSlider *slider : {m_borderWidth, m_gutter, m_corners, m_rotation})
        slider->setObjectName(slider->property("keyPrefix").toString() + panel.id);
    m_borderWidth->setValue(panel.style.borderWidth);
    m_gutter->setValue(panel.style.gutter);
    m_corners->setValue(panel.style.cornerRadius);
    m_rotation->setValue(panel.rotationDegrees);
}

} // namespace brevadine::app

#include "moc_comic_panel_inspector.cpp"
