// tests/export/pdf/pdf_book_fixture.h: a small book built in a test, and the writer run on it
// with the fonts of the checkout.
#pragma once

#include "export/pdf/pdf_generator.h"

#include "common/json_text.h"
#include "tests/protocol/client/task_runner.h"

#include <QStringList>

#include <utility>

namespace brevadine::exporter::testing {

// Stored rich text of plain paragraphs, one per text.
inline QString paragraphsDelta(const QStringList &paragraphs)
{
    common::Json ops = common::Json::array();
    // The join puts a line break only between paragraphs, so the last one gets its own here: "a"
    // and "b" become the single insert "a\nb\n", and an empty list becomes "\n".
    ops.push_back({{"insert", (paragraphs.join(u'\n') + u'\n').toStdString()}});
    return QString::fromStdString(common::writeJson(ops));
}

// Stored rich text from its operations, written as JSON text.
inline QString delta(const common::Json &ops)
{
    return QString::fromStdString(common::writeJson(ops));
}

// Long enough to run over several pages of a US Letter page at 12 points.
inline QStringList longParagraphs(int count, const QString &word = QStringLiteral("lorem"))
{
    QStringList paragraphs;
    // Each paragraph is the word 60 times with single spaces, so "lorem" gives 60 × 5 + 59 = 359
    // characters. A count of zero gives an empty list.
    for (int i = 0; i < count; ++i)
        paragraphs << QStringList(60, word).join(u' ');
    return paragraphs;
}

// Holds the book in the separate pieces that generatePdf hands to the writer. Scene text is kept
// apart from the scenes, in contents under the scene's id.
struct BookFixture
{
    protocol::Book book;
    std::vector<protocol::Chapter> chapters;
    std::vector<protocol::FrontMatterPage> matter;
    std::vector<protocol::BookPart> parts;
    PdfSceneContents contents;

    BookFixture() { book.title = QStringLiteral("Winter Orchard"); }

    // The reference points into the chapters vector, and a later addChapter may move its elements.
    // Add a chapter's scenes before adding the next chapter, or look the chapter up again.
    protocol::Chapter &addChapter(const QString &title, std::optional<protocol::Uuid> partId = std::nullopt)
    {
        protocol::Chapter chapter;
        chapter.title = title;
        chapter.sortOrder = qint64(chapters.size());
        chapter.partId = partId;
        // addScene goes through scenes without testing it, so the list has to exist even while
        // empty.
        chapter.scenes = protocol::RecordList<protocol::Scene>();
        chapters.push_back(std::move(chapter));
        return chapters.back();
    }

    void addScene(protocol::Chapter &chapter, const std::optional<QString> &stored)
    {
        protocol::Scene scene;
        scene.chapterId = chapter.id;
        scene.sortOrder = qint64(chapter.scenes->size());
        // With nullopt the scene still joins the chapter but contents has no entry for it; an
        // empty string does make an entry.
        if (stored)
            contents[scene.id] = stored;
        chapter.scenes->push_back(std::move(scene));
    }

    void addMatter(protocol::BookMatterPlacement placement, const QString &stored)
    {
        protocol::FrontMatterPage page;
        page.placement = placement;
        page.pageType = protocol::FrontMatterPageType::custom;
        page.content = stored;
        // Numbering runs across placements: a page of one placement followed by one of another get
        // 0 and 1.
        page.sortOrder = qint64(matter.size());
        matter.push_back(std::move(page));
    }

    // Pass the returned id to addChapter as partId to put a chapter in this part.
    protocol::Uuid addPart(const QString &title)
    {
        protocol::BookPart part;
        part.title = title;
        parts.push_back(part);
        return part.id;
    }
};

inline QString fontFolder()
{
    return QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts");
}

// The cover image and includeCover are set independently: giving an image leaves includeCover
// false.
struct PdfRunOptions
{
    std::optional<QString> author = QStringLiteral("Ada Quill");
    bool includeCover = false;
    std::optional<QByteArray> coverImage;
    std::optional<QByteArray> sceneBreakImage;
};

inline ProsePdfResult generatePdf(const BookFixture &fixture, const FormatSpec &spec, PdfFontCache &fonts,
                                  FontLoader &loader, const PdfRunOptions &run = {})
{
    PdfGenerator generator(loader, fonts);
    // The generator is a local, so the task is run to its result here, before it goes out of
    // scope.
    return protocol::testing::finish(generator.generateResult(run.author, fixture.book, fixture.chapters, spec,
                                                              fixture.matter, run.includeCover, fixture.parts,
                                                              run.sceneBreakImage, fixture.contents, run.coverImage));
}

inline ProsePdfResult generatePdf(const BookFixture &fixture, const FormatSpec &spec, const PdfRunOptions &run = {})
{
    // Cache and loader last for this one call; to share fonts between runs, use the overload that
    // takes them.
    PdfFontCache fonts;
    FolderFontLoader loader(fontFolder());
    return generatePdf(fixture, spec, fonts, loader, run);
}

} // namespace brevadine::exporter::testing
