// app/comic_studio/comic_lettering_tools.cpp
#include "app/comic_studio/comic_lettering_tools.h"

#include "common/icons/icon.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace brevadine::app {

using comic_books::ComicElementType;

// Builds a panel with two ways to ask for lettering: a typed line with a chosen type, sent through
// placeScriptLine, and a button per type that sends insert without text. The panel creates no
// elements itself; it only emits these signals. The Place button follows the text field through
// textChanged, and reset brings field, type and button back to their starting state, both at the
// end of construction and when the panel is shown again.
ComicLetteringTools::ComicLetteringTools(QWidget *parent)
    : QWidget(parent), m_line(new QPlainTextEdit(this)), m_type(new QComboBox(this)), m_place(new QPushButton(tr("Place script line"), this))
{
    setObjectName(QStringLiteral("comicLetteringTools"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto *heading = new QLabel(tr("Script line"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px;"));
    column->addWidget(heading);
    m_line->setObjectName(QStringLiteral("comicScriptLineField"));
    m_line->setPlaceholderText(tr("Dialogue, caption, or SFX"));
    m_line->setAccessibleName(tr("Dialogue, caption, or SFX"));
    m_line->setTabChangesFocus(true);
    const int line = m_line->fontMetrics().lineSpacing();
    // The field grows from two to four lines of text; at a line spacing of 16 that is 44 to 76
    // pixels.
    m_line->setMinimumHeight(2 * line + 12);
    m_line->setMaximumHeight(4 * line + 12);
    column->addWidget(m_line);
    m_type->setObjectName(QStringLiteral("comicLetteringType"));
    m_type->setAccessibleName(tr("Lettering type"));
    // Each entry carries its enum value as item data, which the click handler casts back, so the
    // order of entries doesn't affect the mapping. The first entry is the one reset selects.
    m_type->addItem(tr("Speech balloon"), int(ComicElementType::balloon));
    m_type->addItem(tr("Caption"), int(ComicElementType::caption));
    m_type->addItem(tr("Sound effect"), int(ComicElementType::soundEffect));
    m_type->addItem(tr("Page text"), int(ComicElementType::text));
    column->addWidget(new QLabel(tr("Lettering type"), this));
    column->addWidget(m_type);
    m_place->setObjectName(QStringLiteral("comicPlaceScriptLineButton"));
    m_place->setIcon(common::Icon("add_box", Qt::white, 18));
    m_place->setStyleSheet(QStringLiteral("QPushButton { background: #4F5BD5; color: white; border: none; border-radius: 8px; padding: 8px; } "
                                          "QPushButton:disabled { background: #8E93B8; color: #E0E1EC; }"));
    column->addWidget(m_place);
    // Trimmed as in the click handler, so a line of nothing but spaces leaves the button disabled.
    connect(m_line, &QPlainTextEdit::textChanged, this, [this] { m_place->setEnabled(!m_line->toPlainText().trimmed().isEmpty()); });
    connect(m_place, &QPushButton::clicked, this, [this] {
        const QString text = m_line->toPlainText().trimmed();
        if (text.isEmpty())
            return;
        const auto type = ComicElementType(m_type->currentData().toInt());
        // The text is already held in a local copy. Clearing before the emit means receivers find
        // the field empty, and textChanged disables the button again; the chosen type stays for
        // the next line.
        m_line->clear();
        emit placeScriptLine(type, text);
    });
    auto *line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);
    column->addWidget(line2);
    const struct
    {
        QString label;
        const char *icon;
        const char *name;
        ComicElementType type;
    } kinds[] = {{tr("Speech balloon"), "chat_bubble_outline", "comicInsertBalloonButton", ComicElementType::balloon},
                 {tr("Caption"), "subtitles", "comicInsertCaptionButton", ComicElementType::caption},
                 {tr("Sound effect"), "bolt", "comicInsertSoundEffectButton", ComicElementType::soundEffect},
                 {tr("Page text"), "title", "comicInsertTextButton", ComicElementType::text}};
    for (const auto &kind : kinds) {
        auto *button = new QPushButton(common::Icon(kind.icon, QColor(0x4F, 0x5B, 0xD5), 18), kind.label, this);
        button->setObjectName(QString::fromLatin1(kind.name));
        // The lambda captures this copy by value because kinds is a local array that is gone by
        // the time a button is clicked.
        const ComicElementType type = kind.type;
        connect(button, &QPushButton::clicked, this, [this, type] { emit insert(type); });
        column->addWidget(button);
    }
    column->addStretch(1);
    reset();
}

void ComicLetteringTools::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; resetting on those would throw away a half-typed line.
    if (!event->spontaneous())
        reset();   // the panel opened again
    QWidget::showEvent(event);
}

void ComicLetteringTools::reset()
{
    m_line->clear();
    m_type->setCurrentIndex(0);
    // Set directly, so the disabled state doesn't depend on clear emitting textChanged for a field
    // that was already empty.
    m_place->setEnabled(false);
}

} // namespace brevadine::app

#include "moc_comic_lettering_tools.cpp"
