// protocol/client/endpoint.cpp
#include "protocol/client/endpoint.h"

#include "protocol/client/server_client.h"

namespace brevadine::protocol {

EndpointBase::EndpointBase(EndpointCaller &caller, const QString &localName)
    : m_caller(caller), m_client(caller.serverClient()), m_name(caller.endpointPrefix() + localName)
{
    // Registered by address, and nothing takes the entry out again, so an endpoint must live as
    // long as this list is used.
    caller.m_endpoints.push_back(this);
}

} // namespace brevadine::protocol
