// export/pdf/pdf_generator.cpp
#include "export/pdf/pdf_generator.h"

#include "export/errors.h"
#include "export/matter/book_matter_pages.h"
#include "export/pdf/pdf_merge.h"
#include "export/pdf/pdf_metadata.h"
#include "export/pdf/pdf_pages.h"
#include "export/pdf/pdf_rich_text.h"

#include <QImage>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <utility>

namespace brevadine::exporter {
namespace {

// Lays out a book as a PDF from its chapters, matter pages and theme. planOf sorts the chapters
// and finds their part pages; a BookLayout then turns opening, chapters and closing into blocks
// for PdfPages, in document order. A short book goes through one BookLayout. A long one is laid
// out twice: a counting pass finds how many pages the chapters take, then several layouts write
// their stretches in parallel and joinPdfParts puts the files together. loadFaces must have run
// before write, which is not a coroutine and cannot wait for fonts.
Q_LOGGING_CATEGORY(lcPdf, "brevadine.export.pdf")

const QColor kRunningHeaderGrey(0x75, 0x75, 0x75);

// Which count a numbered page belongs to.
enum class PageRun { front, body };

// One run of consecutive pages, either drawn or merely counted. Its methods append to m_pages, so
// they must be called in the order the pages are to appear; the page numbers depend on that order
// too. The spec and the faces are held by reference and must outlive the layout.
class BookLayout
{
public:
    // A part of the book written on its own begins at `start`; `bodyStart` is then the document
    // page where the chapters' page count began, in a part before this one.
    BookLayout(const FormatSpec &spec, const PdfFaces &faces, const QString &title, const QString &author,
               const PdfPagesStart &start = {}, std::optional<int> bodyStart = std::nullopt)
        : m_spec(spec), m_faces(faces), m_title(title), m_author(author),
          m_pages(pageFormat(spec.trimSize), PdfDocumentInfo{title, pdfXmpMetadata(title, author)}, start),
          m_counting(start.countOnly), m_bodyStart(bodyStart)
    {
        if (spec.mirrorMargins)   // the same on every page: not swapped on left-hand pages
            m_bodyMargins = {spec.marginInsidePt, spec.marginTopPt, spec.marginOutsidePt, spec.marginBottomPt};
    }

    void cover(const QImage &image) { m_pages.coverPage(image); }

    void titlePage(const QString &subtitle)
    {
        std::vector<PdfBlock> blocks;
        blocks.push_back(singleRunParagraph(m_title, m_faces.text.heading.font(28), Qt::AlignHCenter));
        if (!subtitle.isEmpty()) {
            blocks.push_back(PdfSpace{12});
            blocks.push_back(singleRunParagraph(subtitle, m_faces.text.italic.font(16), Qt::AlignHCenter));
        }
        if (!m_author.isEmpty()) {
            blocks.push_back(PdfSpace{32});
            blocks.push_back(singleRunParagraph(QStringLiteral("by ") + m_author, m_faces.text.regular.font(14), Qt::AlignHCenter));
        }
        // No page slots are passed here, so the title page does not start a page count through
        // footer().
        m_pages.fixedPage(blocks, PdfMargins{});
    }

    void matterPage(const protocol::FrontMatterPage &page, PageRun run)
    {
        PdfRichText text = pdfRichText(page.content, m_faces.text);
        // A counting pass lays out the same text that is drawn later, so it stays quiet; otherwise
        // the warning would appear twice for one page.
        if (text.unreadable && !m_counting)
            qCWarning(lcPdf) << "the matter page" << page.id.toString() << "has stored text that cannot be read; it prints empty";
        // The header slot is left empty: matter pages carry a page number but no running header.
        m_pages.flow(text.blocks, m_bodyMargins, PdfPageSlots{{}, footer(run)});
    }

    void partPage(const protocol::BookPart &part)
    {
        std::vector<PdfBlock> blocks;
        blocks.push_back(singleRunParagraph(part.title, m_faces.text.heading.font(26), Qt::AlignHCenter));
        if (part.subtitle && !part.subtitle->isEmpty()) {
            blocks.push_back(PdfSpace{12});
            blocks.push_back(singleRunParagraph(*part.subtitle, m_faces.text.italic.font(15), Qt::AlignHCenter));
        }
        m_pages.fixedPage(blocks, m_bodyMargins);
    }

    void chapter(const protocol::Chapter &chapter, const PdfSceneContents &contents,
                 const std::optional<QImage> &sceneBreakImage)
    {
        std::vector<PdfBlock> blocks;
        blocks.push_back(chapterTitle(chapter.title));
        blocks.push_back(PdfSpace{28});

        std::vector<protocol::Scene> scenes = chapter.scenes.value_or(protocol::RecordList<protocol::Scene>());
        // The sort is stable, so scenes with an equal sortOrder keep their stored order. The
        // counting and the drawing pass therefore see the same sequence.
        std::ranges::stable_sort(scenes, {}, &protocol::Scene::sortOrder);
        // One list for the whole chapter: all its scenes add their footnotes here, and the numbers
        // printed in the notes section start again at 1 with the next chapter.
        std::vector<QString> notes;
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (i > 0) {
                blocks.push_back(PdfSpace{14});
                blocks.push_back(sceneBreak(sceneBreakImage));
                blocks.push_back(PdfSpace{14});
            }
            PdfTextOptions options;
            options.footnotes = &notes;
            // The drop cap belongs to the chapter's opening scene; later scenes start plainly
            // after their scene break.
            if (i == 0 && m_spec.dropCapEnabled)
                options.dropCap = PdfDropCapOption{m_faces.dropCap, m_spec.dropCapLines};
            // A scene with no entry in the contents is treated like one whose entry is empty: both
            // hand nullopt to pdfRichText.
            const auto content = contents.find(scenes[i].id);
            PdfRichText text = pdfRichText(content == contents.end() ? std::nullopt : content->second,
                                           m_faces.text, std::move(options));
            if (text.unreadable && !m_counting)
                qCWarning(lcPdf) << "the scene" << scenes[i].id.toString() << "has stored text that cannot be read; it prints empty";
            std::ranges::move(text.blocks, std::back_inserter(blocks));
        }
        if (!notes.empty())
            appendNotes(blocks, notes);

        const QString title = chapter.title;
        PdfPageSlots pageSlots{[this, title](int page, bool sectionStart) { return runningHeader(title, page, sectionStart); },
                           footer(PageRun::body)};
        m_pages.flow(blocks, m_bodyMargins, pageSlots);
    }

    [[nodiscard]] int pageCount() const { return m_pages.pageCount(); }
    // The document page where the chapters' count began, once a numbered page was drawn.
    [[nodiscard]] std::optional<int> bodyStart() const { return m_bodyStart; }

    [[nodiscard]] ProsePdfResult finish()
    {
        ProsePdfResult result;
        result.automaticPageCount = m_pages.pageCount();
        result.bytes = m_pages.finish();
        return result;
    }

private:
    PdfParagraph chapterTitle(const QString &title) const
    {
        // A plain heading keeps the title as typed, and the other styles print it in upper case.
        // The uppercase style also gets letter spacing, which is what sets it apart from small
        // capitals here.
        const bool upper = m_spec.chapterHeadingStyle != ChapterHeadingStyle::plain;   // small capitals: upper case here
        QFont font = m_faces.text.heading.font(20);
        if (m_spec.chapterHeadingStyle == ChapterHeadingStyle::uppercase)
            font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        const Qt::Alignment alignment = m_spec.chapterHeadingAlign == HeadingAlign::left    ? Qt::AlignLeft
                                        : m_spec.chapterHeadingAlign == HeadingAlign::right ? Qt::AlignRight
                                                                                            : Qt::AlignHCenter;
        return singleRunParagraph(upper ? title.toUpper() : title, font, alignment);
    }

    PdfBlock sceneBreak(const std::optional<QImage> &image) const
    {
        // The size follows the body text: at a base size of 10 points the image gets 16. Without
        // an image the break falls back to the theme's text.
        if (image)
            return PdfImage{*image, m_spec.baseFontSizePt * 1.6};
        QFont font = m_faces.text.regular.font(12);
        // The text face comes first, so characters it has are taken from it and the symbol font
        // fills in the rest.
        font.setFamilies({m_faces.text.regular.family, m_faces.symbols.family});
        font.setStyleStrategy(QFont::PreferOutline);   // merging on: ornaments come from the symbol font
        return singleRunParagraph(m_spec.sceneBreakText(), font, Qt::AlignHCenter);
    }

    void appendNotes(std::vector<PdfBlock> &blocks, const std::vector<QString> &notes) const
    {
        blocks.push_back(PdfSpace{20});
        blocks.push_back(PdfRule{16, 0.5, 200});
        blocks.push_back(singleRunParagraph(QStringLiteral("Notes"), m_faces.text.heading.font(12), Qt::AlignLeft));
        blocks.push_back(PdfSpace{6});
        for (size_t i = 0; i < notes.size(); ++i) {
            // The number is filled in before the note, so a note that itself contains "%1" or "%2"
            // is printed as written and not substituted again.
            PdfParagraph line = singleRunParagraph(QStringLiteral("%1. %2").arg(i + 1).arg(notes[i]),
                                                   m_faces.text.regular.font(10), Qt::AlignLeft);
            line.spaceAfterPt = 3;
            blocks.push_back(std::move(line));
        }
    }

    std::optional<PdfParagraph> runningHeader(const QString &chapterTitle, int page, bool sectionStart) const
    {
        // The first page of a section stays without a header, so that it does not stand above the
        // chapter title.
        if (!m_spec.runningHeaderEnabled || sectionStart)
            return std::nullopt;
        QString text;
        switch (m_spec.runningHeaderContent) {
        case RunningHeaderContent::chapter: text = chapterTitle; break;
        // Odd pages show the book title and even pages the author. With no author the title goes
        // on both, so that even pages do not get an empty header.
        case RunningHeaderContent::authorTitle: text = page % 2 == 1 || m_author.isEmpty() ? m_title : m_author; break;
        case RunningHeaderContent::none: return std::nullopt;
        }
        PdfParagraph header = singleRunParagraph(text, m_faces.text.regular.font(9), Qt::AlignHCenter);
        header.color = kRunningHeaderGrey;
        header.spaceAfterPt = 8;
        return header;
    }

    // Returns a function that gives the number line for a document page. The first page it is
    // asked about fixes where the count starts, so pages must be asked for in ascending order. If
    // numbering starts on document page 3, page 3 shows 1 and page 7 shows 7 - 3 + 1 = 5. The
    // function uses this layout's members and must not outlive it.
    std::function<std::optional<PdfParagraph>(int)> footer(PageRun run)
    {
        return [this, run](int page) -> std::optional<PdfParagraph> {
            if (!m_spec.pageNumbersEnabled)
                return std::nullopt;
            const bool roman = m_spec.frontMatterRomanNumerals;
            // Without roman numbers front matter, chapters and back matter share one count.
            std::optional<int> &start = roman && run == PageRun::front ? m_frontStart : m_bodyStart;
            // A start handed to the constructor is kept, so a later part of the book carries on
            // the count instead of beginning again at 1.
            if (!start)
                start = page;
            const int number = page - *start + 1;
            const QString text = roman && run == PageRun::front ? PdfGenerator::romanize(number) : QString::number(number);
            // The side is chosen by the document page, not by the printed number: unless centred,
            // odd pages have it on the right and even pages on the left.
            const Qt::Alignment alignment = m_spec.pageNumberPosition == PageNumberPosition::footerCenter ? Qt::AlignHCenter
                                            : page % 2 == 1                                              ? Qt::AlignRight
                                                                                                         : Qt::AlignLeft;
            return singleRunParagraph(text, m_faces.text.regular.font(10), alignment);
        };
    }

    const FormatSpec &m_spec;
    const PdfFaces &m_faces;
    QString m_title;
    QString m_author;
    PdfPages m_pages;
    PdfMargins m_bodyMargins;   // 72 points all round unless the theme's print margins apply
    bool m_counting;
    std::optional<int> m_frontStart;
    std::optional<int> m_bodyStart;
};

} // namespace

// Takes the largest value that still fits until nothing is left. 1994 gives m (994 left), cm (94),
// xc (4), iv, so "mcmxciv". The table must stay in descending order with the subtractive pairs in
// it, or 4 would come out as "iiii". Numbers below 1 have no roman form and are returned in
// digits.
QString PdfGenerator::romanize(int number)
{
    if (number < 1)
        return QString::number(number);
    static constexpr std::array<std::pair<int, const char *>, 13> kNumerals{{
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}}};
    QString text;
    for (const auto &[value, numeral] : kNumerals) {
        for (; number >= value; number -= value)
            text += QLatin1String(numeral);
    }
    return text;
}

// The fonts are awaited one after another, so a file that serves two roles is found in the cache
// the second time. The spec is taken by value because the coroutine still reads it after being
// suspended.
QCoro::Task<PdfFaces> PdfGenerator::loadFaces(FormatSpec spec)
{
    PdfFaces faces;
    faces.text.regular = co_await m_fonts.face(m_loader, spec.bodyFont.regularFile);
    faces.text.bold = co_await m_fonts.face(m_loader, spec.bodyFont.boldFile);
    faces.text.italic = co_await m_fonts.face(m_loader, spec.bodyFont.italicFile);
    faces.text.boldItalic = co_await m_fonts.face(m_loader, spec.bodyFont.boldItalicFile);
    faces.text.heading = co_await m_fonts.face(m_loader, spec.headingFont.boldFile);
    // Without a drop cap font of its own, the theme uses the heading's bold file.
    const QString dropCapFile = spec.dropCapFont ? spec.dropCapFont->boldFile : spec.headingFont.boldFile;
    faces.dropCap = co_await m_fonts.face(m_loader, dropCapFile);
    faces.symbols = co_await m_fonts.face(m_loader, QString::fromLatin1(kPdfSymbolFontFile));
    faces.text.sizePt = spec.baseFontSizePt;
    faces.text.leading = spec.lineHeight;
    faces.text.defaultAlignment = spec.textAlign == FormatTextAlign::justify ? Qt::AlignJustify : Qt::AlignLeft;
    co_return faces;
}

namespace {

// A book long enough to be written in parts at once: below this much text one part is quicker.
constexpr qsizetype kCharactersPerPart = 400'000;
constexpr int kMostParts = 4;

// What is the same for every part of one book.
struct BookPlan
{
    // The faces, the input and the pointers below refer to the caller's objects, so these must
    // stay alive and unchanged as long as the plan is used. The writing threads share one plan and
    // just read it.
    const PdfFaces &faces;
    const ProsePdfInput &input;
    QString author;
    std::optional<QImage> sceneBreakImage;
    std::vector<const protocol::Chapter *> chapters;       // in order
    std::vector<const protocol::BookPart *> partPages;     // the part page before each chapter, or null
    BookMatterPageSections matter;
};

// Gathers what the passes share, so that counting and drawing work from the same order, part pages
// and scene break image.
BookPlan planOf(const PdfFaces &faces, const ProsePdfInput &input)
{
    BookPlan plan{faces, input, input.authorName.value_or(QString()), std::nullopt, {}, {}, splitBookMatterPages(input.frontMatter)};
    const FormatSpec &spec = input.spec;
    if (spec.sceneBreakStyle == SceneBreakStyle::custom && input.sceneBreakImageBytes) {
        QImage image = QImage::fromData(*input.sceneBreakImageBytes);
        // Bytes that do not decode to an image leave the plan without one, and scene breaks are
        // then printed as text.
        if (!image.isNull())
            plan.sceneBreakImage = std::move(image);
    }
    for (const protocol::Chapter &chapter : input.chapters)
        plan.chapters.push_back(&chapter);
    std::ranges::stable_sort(plan.chapters, {}, [](const protocol::Chapter *chapter) { return chapter->sortOrder; });
    std::optional<protocol::Uuid> previousPart;
    for (const protocol::Chapter *chapter : plan.chapters) {
        const protocol::BookPart *page = nullptr;
        // A part page comes where the part changes, not once per part. Chapters in parts A, A,
        // none, A get a page, null, null and a page again. An id that is not among the parts gives
        // null, and the chapter follows without a part page.
        if (chapter->partId != previousPart && chapter->partId) {
            const auto part = std::ranges::find(input.parts, *chapter->partId, &protocol::BookPart::id);
            if (part != input.parts.end())
                page = &*part;
        }
        plan.partPages.push_back(page);
        previousPart = chapter->partId;
    }
    return plan;
}

// The pages before the first chapter: the cover, the title page and the front matter.
void writeOpening(BookLayout &layout, const BookPlan &plan)
{
    if (plan.input.includeCover && plan.input.coverImageBytes)
        layout.cover(QImage::fromData(*plan.input.coverImageBytes));
    layout.titlePage(plan.input.book.subtitle.value_or(QString()));
    for (const protocol::FrontMatterPage &page : plan.matter.front)
        layout.matterPage(page, PageRun::front);
}

// The pages after the last chapter: the back matter and the back cover.
void writeClosing(BookLayout &layout, const BookPlan &plan)
{
    // Back matter counts as body, so its numbers continue those of the chapters even when the
    // front matter has roman ones.
    for (const protocol::FrontMatterPage &page : plan.matter.back)
        layout.matterPage(page, PageRun::body);
    if (plan.input.backCoverImageBytes)
        layout.cover(QImage::fromData(*plan.input.backCoverImageBytes));
}

// Both passes go through this function, so the pages counted for a chapter include its part page,
// just as they are drawn.
void writeChapter(BookLayout &layout, const BookPlan &plan, size_t index)
{
    if (const protocol::BookPart *part = plan.partPages[index])
        layout.partPage(*part);
    layout.chapter(*plan.chapters[index], plan.input.sceneContents, plan.sceneBreakImage);
}

// Decides how many parts to aim for. A positive `wanted` overrides text length and cores and is
// limited just by the number of chapters, since a chapter is not split. The result is at least 1,
// even for a book without chapters.
int partsFor(const BookPlan &plan, int wanted)
{
    if (wanted > 0)
        return std::clamp(wanted, 1, std::max(1, int(plan.chapters.size())));
    qsizetype characters = 0;
    for (const auto &[id, text] : plan.input.sceneContents)
        characters += text ? text->size() : 0;
    const int cores = std::max(1, QThread::idealThreadCount() - 1);   // the interface keeps one
    // With 900,000 characters this is 2 + 1 = 3; on 8 threads the cores allow 7, so three parts
    // are used. Anything under 400,000 gives 1.
    const int byLength = int(characters / kCharactersPerPart) + 1;
    return std::clamp(std::min({byLength, cores, kMostParts}), 1, std::max(1, int(plan.chapters.size())));
}

// Runs `task(i)` for i in [0, count) on `threads` threads at once.
void inParallel(int threads, size_t count, const std::function<void(size_t)> &task)
{
    // The shared counter hands each index to exactly one thread, and a thread that finishes early
    // takes the next one, so a long chapter does not hold up the others.
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            task(i);
    };
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
    // After the joins all tasks are done, so the caller can read their results without a lock.
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace

// Returns nullopt when `progress` answers false, which stops the export. With several parts,
// `progress` is called from several threads, possibly at the same time and with the counts out of
// order, so it must cope with that. With one part the calls come from the caller's thread, in
// order.
std::optional<ProsePdfResult> PdfGenerator::write(const PdfFaces &faces, const ProsePdfInput &input, const PdfProgress &progress,
                                                  int parts)
{
    const BookPlan plan = planOf(faces, input);
    const FormatSpec &spec = input.spec;
    const QString &title = input.book.title;
    const int total = int(plan.chapters.size());
    const int partCount = partsFor(plan, parts);

    if (partCount == 1) {
        BookLayout layout(spec, faces, title, plan.author);
        writeOpening(layout, plan);
        for (int i = 0; i < total; ++i) {
            writeChapter(layout, plan, size_t(i));
            if (progress && !progress(i + 1, total))
                return std::nullopt;
        }
        writeClosing(layout, plan);
        return layout.finish();
    }

    // A long book: every chapter's pages are counted first (laid out, not drawn), so that each
    // part knows the document page it begins on; then the parts are written at once and joined.
    std::vector<int> chapterPages(size_t(total), 0);
    int openingPages = 0;
    std::optional<int> openingBodyStart;
    // Task `total` counts the opening and the others one chapter each. The tasks write to separate
    // variables and elements, so no lock is needed.
    inParallel(partCount, size_t(total) + 1, [&](size_t i) {
        // A chapter is counted as if it began on page 1, and that count is used wherever it ends
        // up. How much fits on a page must therefore not depend on the page number, or the parts
        // would begin on wrong pages.
        BookLayout counter(spec, faces, title, plan.author, PdfPagesStart{1, true});
        if (i == size_t(total)) {
            writeOpening(counter, plan);
            openingPages = counter.pageCount();
            openingBodyStart = counter.bodyStart();
        } else {
            writeChapter(counter, plan, i);
            chapterPages[i] = counter.pageCount();
        }
    });
    // The chapters' count begins at the first front-matter page when the front matter shares it,
    // else at the first chapter's first page (after its part page, if any).
    const int firstChapterPage = openingPages + 1 + (plan.partPages.front() ? 1 : 0);
    // The opening has a body start if one of its numbered pages shared the chapters' count. The
    // plan has at least one chapter here, since partsFor gives 1 for an empty book and that case
    // has returned above.
    const int bodyStart = openingBodyStart.value_or(firstChapterPage);

    int allPages = openingPages;
    for (const int pages : chapterPages)
        allPages += pages;
    std::vector<size_t> firstChapter;   // of each part
    {
        int done = 0;
        for (size_t i = 0; i < size_t(total); ++i) {
            // Opens a new part once the chapters so far reach its share of all pages. With 2
            // parts, 4 opening pages and three chapters of 20, the total is 64: after one chapter
            // 20 * 2 = 40 is too little, after two 80 is enough, so the parts begin at chapters 0
            // and 2. A very long last chapter can leave fewer parts than planned, which is why the
            // code below uses `written`.
            if (done * partCount >= allPages * int(firstChapter.size()) || firstChapter.empty())
                firstChapter.push_back(i);
            done += chapterPages[i];
        }
    }
    const size_t written = firstChapter.size();
    std::vector<int> firstPage(written);
    // `page` and `i` carry on from part to part. In the example above, `page` is 5 at chapter 0
    // and 5 + 20 + 20 = 45 at chapter 2. The first part begins on page 1 all the same, because it
    // also holds the opening.
    for (size_t k = 0, page = size_t(openingPages) + 1, i = 0; k < written; ++k) {
        for (; i < firstChapter[k]; ++i)
            page += size_t(chapterPages[i]);
        firstPage[k] = k == 0 ? 1 : int(page);
    }

    std::vector<QByteArray> files(written);
    std::vector<int> pageCounts(written, 0);
    std::atomic<int> chaptersDone = 0;
    std::atomic_bool stopped = false;
    // Each part has its own layout and its own place in `files` and `pageCounts`. The first works
    // out the start of the body count by itself as its pages are drawn; the later ones are told
    // it.
    inParallel(int(written), written, [&](size_t k) {
        BookLayout layout(spec, faces, title, plan.author, PdfPagesStart{firstPage[k], false},
                          k == 0 ? std::nullopt : std::optional(bodyStart));
        if (k == 0)
            writeOpening(layout, plan);
        const size_t end = k + 1 < written ? firstChapter[k + 1] : size_t(total);
        // The flag is looked at between chapters, so after a stop the other parts still complete
        // the chapter they are on.
        for (size_t i = firstChapter[k]; i < end && !stopped; ++i) {
            writeChapter(layout, plan, i);
            if (progress && !progress(++chaptersDone, total))
                stopped = true;
        }
        // A stopped part leaves its file empty, so the check after the threads have ended must
        // come before the joining.
        if (stopped)
            return;
        if (k + 1 == written)
            writeClosing(layout, plan);
        pageCounts[k] = layout.pageCount();
        files[k] = layout.finish().bytes;
    });
    if (stopped)
        return std::nullopt;
    // The files stand in book order whichever part was finished first, because they are stored by
    // part number.
    std::optional<QByteArray> joined = joinPdfParts(files);
    if (!joined)
        throw ExportError(QStringLiteral("The parts of the PDF could not be joined."));
    ProsePdfResult result;
    result.bytes = std::move(*joined);
    for (const int pages : pageCounts)
        result.automaticPageCount += pages;
    return result;
}

// The arguments are taken by value and moved into `input`, which lives in the coroutine across the
// wait for the fonts and is still there when write refers to it.
QCoro::Task<ProsePdfResult> PdfGenerator::generateResult(std::optional<QString> authorName, protocol::Book book,
                                                         std::vector<protocol::Chapter> chapters, FormatSpec spec,
                                                         std::vector<protocol::FrontMatterPage> frontMatter,
                                                         bool includeCover, std::vector<protocol::BookPart> parts,
                                                         std::optional<QByteArray> sceneBreakImageBytes,
                                                         PdfSceneContents sceneContents,
                                                         std::optional<QByteArray> coverImageBytes)
{
    ProsePdfInput input;
    input.authorName = std::move(authorName);
    input.book = std::move(book);
    input.chapters = std::move(chapters);
    input.spec = std::move(spec);
    input.frontMatter = std::move(frontMatter);
    input.includeCover = includeCover;
    input.parts = std::move(parts);
    input.sceneBreakImageBytes = std::move(sceneBreakImageBytes);
    input.sceneContents = std::move(sceneContents);
    input.coverImageBytes = std::move(coverImageBytes);
    const PdfFaces faces = co_await loadFaces(input.spec);
    // Without a progress function nothing can stop the export, so write has a result here and may
    // be dereferenced.
    co_return *write(faces, input);
}

} // namespace brevadine::exporter
