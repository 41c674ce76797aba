// app/workspace/workspace_requests.h: the five requests the workspace's shortcuts send to the
// writing toolbar: open track changes, comments, search or a given tool, and collapse or expand
// its rail. The section owns them and they go with it; the context toolbar hands them on
// untouched; the writing toolbar listens.
#pragma once

#include "app/writing_panels/toolbar_requests.h"

#include <QObject>

namespace brevadine::app {

class WorkspaceRequests : public QObject
{
    Q_OBJECT
public:
    explicit WorkspaceRequests(QObject *parent = nullptr)
        : QObject(parent), m_openTrackChanges(new RequestCounter(this)), m_openComments(new RequestCounter(this)),
          m_openSearch(new RequestCounter(this)), m_openTool(new OpenToolRequest(this)), m_toggleToolbar(new RequestCounter(this)) {}

    [[nodiscard]] RequestCounter &openTrackChanges() const { return *m_openTrackChanges; }
    [[nodiscard]] RequestCounter &openComments() const { return *m_openComments; }
    [[nodiscard]] RequestCounter &openSearch() const { return *m_openSearch; }
    [[nodiscard]] OpenToolRequest &openTool() const { return *m_openTool; }
    [[nodiscard]] RequestCounter &toggleToolbar() const { return *m_toggleToolbar; }

private:
    RequestCounter *m_openTrackChanges;
    RequestCounter *m_openComments;
    RequestCounter *m_openSearch;
    OpenToolRequest *m_openTool;
    RequestCounter *m_toggleToolbar;
};

} // namespace brevadine::app
