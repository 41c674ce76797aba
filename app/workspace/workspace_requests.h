// app/workspace/workspace_requests.h: the five requests the workspace's shortcuts send to the
// writing toolbar (open track changes, comments, search or a given tool, and collapse or expand
// the rail). The section owns them; the context toolbar hands them on untouched; the writing
// toolbar listens. A request without a value of its own is a counter raised by one; the
// open-tool request carries a nonce, so asking twice for one tool is still a change.
#pragma once

#include <QObject>

#include <optional>

namespace brevadine::app {

enum class WritingTool;   // the writing toolbar's tools, in their stored order

struct ToolRequest
{
    int nonce = 0;
    WritingTool tool{};
    friend bool operator==(const ToolRequest &, const ToolRequest &) = default;
};

class WorkspaceRequests : public QObject
{
    Q_OBJECT
public:
    explicit WorkspaceRequests(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] int openTrackChanges() const { return m_openTrackChanges; }
    [[nodiscard]] int openComments() const { return m_openComments; }
    [[nodiscard]] int openSearch() const { return m_openSearch; }
    [[nodiscard]] const std::optional<ToolRequest> &openTool() const { return m_openTool; }
    [[nodiscard]] int toggleToolbar() const { return m_toggleToolbar; }

    void requestTrackChanges() { Q_EMIT openTrackChangesChanged(++m_openTrackChanges); }
    void requestComments() { Q_EMIT openCommentsChanged(++m_openComments); }
    void requestSearch() { Q_EMIT openSearchChanged(++m_openSearch); }
    void requestTool(WritingTool tool);
    void requestToggleToolbar() { Q_EMIT toggleToolbarChanged(++m_toggleToolbar); }

Q_SIGNALS:
    void openTrackChangesChanged(int count);
    void openCommentsChanged(int count);
    void openSearchChanged(int count);
    void openToolChanged(const ToolRequest &request);
    void toggleToolbarChanged(int count);

private:
    int m_openTrackChanges = 0;
    int m_openComments = 0;
    int m_openSearch = 0;
    int m_toolRequestNonce = 0;
    std::optional<ToolRequest> m_openTool;
    int m_toggleToolbar = 0;
};

} // namespace brevadine::app
