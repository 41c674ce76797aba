// tests/manuscript/local_chapter.h: a document editor over a chapter whose stored texts the test
// gives, without a server: saves are recorded and succeed at once, the clock moves by hand and the
// view's hooks are recorded, the footnote dialog answering what the test says.
#pragma once

#include "app/components/manuscript/document_editor_state.h"
#include "app/local/clock_provider.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/task_runner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace brevadine::app::testing {

using protocol::Uuid;
using protocol::testing::finish;
using protocol::testing::spinUntil;

struct RecordedSave
{
    Uuid sceneId;
    QString content;
    qint64 wordCount = 0;
    qint64 wordCountDiff = 0;
    qint64 characterCount = 0;
};

class LocalChapter : public ::testing::Test
{
protected:
    LocalChapter();

    // One scene per stored text (none: a scene without content), in the chapter's order.
    void makeChapter(std::vector<std::optional<QString>> texts);
    std::unique_ptr<DocumentEditorState> open(bool readOnly = false);
    static bool loaded(const DocumentEditorState &editor);

    QTemporaryDir prefsFolder;
    protocol::testing::ManualClock clock;
    std::deque<FutureProvider<std::optional<QString>>> contents;   // before the container that uses them
    ProviderContainer container;
    protocol::Chapter chapter;
    std::vector<Uuid> ids;
    std::vector<RecordedSave> saves;
    std::vector<Uuid> scrolledTo;
    std::vector<Uuid> focused;
    std::vector<QString> promptedWith;
    std::optional<QString> footnoteAnswer;
};

} // namespace brevadine::app::testing
