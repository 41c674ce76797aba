// tests/server/port_hold.h: a stopped test server's port kept from other processes until the
// server starts again on it. The socket is bound and never listened on, so connections to the
// port are refused as with no server at all; without SO_REUSEADDR no other server can bind it,
// where meanwhile another test's server could take the port and answer this test's client.
#pragma once

#include <QtGlobal>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brevadine::server::testing {

class PortHold
{
public:
    explicit PortHold(quint16 port) : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            ::close(m_socket);   // taken already: the restart waits for it as before
            m_socket = -1;
        }
    }
    PortHold(const PortHold &) = delete;
    PortHold &operator=(const PortHold &) = delete;
    ~PortHold()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }

private:
    int m_socket;
};

} // namespace brevadine::server::testing
