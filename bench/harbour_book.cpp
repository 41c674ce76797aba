// bench/harbour_book.cpp
#include "bench/harbour_book.h"

namespace brevadine::bench {

namespace {

// 1,200 chapters over 66 parts is 18.18 each, so a part gets 18 or 19.
constexpr int kParts = 66;
constexpr int kChapters = 1200;
constexpr int kScenesPerChapter = 3;

// About 222 words in six paragraphs, one of them with a footnote mark.
QString sceneDelta(int n)
{
    // Both %1 marks take the same number from the one arg call. The array opened here is closed at
    // the return, and each op added between them starts with its own comma to keep the JSON valid.
    QString ops = QStringLiteral(R"([{"insert":"Scene %1 opens at the harbour. "},{"insert":"Footnoted","attributes":{"footnote":"Note %1 on the tide tables."}},{"insert":" words follow.\n"})").arg(n);
    for (int paragraph = 0; paragraph < 6; ++paragraph) {
        ops += QStringLiteral(R"(,{"insert":"The tide turned at the harbour wall while the crew argued about the sails and the weather that the old captain had promised them all week long. "},)"
                              R"({"insert":"Nobody","attributes":{"italic":true}},{"insert":" listened to him any more, and the gulls "},)"
                              R"({"insert":"laughed","attributes":{"bold":true}},{"insert":" over the masts as the light went grey.\n"})");
    }
    return ops + u']';
}

// The same words as sceneDelta, so a change to one needs the same change in the other. The
// footnote label carries the scene number because labels must differ within one Markdown file.
QString sceneMarkdown(int n)
{
    QString text = QStringLiteral("Scene %1 opens at the harbour. Footnoted[^n%1] words follow.\n\n[^n%1]: Note %1 on the tide tables.\n\n").arg(n);
    for (int paragraph = 0; paragraph < 6; ++paragraph)
        text += QStringLiteral("The tide turned at the harbour wall while the crew argued about the sails and the weather that the old captain had "
                               "promised them all week long. *Nobody* listened to him any more, and the gulls **laughed** over the masts as the "
                               "light went grey.\n\n");
    return text;
}

} // namespace

const HarbourBook &harbourBook()
{
    // The static is filled on the first call and shared by later ones, so callers get one book
    // with the same ids.
    static const HarbourBook built = [] {
        HarbourBook book;
        exporter::ProseBookInput &input = book.input;
        input.authorName = QStringLiteral("Bench Author");
        input.book.title = QStringLiteral("The Long Harbour");
        book.markdown = QStringLiteral("---\ntitle: The Long Harbour\nauthor: Bench Author\n---\n\n");
        for (int p = 0; p < kParts; ++p) {
            protocol::BookPart part;
            part.title = QStringLiteral("Part %1").arg(p + 1);
            input.parts.push_back(part);
        }
        int sceneNumber = 0;
        for (int c = 0; c < kChapters; ++c) {
            protocol::Chapter chapter;
            chapter.title = QStringLiteral("Chapter %1").arg(c + 1);
            chapter.sortOrder = c;
            // Integer division spreads the chapters: chapter 18 gives 1188 / 1200 = 0, chapter 19
            // gives 1254 / 1200 = 1, so the first part holds chapters 0 to 18.
            const int part = c * kParts / kChapters;
            chapter.partId = input.parts[size_t(part)].id;
            // A part heading is due when the chapter before fell in another part. Chapter 0 needs
            // its own test, as -66 / 1200 truncates to 0 and would look like the same part.
            if (c == 0 || (c - 1) * kParts / kChapters != part)
                book.markdown += QStringLiteral("# Part %1\n\n").arg(part + 1);
            book.markdown += QStringLiteral("## Chapter %1\n\n").arg(c + 1);
            protocol::RecordList<protocol::Scene> scenes;
            for (int s = 0; s < kScenesPerChapter; ++s) {
                protocol::Scene scene;
                scene.sortOrder = s;
                // The number runs on through the whole book, from 1 to 3,600, and the Markdown
                // below uses the same one. The text is filed under the scene's id, which is how a
                // writer finds it again.
                input.sceneContents[scene.id] = sceneDelta(++sceneNumber);
                // The break goes between scenes, so the first of a chapter follows its heading
                // directly.
                if (s > 0)
                    book.markdown += QStringLiteral("* * *\n\n");
                book.markdown += sceneMarkdown(sceneNumber);
                scenes.push_back(scene);
            }
            chapter.scenes = std::move(scenes);
            input.chapters.push_back(std::move(chapter));
        }
        // Pages 0 to 3 are dedications at the front, 4 and 5 afterwords at the back. Their numbers
        // from 100000 keep their text apart from the scenes' 1 to 3,600.
        for (int m = 0; m < 6; ++m) {
            protocol::FrontMatterPage page;
            page.placement = m < 4 ? protocol::BookMatterPlacement::front : protocol::BookMatterPlacement::back;
            page.pageType = m < 4 ? protocol::FrontMatterPageType::dedication : protocol::FrontMatterPageType::afterword;
            page.sortOrder = m;
            page.content = sceneDelta(100000 + m);
            input.matterPages.push_back(page);
        }
        return book;
    }();
    return built;
}

} // namespace brevadine::bench
