// app/state/app_context.cpp
#include "app/state/app_context.h"

namespace brevadine::app {
namespace {
AppContext &instance()
{
    static AppContext context;
    return context;
}
} // namespace

AppContext &appContext() { return instance(); }

void resetAppContext() { instance() = AppContext{}; }

} // namespace brevadine::app
