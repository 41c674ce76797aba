// app/prose_covers/prose_cover_workflow.cpp
#include "app/prose_covers/prose_cover_workflow.h"

#include "app/export/export_services.h"
#include "app/prose_covers/prose_cover_service.h"
#include "app/state/book_formats.h"

namespace brevadine::app {

const Provider<std::shared_ptr<ProseCoverWorkflow>> proseCoverWorkflowProvider(QStringLiteral("proseCoverWorkflowProvider"), [](Ref &ref) {
    ProviderContainer &container = ref.container();
    // The formats are read when a cover's format is resolved, not when the service is made.
    auto backend = std::make_unique<DefaultProseCoverBackend>(
        container, [&container] { return container.read(bookFormatsProvider); },
        [&container](const protocol::Book &saved) { refreshAfterCoverSave(container, saved); });
    return std::shared_ptr<ProseCoverWorkflow>(std::make_shared<ProseCoverService>(container, std::move(backend), ref.read(pdfFontsProvider)));
});

} // namespace brevadine::app
