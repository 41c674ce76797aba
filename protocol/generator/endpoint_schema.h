// protocol/generator/endpoint_schema.h: the model of the endpoint declarations, as the parser
// reads them. One declaration feeds the client's endpoint classes and the server's method table.
#pragma once

#include "schema.h"

#include <optional>
#include <string>
#include <vector>

namespace protogen {

struct Parameter
{
    std::string key;                          // the wire key in the argument map
    std::optional<TypeRef> type;              // none: a value always sent as null that no record names
    bool optional = false;                    // may be null; the key is sent all the same
    bool named = false;                       // a trailing C++ parameter that is null when left out
    bool stream = false;                      // the caller's outgoing stream, not part of the map
    std::optional<std::string> fixed;         // put in by the method itself: "text", 12, true, null, enum value
    int line = 0;
};

struct Method
{
    std::string name;
    std::vector<Parameter> parameters;        // in wire order
    std::optional<TypeRef> result;            // none: the answer is not used
    bool resultOptional = false;
    bool resultStream = false;                // a method stream of items of the result type
    int line = 0;
};

struct Endpoint
{
    std::string name;                         // the server's endpoint name and the client's field
    bool custom = false;                      // the client class is written by hand
    std::string comment;
    std::vector<Method> methods;
    int line = 0;
};

struct EndpointFile
{
    std::string path;
    std::string stem;
    std::vector<Endpoint> endpoints;
};

EndpointFile parseEndpointFile(const std::string &path);

} // namespace protogen
