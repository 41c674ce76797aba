// protocol/client/client.cpp
#include "protocol/client/client.h"

namespace brevadine::protocol {

// Both bases are complete before the endpoint fields are made, so each field can register in the
// list that EndpointCaller holds.
Client::Client(const QString &baseUrl, QObject *parent) : ServerClient(baseUrl, parent) {}

Client::Client(const QString &baseUrl, Clock &clock, QObject *parent) : ServerClient(baseUrl, clock, parent) {}

Client::Client(const QString &baseUrl, Clock &clock, const Protocol &protocol, QObject *parent)
    : ServerClient(baseUrl, clock, protocol, parent)
{
}

// Lists only endpoints made with the client itself, and points at them without owning them.
NamedList<EndpointBase> Client::endpointRefLookup() const
{
    NamedList<EndpointBase> lookup;
    lookup.reserve(endpoints().size());
    for (EndpointBase *endpoint : endpoints())
        lookup.emplace_back(endpoint->name(), endpoint);
    return lookup;
}

} // namespace brevadine::protocol
