// app/components/manuscript/scene_notices.cpp
#include "app/components/manuscript/scene_notices.h"

#include "app/components/manuscript/document_editor_state.h"
#include "common/english_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Uuid;

// Shows a notice row for each rendered scene with a refused save and another for each with a
// recovery copy on offer, so one scene can have both. The state's changed signal drives refresh,
// which gathers the rows, compares a text key with the last one and rebuilds through addRow only
// when they differ. Buttons only call the state; their rows go with a later refresh. The state is
// held by reference and must outlive the bar.
SceneNoticeBar::SceneNoticeBar(DocumentEditorState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_rows(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sceneNotices"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    connect(&state, &DocumentEditorState::changed, this, &SceneNoticeBar::refresh);
    refresh();
}

void SceneNoticeBar::refresh()
{
    struct Row
    {
        Uuid sceneId;
        QString title;
        std::optional<QString> refusal;
        std::optional<RecoveryCopy> recovery;
    };
    std::vector<Row> rows;
    QString shown;
    for (const protocol::Scene &scene : m_state.renderedScenes()) {
        Row row{.sceneId = scene.id, .title = scene.title};
        // A save error is asked for only while the scene has unsaved words, so a clean scene shows
        // no refusal.
        if (m_state.isDirty(scene.id))
            row.refusal = m_state.saveError(scene.id);
        row.recovery = m_state.recoveryOffer(scene.id);
        if (!row.refusal && !row.recovery)
            continue;
        // One key line per scene: its id, the refusal, then x for a copy the server refused, r for
        // another copy, or - for none. A scene refused with "Too long" and without a copy ends in
        // "|Too long|-".
        shown += scene.id.toString() + u'|' + row.refusal.value_or(QString()) + u'|'
                 + (row.recovery ? (row.recovery->refused ? u'x' : u'r') : u'-') + u'\n';
        rows.push_back(std::move(row));
    }
    if (shown == m_shown)
        return;   // typing goes on: the same rows stay, and so does a focused button
    m_shown = shown;
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted; the
    // row's label and buttons go with it as its children.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    DocumentEditorState *state = &m_state;
    for (const Row &row : rows) {
        // Copied for the button actions, which run after the local rows are gone.
        const Uuid id = row.sceneId;
        // Both texts go into one arg call, so a "%2" inside a title is not taken for a
        // placeholder. Retry passes no scene id, unlike the recovery buttons below.
        if (row.refusal)
            addRow(QStringLiteral("refusedSaveNotice"),
                   tr("The server refused to save “%1”: %2. Your words are kept here until a save goes through.")
                       .arg(row.title, common::withoutFullStop(*row.refusal)),
                   0xFFFBE9E7, 0xFF8C2F1F, {{QStringLiteral("retrySaveButton"), tr("Retry"), [state] { state->retryRefusedSaves(); }}});
        if (row.recovery)
            addRow(QStringLiteral("recoveryNotice"),
                   (row.recovery->refused ? tr("The server did not take the words typed into “%1”; they were kept on this device. Restore them?")
                                          : tr("Words typed into “%1” were not saved before Brevadine Studio last ended. Restore them?"))
                       .arg(row.title),
                   0xFFFFF4E0, 0xFF6B4E16,
                   {{QStringLiteral("restoreRecoveryButton"), tr("Restore"), [state, id] { state->acceptRecovery(id); }},
                    {QStringLiteral("discardRecoveryButton"), tr("Discard"), [state, id] { state->declineRecovery(id); }}});
    }
    setVisible(!rows.empty());
}

void SceneNoticeBar::addRow(const QString &objectName, const QString &text, QRgb background, QRgb ink,
                            const std::vector<Action> &actions)
{
    auto *row = new QWidget(this);
    row->setObjectName(objectName);
    row->setAttribute(Qt::WA_StyledBackground);
    // The mask drops the alpha byte and the padding restores leading zeros: 0xFFFBE9E7 gives
    // "fbe9e7", and 0xFF00102A would give "102a" without it. The object name keeps the background
    // rule to the row itself.
    row->setStyleSheet(QStringLiteral("QWidget#%1 { background: #%2; }"
                                      "QLabel { color: #%3; font-size: 13px; }"
                                      "QPushButton { color: #%3; background: transparent; border: 1px solid #%3;"
                                      " border-radius: 4px; padding: 3px 12px; font-size: 13px; font-weight: 600; }"
                                      "QPushButton:focus { background: rgba(0, 0, 0, 0.08); }")
                           .arg(objectName, QString::number(background & 0xFFFFFF, 16).rightJustified(6, u'0'),
                                QString::number(ink & 0xFFFFFF, 16).rightJustified(6, u'0')));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(8);
    auto *label = new QLabel(text, row);
    label->setWordWrap(true);
    // The stretch gives the label the spare width, so long notices wrap while the buttons keep
    // their own size.
    line->addWidget(label, 1);
    for (const Action &action : actions) {
        auto *button = new QPushButton(action.label, row);
        button->setObjectName(action.objectName);
        button->setCursor(Qt::PointingHandCursor);
        // The bar is the connection's context, not the button, so a queued action still runs when
        // a refresh has deleted its row first.
        connect(button, &QPushButton::clicked, this, action.run, Qt::QueuedConnection);   // the row goes with the refresh it causes
        line->addWidget(button);
    }
    m_rows->addWidget(row);
}

} // namespace brevadine::app
