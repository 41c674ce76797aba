// app/screenplay/screenplay_review_panel.h: the review panel: comment threads on the script or
// on its active block, with replies, resolving and reopening, and named snapshots of the stored
// blocks with their history. Threads and revisions come from the review state of the target;
// every write goes through the review actions, which refresh that state.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class ScreenplayReviewPanel : public QWidget
{
    Q_OBJECT
public:
    ScreenplayReviewPanel(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid documentId, QWidget *parent = nullptr);
    // The block worked on (none for the whole script) and the blocks as last stored.
    void setInputs(const std::optional<protocol::Uuid> &activeBlockId, const protocol::RecordList<protocol::ScreenplayBlock> &blocks);

    [[nodiscard]] protocol::CreativeTarget target() const;
    [[nodiscard]] QString scopeText() const;
    [[nodiscard]] QPlainTextEdit *commentField() const { return m_comment; }
    [[nodiscard]] QToolButton *sendButton() const { return m_send; }
    [[nodiscard]] QLineEdit *snapshotNameField() const { return m_snapshotName; }
    [[nodiscard]] QToolButton *snapshotButton() const { return m_snapshot; }

    // The snapshot payload: one compact JSON object per block with "elementType", "text" and
    // "metadataJson" (null when absent), in order.
    [[nodiscard]] static QString snapshotPayload(const protocol::RecordList<protocol::ScreenplayBlock> &blocks);
    // Indented two spaces a level; text that is no JSON unchanged.
    [[nodiscard]] static QString prettyPayload(const QString &payload);
    // Local time, "2025-03-14 09:05:07.250" (six fraction digits when the time has microseconds).
    [[nodiscard]] static QString localTimeText(const protocol::Timestamp &time);

private:
    void watch();
    void showThreads(const AsyncValue<protocol::RecordList<protocol::CreativeReviewThread>> &value);
    void showRevisions(const AsyncValue<protocol::RecordList<protocol::CreativeRevision>> &value);
    QCoro::Task<> addComment();
    QCoro::Task<> replyTo(protocol::CreativeReviewThread thread);
    QCoro::Task<> resolve(protocol::CreativeReviewThread thread);
    QCoro::Task<> snapshot();
    QCoro::Task<> showRevision(protocol::CreativeRevision revision);

    ProviderContainer &m_container;
    QColor m_ink;   // of the texts that choose none
    protocol::Uuid m_projectId;
    protocol::Uuid m_documentId;
    std::optional<protocol::Uuid> m_activeBlockId;
    protocol::RecordList<protocol::ScreenplayBlock> m_blocks;
    std::optional<protocol::CreativeTarget> m_watched;
    QLabel *m_scope;
    QPlainTextEdit *m_comment;
    QToolButton *m_send;
    QLineEdit *m_snapshotName;
    QToolButton *m_snapshot;
    QVBoxLayout *m_threadArea;
    QWidget *m_threads = nullptr;
    QVBoxLayout *m_historyArea;
    QWidget *m_history = nullptr;
    Subscription m_threadsWatch;
    Subscription m_revisionsWatch;
};

} // namespace brevadine::app
