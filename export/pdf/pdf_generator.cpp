// export/pdf/pdf_generator.cpp
#include "export/pdf/pdf_generator.h"

#include "export/matter/book_matter_pages.h"
#include "export/pdf/pdf_metadata.h"
#include "export/pdf/pdf_pages.h"
#include "export/pdf/pdf_rich_text.h"

#include <QImage>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <utility>

namespace brevadine::exporter {
namespace {

Q_LOGGING_CATEGORY(lcPdf, "brevadine.export.pdf")

const QColor kRunningHeaderGrey(0x75, 0x75, 0x75);

// Which count a numbered page belongs to.
enum class PageRun { front, body };

class BookLayout
{
public:
    BookLayout(const FormatSpec &spec, const PdfFaces &faces, const QString &title, const QString &author)
        : m_spec(spec), m_faces(faces), m_title(title), m_author(author),
          m_pages(pageFormat(spec.trimSize), PdfDocumentInfo{title, pdfXmpMetadata(title, author)})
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
        m_pages.fixedPage(blocks, PdfMargins{});
    }

    void matterPage(const protocol::FrontMatterPage &page, PageRun run)
    {
        PdfRichText text = pdfRichText(page.content, m_faces.text);
        if (text.unreadable)
            qCWarning(lcPdf) << "the matter page" << page.id.toString() << "has stored text that cannot be read; it prints empty";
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
        std::ranges::stable_sort(scenes, {}, &protocol::Scene::sortOrder);
        std::vector<QString> notes;
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (i > 0) {
                blocks.push_back(PdfSpace{14});
                blocks.push_back(sceneBreak(sceneBreakImage));
                blocks.push_back(PdfSpace{14});
            }
            PdfTextOptions options;
            options.footnotes = &notes;
            if (i == 0 && m_spec.dropCapEnabled)
                options.dropCap = PdfDropCapOption{m_faces.dropCap, m_spec.dropCapLines};
            const auto content = contents.find(scenes[i].id);
            PdfRichText text = pdfRichText(content == contents.end() ? std::nullopt : content->second,
                                           m_faces.text, std::move(options));
            if (text.unreadable)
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
        if (image)
            return PdfImage{*image, m_spec.baseFontSizePt * 1.6};
        QFont font = m_faces.text.regular.font(12);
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
            PdfParagraph line = singleRunParagraph(QStringLiteral("%1. %2").arg(i + 1).arg(notes[i]),
                                                   m_faces.text.regular.font(10), Qt::AlignLeft);
            line.spaceAfterPt = 3;
            blocks.push_back(std::move(line));
        }
    }

    std::optional<PdfParagraph> runningHeader(const QString &chapterTitle, int page, bool sectionStart) const
    {
        if (!m_spec.runningHeaderEnabled || sectionStart)
            return std::nullopt;
        QString text;
        switch (m_spec.runningHeaderContent) {
        case RunningHeaderContent::chapter: text = chapterTitle; break;
        case RunningHeaderContent::authorTitle: text = page % 2 == 1 || m_author.isEmpty() ? m_title : m_author; break;
        case RunningHeaderContent::none: return std::nullopt;
        }
        PdfParagraph header = singleRunParagraph(text, m_faces.text.regular.font(9), Qt::AlignHCenter);
        header.color = kRunningHeaderGrey;
        header.spaceAfterPt = 8;
        return header;
    }

    std::function<std::optional<PdfParagraph>(int)> footer(PageRun run)
    {
        return [this, run](int page) -> std::optional<PdfParagraph> {
            if (!m_spec.pageNumbersEnabled)
                return std::nullopt;
            const bool roman = m_spec.frontMatterRomanNumerals;
            // Without roman numbers front matter, chapters and back matter share one count.
            std::optional<int> &start = roman && run == PageRun::front ? m_frontStart : m_bodyStart;
            if (!start)
                start = page;
            const int number = page - *start + 1;
            const QString text = roman && run == PageRun::front ? PdfGenerator::romanize(number) : QString::number(number);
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
    std::optional<int> m_frontStart;
    std::optional<int> m_bodyStart;
};

} // namespace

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

QCoro::Task<PdfFaces> PdfGenerator::loadFaces(FormatSpec spec)
{
    PdfFaces faces;
    faces.text.regular = co_await m_fonts.face(m_loader, spec.bodyFont.regularFile);
    faces.text.bold = co_await m_fonts.face(m_loader, spec.bodyFont.boldFile);
    faces.text.italic = co_await m_fonts.face(m_loader, spec.bodyFont.italicFile);
    faces.text.boldItalic = co_await m_fonts.face(m_loader, spec.bodyFont.boldItalicFile);
    faces.text.heading = co_await m_fonts.face(m_loader, spec.headingFont.boldFile);
    const QString dropCapFile = spec.dropCapFont ? spec.dropCapFont->boldFile : spec.headingFont.boldFile;
    faces.dropCap = co_await m_fonts.face(m_loader, dropCapFile);
    faces.symbols = co_await m_fonts.face(m_loader, QString::fromLatin1(kPdfSymbolFontFile));
    faces.text.sizePt = spec.baseFontSizePt;
    faces.text.leading = spec.lineHeight;
    faces.text.defaultAlignment = spec.textAlign == FormatTextAlign::justify ? Qt::AlignJustify : Qt::AlignLeft;
    co_return faces;
}

std::optional<ProsePdfResult> PdfGenerator::write(const PdfFaces &faces, const ProsePdfInput &input, const PdfProgress &progress)
{
    const FormatSpec &spec = input.spec;
    std::optional<QImage> sceneBreakImage;
    if (spec.sceneBreakStyle == SceneBreakStyle::custom && input.sceneBreakImageBytes) {
        QImage image = QImage::fromData(*input.sceneBreakImageBytes);
        if (!image.isNull())
            sceneBreakImage = std::move(image);
    }

    const QString author = input.authorName.value_or(QString());
    BookLayout layout(spec, faces, input.book.title, author);
    if (input.includeCover && input.coverImageBytes)
        layout.cover(QImage::fromData(*input.coverImageBytes));
    layout.titlePage(input.book.subtitle.value_or(QString()));

    const BookMatterPageSections matter = splitBookMatterPages(input.frontMatter);
    for (const protocol::FrontMatterPage &page : matter.front)
        layout.matterPage(page, PageRun::front);

    std::vector<const protocol::Chapter *> chapters;
    for (const protocol::Chapter &chapter : input.chapters)
        chapters.push_back(&chapter);
    std::ranges::stable_sort(chapters, {}, [](const protocol::Chapter *chapter) { return chapter->sortOrder; });
    const int total = int(chapters.size());
    std::optional<protocol::Uuid> previousPart;
    for (int i = 0; i < total; ++i) {
        const protocol::Chapter &chapter = *chapters[size_t(i)];
        if (chapter.partId != previousPart && chapter.partId) {
            const auto part = std::ranges::find(input.parts, *chapter.partId, &protocol::BookPart::id);
            if (part != input.parts.end())
                layout.partPage(*part);
        }
        previousPart = chapter.partId;
        layout.chapter(chapter, input.sceneContents, sceneBreakImage);
        if (progress && !progress(i + 1, total))
            return std::nullopt;
    }

    for (const protocol::FrontMatterPage &page : matter.back)
        layout.matterPage(page, PageRun::body);
    return layout.finish();
}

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
    co_return *write(faces, input);
}

} // namespace brevadine::exporter
