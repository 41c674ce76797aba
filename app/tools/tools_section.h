// app/tools/tools_section.h: the Tools main section: the landing page of tool cards, or the one
// tool the author opened, whose back control returns to the landing page. A tool's screen owns
// its state and is made afresh each time it opens.
#pragma once

#include "app/providers/provider_container.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace brevadine::app {

class ToolsLanding;

class ToolsSection : public QWidget
{
    Q_OBJECT
public:
    explicit ToolsSection(ProviderContainer &container, QWidget *parent = nullptr);

    // Opens the tool of that title, unless the application is offline at this moment; a title
    // of no tool opens nothing.
    void handleToolTap(const QString &title);
    // The open tool's title; empty while the landing page shows.
    [[nodiscard]] QString openTool() const { return m_openTool; }
    [[nodiscard]] QWidget *toolScreen() const { return m_screen; }
    [[nodiscard]] ToolsLanding *landing() const { return m_landing; }

private:
    void closeTool();

    ProviderContainer &m_container;
    QStackedLayout *m_stack;
    ToolsLanding *m_landing;
    QPointer<QWidget> m_screen;
    QString m_openTool;
    Subscription m_online;
};

} // namespace brevadine::app
