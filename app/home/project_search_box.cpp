// app/home/project_search_box.cpp
#include "app/home/project_search_box.h"

#include "common/icons/icon.h"

#include <QAction>
#include <QKeyEvent>

namespace brevadine::app {

// Builds a line edit with a search icon, a hint and a clear action, and reports text changes
// through a callback. Typing, the clear action and Escape meet in textChanged, whose handler first
// shows or hides the clear action and then calls onChanged, so the callback must be callable.
ProjectSearchBox::ProjectSearchBox(const QString &hint, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(hint);
    setAccessibleName(hint);
    addAction(common::Icon("search", QColor::fromRgba(0xFF666B88), 18), QLineEdit::LeadingPosition);
    m_clear = addAction(common::Icon("close", QColor::fromRgba(0xFF666B88), 16), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setToolTip(tr("Clear"));
    m_clear->setVisible(false);
    setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #DADCEB; border-radius: 10px; padding: 0 6px;"
                                 " color: #262A3C; } QLineEdit:focus { border: 2px solid #6366F1; }"));
    connect(m_clear, &QAction::triggered, this, [this] { clear(); });
    connect(this, &QLineEdit::textChanged, this, [this, onChanged = std::move(onChanged)](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        onChanged(text);
    });
}

void ProjectSearchBox::keyPressEvent(QKeyEvent *event)
{
    // Escape is used up only while there is text; in an empty field it goes on to QLineEdit as
    // usual.
    if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
        clear();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace brevadine::app

#include "moc_project_search_box.cpp"
