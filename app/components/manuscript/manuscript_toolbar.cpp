// app/components/manuscript/manuscript_toolbar.cpp
#include "app/components/manuscript/manuscript_toolbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include <tuple>

namespace brevadine::app {

using richtext::Attribute;

namespace {

constexpr int kHeight = 48;
const QColor kBackground = QColor::fromRgba(0xFFF7F7FC);
const QColor kSoftInk = QColor::fromRgba(0xFF666B88);

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFixedSize(1, 24);
    line->setStyleSheet(QStringLiteral("background: rgba(102, 107, 136, 0.25);"));
    return line;
}

} // namespace

ManuscriptToolbar::ManuscriptToolbar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("manuscriptToolbar"));
    setFixedHeight(kHeight);
    setStyleSheet(QStringLiteral("QToolButton { color: rgb(102, 107, 136); background: transparent; border: none; border-radius: 6px;"
                                 " min-width: 30px; min-height: 30px; font-size: 15px; }"
                                 "QToolButton:checked { color: rgb(10, 11, 18); background: rgba(102, 107, 136, 0.12); }"
                                 "QToolButton:hover { background: rgba(102, 107, 136, 0.08); }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 3, 4, 3);
    row->setSpacing(2);
    const auto add = [&](const QString &name, const QString &label, const QString &tooltip, const Attribute &attribute) {
        QToolButton *button = addButton(name, label, tooltip);
        button->setCheckable(true);
        row->addWidget(button);
        m_toggles.emplace_back(button, attribute);
        connect(button, &QToolButton::clicked, this, [this, attribute] { toggle(attribute); });
    };
    add(QStringLiteral("bold"), QStringLiteral("B"), tr("Bold"), Attribute::bold());
    add(QStringLiteral("italic"), QStringLiteral("I"), tr("Italic"), Attribute::italic());
    add(QStringLiteral("underline"), QStringLiteral("U"), tr("Underline"), Attribute::underline());
    add(QStringLiteral("strike"), QStringLiteral("S"), tr("Strike-through"), Attribute::strikeThrough());
    m_toggles[1].first->setStyleSheet(QStringLiteral("font-style: italic;"));
    m_toggles[0].first->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_toggles[2].first->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    m_toggles[3].first->setStyleSheet(QStringLiteral("text-decoration: line-through;"));
    row->addWidget(divider());
    add(QStringLiteral("orderedList"), QStringLiteral("1."), tr("Numbered list"), Attribute::orderedList());
    add(QStringLiteral("bulletList"), QStringLiteral("\u2022"), tr("Bullet list"), Attribute::bulletList());
    row->addWidget(divider());
    m_footnote = addButton(QStringLiteral("footnote"), QStringLiteral("x\u00B2"), tr("Insert / edit footnote"));
    row->addWidget(m_footnote);
    connect(m_footnote, &QToolButton::clicked, this, [this] {
        if (m_controller && !m_readOnly)
            Q_EMIT footnoteRequested();
    });
    row->addStretch(1);
    m_distractionFree = addButton(QStringLiteral("distractionFree"), QString(), QString());
    m_distractionFree->setIconSize(QSize(18, 18));
    row->addWidget(m_distractionFree);
    connect(m_distractionFree, &QToolButton::clicked, this, &ManuscriptToolbar::distractionFreeToggled);
    setDistractionFree(false);
}

QToolButton *ManuscriptToolbar::addButton(const QString &name, const QString &label, const QString &tooltip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(label);
    button->setToolTip(tooltip);
    button->setFocusPolicy(Qt::NoFocus);   // the scene keeps the caret while the author formats
    return button;
}

void ManuscriptToolbar::bind(richtext::RichController *controller, bool readOnly)
{
    m_controller = controller;
    m_readOnly = readOnly;
    refresh();
}

void ManuscriptToolbar::refresh()
{
    const richtext::Style style = m_controller ? m_controller->getSelectionStyle() : richtext::Style();
    for (auto &[button, attribute] : m_toggles) {
        const Attribute *set = style.attribute(attribute.key());
        button->setChecked(set && set->value() == attribute.value());
    }
}

namespace {
// Four corners pointing out (enter full screen) or in (leave it).
QIcon fullScreenIcon(bool leave, QColor color)
{
    QPixmap pixmap(36, 36);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double a = 3, b = 7, c = 11, d = 15;
    for (const auto &[x0, y0, sx, sy] : {std::tuple{a, a, 1, 1}, std::tuple{d, a, -1, 1}, std::tuple{a, d, 1, -1},
                                          std::tuple{d, d, -1, -1}}) {
        const QPointF corner(leave ? x0 + sx * (b - a) : x0, leave ? y0 + sy * (b - a) : y0);
        painter.drawLine(corner, QPointF(corner.x() + (leave ? -sx : sx) * (c - b), corner.y()));
        painter.drawLine(corner, QPointF(corner.x(), corner.y() + (leave ? -sy : sy) * (c - b)));
    }
    return QIcon(pixmap);
}
} // namespace

void ManuscriptToolbar::setDistractionFree(bool on)
{
    m_distractionFree->setIcon(fullScreenIcon(on, on ? QColor::fromRgba(0xFF0A0B12) : kSoftInk));
    m_distractionFree->setToolTip(on ? tr("Exit distraction-free") : tr("Distraction-free mode"));
}

void ManuscriptToolbar::toggle(const Attribute &attribute)
{
    if (!m_controller || m_readOnly) {
        refresh();
        return;
    }
    const Attribute *set = m_controller->getSelectionStyle().attribute(attribute.key());
    const bool isOn = set && set->value() == attribute.value();
    m_controller->formatSelection(isOn ? Attribute::clone(attribute, nullptr) : attribute);
    refresh();
}

void ManuscriptToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    QColor border = kSoftInk;
    border.setAlphaF(0.1);
    painter.fillRect(QRect(0, height() - 1, width(), 1), border);
}

} // namespace brevadine::app
