// app/world/world_node_tag_editor.cpp
#include "app/world/world_node_tag_editor.h"

#include "app/components/flow_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace brevadine::app {

// Shows a list of tags as chips followed by an input, and turns typing and clicks into proposed
// new lists. Enter, a comma or a chip's close mark leads to addTag or removeTag, which pass a
// changed copy to m_onChanged and leave m_tags alone. The chips change only when the owner answers
// through setTags, which stores the list and rebuilds them.
WorldNodeTagEditor::WorldNodeTagEditor(QStringList tags, Changed onChanged, QColor primary, QWidget *parent)
    : QWidget(parent), m_tags(std::move(tags)), m_onChanged(std::move(onChanged)), m_primary(primary), m_flow(new FlowLayout(6, this)),
      m_input(new QLineEdit(this))
{
    setObjectName(QStringLiteral("worldNodeTagEditor"));
    m_flow->setContentsMargins(0, 0, 0, 0);
    m_input->setObjectName(QStringLiteral("tagInput"));
    m_input->setPlaceholderText(tr("Add tag…"));
    m_input->setFixedWidth(110);
    m_input->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #D5D8E0; border-radius: 6px; padding: 3px 6px;"
                                          " font-size: 12px; } QLineEdit:focus { border-color: %1; }")
                               .arg(m_primary.name()));
    m_input->installEventFilter(this);
    connect(m_input, &QLineEdit::returnPressed, this, [this] { addTag(m_input->text()); });
    rebuildChips();
}

void WorldNodeTagEditor::setTags(QStringList tags)
{
    // An unchanged list skips the rebuild, so an owner may hand back the same tags without the
    // chips being made anew.
    if (tags == m_tags)
        return;
    m_tags = std::move(tags);
    rebuildChips();
}

void WorldNodeTagEditor::addTag(const QString &text)
{
    const QString tag = text.trimmed();
    // Blank text returns before the clear below, so typed spaces stay in the input.
    if (tag.isEmpty())
        return;
    // A tag already in the list is not reported, yet the input is still emptied. "Hero" and "hero"
    // count as two tags.
    if (!m_tags.contains(tag)) {
        QStringList changed = m_tags;   // the given list itself stays as it is
        changed << tag;
        m_onChanged(changed);
    }
    m_input->clear();
}

void WorldNodeTagEditor::removeTag(const QString &tag)
{
    QStringList changed = m_tags;
    changed.removeOne(tag);
    m_onChanged(changed);
}

bool WorldNodeTagEditor::eventFilter(QObject *watched, QEvent *event)
{
    // This matches a key press whose text is exactly a comma. Pasted commas stay in the input
    // until then and are all dropped: "a,b" followed by a typed comma becomes the tag "ab".
    if (watched == m_input && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(",")) {
        addTag(m_input->text().remove(u','));
        return true;   // the comma ends the tag; it does not reach the emptied input
    }
    return QWidget::eventFilter(watched, event);
}

void WorldNodeTagEditor::rebuildChips()
{
    // The input stays where it is (and keeps the focus); the chips before it are made anew.
    m_flow->removeWidget(m_input);
    for (QWidget *chip : m_chips) {
        m_flow->removeWidget(chip);
        chip->hide();
        chip->deleteLater();   // a chip's own close mark may be the one reporting now
    }
    m_chips.clear();
    // Three arguments fill the colour and leave %4 open for the opacity. With red 99, green 102
    // and blue 241, fill.arg(0.10) gives "rgba(99, 102, 241, 0.1)".
    const QString fill = QStringLiteral("rgba(%1, %2, %3, %4)").arg(m_primary.red()).arg(m_primary.green()).arg(m_primary.blue());
    for (const QString &tag : m_tags) {
        auto *chip = new QWidget(this);
        chip->setObjectName(QStringLiteral("tagChip"));
        chip->setProperty("tag", tag);
        chip->setAttribute(Qt::WA_StyledBackground);
        chip->setStyleSheet(QStringLiteral("QWidget#tagChip { background: %1; border: 1px solid %2; border-radius: 6px; }")
                                .arg(fill.arg(0.10), fill.arg(0.30)));
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 3, 6, 3);
        row->setSpacing(5);
        auto *label = new QLabel(tag, chip);
        // Tags are free text, so one like "<b>x</b>" has to show as typed and not as markup.
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 500; color: %1; background: transparent;").arg(m_primary.name()));
        row->addWidget(label);
        auto *remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("removeTag"));
        remove->setText(QStringLiteral("×"));
        remove->setToolTip(tr("Remove"));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setStyleSheet(QStringLiteral("QToolButton { border: none; font-size: 11px; color: %1; padding: 0; }").arg(m_primary.name()));
        // The tag is captured by value because m_tags may be replaced while this chip still waits
        // for its deletion.
        connect(remove, &QToolButton::clicked, this, [this, tag] { removeTag(tag); });
        row->addWidget(remove);
        m_flow->addWidget(chip);
        m_chips.push_back(chip);
    }
    m_flow->addWidget(m_input);
    updateGeometry();
}

} // namespace brevadine::app

#include "moc_world_node_tag_editor.cpp"
