// app/components/canvas_tab_header.cpp
#include "app/components/canvas_tab_header.h"

#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

// Lays out a canvas tab's header and redraws it from a State value, keeping no save logic of its
// own. The constructor places the titles, and addTool and addSaveState then append to the same
// row, so the order of calls is the order on screen. showState uses the widgets addSaveState
// makes, so that must have run first. The full name is kept apart from the label's text, which is
// cut again whenever the label's width changes.
QToolButton *canvasHeaderButton(const QString &name, const QString &icon, const QString &tip, QColor color, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(common::Icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    // The button has only an icon, so the tip is also what a screen reader announces.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

CanvasTabHeader::CanvasTabHeader(const BrevadineColors &colors, const QString &name, QWidget *parent)
    : QWidget(parent), m_mist(QColor::fromRgba(colors.mist)), m_row(new QHBoxLayout(this))
{
    setObjectName(name + QStringLiteral("Header"));
    // A plain QWidget subclass does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The background is bound to the object name set above, so child widgets do not take it, while
    // the white text reaches the labels inside.
    setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; } QLabel { color: white; }").arg(objectName(), QColor::fromRgba(colors.surface2).name()));
    m_row->setContentsMargins(16, 8, 12, 8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *nameRow = new QHBoxLayout;
    m_name = new QLabel(this);
    m_name->setObjectName(name + QStringLiteral("Name"));
    QFont bold = m_name->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_name->setFont(bold);
    m_name->setMinimumWidth(40);
    // With its width hint ignored, a long name cannot force the header wider; the label takes the
    // space left over, down to its minimum of 40.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->installEventFilter(this);   // elided anew at each width: the first state comes before the layout
    m_rename = canvasHeaderButton(QStringLiteral("renameButton"), QStringLiteral("edit"), tr("Rename"), m_mist, this);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_rename);
    titles->addLayout(nameRow);
    m_saved = new QLabel(this);
    m_saved->setObjectName(name + QStringLiteral("LastSaved"));
    m_saved->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(m_mist.name()));
    titles->addWidget(m_saved);
    // The titles alone stretch, which pushes the tools to the right edge.
    m_row->addLayout(titles, 1);
}

void CanvasTabHeader::addTool(QWidget *tool)
{
    m_row->addWidget(tool);
}

void CanvasTabHeader::addSaveState()
{
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 40);"));
    m_row->addWidget(separator);
    m_savingRing = new ProgressRing(18, 2, m_mist, this);
    m_row->addWidget(m_savingRing);
    m_autoSaveBox = new QCheckBox(tr("Auto Save"), this);
    m_autoSaveBox->setObjectName(QStringLiteral("autoSaveBox"));
    m_autoSaveBox->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    m_row->addWidget(m_autoSaveBox);
    m_saveButton = canvasHeaderButton(QStringLiteral("saveButton"), QStringLiteral("save"), tr("Save"), Qt::white, this);
    m_row->addWidget(m_saveButton);
}

bool CanvasTabHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::Resize)
        showName();
    // The event is passed on, so the label still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void CanvasTabHeader::showName()
{
    // Cuts from the full name, so a widened label regains its letters. A label 200 wide is cut at
    // 200, one 25 wide as if it were 40.
    m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideRight, std::max(40, m_name->width())));
}

void CanvasTabHeader::showState(const State &state)
{
    m_fullName = state.name;
    showName();
    m_name->setToolTip(state.name);
    m_saved->setVisible(state.lastSaved.has_value());
    if (state.lastSaved)
        m_saved->setText(tr("Last saved: ") + state.lastSaved->toDateTime().toLocalTime().toString(QStringLiteral("H:mm:ss")));
    // The ring stands in for the switch and the button while a save runs, so neither can be
    // clicked then.
    m_savingRing->setVisible(state.saving);
    m_autoSaveBox->setVisible(!state.saving);
    m_saveButton->setVisible(!state.saving);
    {
        // setChecked emits toggled when the value changes, which would pass for the author's click
        // and switch auto-save again.
        const QSignalBlocker quiet(m_autoSaveBox);
        m_autoSaveBox->setChecked(state.autoSaveOn);
    }
    // With auto-save off, unsaved work and readable content the button is enabled; if any one of
    // the three is missing, it is not.
    m_saveButton->setEnabled(!state.autoSaveOn && state.dirty && state.savable);
    m_saveButton->setToolTip(state.autoSaveOn ? tr("Auto Save is on") : state.dirty ? tr("Save") : tr("No unsaved changes"));
}

} // namespace brevadine::app

#include "moc_canvas_tab_header.cpp"
