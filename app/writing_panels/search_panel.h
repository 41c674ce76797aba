// app/writing_panels/search_panel.h: the writing toolbar's manuscript search. When it opens it
// reads the text of every scene of the project once into its own index, then finds the query in
// every scene at each change of the field (the scene being edited in its live text), lists each
// match with its chapter, scene and surrounding text, and moves the editor to the one chosen. It
// only reads; it never replaces.
#pragma once

#include "app/writing_panels/manuscript_search.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QCoroTask>
#include <QFrame>

#include <map>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class ProgressRing;

struct SearchSceneEntry
{
    QString chapterTitle;
    protocol::Scene scene;
};

struct ManuscriptMatch
{
    qsizetype entry = 0;   // into the index's entries
    TextMatch range;
    QString text;          // the text it was found in, for the snippet
};

// One match: its label, then the snippet with the match in bold; a tap, Space or Enter jumps.
class SearchResultCard : public QFrame
{
    Q_OBJECT
public:
    SearchResultCard(const ToolbarLook &look, const MatchSnippet &snippet, const QString &label, bool selected, QWidget *parent);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QString label() const;
    [[nodiscard]] QString snippetText() const;   // as shown, without the markup

Q_SIGNALS:
    void chosen();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_selected;
    QLabel *m_label;
    QLabel *m_snippet;
    QString m_plainSnippet;
};

class SearchPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    SearchPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QLineEdit *queryField() const { return m_query; }
    [[nodiscard]] QToolButton *caseToggle() const { return m_case; }
    [[nodiscard]] QToolButton *previousButton() const { return m_previous; }
    [[nodiscard]] QToolButton *nextButton() const { return m_next; }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QList<SearchResultCard *> resultCards() const;
    [[nodiscard]] const std::vector<ManuscriptMatch> &matches() const { return m_matches; }
    [[nodiscard]] qsizetype currentIndex() const { return m_current; }
    [[nodiscard]] bool isIndexing() const { return m_indexing; }
    [[nodiscard]] bool isIndexed() const { return m_indexed; }

    void runSearch();
    void jumpTo(qsizetype index);
    void showNext();
    void showPrevious();

private:
    QCoro::Task<> buildIndex();
    [[nodiscard]] std::optional<QString> liveText() const;   // the edited scene's text in the editor, or none
    void refresh();

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::optional<protocol::Uuid> m_sceneId;
    std::shared_ptr<const DocumentEditorRef> m_editor;
    std::vector<SearchSceneEntry> m_entries;
    std::map<protocol::Uuid, QString> m_texts;
    std::vector<ManuscriptMatch> m_matches;
    qsizetype m_current = 0;
    bool m_indexing = false;
    bool m_indexed = false;
    QLineEdit *m_query;
    QAction *m_clear;
    QToolButton *m_case;
    ProgressRing *m_ring;
    QLabel *m_count;
    QToolButton *m_previous;
    QToolButton *m_next;
    QScrollArea *m_scroll;
    QVBoxLayout *m_results;
    QLabel *m_message;
};

} // namespace brevadine::app
