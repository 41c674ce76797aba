// app/home/activity_log_section.h: the Activity log screen: every entry the activity logger
// recorded, searched and narrowed to one component on the device, with the number of entries
// of each component. It only reads.
#pragma once

#include "app/home/component_presentation.h"
#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class ActivityListView;
class ActivityLogModel;
class FilterChip;
class HelpIconButton;
class ProjectSearchBox;

class ActivityLogSection : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityLogSection(ProviderContainer &container, QWidget *parent = nullptr);

    [[nodiscard]] ActivityLogModel *model() const { return m_model; }
    [[nodiscard]] ProjectSearchBox *searchBox() const { return m_search; }
    [[nodiscard]] const std::vector<FilterChip *> &chips() const { return m_chips; }   // "All" first
    [[nodiscard]] OptionalComponent componentFilter() const { return m_component; }
    [[nodiscard]] QString countLine() const;
    [[nodiscard]] QString bodyText() const;   // the spinner's, the failure's or the empty list's text; else ""
    void chooseComponent(OptionalComponent component);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showEntries(const AsyncValue<protocol::RecordList<protocol::ActivityLog>> &entries);
    void refilter();
    void arrange(bool narrow);

    ProviderContainer &m_container;
    ActivityLogModel *m_model;
    QLabel *m_title;
    HelpIconButton *m_help;
    QWidget *m_back;
    QVBoxLayout *m_titles;
    QHBoxLayout *m_actions;
    QStackedWidget *m_body;
    QLabel *m_state;
    ProjectSearchBox *m_search;
    std::vector<FilterChip *> m_chips;
    QLabel *m_count;
    QLabel *m_empty;
    ActivityListView *m_list;
    OptionalComponent m_component;
    bool m_watching = false;
    bool m_narrow = false;
    Subscription m_watch;
};

} // namespace brevadine::app
