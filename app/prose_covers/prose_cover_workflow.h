// app/prose_covers/prose_cover_workflow.h: what the rest of the application sees of prose covers:
// designing a book's print cover and previewing it, each started from a view with the book.
// Both complete when the flow ends, and end quietly when the view that started them has gone.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <memory>

class QWidget;

namespace brevadine::app {

class ProseCoverWorkflow
{
public:
    virtual ~ProseCoverWorkflow() = default;
    // Opens the cover composer on the book's design and saves or removes the cover.
    virtual QCoro::Task<> design(QWidget *context, protocol::Book book) = 0;
    // Shows the wrap PDF of the book's design; saves nothing.
    virtual QCoro::Task<> preview(QWidget *context, protocol::Book book) = 0;
};

// One for the application: the prose cover service on the server client and the state.
extern const Provider<std::shared_ptr<ProseCoverWorkflow>> proseCoverWorkflowProvider;

} // namespace brevadine::app
