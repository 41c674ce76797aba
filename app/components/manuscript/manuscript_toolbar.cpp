// app/components/manuscript/manuscript_toolbar.cpp
#include "app/components/manuscript/manuscript_toolbar.h"

#include "common/icons/icon.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/toolbar/config/toolbar_presets.h"
#include "richtext/toolbar/simple_toolbar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace brevadine::app {

namespace {

// Lays out a formatting toolbar and a distraction-free button in one row, and points the
// formatting buttons at the controller given to bind(). With none bound they act on an empty
// controller owned here, so they have a target from construction until the destructor unbinds
// them. Read-only mode disables the formatting part and silences the footnote callback, while the
// distraction-free button keeps working. That button only emits a signal; its look changes through
// setDistractionFree().
constexpr int kHeight = 48;
const QColor kBackground = QColor::fromRgba(0xFFF7F7FC);
const QString kFootnote = QStringLiteral("footnote");

} // namespace

ManuscriptToolbar::ManuscriptToolbar(const BrevadineColors &colors, QWidget *parent)
    : QWidget(parent), m_colors(colors),
      m_emptyController(std::make_unique<richtext::RichController>(std::make_shared<richtext::Document>(),
                                                                   std::make_shared<richtext::SharedClipboard>()))
{
    setObjectName(QStringLiteral("manuscriptToolbar"));
    setFixedHeight(kHeight);
    const richtext::ToolbarInk ink{QColor::fromRgba(colors.softInk), QColor::fromRgba(colors.inkBlack)};
    // The callback reads m_readOnly at each click, so a later bind() takes effect without a new
    // configuration.
    m_formatting = new richtext::RichSimpleToolbar(
        m_emptyController.get(), richtext::toolbarConfig(richtext::ToolbarPreset::Manuscript, ink, kBackground, [this] {
            if (!m_readOnly)
                Q_EMIT footnoteRequested();
        }),
        this);
    m_formatting->setObjectName(QStringLiteral("formattingToolbar"));
    // footnoteButton() asks for the item under the name given here, so the two must change
    // together.
    if (QWidget *footnote = m_formatting->item(QStringLiteral("custom")))
        footnote->setObjectName(kFootnote);

    m_distractionFree = new QToolButton(this);
    m_distractionFree->setObjectName(QStringLiteral("distractionFree"));
    m_distractionFree->setAutoRaise(true);
    m_distractionFree->setFocusPolicy(Qt::NoFocus);   // the scene keeps the caret
    m_distractionFree->setIconSize(QSize(18, 18));
    m_distractionFree->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 6px;"
                                                    " min-width: 30px; min-height: 30px; }"));
    connect(m_distractionFree, &QToolButton::clicked, this, &ManuscriptToolbar::distractionFreeToggled);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 0, 3);
    row->setSpacing(0);
    row->addWidget(m_formatting, 1);
    row->addWidget(m_distractionFree);
    row->addSpacing(4);
    setDistractionFree(false);
}

ManuscriptToolbar::~ManuscriptToolbar()
{
    // m_emptyController is destroyed right after this body, the child toolbar only later in the
    // QWidget destructor; still bound, it would be left with a dangling controller.
    m_formatting->setController(nullptr);
}

QToolButton *ManuscriptToolbar::footnoteButton() const
{
    // Null when there is no such item or it is not a QToolButton.
    return qobject_cast<QToolButton *>(m_formatting->item(kFootnote));
}

void ManuscriptToolbar::bind(richtext::RichController *controller, bool readOnly)
{
    richtext::RichController *target = controller ? controller : m_emptyController.get();
    if (m_formatting->controller() != target)
        m_formatting->setController(target);   // every button moves its listener over
    // Set even if the controller stays the same, so a bind that changes only readOnly still
    // counts.
    m_readOnly = readOnly;
    m_formatting->setEnabled(!readOnly);
}

void ManuscriptToolbar::setDistractionFree(bool on)
{
    m_distractionFree->setIcon(common::Icon(on ? "fullscreen_exit" : "fullscreen", QColor::fromRgba(on ? m_colors.inkBlack : m_colors.softInk), 18));
    m_distractionFree->setToolTip(on ? tr("Exit distraction-free") : tr("Distraction-free mode"));
}

void ManuscriptToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    QColor border = QColor::fromRgba(m_colors.softInk);
    border.setAlphaF(0.1);
    painter.fillRect(QRect(0, height() - 1, width(), 1), border);
}

} // namespace brevadine::app
