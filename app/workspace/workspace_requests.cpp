// app/workspace/workspace_requests.cpp
#include "app/workspace/workspace_requests.h"

namespace brevadine::app {

// Raises the nonce each time, so asking twice for the same tool gives two distinct requests.
void WorkspaceRequests::requestTool(WritingTool tool)
{
    const ToolRequest request{.nonce = ++m_toolRequestNonce, .tool = tool};
    m_openTool = request;
    Q_EMIT openToolChanged(request);
}

} // namespace brevadine::app
