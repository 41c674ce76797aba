// protocol/values/uuid.h: a record identifier, held as 16 bytes and written in lower case.
#pragma once

#include <QString>
#include <QUuid>

#include <compare>
#include <string>

namespace brevadine::protocol {

class Uuid
{
public:
    Uuid() = default;                                  // the nil UUID
    explicit Uuid(const QUuid &uuid) : m_uuid(uuid) {}

    static Uuid random();                              // version 4, from the system's secure source
    static Uuid parse(QStringView text);               // FormatError unless the strict 8-4-4-4-12 shape
    static bool isValidText(QStringView text);

    [[nodiscard]] QString toString() const;            // 36 characters, lower case
    [[nodiscard]] std::string toUtf8() const;          // the same text, as JSON holds it
    [[nodiscard]] const QUuid &toQUuid() const { return m_uuid; }
    [[nodiscard]] bool isNil() const { return m_uuid.isNull(); }

    friend bool operator==(const Uuid &a, const Uuid &b) { return a.m_uuid == b.m_uuid; }
    friend std::strong_ordering operator<=>(const Uuid &a, const Uuid &b);
    friend size_t qHash(const Uuid &uuid, size_t seed = 0) { return qHash(uuid.m_uuid, seed); }

private:
    QUuid m_uuid;
};

} // namespace brevadine::protocol
