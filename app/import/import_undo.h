// app/import/import_undo.h: the removal of what an import made when it did not end whole. Its new
// book goes with everything in it, else its new draft, else the chapters it added to a draft that
// was there before; and its research board. A removal the server cannot be reached for waits in
// the queue of offline writes (removedLater); one refused otherwise is named in leftBehind.
#pragma once

#include "app/import/import_report.h"

#include <QCoroTask>

#include <memory>

namespace brevadine::app {

class ProviderContainer;

QCoro::Task<> undoImport(ProviderContainer &container, protocol::Project project, std::shared_ptr<ImportReport> report);

} // namespace brevadine::app
