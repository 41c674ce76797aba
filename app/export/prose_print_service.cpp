// app/export/prose_print_service.cpp
#include "app/export/prose_print_service.h"

namespace brevadine::app {

const Provider<std::shared_ptr<ProsePrintService>> prosePrintServiceProvider(
    QStringLiteral("prosePrintServiceProvider"), [](Ref &) { return std::shared_ptr<ProsePrintService>(); });

} // namespace brevadine::app
