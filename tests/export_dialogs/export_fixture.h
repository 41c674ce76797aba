// tests/export_dialogs/export_fixture.h: a book with a draft of two chapters, scene texts and two
// matter pages (one left out of exports) on the local server; the export dialogs opened over a
// window with the save question answered by the test; the written files checked with the tools
// the setup installs (a check whose tool is missing skips).
#pragma once

#include "app/components/view_helpers.h"
#include "app/events/app_event.h"
#include "app/export/export_rows.h"
#include "app/export/export_services.h"
#include "app/export/image_download.h"
#include "app/export/prose_export_dialog.h"
#include "app/state/book_formats.h"
#include "app/state/project_state.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/export_dialogs/image_server.h"
#include "tests/support/file_checks.h"

#include <QBuffer>
#include <QComboBox>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace brevadine::app::testing {

using namespace Qt::StringLiterals;
using protocol::testing::settle;

class ExportFixture : public DialogFixture
{
protected:
    ExportFixture()
    {
        protocol::Client &client = *author->client;
        book = serverTree()->books->front();
        const protocol::Chapter first = finish(client.projects.createChapter(
            NewChapterRequest{.draftId = draftId, .title = QStringLiteral("The Road"), .skipInitialScene = true}));
        const protocol::Chapter second = finish(client.projects.createChapter(
            NewChapterRequest{.draftId = draftId, .title = QStringLiteral("The River"), .skipInitialScene = true}));
        addScene(first.id, QStringLiteral("Morning"), QStringLiteral("It was a cold morning on the road north."));
        addScene(first.id, QStringLiteral("Noon"), QStringLiteral("By noon the fog had lifted."));
        addScene(second.id, QStringLiteral("Ford"), QStringLiteral("The river ran high and brown."));
        addMatterPage(protocol::FrontMatterPageType::dedication, QStringLiteral("For Ada"), 0, true);
        addMatterPage(protocol::FrontMatterPageType::epigraph, QString(), 1, false);
        finish(futureOf(*container, initialLoadProvider));
        container->invalidate(initialLoadProvider);
        finish(futureOf(*container, initialLoadProvider));

        container->overrideWithValue(saveFileAskerProvider, SaveFileAsker([this](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
            questions.push_back(question);
            if (beforeAnswer)
                beforeAnswer();
            co_return answer;
        }));
        container->overrideWithValue(imageDownloadLimitsProvider, ImageDownloadLimits{std::chrono::milliseconds(1500), 4096 * 1024});
        // Covers come only from the configured image host: here, the test's own image server.
        container->overrideWithValue(coverImageSourcesProvider, CoverImageSources{.base = images.url(QStringLiteral("/")), .serverUploads = {}});
        events = appEventBus(*container).listen([this](const std::shared_ptr<const AppEvent> &event) { fired << event->toString(); });
    }

    void addScene(const protocol::Uuid &chapterId, const QString &title, const QString &text)
    {
        const std::optional<protocol::Scene> scene = finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = title}));
        ASSERT_TRUE(scene);
        const QString delta = QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(text);
        finish(author->client->projects.saveSceneContent(scene->id, delta, 8, 0, int(text.size())));
    }

    void addMatterPage(protocol::FrontMatterPageType type, const QString &title, int sortOrder, bool enabled)
    {
        protocol::FrontMatterPage page{.bookId = book.id, .pageType = type, .sortOrder = sortOrder, .createdAt = protocol::Timestamp::now()};
        if (!title.isEmpty())
            page.title = title;
        page.content = QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(title.isEmpty() ? QStringLiteral("A line.") : title);
        page.isEnabled = enabled;
        finish(author->client->frontMatter.createPage(page));
    }

    // The book as the server has it now, after changing it with `change`.
    void updateBook(const std::function<void(protocol::Book &)> &change)
    {
        protocol::Book changed = serverTree()->books->front();
        change(changed);
        finish(author->client->projects.updateBook(changed));
        container->invalidate(initialLoadProvider);
        finish(futureOf(*container, initialLoadProvider));
    }

    ProseExportDialog *exportDialog() { return qobject_cast<ProseExportDialog *>(dialog()); }
    // Opened, with the first book's matter pages in.
    void waitUntilReady()
    {
        ASSERT_NE(exportDialog(), nullptr);
        ASSERT_TRUE(spinUntil([&] { return exportDialog() && exportDialog()->primaryButton()->isEnabled(); }));
    }
    QComboBox *box(const char *name) { return field<QComboBox>(name); }

    // Picks the item with the keyboard, as an author tabbing through the form would.
    static void chooseByKeys(QComboBox *box, const QString &label)
    {
        ASSERT_NE(box, nullptr);
        const int target = box->findText(label);
        ASSERT_GE(target, 0) << label.toStdString();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < target; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), label);
    }
    static QStringList itemsOf(QComboBox *box)
    {
        QStringList items;
        for (int i = 0; box && i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // Clicks the primary button and waits for the dialog to close or to come back to its settings.
    void runExport()
    {
        ProseExportDialog *shown = exportDialog();
        ASSERT_NE(shown, nullptr);
        QPointer<ProseExportDialog> watched(shown);
        click(shown->primaryButton());
        ASSERT_TRUE(spinUntil([&] { return !watched || !watched->isShown() || !watched->isExporting(); }));
        settle();
    }

    QString savePath(const QString &name) { answer = files.filePath(name); return *answer; }

    // Exit status 0 from the tool, or a skip when it is not installed.
    static std::optional<QString> toolFails(const QString &tool, const QStringList &arguments)
    {
        return brevadine::file_checks::toolFails(tool, arguments);
    }
    static bool hasTool(const QString &tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    protocol::Book book;
    QTemporaryDir files;
    std::optional<QString> answer;
    std::function<void()> beforeAnswer;
    std::vector<SaveFileQuestion> questions;
    QStringList fired;
    std::shared_ptr<void> events;
    ImageServer images;
};

} // namespace brevadine::app::testing
