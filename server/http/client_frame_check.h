// server/http/client_frame_check.h: follows the frames a WebSocket client sends, header by
// header, and tells when one is not masked. A client must mask every frame (RFC 6455, 5.1) and
// the WebSocket side takes unmasked ones as well, so the front checks before passing bytes on.
#pragma once

#include <QByteArrayView>

#include <cstdint>

namespace brevadine::server {

class ClientFrameCheck
{
public:
    // False once the bytes so far hold a frame without a mask; stays false.
    bool feed(QByteArrayView bytes);

private:
    enum class Part { First, Second, Length, Mask, Payload };

    Part m_part = Part::First;
    int m_lengthBytes = 0;       // of the extended length still to read
    int m_maskBytes = 0;         // of the masking key still to read
    std::uint64_t m_payload = 0; // the payload's length, then what is left of it
    bool m_refused = false;
};

} // namespace brevadine::server
