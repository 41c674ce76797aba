// protocol/generator/event_emitter.h: writes the C++ of app event declarations: per file a header
// of event classes ("<prefix>/<stem>.h", on the base "<prefix>/app_event.h") and a source whose
// texts may call the helpers of "<prefix>/event_texts.h".
#pragma once

#include "emitter.h"
#include "event_schema.h"

namespace protogen {

void emitEvents(const std::vector<EventFile> &files, const EmitOptions &options);

} // namespace protogen
