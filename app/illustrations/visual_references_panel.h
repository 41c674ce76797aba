// app/illustrations/visual_references_panel.h: a project's character sheets and style bibles in the
// picture studio's "References" panel: a switch between the two lists, each with its add tile,
// its records in the server's order (edit and delete on each), or the text of an empty list.
// The lists are the providers' own: every save and delete refreshes them.
#pragma once

#include "app/providers/providers.h"
#include "protocol/definitions/visual_reference.h"

#include <QCoroTask>
#include <QWidget>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class VisualReferencesPanel : public QWidget
{
    Q_OBJECT
public:
    VisualReferencesPanel(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent = nullptr);

    void chooseTab(int tab);   // 0: character sheets, 1: style bibles
    [[nodiscard]] int tab() const { return m_tab; }
    [[nodiscard]] QWidget *tabContent(int tab) const;

private:
    void refreshSheets();
    void refreshBibles();
    QCoro::Task<> editSheet(std::optional<protocol::CharacterSheet> sheet);
    QCoro::Task<> editBible(std::optional<protocol::StyleBible> bible);
    QCoro::Task<> deleteSheet(protocol::CharacterSheet sheet);
    QCoro::Task<> deleteBible(protocol::StyleBible bible);

    ProviderContainer &m_container;
    protocol::Uuid m_projectId;
    int m_tab = 0;
    QPushButton *m_sheetsSegment;
    QPushButton *m_biblesSegment;
    QStackedWidget *m_tabs;
    QWidget *m_sheets;
    QWidget *m_bibles;
    Subscription m_sheetsWatch;
    Subscription m_biblesWatch;
};

} // namespace brevadine::app
