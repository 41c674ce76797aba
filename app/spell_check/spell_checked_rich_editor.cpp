// app/spell_check/spell_checked_rich_editor.cpp
#include "app/spell_check/spell_checked_rich_editor.h"

#include "app/local/clock_provider.h"
#include "app/spell_check/spell_check_service.h"
#include "app/spell_check/spell_context_menu.h"

namespace brevadine::app {

using richtext::RichController;
using richtext::RichEditorConfig;
using richtext::RichRawEditor;

namespace {

std::unique_ptr<RichSpellChecker> makeOwnChecker(ProviderContainer &container, RichController &controller)
{
    std::shared_ptr<SpellCheckService> service = container.read(spellCheckServiceProvider);
    return std::make_unique<RichSpellChecker>(
        controller, [service](QString text) { return service->check(std::move(text)); }, *container.read(clockProvider));
}

// The configuration with the checker's underlines in its lines and its menu over a misspelled
// word. Both hooks outlive a checker that its owner disposes first: they then act as without one.
RichEditorConfig withSpelling(RichEditorConfig config, RichSpellChecker &checker, std::shared_ptr<SpellCheckService> service)
{
    const common::LifetimeToken alive = checker.lifetime();
    RichSpellChecker *const spelling = &checker;
    config.textSpanBuilder = [spelling, alive](const richtext::RichText &leaf, qsizetype pieceOffset, const QString &text,
                                               const std::optional<richtext::TextStyle> &style,
                                               const std::shared_ptr<richtext::TapRecognizer> &recognizer) {
        return alive.expired() ? richtext::defaultSpanBuilder(leaf, pieceOffset, text, style, recognizer)
                               : spelling->buildSpan(leaf, pieceOffset, text, style, recognizer);
    };
    const std::optional<richtext::ContextMenuBuilderFunction> fallback = config.contextMenuBuilder;
    config.contextMenuBuilder = [spelling, alive, service, fallback](QWidget *parent, RichRawEditor &editor) -> QWidget * {
        const std::optional<SpellRange> range = alive.expired() || editor.controller().readOnly()
            ? std::nullopt
            : spelling->underlinedRangeAt(editor.controller().selection());
        if (range)
            return new SpellContextMenu(editor, *spelling, alive, service, *range, parent);
        return fallback ? (*fallback)(parent, editor) : RichRawEditor::defaultContextMenuBuilder(parent, editor);
    };
    return config;
}

} // namespace

SpellCheckedRichEditor::SpellCheckedRichEditor(ProviderContainer &container, RichController &controller, RichEditorConfig config,
                                               RichSpellChecker *spellChecker, QWidget *parent)
    : SpellCheckedRichEditor(container.read(spellCheckServiceProvider), spellChecker ? nullptr : makeOwnChecker(container, controller),
                             controller, std::move(config), spellChecker, parent)
{
}

SpellCheckedRichEditor::SpellCheckedRichEditor(std::shared_ptr<SpellCheckService> service, std::unique_ptr<RichSpellChecker> ownChecker,
                                               RichController &controller, RichEditorConfig config, RichSpellChecker *spellChecker,
                                               QWidget *parent)
    : RichEditor(controller, withSpelling(std::move(config), spellChecker ? *spellChecker : *ownChecker, service), parent),
      m_service(std::move(service)), m_ownChecker(std::move(ownChecker)), m_checker(spellChecker ? spellChecker : m_ownChecker.get()),
      m_checkerAlive(m_checker->lifetime()), m_drawn(m_checker->drawsUnderlines())
{
    m_listener = m_checker->addListener([this] { onCheckerChanged(); });
}

SpellCheckedRichEditor::~SpellCheckedRichEditor()
{
    if (!m_checkerAlive.expired())
        m_checker->removeListener(m_listener);
}

void SpellCheckedRichEditor::setConfig(RichEditorConfig config)
{
    if (m_checkerAlive.expired())
        RichEditor::setConfig(std::move(config));
    else
        RichEditor::setConfig(withSpelling(std::move(config), *m_checker, m_service));
}

RichSpellChecker *SpellCheckedRichEditor::spellChecker() const
{
    return m_checkerAlive.expired() ? nullptr : m_checker;
}

void SpellCheckedRichEditor::onCheckerChanged()
{
    // After the event that told of it: a keystroke's change may still be on its way through the
    // raw editor. Lines the change rebuilt meanwhile already show the checker's answer.
    if (m_rebuildDue)
        return;
    m_rebuildDue = true;
    QMetaObject::invokeMethod(this, [this] { rebuildUnderlinedLines(); }, Qt::QueuedConnection);
}

void SpellCheckedRichEditor::rebuildUnderlinedLines()
{
    m_rebuildDue = false;
    if (m_checkerAlive.expired())
        return;
    // The lines take their underlines when they are built: build them again only when what they
    // show changes, so typing in a text without misspellings never rebuilds it, and then only as
    // they come into view: a restored scene of a hundred thousand paragraphs rebuilt whole froze
    // the window.
    const bool draws = m_checker->drawsUnderlines();
    if (draws || m_drawn)
        rawEditor().refreshSpans();
    m_drawn = draws;
}

} // namespace brevadine::app
