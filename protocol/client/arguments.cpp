// protocol/client/arguments.cpp
#include "protocol/client/arguments.h"

namespace brevadine::protocol {

Json argumentObject(const Arguments &arguments)
{
    // Made an object up front, so that an empty argument list gives {} and not null.
    Json object = Json::object();
    for (const Argument &argument : arguments)
        object[argument.name] = argument.value;
    return object;
}

} // namespace brevadine::protocol
