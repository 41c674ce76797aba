// app/components/closing_saves.cpp
#include "app/components/closing_saves.h"

#include "app/components/manuscript/keep_words.h"
#include "app/state/workspace_tabs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <memory>

namespace brevadine::app {
namespace {

// The planning editors in the window with edits not yet stored, closed tabs still saving included.
std::vector<WorkspaceDirtyAware *> planningEditorsWithUnsavedWords(const QWidget &window)
{
    std::vector<WorkspaceDirtyAware *> found;
    for (QWidget *widget : window.findChildren<QWidget *>())
        if (auto *editor = dynamic_cast<WorkspaceDirtyAware *>(widget); editor && editor->hasUnsavedChanges())
            found.push_back(editor);
    return found;
}

// An editor that stores only when told has no offline queue: when its save at the close failed,
// the window stays open with its words (the editor told the failure).
bool holdsUnsentWords(const QWidget &window)
{
    return std::ranges::any_of(planningEditorsWithUnsavedWords(window), [](const WorkspaceDirtyAware *editor) {
        return editor->savesOnRequestOnly();
    });
}

bool hasUnsavedWords(const QWidget &window)
{
    return !editorsWithUnsavedWords(window).empty() || !planningEditorsWithUnsavedWords(window).empty();
}

} // namespace

ClosingSaves::ClosingSaves(QWidget &window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
    qApp->installEventFilter(this);   // Ctrl+Q from any widget of the window, an editor's included
}

bool ClosingSaves::isOverWindow(const QWidget *widget) const
{
    // A dialog is a window of its own whose parent is in the main window.
    for (; widget; widget = widget->parentWidget())
        if (widget == &m_window)
            return true;
    return false;
}

void ClosingSaves::closeDialogs()
{
    // With no result, as Escape would end them; a dialog holding the author's keys hands them to
    // the text as it closes, so the saves below take them.
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (shown != &m_window && shown->isVisible() && isOverWindow(shown))
            shown->close();
}

void ClosingSaves::quit()
{
    closeDialogs();
    m_window.close();
}

bool ClosingSaves::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier && isOverWindow(widget)) {
            quit();
            return true;
        }
        return false;
    }
    if (watched != &m_window || event->type() != QEvent::Close)
        return false;
    if (m_saved)
        return false;
    if (!m_saving)
        closeDialogs();   // the window's own close too, as the window manager sends it
    if (m_saving || hasUnsavedWords(m_window)) {
        event->ignore();   // closed again once the words are kept
        if (!m_saving)
            saveThenClose();   // runs on by itself
        return true;
    }
    return false;
}

QCoro::Task<> ClosingSaves::saveThenClose()
{
    QPointer self(this);
    m_saving = true;
    co_await saveEveryEditor(&m_window);
    if (!self)
        co_return;
    m_saving = false;
    if (holdsUnsentWords(m_window)) {
        // Kept open without a word, the close would seem to do nothing: the author is asked. A
        // close meanwhile ends the question and starts anew.
        const HeldEditsQuestion question = m_heldEditsQuestion;
        if (!question)
            co_return;
        QCoro::Task<bool> asking = question();
        const bool settled = co_await std::move(asking);
        if (!self || !settled || m_saving || m_saved || holdsUnsentWords(m_window))
            co_return;
    }
    m_saved = true;
    m_window.close();
}

QCoro::Task<> saveEveryEditor(QPointer<QWidget> window)
{
    if (!window)
        co_return;
    std::vector<QPointer<DocumentEditorState>> editors = editorsWithUnsavedWords(*window);
    std::vector<QCoro::Task<>> planningSaves;
    for (WorkspaceDirtyAware *editor : planningEditorsWithUnsavedWords(*window)) {
        editor->flushPendingSaves();
        planningSaves.push_back(editor->savesLanded());   // each holds its saves, not the editor
    }
    if (editors.empty() && planningSaves.empty())
        co_return;
    const QPointer<SavingNotice> notice = new SavingNotice(*window);
    if (!editors.empty())
        co_await keepWords(std::move(editors));
    for (QCoro::Task<> &saves : planningSaves)
        co_await std::move(saves);
    delete notice.data();
}

// ---- the notice

SavingNotice::SavingNotice(QWidget &window) : QWidget(&window)
{
    setObjectName(QStringLiteral("savingNotice"));
    setAttribute(Qt::WA_NoMousePropagation);   // the views under it wait too
    setGeometry(window.rect());
    window.installEventFilter(this);
    // Keys typed now would miss the saves under way: the notice takes them, and the author sees why.
    setFocusPolicy(Qt::StrongFocus);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

bool SavingNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void SavingNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(0x8A000000));
    const QRectF card(QPointF(width() / 2.0 - 110, height() / 2.0 - 32), QSizeF(220, 64));
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter.fillPath(shape, QColor::fromRgba(0xFFF7F7FC));
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(0xFF262A3C));
    painter.drawText(card, Qt::AlignCenter, tr("Saving…"));
}

} // namespace brevadine::app
