// app/state/local_deletes.cpp
#include "app/state/local_deletes.h"

namespace brevadine::app {

// Defines the provider through which one shared LocalDeletes is built and handed to code that
// reads it.
const Provider<std::shared_ptr<LocalDeletes>> localDeletesProvider(QStringLiteral("localDeletesProvider"),
                                                                   [](Ref &) { return std::make_shared<LocalDeletes>(); });

} // namespace brevadine::app
