// tests/fuzz/import_fuzz_checks.h: what every importer's rich text must be, whatever the input:
// Delta JSON that reads back as a list of inserts ending with a "\n" insert.
#pragma once

#include "import/text/delta_ops.h"

#include <QString>

#include <cstdlib>

namespace import_fuzz {

inline void checkDelta(const QString &json)
{
    bool ok = false;
    const std::vector<QString> inserts = brevadine::importer::textInserts(json, &ok);
    if (!ok || inserts.empty() || inserts.back() != QLatin1String("\n"))
        std::abort();
}

} // namespace import_fuzz
