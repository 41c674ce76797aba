// app/help/documentation_dialog.h: the help browser: every topic in a list beside the chosen
// topic's text, or, on a narrow window, the list and then the text with a way back.
#pragma once

#include "app/help/help_topics.h"
#include "app/providers/provider_container.h"

#include <QDialog>

#include <QCoroTask>

class QLabel;
class QListWidget;
class QScrollArea;
class QToolButton;

namespace brevadine::app {

class DocumentationDialog : public QDialog
{
    Q_OBJECT
public:
    DocumentationDialog(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] const std::vector<HelpTopic> &topics() const { return m_topics; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    [[nodiscard]] bool isDetailShown() const { return m_detailShown; }
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    void selectTopic(int index);
    void backToList();

    // The topics of the AI setting, without the activity log (the log has its own screen).
    [[nodiscard]] static std::vector<HelpTopic> documentationTopics(bool aiEnabled);
    // The frame's size on a window of this size.
    [[nodiscard]] static QSize frameSize(QSize window);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void showDetail();
    void layOut();
    void paintRows();

    ProviderContainer &m_container;
    QWidget *m_host;
    std::vector<HelpTopic> m_topics;
    int m_selected = 0;
    bool m_detailShown = false;
    bool m_narrow = false;
    bool m_translucent = false;   // false where see-through pixels would be drawn black
    QToolButton *m_back;
    QLabel *m_heading;
    QToolButton *m_close;
    QListWidget *m_list;
    QScrollArea *m_detail;    // one scroll position for every topic
    QWidget *m_divider;
    Subscription m_aiWatch;
};

// Opens the browser over `parent`'s window on the first topic; completes when it closes.
QCoro::Task<> showDocumentation(ProviderContainer &container, QWidget *parent);

} // namespace brevadine::app
