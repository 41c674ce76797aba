// app/screenplay/screenplay_imports.h: a script read from a Word, Markdown, Fountain or Final
// Draft file becomes a new document of the project and opens in its own tab. Every failure
// (reading, a file that is no UTF-8 text, decoding, creating, saving) is told in a notice and
// opens no tab. The start screen and the screenplay workspace share it.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace brevadine::app {

class TabHost;

enum class ScriptImportKind { docx, markdown, fountain, fdx };

struct ScriptImportRow
{
    ScriptImportKind kind;
    const char *dialogTitle;
    QStringList extensions;
    const char *defaultTitle;   // empty for Final Draft, whose title the review dialog's import gives
};
[[nodiscard]] const ScriptImportRow &scriptImportRow(ScriptImportKind kind);

// The file's name less its extension (case-insensitive), or the default title when that is blank.
[[nodiscard]] QString importedScriptTitle(ScriptImportKind kind, const QString &fileName);

// Asks for one file, imports it into the project and opens the new document's tab. `view` is
// the screen that asked: once it is gone, the import stops and tells nothing.
QCoro::Task<> importScript(ProviderContainer &container, QPointer<QWidget> view, QPointer<TabHost> workspace,
                           protocol::Uuid projectId, ScriptImportKind kind);

} // namespace brevadine::app
