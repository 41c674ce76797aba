// app/screenplay/screenplay_workspace.cpp
#include "app/screenplay/screenplay_workspace.h"

#include "app/screenplay/screenplay_preferences.h"
#include "app/screenplay/script_editor.h"
#include "app/state/screenplay_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/workspace/workspace_controller.h"
#include "export/screenplay/stored_script.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>

namespace brevadine::app {

using protocol::ScreenplayDocument;

ScreenplayWorkspace::ScreenplayWorkspace(ProviderContainer &container, WorkspaceController *workspace, QString tabId,
                                         protocol::Uuid documentId, QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_tabId(std::move(tabId)), m_documentId(documentId),
      m_saver(std::make_shared<ScreenplaySaver>(container, documentId))
{
    setObjectName(QStringLiteral("screenplayWorkspace"));
    m_stack = new QStackedLayout(this);
    m_loading = new QProgressBar(this);
    static_cast<QProgressBar *>(m_loading)->setRange(0, 0);
    m_loading->setMaximumWidth(160);
    m_stack->addWidget(m_loading);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("screenplayWorkspaceError"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(24, 24, 24, 24);
    QFont large = m_message->font();
    large.setPointSizeF(large.pointSizeF() * 1.15);
    m_message->setFont(large);
    m_stack->addWidget(m_message);

    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    m_labelsWatch = container.listen(
        showScreenplayElementLabelsProvider,
        [this](const auto *, const AsyncValue<bool> &value) {
            const bool shown = showScreenplayElementLabels(value);
            if (shown == m_labels)
                return;
            m_labels = shown;
            showEditor();
        },
        true);
    m_documentWatch = container.listen(
        screenplayDocumentProvider(std::optional(documentId)),
        [this](const auto *, const AsyncValue<std::optional<ScreenplayDocument>> &value) { onDocument(value); }, true);
}

ScreenplayWorkspace::~ScreenplayWorkspace()
{
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
    // What waits for the delay is saved, not dropped; the save runs on after the view.
    m_saver->flush();
}

QString ScreenplayWorkspace::message() const
{
    return m_stack->currentWidget() == m_message ? m_message->text() : QString();
}

void ScreenplayWorkspace::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(m_container.read(brevadineColorsProvider).editorBackground));
}

void ScreenplayWorkspace::showMessage(const QString &text)
{
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

void ScreenplayWorkspace::onDocument(const AsyncValue<std::optional<ScreenplayDocument>> &value)
{
    const std::optional<ScreenplayDocument> *document = value.valueOrNull();
    if (!document) {
        if (value.hasError() && !m_controller)
            showMessage(protocol::noticeText(value.errorPtr()));
        else if (!m_controller)
            m_stack->setCurrentWidget(m_loading);
        return;   // while it is read again the script at hand stays
    }
    if (!*document) {
        showMessage(tr("This screenplay document no longer exists."));
        return;
    }
    try {
        controllerFor(**document);
    } catch (const screenplay::StoredScriptError &error) {
        showMessage(QString::fromUtf8(error.what()));
        return;
    }
    watchBible((*document)->projectId);
    showEditor();
}

QString ScreenplayWorkspace::reloadKey(const ScreenplayDocument &document)
{
    const QString when = document.updatedAt ? document.updatedAt->toIsoString() : document.id.toString();
    return when + u':' + (document.blocks ? QString::number(document.blocks->size()) : QStringLiteral("null"));
}

screenplay::ScriptDocument ScreenplayWorkspace::fromDocument(const ScreenplayDocument &document)
{
    return screenplay::scriptFromStored(document);
}

void ScreenplayWorkspace::controllerFor(const ScreenplayDocument &document)
{
    const QString key = reloadKey(document);
    m_saver->setProfile(document.profile);
    if (m_controller && key == m_controllerKey)
        return;
    // A controller holding edits the server has not had stays: a live update never takes them.
    if (m_controller && m_saver->hasUnsavedChanges())
        return;
    m_controller = std::make_shared<screenplay::ScriptEditorController>(fromDocument(document));
    m_controllerKey = key;
    m_saver->setController(m_controller);
}

void ScreenplayWorkspace::watchBible(const protocol::Uuid &projectId)
{
    if (m_bibleProject == projectId)
        return;
    m_bibleProject = projectId;
    m_bibleWatch = m_container.listen(
        screenplayBibleEntriesProvider(std::optional(projectId)),
        [this](const auto *, const AsyncValue<protocol::RecordList<protocol::ScreenplayBibleEntry>> &value) {
            QStringList characters;
            QStringList locations;
            if (const auto *entries = value.valueOrNull())
                for (const protocol::ScreenplayBibleEntry &entry : *entries) {
                    if (entry.kind == u"character")
                        characters.push_back(entry.name);
                    else if (entry.kind == u"location")
                        locations.push_back(entry.name);
                }
            if (characters == m_characters && locations == m_locations)
                return;
            m_characters = characters;
            m_locations = locations;
            showEditor();
        },
        true);
}

void ScreenplayWorkspace::showEditor()
{
    if (!m_controller)
        return;
    ScriptEditorInputs inputs;
    inputs.controller = m_controller;
    inputs.onChanged = [this] { onChanged(); };
    inputs.onSave = [this] { m_saver->saveNow(); };
    inputs.showElementLabels = m_labels;
    inputs.characterSuggestions = m_characters;
    inputs.locationSuggestions = m_locations;
    if (!m_editor) {
        m_editor = new ScriptEditor(m_container, std::move(inputs), this);
        m_stack->addWidget(m_editor);
    } else {
        m_editor->setInputs(std::move(inputs));
    }
    m_stack->setCurrentWidget(m_editor);
}

void ScreenplayWorkspace::onChanged()
{
    if (m_editor)
        m_editor->rebuild();
    m_saver->schedule();
}

} // namespace brevadine::app
