// app/state/your_version_name.h: the name of the new item that keeps the author's version of an
// item another device changed meanwhile. A second conflict on one item must not make a second
// item of the same name: the author could not tell which copy holds which words.
#pragma once

#include <QString>
#include <QStringList>

namespace brevadine::app {

// "<name> (your version)", or "<name> (your version 2)", 3, ... when that is among `taken`.
[[nodiscard]] QString yourVersionName(const QString &name, const QStringList &taken);

} // namespace brevadine::app
