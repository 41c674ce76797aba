// server/dispatch/call_failure.cpp
#include "server/dispatch/call_failure.h"

#include "common/json_text.h"

namespace brevadine::server {

// The non-template half of exception(): whatever the record's type, its envelope becomes body
// bytes here.
QByteArray CallFailure::envelopeText(const protocol::Json &envelope)
{
    return QByteArray::fromStdString(common::writeJson(envelope));
}

} // namespace brevadine::server
