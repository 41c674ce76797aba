// tests/import_dialogs/import_fixture.h: a dialog over a window on a device signed in against the
// local server, whose native file questions the test answers: the next files, folder or save
// path, and every question asked kept for the test to read. Small Word, Markdown and Scrivener
// inputs are written into a temporary folder.
#pragma once

#include "app/export/export_services.h"
#include "app/import/file_questions.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/import/zip_fixture.h"

#include <QComboBox>
#include <QToolButton>
#include <QFile>
#include <QTemporaryDir>

namespace brevadine::app::testing {

struct FileAnswers
{
    QStringList files;                    // the next open question's answer
    std::optional<QString> folder;
    std::optional<QString> savePath;
    QStringList titles;                   // every question's title, in order
    std::vector<OpenFilesQuestion> opened;
    std::vector<SaveFileQuestion> saved;
};

inline FileQuestions answering(const std::shared_ptr<FileAnswers> &answers)
{
    FileQuestions questions;
    questions.openFiles = [answers](QWidget *, OpenFilesQuestion question) -> QCoro::Task<QStringList> {
        answers->titles << question.title;
        answers->opened.push_back(question);
        QStringList files = answers->files;   // a copy: co_return of a member would move from it
        co_return files;
    };
    questions.pickFolder = [answers](QWidget *, QString title) -> QCoro::Task<std::optional<QString>> {
        answers->titles << title;
        std::optional<QString> folder = answers->folder;
        co_return folder;
    };
    return questions;
}

inline SaveFileAsker answeringSaves(const std::shared_ptr<FileAnswers> &answers)
{
    return [answers](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
        answers->titles << question.title;
        answers->saved.push_back(question);
        std::optional<QString> path = answers->savePath;
        co_return path;
    };
}

// Word documents: paragraphs with a style, or plain.
inline QByteArray wordPara(const QByteArray &text, const QByteArray &style = {})
{
    const QByteArray properties = style.isEmpty() ? QByteArray() : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
    return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

inline QByteArray wordDocument(const QByteArray &body)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
                           + body + "<w:sectPr/></w:body></w:document>";
    return testing_zip_fixture::makeZip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", xml}});
}

// Scrivener projects: binder items and RTF documents.
inline QByteArray binderItem(const QByteArray &type, const QByteArray &id, const QByteArray &title, const QByteArray &children = {})
{
    QByteArray xml = "<BinderItem UUID=\"" + id + "\" Type=\"" + type + "\"><Title>" + title + "</Title>";
    if (!children.isEmpty())
        xml += "<Children>" + children + "</Children>";
    return xml + "</BinderItem>";
}

inline QByteArray scrivx(const QByteArray &binder)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ScrivenerProject><Binder>" + binder + "</Binder></ScrivenerProject>";
}

inline QByteArray rtfText(const QByteArray &text)
{
    return "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}" + text + "\\par}";
}

class ImportFixture : public DialogFixture
{
protected:
    ImportFixture()
    {
        container->overrideWithValue(fileQuestionsProvider, answering(answers));
        container->overrideWithValue(saveFileAskerProvider, answeringSaves(answers));
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Picks a drop-down entry with the keyboard, as an author would: focus, then arrows.
    static void chooseWithKeys(QComboBox *box, int index)
    {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }

    // Closes the dialog and lets it go at once: a test's own container must outlive it.
    static void closeNow(BrevadineDialog *shown)
    {
        const QPointer<BrevadineDialog> open(shown);
        shown->closeWith(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(spinUntil([&] { return !open; }));   // a long list goes first, a few rows a turn
    }

    // The book of the server's tree with that title.
    std::optional<Book> serverBook(const QString &title)
    {
        const std::optional<Project> tree = serverTree();   // kept: the loop reads into it
        for (const Book &book : listOf(tree->books))
            if (book.title == title)
                return book;
        return std::nullopt;
    }
    // "Chapter: scene, scene" per chapter of the book's first draft.
    static QStringList outline(const Book &book)
    {
        QStringList lines;
        if (listOf(book.drafts).size() != 1)
            return {QStringLiteral("%1 drafts").arg(listOf(book.drafts).size())};
        for (const Chapter &chapter : listOf(listOf(book.drafts).front().chapters)) {
            QStringList scenes;
            for (const Scene &scene : listOf(chapter.scenes))
                scenes << scene.title;
            lines << chapter.title + QStringLiteral(": ") + scenes.join(QStringLiteral(", "));
        }
        return lines;
    }
    QString sceneText(const QString &title)
    {
        const std::optional<Project> tree = serverTree();
        const Scene *scene = sceneTitled(*tree, title);
        EXPECT_NE(scene, nullptr) << title.toStdString();
        if (!scene)
            return {};
        return finish(author->client->projects.getSceneContent(scene->id)).value_or(QString());
    }

    // The server again, with a body limit that refuses large scene saves.
    void limitRequestBodies(qsizetype bytes)
    {
        stopServer();
        stoppedServer->maxBodyBytes = bytes;
        restartServer();
    }

    std::shared_ptr<FileAnswers> answers = std::make_shared<FileAnswers>();
    QTemporaryDir files;
};

} // namespace brevadine::app::testing
