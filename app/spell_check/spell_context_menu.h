// app/spell_check/spell_context_menu.h: the menu a secondary click opens over an underlined word:
// the spell-check service's suggestions (a click puts one in place of the word, as typing would),
// "Ignore" and "Learn" (the word stops being flagged, and the checker looks again at once), then
// the editor's own Cut, Copy, Paste and Select all. Its buttons take no focus, so the editor keeps
// the keyboard; it shows as the selection overlay's toolbar, which deletes it when it hides.
#pragma once

#include "app/spell_check/rich_spell_checker.h"
#include "common/lifetime_guard.h"
#include "richtext/editor/raw_editor/raw_editor.h"

#include <QCoroTask>
#include <QFrame>
#include <QPointer>

#include <memory>

class QHBoxLayout;
class QLabel;

namespace brevadine::app {

class SpellCheckService;

class SpellContextMenu : public QFrame
{
public:
    SpellContextMenu(richtext::RichRawEditor &editor, RichSpellChecker &checker, common::LifetimeToken checkerAlive,
                     std::shared_ptr<SpellCheckService> service, SpellRange range, QWidget *parent);

    [[nodiscard]] const QString &word() const { return m_word; }

private:
    QCoro::Task<> loadSuggestions();
    void showSuggestions(const QStringList &suggestions);
    void replaceWith(const QString &suggestion);
    void stopFlagging(bool learn);

    QPointer<richtext::RichRawEditor> m_editor;
    RichSpellChecker &m_checker;
    common::LifetimeToken m_checkerAlive;
    std::shared_ptr<SpellCheckService> m_service;
    SpellRange m_range;
    QString m_word;
    QHBoxLayout *m_suggestions;
    QLabel *m_noSuggestions;
};

} // namespace brevadine::app
