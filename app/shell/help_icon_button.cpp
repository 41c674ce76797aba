// app/shell/help_icon_button.cpp
#include "app/shell/help_icon_button.h"

#include <QPainter>
#include <QToolTip>

#include <array>
#include <utility>

namespace brevadine::app {

namespace {

// Keeps help texts by topic id and shows one as a tooltip below a small round button. The button
// stores only the id, and showHelp looks the text up on each press. A new topic needs a row here
// and a larger array size.
constexpr std::array<std::pair<const char *, const char *>, 1> kTopics{{
    {"import_export",
     "Import brings a Scrivener project, Markdown files or a Word document into the current project; you review what "
     "was found before anything is created. Export saves a book as EPUB, PDF or DOCX, or the whole project as a ZIP "
     "folder of Markdown files and Mermaid diagrams."},
}};

} // namespace

QString helpTopicText(const QString &topicId)
{
    // The match is exact, including case.
    for (const auto &[topic, text] : kTopics)
        if (topicId == QLatin1String(topic))
            return QString::fromUtf8(text);
    return {};
}

HelpIconButton::HelpIconButton(QString topicId, QWidget *parent) : QAbstractButton(parent), m_topic(std::move(topicId))
{
    setObjectName(QStringLiteral("helpIconButton"));
    setCursor(Qt::PointingHandCursor);
    // Takes focus by Tab as well as by click, so the space bar can press it.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Help"));
    connect(this, &QAbstractButton::clicked, this, &HelpIconButton::showHelp);
}

void HelpIconButton::showHelp()
{
    // QToolTip takes screen coordinates. For an unknown topic the text is empty, which hides a tip
    // instead of showing one.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), helpTopicText(m_topic), this);
}

void HelpIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    QColor ring = ink;
    ring.setAlphaF(hasFocus() || underMouse() ? 0.7 : 0.4);
    painter.setPen(QPen(ring, 1.5));
    // The inset leaves a 22-pixel circle in the hinted 28, with room for the 1.5-pixel pen.
    painter.drawEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(ring);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace brevadine::app
