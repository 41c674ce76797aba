// tests/dialogs/task_link_targets_test.cpp: the items of the current project a task can be linked to.
#include "app/dialogs/task_fields.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace protocol;

// Builds a small project by value, from the scene up, and checks that taskLinkTargets lists a
// parent before its children, with a label and a type for each item.
TEST(TaskLinkTargets, RunDepthFirstThroughTheTree)
{
    // With no project there is nothing to link to: the answer is an empty list.
    EXPECT_TRUE(taskLinkTargets(std::nullopt).empty());
    Scene scene{.title = QStringLiteral("Dawn")};
    Chapter chapter{.title = QStringLiteral("Start"), .scenes = RecordList<Scene>{scene}};
    Draft draft{.name = QStringLiteral("First"), .chapters = RecordList<Chapter>{chapter}};
    Book book{.title = QStringLiteral("One"), .drafts = RecordList<Draft>{draft}};
    // The second book has no drafts, and it must come after the whole branch under the first one.
    const Project project{.name = QStringLiteral("Saga"), .books = RecordList<Book>{book, Book{.title = QStringLiteral("Two")}}};
    QStringList labels;
    QStringList types;
    for (const TaskLinkTarget &target : taskLinkTargets(project)) {
        labels << target.label;
        types << target.type;
    }
    EXPECT_EQ(labels, (QStringList{"Project: Saga", "Book: One", "Draft: First", "Chapter: Start", "Scene: Dawn", "Book: Two"}));
    EXPECT_EQ(types, (QStringList{"project", "book", "draft", "chapter", "scene", "book"}));
}

} // namespace
} // namespace brevadine::app::testing
