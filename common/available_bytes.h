// common/available_bytes.h: what a device holds now, read at its size.
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace brevadine::common {

// QIODevice::readAll() on a socket sets aside a block of its buffer's chunk size (16 KiB) before
// it looks, however little there is: on a connection carrying small calls one after another that
// is a large allocation per read for a few hundred bytes, or for none at all.
[[nodiscard]] inline QByteArray readAvailable(QIODevice &device)
{
    const qint64 available = device.bytesAvailable();
    return available > 0 ? device.read(available) : QByteArray();
}

} // namespace brevadine::common
