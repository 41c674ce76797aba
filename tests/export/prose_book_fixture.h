// tests/export/prose_book_fixture.h: a small book with every feature the EPUB and DOCX writers
// draw: two parts (one used twice, apart), a chapter without a part, footnotes in scenes and
// matter pages, a heading, an escaped title, a scene missing from the contents.
#pragma once

#include "export/book/prose_book_input.h"

#include <QByteArray>
#include <QString>

namespace brevadine::exporter::testing_book {

// A 1 x 1 PNG, whole and valid, for the cover and the ornament.
inline QByteArray tinyPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

inline protocol::Uuid uuid(int n)
{
    return protocol::Uuid(QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))));
}

inline protocol::Scene scene(int id, qint64 sortOrder)
{
    protocol::Scene scene;
    scene.id = uuid(id);
    scene.sortOrder = sortOrder;
    return scene;
}

inline protocol::Chapter chapter(const QString &title, qint64 sortOrder, std::optional<protocol::Uuid> partId,
                                 std::vector<protocol::Scene> scenes)
{
    protocol::Chapter chapter;
    chapter.title = title;
    chapter.sortOrder = sortOrder;
    chapter.partId = partId;
    chapter.scenes = protocol::RecordList<protocol::Scene>(std::move(scenes));
    return chapter;
}

inline protocol::FrontMatterPage matterPage(protocol::BookMatterPlacement placement, protocol::FrontMatterPageType type,
                                            std::optional<QString> title, QString content, qint64 sortOrder)
{
    protocol::FrontMatterPage page;
    page.placement = placement;
    page.pageType = type;
    page.title = std::move(title);
    page.content = std::move(content);
    page.sortOrder = sortOrder;
    return page;
}

inline protocol::BookPart part(int id, const QString &title, std::optional<QString> subtitle)
{
    protocol::BookPart part;
    part.id = uuid(id);
    part.title = title;
    part.subtitle = std::move(subtitle);
    return part;
}

// Chapters, given out of order: "Arrival" (part P: three scenes, footnotes in the first and the
// third), "Between" (no part, a footnote), "Coda" (part P again: an empty scene and one missing
// from the contents), "Dénouement" (part Q). Front matter: a title page without a title, a
// copyright page with a footnote; back matter: about the author with a footnote.
inline ProseBookInput fixtureBook()
{
    using protocol::BookMatterPlacement;
    using protocol::FrontMatterPageType;
    ProseBookInput input;
    input.authorName = QStringLiteral("Ada Quill");
    input.book.id = uuid(1);
    input.book.title = QStringLiteral("Tom & Jerry's <Best>");
    input.book.subtitle = QStringLiteral("A \"Tale\"");
    input.book.description = QStringLiteral("Cats & mice");
    input.book.genre = QStringLiteral("Comedy");
    input.book.isbn = QStringLiteral("978-0-306 40615-7");
    input.book.yearPublished = 2024;
    input.parts = {part(10, QStringLiteral("Part P"), QStringLiteral("The <first>")), part(11, QStringLiteral("Part Q"), std::nullopt)};
    input.chapters = {
        chapter(QStringLiteral("Coda"), 3, uuid(10), {scene(30, 0), scene(31, 1)}),
        chapter(QStringLiteral("Arrival"), 1, uuid(10), {scene(22, 2), scene(20, 0), scene(21, 1)}),
        chapter(QStringLiteral("Between"), 2, std::nullopt, {scene(25, 0)}),
        chapter(QStringLiteral("Dénouement"), 4, uuid(11), {scene(40, 0)}),
    };
    input.sceneContents = {
        {uuid(20), QStringLiteral(R"([{"insert":"It was a dark night"},{"insert":" & cold","attributes":{"bold":true,"footnote":"Very cold."}},)"
                                  R"({"insert":" wind","attributes":{"footnote":"North wind."}},{"insert":"\n"},)"
                                  R"({"insert":"A heading"},{"insert":"\n","attributes":{"header":2}}])")},
        {uuid(21), QStringLiteral(R"([{"insert":"Second scene.\n"}])")},
        {uuid(22), QStringLiteral(R"([{"insert":"Third","attributes":{"footnote":"A <third> note"}},{"insert":" scene.\n","attributes":{"align":"center"}}])")},
        {uuid(25), QStringLiteral(R"([{"insert":"Between","attributes":{"italic":true,"footnote":"Restarted."}},{"insert":"\n"}])")},
        {uuid(30), std::nullopt},
        {uuid(40), QStringLiteral(R"([{"insert":"The end.\n"}])")},
    };
    input.matterPages = {
        matterPage(BookMatterPlacement::back, FrontMatterPageType::aboutAuthor, QStringLiteral("About Ada"),
                   QStringLiteral(R"([{"insert":"Ada writes","attributes":{"footnote":"Back note."}},{"insert":".\n"}])"), 0),
        matterPage(BookMatterPlacement::front, FrontMatterPageType::copyright, QStringLiteral("Copyright"),
                   QStringLiteral(R"([{"insert":"All rights","attributes":{"footnote":"Front note."}},{"insert":" reserved.\n"}])"), 1),
        matterPage(BookMatterPlacement::front, FrontMatterPageType::titlePage, std::nullopt, QString(), 0),
    };
    return input;
}

// n chapters without parts, one plain scene each.
inline ProseBookInput manyChapters(int n)
{
    ProseBookInput input;
    input.book.id = uuid(2);
    input.book.title = QStringLiteral("Long Book");
    for (int i = 0; i < n; ++i) {
        input.chapters.push_back(chapter(QStringLiteral("Chapter %1").arg(i + 1), i, std::nullopt, {scene(1000 + i, 0)}));
        input.sceneContents[uuid(1000 + i)] = QStringLiteral(R"([{"insert":"Words of chapter %1.\n"}])").arg(i + 1);
    }
    return input;
}

} // namespace brevadine::exporter::testing_book
