// server/http/client_frame_check.cpp
#include "server/http/client_frame_check.h"

#include <algorithm>

namespace brevadine::server {

// Walks a byte stream as a state machine, so a frame may be split anywhere between calls: two
// header bytes, an optional extended length, the mask key, then the payload, which is skipped
// uninspected. The first unmasked frame sets m_refused for good.
bool ClientFrameCheck::feed(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (!m_refused && at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        switch (m_part) {
        case Part::First:
            ++at;
            m_part = Part::Second;
            break;
        case Part::Second: {
            ++at;
            if (!(byte & 0x80)) {
                m_refused = true;
                break;
            }
            // 0 to 125 is the length itself; 126 announces 2 more length bytes, 127 announces 8.
            const int length = byte & 0x7f;
            m_lengthBytes = length == 126 ? 2 : length == 127 ? 8 : 0;
            m_payload = length < 126 ? std::uint64_t(length) : 0;
            m_maskBytes = 4;
            m_part = m_lengthBytes > 0 ? Part::Length : Part::Mask;
            break;
        }
        case Part::Length:
            ++at;
            // Most significant byte first: 0x01 then 0x00 gives 256.
            m_payload = (m_payload << 8) | byte;
            if (--m_lengthBytes == 0)
                m_part = Part::Mask;
            break;
        case Part::Mask:
            ++at;
            // An empty payload has no bytes to wait for, so the next byte already starts a new
            // frame.
            if (--m_maskBytes == 0)
                m_part = m_payload > 0 ? Part::Payload : Part::First;
            break;
        case Part::Payload: {
            const auto skip = std::min<std::uint64_t>(m_payload, std::uint64_t(bytes.size() - at));
            at += qsizetype(skip);
            m_payload -= skip;
            if (m_payload == 0)
                m_part = Part::First;
            break;
        }
        }
    }
    return !m_refused;
}

} // namespace brevadine::server
