// protocol/generator/endpoint_emitter.h: writes the C++ of the endpoint declarations: the
// client's endpoint classes, the method descriptors that the server dispatches by, and the
// sample calls that the client tests run.
#pragma once

#include "emitter.h"
#include "endpoint_schema.h"

namespace protogen {

// Checks names, types and fixed values against the record set; throws std::runtime_error with
// file and line.
void checkEndpoints(const std::vector<EndpointFile> &files, const std::vector<SchemaFile> &records);

void emitEndpoints(const std::vector<EndpointFile> &files, const std::vector<SchemaFile> &records,
                   const EmitOptions &options);

} // namespace protogen
