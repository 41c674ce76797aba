// app/spell_check/spell_checked_rich_editor.h: the rich-text editor of every field that checks its
// spelling (the manuscript's scenes, notes, blog posts, support texts). Misspelled words carry the
// checker's wavy red underline, and a secondary click on one offers the service's suggestions,
// "Ignore" and "Learn" above the editor's own menu. It follows a checker it is given (a scene's,
// which the document editor owns and switches) or makes its own, whose underlines are always on.
#pragma once

#include "app/providers/providers.h"
#include "app/spell_check/rich_spell_checker.h"
#include "richtext/editor/rich_editor.h"

#include <memory>

namespace brevadine::app {

class SpellCheckService;

class SpellCheckedRichEditor : public richtext::RichEditor
{
public:
    // spellChecker: the owner's, which must outlive its use here or be disposed first; none: the
    // editor's own, checking through the container's spell-check service.
    SpellCheckedRichEditor(ProviderContainer &container, richtext::RichController &controller, richtext::RichEditorConfig config,
                           RichSpellChecker *spellChecker = nullptr, QWidget *parent = nullptr);
    ~SpellCheckedRichEditor() override;

    // The configuration, with the checker's span hook and menu put in again.
    void setConfig(richtext::RichEditorConfig config) override;
    // The checker followed; none once a given one has been disposed.
    [[nodiscard]] RichSpellChecker *spellChecker() const;

private:
    SpellCheckedRichEditor(std::shared_ptr<SpellCheckService> service, std::unique_ptr<RichSpellChecker> ownChecker,
                           richtext::RichController &controller, richtext::RichEditorConfig config, RichSpellChecker *spellChecker,
                           QWidget *parent);
    void onCheckerChanged();
    void rebuildUnderlinedLines();

    std::shared_ptr<SpellCheckService> m_service;
    std::unique_ptr<RichSpellChecker> m_ownChecker;
    RichSpellChecker *m_checker;
    common::LifetimeToken m_checkerAlive;
    RichSpellChecker::ListenerId m_listener = 0;
    bool m_drawn = false;   // whether the lines were last asked to show underlines
    bool m_rebuildDue = false;
};

} // namespace brevadine::app
