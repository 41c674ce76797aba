// protocol/generator/emitter.h: writes the C++ of a schema set.
#pragma once

#include "schema.h"

#include <string>
#include <vector>

namespace protogen {

struct EmitOptions
{
    std::string setName;        // "records": names the umbrella header and the class table
    std::string cppNamespace;   // "brevadine::protocol"
    std::string includePrefix;  // "protocol": headers are included as "protocol/definitions/x.h"
    std::string outputDir;      // the build folder that the include path points at

    // How generated code names the protocol's value and support types: plainly inside the
    // protocol's namespace, fully qualified from any other (a set of the application's own).
    std::string supportPrefix() const
    {
        return cppNamespace.starts_with("brevadine::protocol") ? "" : "::brevadine::protocol::";
    }
};

// Checks names and types across the whole set; throws std::runtime_error with file and line.
void checkSchemaSet(const std::vector<SchemaFile> &files);

// Writes every file of the set; files whose text did not change are left untouched, so a
// schema edit rebuilds only what it changed.
void emitSchemaSet(const std::vector<SchemaFile> &files, const EmitOptions &options);

} // namespace protogen
