// app/shell/search_bar.h: the top bar's search. At rest a magnifier; a click widens it into a
// field. After a pause in typing it asks the server for the author's content and shows the hits
// under the field, grouped by kind; choosing one shows the section that holds it, and a world
// entry is also asked to open. Answers are numbered: one that arrives after a newer one was
// shown, or after its search was abandoned, is dropped.
#pragma once

#include "app/providers/provider_container.h"
#include "app/commands/search_call.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <QCoroTask>

#include <vector>

class QLineEdit;
class QToolButton;

namespace brevadine::app {

// The kinds the panel lists, in its order.
struct SearchKindRow
{
    QString resultType;
    QString header;
    QString icon;   // a Material icon name
};
[[nodiscard]] const std::vector<SearchKindRow> &searchKinds();

struct SearchGroup
{
    const SearchKindRow *kind;
    std::vector<protocol::SearchResult> hits;   // in the server's order
};
// One group per listed kind that has hits, in the table's order; other kinds are dropped.
[[nodiscard]] std::vector<SearchGroup> groupSearchHits(const SearchHits &hits);

class SearchResultsPanel;

class SearchBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPauseMs = 350;
    static constexpr int kExpandMs = 220;
    static constexpr int kPanelWidth = 300;
    static constexpr int kPanelMaxHeight = 440;
    static constexpr int kPanelOffset = 38;   // below the box's top edge

    explicit SearchBar(ProviderContainer &container, QWidget *parent = nullptr);
    ~SearchBar() override;

    void open();
    void collapse();
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] bool isCollapsing() const { return m_collapsing; }
    [[nodiscard]] bool isSearching() const { return m_searching; }
    [[nodiscard]] const SearchHits &results() const { return m_results; }
    [[nodiscard]] QWidget *panel() const;   // the floating panel while shown
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QToolButton *clearButton() const { return m_clear; }
    void select(const protocol::SearchResult &hit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onQueryChanged(const QString &text);
    void abandon();
    void clearQuery();
    QCoro::Task<> runSearch(QString query);
    void showPanel();
    void removePanel();
    void placePanel();
    void applyWidth(double t);

    ProviderContainer &m_container;
    QLineEdit *m_field;
    QToolButton *m_clear;
    QPointer<SearchResultsPanel> m_panel;
    SearchHits m_results;
    bool m_expanded = false;
    bool m_collapsing = false;
    bool m_searching = false;
    QTimer m_debounce;
    QVariantAnimation m_expand;
    double m_t = 0;
    quint64 m_sentSequence = 0;        // the number of the newest search sent
    quint64 m_shownSequence = 0;       // the number of the answer the panel shows
    quint64 m_abandonedThrough = 0;    // answers numbered up to here are dropped
};

} // namespace brevadine::app
