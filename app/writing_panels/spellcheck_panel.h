// app/writing_panels/spellcheck_panel.h: the writing toolbar's spelling: the switch for the
// editor's underlines, and a card for each word the focused scene's spell checker has flagged,
// with the service's suggestions as chips that replace it, "Ignore" and "Learn". The panel keeps
// no list: it follows the editor's active checker and reads its ranges at every rebuild.
#pragma once

#include "app/spell_check/rich_spell_checker.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QCoroTask>
#include <QPointer>

class QCheckBox;
class QStackedLayout;
class QVBoxLayout;

namespace brevadine::app {

class PanelChip;

// One flagged word: the word in red, "Ignore" and "Learn", and the suggestions below. A card
// keeps its suggestions while its word stays, and asks again when given another word.
class SpellErrorCard : public PanelCard
{
    Q_OBJECT
public:
    SpellErrorCard(ProviderContainer &container, const ToolbarLook &look, QWidget *parent = nullptr);
    void setWord(const QString &word, const SpellRange &range);
    [[nodiscard]] const QString &word() const { return m_word; }
    [[nodiscard]] const SpellRange &range() const { return m_range; }
    [[nodiscard]] QAbstractButton *ignoreButton() const { return m_ignore; }
    [[nodiscard]] QAbstractButton *learnButton() const { return m_learn; }
    [[nodiscard]] QList<PanelChip *> suggestionChips() const;
    [[nodiscard]] bool showsNoSuggestions() const;

Q_SIGNALS:
    void fixRequested(const QString &replacement);
    void ignoreRequested();
    void learnRequested();

private:
    QCoro::Task<> fetchSuggestions(QString word);
    void showSuggestions(const QStringList &suggestions);

    ProviderContainer &m_container;
    ToolbarLook m_look;
    QString m_word;
    SpellRange m_range;
    bool m_hasWord = false;
    quint64 m_request = 0;   // only the answer for the current word is shown
    QLabel *m_wordLabel;
    QAbstractButton *m_ignore;
    QAbstractButton *m_learn;
    QWidget *m_chips;
    QLabel *m_none;
};

class SpellcheckPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    SpellcheckPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    ~SpellcheckPanel() override;
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QCheckBox *underlinesBox() const { return m_underlines; }
    [[nodiscard]] QList<SpellErrorCard *> cards() const;
    [[nodiscard]] QString message() const;   // the body's line when there are no cards
    [[nodiscard]] RichSpellChecker *checker() const { return m_checker; }

    // A chip: the range replaced when it still holds the card's word; otherwise the scene is
    // checked again and the author told that nothing was replaced.
    void fix(const QString &word, const SpellRange &range, const QString &replacement);
    QCoro::Task<> ignore(QString word);
    QCoro::Task<> learn(QString word);

private:
    void follow();
    void attach(RichSpellChecker *checker);
    void scheduleRebuild();
    void rebuild();

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::shared_ptr<const DocumentEditorRef> m_editor;
    QPointer<DocumentEditorState> m_state;
    RichSpellChecker *m_checker = nullptr;
    RichSpellChecker::ListenerId m_checkerListener = 0;
    bool m_rebuildDue = false;
    QCheckBox *m_underlines;
    QStackedLayout *m_pages;
    QLabel *m_message;
    QWidget *m_clean;
    QVBoxLayout *m_list;
    Subscription m_underlinesWatch;
};

} // namespace brevadine::app
