// tests/workspace/open_file_answers.h: answers the open-file question of the imports from a
// test. Apart from the test's own source, whose save-file question comes from another header
// that names its question the same way.
#pragma once

#include "app/providers/providers.h"

#include <QStringList>

#include <functional>

namespace brevadine::app::testing {

// `answer` gets the dialog's title and extensions and gives the chosen paths (none: cancelled).
void answerOpenFiles(ProviderContainer &container, std::function<QStringList(const QString &title, const QStringList &extensions)> answer);

} // namespace brevadine::app::testing
