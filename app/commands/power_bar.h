// app/commands/power_bar.h: the command bar, a keyboard-first palette over the window. Its field
// filters the command table and, after a pause in typing, asks the server for the author's
// content; Enter or a click runs the highlighted row. Up and Down move a clamped selection,
// Escape or a click on the dimmed window closes it. It deletes itself once closed, and nothing
// it started reaches it afterwards: commands get the window behind it, late answers are dropped.
#pragma once

#include "app/commands/command_table.h"
#include "app/commands/search_call.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <QCoroTask>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace brevadine::app {

// One row of the bar: a command of the table or a content hit of the server.
struct PowerBarResult
{
    QString title;
    QString subtitle;
    QString icon;   // a Material icon name
    PowerBarBadge badge;
    const CommandRow *command = nullptr;            // set for a command
    std::optional<protocol::SearchResult> searchResult;   // set for a content hit

    // `q` lower-cased by the caller: a plain substring of the lower-cased title, else subtitle.
    [[nodiscard]] bool matches(const QString &q) const;
};

[[nodiscard]] PowerBarResult commandResult(const CommandRow &row);
[[nodiscard]] PowerBarResult contentResult(const protocol::SearchResult &hit);
// What decides which commands are offered, read when the bar opens, on each edit and when a
// search answers: the AI and quests switches and whether the author moderates.
struct CommandSwitches
{
    bool ai = false;
    bool quests = false;
    bool moderator = false;
};
[[nodiscard]] CommandSwitches commandSwitches(ProviderContainer &container);
// The rows of the table, in its order, less those whose switch is off.
[[nodiscard]] std::vector<const CommandRow *> availableCommands(const CommandSwitches &switches);

class PowerBarList;

class PowerBarOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 52;
    static constexpr int kSearchPauseMs = 300;
    static constexpr int kCardWidth = 640;

    // Over the host's window; `host` is where commands show their dialogs and messages.
    PowerBarOverlay(ProviderContainer &container, QWidget *host);
    ~PowerBarOverlay() override;

    // Shows a new bar over the host's window.
    static PowerBarOverlay *show(ProviderContainer &container, QWidget *host);

    void close();
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QWidget *card() const { return m_card; }
    [[nodiscard]] const std::vector<PowerBarResult> &rows() const { return m_rows; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    [[nodiscard]] bool isSearching() const { return m_searching; }
    [[nodiscard]] bool showsHint() const;
    [[nodiscard]] int visibleListHeight() const;
    [[nodiscard]] int scrollOffset() const;
    void execute(int index);

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onQueryChanged(const QString &text);
    void rebuildRows(const QString &q);
    void moveSelection(int delta);
    void layOut();
    void refreshView();
    QCoro::Task<> runSearch(QString query);

    ProviderContainer &m_container;
    QPointer<QWidget> m_host;
    QWidget *m_card;
    QLineEdit *m_field;
    QLabel *m_hint;
    QWidget *m_progress;
    QWidget *m_divider;
    QScrollArea *m_scroll;
    PowerBarList *m_list;
    QString m_query;
    std::vector<PowerBarResult> m_rows;
    SearchHits m_hits;
    int m_selected = 0;
    bool m_searching = false;
    bool m_closed = false;
    quint64 m_searchSequence = 0;   // the newest search; an answer to an older one is dropped
    QTimer m_searchTimer;
    QVariantAnimation m_scrollAnimation;
};

} // namespace brevadine::app
