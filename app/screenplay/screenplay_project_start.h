// app/screenplay/screenplay_project_start.h: the entry screen of a screenplay project's tab: a
// new stand-alone script, a new season, or a script imported from a file. Every script made
// here opens in its own tab; the screen itself keeps nothing.
#pragma once

#include "app/providers/providers.h"
#include "app/screenplay/screenplay_imports.h"
#include "protocol/records.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace brevadine::app {

class TabHost;

class ScreenplayProjectStart : public QWidget
{
    Q_OBJECT
public:
    ScreenplayProjectStart(ProviderContainer &container, TabHost *workspace, protocol::Uuid projectId, QWidget *parent = nullptr);

    [[nodiscard]] const protocol::Uuid &projectId() const { return m_projectId; }
    // By key: "start-new-screenplay", "start-new-season", "import-fdx-screenplay", ...
    [[nodiscard]] QPushButton *button(const QString &key) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> newScreenplay();
    QCoro::Task<> newSeason();

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    protocol::Uuid m_projectId;
};

} // namespace brevadine::app
