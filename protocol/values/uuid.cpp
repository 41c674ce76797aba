// protocol/values/uuid.cpp
#include "protocol/values/uuid.h"

#include "protocol/errors.h"

#include <QRandomGenerator>

#if defined(Q_OS_LINUX)
#include <sys/random.h>
#endif

#include <array>
#include <cstring>

namespace brevadine::protocol {
namespace {

constexpr std::array kGroupLengths{8, 4, 4, 4, 12};

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool allDigitsAre(QStringView text, char16_t lower, char16_t upper)
{
    for (QChar c : text) {
        if (c != u'-' && c.unicode() != lower && c.unicode() != upper)
            return false;
    }
    return true;
}

// Reads the shape and the version/variant digits; fills bytes when given.
bool readUuid(QStringView text, std::array<uchar, 16> *bytes)
{
    if (text.size() != 36)
        return false;
    qsizetype pos = 0;
    int byte = 0;
    for (size_t group = 0; group < kGroupLengths.size(); ++group) {
        if (group > 0 && text[pos++] != u'-')
            return false;
        for (int i = 0; i < kGroupLengths[group]; i += 2) {
            const int high = hexValue(text[pos]);
            const int low = hexValue(text[pos + 1]);
            if (high < 0 || low < 0)
                return false;
            if (bytes)
                (*bytes)[byte] = uchar(high << 4 | low);
            ++byte;
            pos += 2;
        }
    }
    // The nil and the all-f UUID are taken as they are; any other needs a known version and variant.
    if (allDigitsAre(text, '0', '0') || allDigitsAre(text, 'f', 'F'))
        return true;
    const int version = hexValue(text[14]);
    const int variant = hexValue(text[19]);
    return version <= 8 && variant >= 8 && variant <= 11;
}

} // namespace

Uuid Uuid::random()
{
    std::array<uchar, 16> bytes;
#if defined(Q_OS_LINUX)
    // The kernel's generator in one call: a third of the time of the CPU's instruction four
    // times over, and an import makes ids by the thousand.
    if (getrandom(bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
#endif
    {
        std::array<quint32, 4> words;
        QRandomGenerator::system()->fillRange(words.data(), words.size());
        std::memcpy(bytes.data(), words.data(), bytes.size());
    }
    bytes[6] = uchar((bytes[6] & 0x0f) | 0x40);
    bytes[8] = uchar((bytes[8] & 0x3f) | 0x80);
    return Uuid(QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
}

bool Uuid::isValidText(QStringView text)
{
    return readUuid(text, nullptr);
}

Uuid Uuid::parse(QStringView text)
{
    std::array<uchar, 16> bytes;
    if (!readUuid(text, &bytes))
        throw FormatError(QStringLiteral("Invalid UUID: %1").arg(text));
    return Uuid(QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
}

QString Uuid::toString() const
{
    return m_uuid.toString(QUuid::WithoutBraces);
}

namespace {

// The 16 bytes in the order they are written (RFC 4122), without a heap allocation: ids are
// written and compared by the thousand in every tree read.
std::array<uchar, 16> uuidBytesOf(const QUuid &uuid)
{
    std::array<uchar, 16> bytes;
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = uchar(uuid.data1 >> (24 - 8 * i));
    bytes[4] = uchar(uuid.data2 >> 8);
    bytes[5] = uchar(uuid.data2);
    bytes[6] = uchar(uuid.data3 >> 8);
    bytes[7] = uchar(uuid.data3);
    std::memcpy(bytes.data() + 8, uuid.data4, 8);
    return bytes;
}

} // namespace

std::string Uuid::toUtf8() const
{
    constexpr char kHexDigits[] = "0123456789abcdef";
    const std::array<uchar, 16> bytes = uuidBytesOf(m_uuid);
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHexDigits[bytes[i] >> 4];
        text += kHexDigits[bytes[i] & 0xF];
    }
    return text;
}

// The order of the written bytes, which is that of the texts: what the database's ORDER BY id gives.
std::strong_ordering operator<=>(const Uuid &a, const Uuid &b)
{
    const QUuid &left = a.m_uuid;
    const QUuid &right = b.m_uuid;
    if (left.data1 != right.data1)
        return left.data1 <=> right.data1;
    if (left.data2 != right.data2)
        return left.data2 <=> right.data2;
    if (left.data3 != right.data3)
        return left.data3 <=> right.data3;
    return std::memcmp(left.data4, right.data4, 8) <=> 0;
}

} // namespace brevadine::protocol
