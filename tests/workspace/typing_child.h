// tests/workspace/typing_child.h: the application in a process of its own, for the runs that end
// it from outside (SIGTERM, SIGKILL): it starts as main() does, signal handling included, opens
// the workspace, types into a scene's editor with key events, prints "typed" and runs on.
#pragma once

#include <QStringList>

namespace brevadine::app::testing {

inline constexpr const char *kTypingChildFlag = "--typing-child";

// Arguments: the data folder, the server's port, the scene's tab id and scene id, the text.
int runTypingChild(const QStringList &arguments);

} // namespace brevadine::app::testing
