// app/export/prose_print_service.cpp
#include "app/export/prose_print_service.h"

#include "app/export/export_services.h"
#include "app/prose_covers/prose_print_export_service.h"

namespace brevadine::app {

// Supplies the print service: builds the default ProsePrintExportService with the fonts read from
// pdfFontsProvider and hands it out as its interface type.
const Provider<std::shared_ptr<ProsePrintService>> prosePrintServiceProvider(QStringLiteral("prosePrintServiceProvider"), [](Ref &ref) {
    return std::shared_ptr<ProsePrintService>(ProsePrintExportService::withDefaults(ref.read(pdfFontsProvider)));
});

} // namespace brevadine::app
