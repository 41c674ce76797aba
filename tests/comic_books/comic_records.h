// tests/comic_books/comic_records.h: small comic records for the tests, with ids that read as
// their number ("…0001") so that a failure names the record it is about.
#pragma once

#include "comic_books/comic_element_data.h"
#include "protocol/definitions/comic_book.h"
#include "protocol/definitions/illustration.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace brevadine::comic_books::fixtures {

// Builds comic records from small numbers, with fixed times and fixed parent ids, so that two
// calls with the same arguments give equal records. testId pads the number to twelve decimal
// digits at the end of a version-4 UUID, so 20 ends in 000000000020. The default parents fit
// together: elements and panels go on page 900, pages in spread 800 and spreads in document 700. A
// record placed elsewhere has to be given its parent's number.
inline protocol::Uuid testId(int number)
{
    return protocol::Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

// A fixed moment, so records made at different times during a run don't differ by their stamp.
inline protocol::Timestamp testTime() { return protocol::Timestamp::parse(u"2024-03-01T10:00:00.000Z"); }

inline protocol::ComicElement elementRecord(int id, const QString &type, const QString &geometry, const QString &payload,
                                            std::optional<int> panel = std::nullopt, qint64 sortOrder = 0,
                                            qint64 readingOrder = 0, int page = 900)
{
    protocol::ComicElement element;
    element.id = testId(id);
    element.pageId = testId(page);
    // Without a panel number panelId stays unset, which is how an element lies directly on the
    // page.
    if (panel)
        element.panelId = testId(*panel);
    element.type = type;
    element.sortOrder = sortOrder;
    element.readingOrder = readingOrder;
    // Geometry and payload are stored exactly as passed, with no parsing, so a test can compare
    // them as text or hand in unusual JSON.
    element.geometryJson = geometry;
    element.payloadJson = payload;
    element.createdAt = testTime();
    return element;
}

inline protocol::ComicPanel panelRecord(int id, const QString &geometry, const QString &style = QStringLiteral("{}"),
                                        qint64 sortOrder = 0, qint64 readingOrder = 0, int page = 900)
{
    protocol::ComicPanel panel;
    panel.id = testId(id);
    panel.pageId = testId(page);
    panel.sortOrder = sortOrder;
    panel.readingOrder = readingOrder;
    panel.geometryJson = geometry;
    panel.styleJson = style;
    panel.createdAt = testTime();
    return panel;
}

// Takes the panels and elements by value and moves them in. Their own pageId is left as it is, so
// it must already name this page; the default of 900 fits page 900 alone.
inline protocol::ComicBookPage pageRecord(int id, qint64 sortOrder, std::vector<protocol::ComicPanel> panels,
                                          std::vector<protocol::ComicElement> elements, int spread = 800)
{
    protocol::ComicBookPage page;
    page.id = testId(id);
    page.spreadId = testId(spread);
    page.sortOrder = sortOrder;
    page.createdAt = testTime();
    // The lists are set even when empty, so a page without items still has lists that can be
    // dereferenced.
    page.panels = protocol::RecordList<protocol::ComicPanel>(std::move(panels));
    page.elements = protocol::RecordList<protocol::ComicElement>(std::move(elements));
    return page;
}

// The pages keep the spreadId they were made with. Under a spread other than 800 they need that
// number passed to pageRecord.
inline protocol::ComicBookSpread spreadRecord(int id, qint64 sortOrder, std::vector<protocol::ComicBookPage> pages)
{
    protocol::ComicBookSpread spread;
    spread.id = testId(id);
    spread.documentId = testId(700);
    spread.sortOrder = sortOrder;
    spread.createdAt = testTime();
    spread.pages = protocol::RecordList<protocol::ComicBookPage>(std::move(pages));
    return spread;
}

// Its id, 700, is the one spreadRecord writes as documentId. updatedAt is left unset for tests
// that need one to fill in.
inline protocol::ComicBookDocument documentRecord()
{
    protocol::ComicBookDocument document;
    document.id = testId(700);
    document.projectId = testId(600);
    document.title = QStringLiteral("Night Shift");
    document.trimWidthPt = 477;
    document.trimHeightPt = 738;
    document.bleedPt = 9;
    document.safeMarginPt = 18;
    document.createdAt = testTime();
    return document;
}

} // namespace brevadine::comic_books::fixtures

namespace brevadine::comic_books {
// A failure shows the element as its texts.
inline void PrintTo(const ComicElementData &element, std::ostream *out)
{
    *out << toString(element.type).toStdString() << ' ' << element.id.toStdString() << ' '
         << element.geometryText().toStdString() << ' ' << element.payloadText().toStdString();
}
} // namespace brevadine::comic_books
